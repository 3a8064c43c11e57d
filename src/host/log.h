// The diagnostic log on standard output. Each call writes its text in one
// piece and flushes it; the lock keeps lines of the playback thread and the
// main thread from mixing.
#pragma once

#include <sstream>
#include <string>

void LogWrite(const std::string& text);

// While a sink is set for the calling thread, its log text goes there instead of standard output
// (nullptr ends that): for work done ahead of its turn, whose lines are written at their place.
void HoldLogLines(std::string* sink);

// Between these two, the calling thread's lines are gathered and written a few kilobytes at a time,
// each piece whole lines, and what is left at the end: for a walk's thousands of lines, each of
// which would otherwise be one write that wakes the log's reader and takes the lock the main thread
// logs under.
void BeginLogBatch();
void EndLogBatch();

// Log("PlayAlbum: AlbumPlaying=", n, " | AlbumPath=", path) writes one line.
template <class... Parts>
void Log(const Parts&... parts) {
  std::ostringstream line;
  (line << ... << parts);
  line << '\n';
  LogWrite(line.str());
}
