// How the program ends when something other than the user ends it: a signal,
// a closed output, a lost display. The user's place is kept wherever the
// ending leaves time for it, and MPlayer never outlives the program (the
// player layer sees to that even for SIGKILL).
#pragma once

#include "app/state.h"

// First thing at start: the standard streams are kept open (on /dev/null when
// one was closed), and a log line to an output that was closed, such as a pipe
// into `head`, is dropped instead of killing the program with SIGPIPE.
void GuardStandardStreams();

// Once start-up is done: SIGHUP, SIGTERM and SIGINT end the main loop as the
// window's close button does, and a lost X connection saves the resume file
// and ends MPlayer before the program exits.
void WatchForEnding(mainstruct& m);

// A signal asked the program to end.
bool EndRequested();

// What every way out does for the user's place: logs the play status, writes
// (or removes) the resume file, ends MPlayer. Done once, whoever asks first.
void SavePlaceAndEndPlayer(mainstruct& m);
