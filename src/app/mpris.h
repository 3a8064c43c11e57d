// The desktop's media controls: MPRIS 2 on the D-Bus session bus. Media keys, lock screens and panel
// widgets see what plays and ask for play, pause, stop, next, previous and seeks; each request is
// carried out on the main thread as the same action a key or a button makes.
#pragma once

#include <string>

#include "app/state.h"

// Connects to the session bus, offers the player there as org.mpris.MediaPlayer2.ondrel (a second
// instance adds ".instance<pid>"). Without a session bus: one log line, and the calls below do nothing.
void MprisStart(mainstruct& m);
// Releases the name and the connection.
void MprisStop();

// The connection's file descriptor for the main loop to wait on (-1 without one), the poll events
// to wait for, and how long at most before MprisDispatch must run anyway (milliseconds, -1: no limit).
int MprisFd();
short MprisEvents();
int MprisTimeout();
// Carries out what has arrived: at most a bounded number of messages, so a flood cannot hold up the
// main loop.
void MprisDispatch(mainstruct& m);
// Tells the desktop what changed since the last call: PropertiesChanged, and Seeked after a seek.
void MprisPublish(mainstruct& m);

// Text as D-Bus carries it: valid UTF-8 stays as it is; any other byte is read as Latin-1.
std::string BusText(const std::string& text);
// A file URL ("file:///...") of a path: relative to the working folder when not absolute; every
// byte other than letters, digits, "-._~/" percent-encoded.
std::string FileUrl(const std::string& path);
