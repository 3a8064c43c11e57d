// Where playback stands, saved at exit and while a track plays, and checked against the new scan at start-up.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "library/tracks.h"
#include "playback/playerdoor.h"

// Writes tracknum, albumplaying, albumname and position (whole seconds into the track) to
// confprefix + filename, or deletes the file when nothing is loaded or the status is STOPPED. Always 0.
int writeconfresume(std::string filename, const std::vector<trackstruct>& tracklist, int albumplaying,
                    int position = 0);
// Start-up's check of the resume file against the scanned DirList; on success sets AlbumSelected and
// has the sequencer hold the resume pending (PendResume: TrackNum, ResumeSeconds, RESUMEPENDING).
void ResumeCheck();

// Keeps resume.conf current while a track is loaded, so that a power cut loses at most half a minute:
// written at once when playback starts, when it pauses and when a paused track is moved, then at most
// every 30 s while it plays
// (a track change waits for that turn), and removed when playback stops. Called once per main-loop pass.
void KeepResumePoint(const std::vector<trackstruct>& tracklist, playerstruct& player,
                     std::chrono::steady_clock::time_point now);
// When KeepResumePoint next has something to write while the status stays as it is.
std::chrono::steady_clock::time_point NextResumeKeep();
// Forgets what KeepResumePoint has written (a new run, or a test).
void ResetResumeKeeping();
