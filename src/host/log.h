// The diagnostic log on standard output. Each call writes its text in one
// piece and flushes it; the lock keeps lines of the playback thread and the
// main thread from mixing.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

void LogWrite(const std::string& text);

// While a sink is set for the calling thread, its log text goes there instead of standard output
// (nullptr ends that): for work done ahead of its turn, whose lines are written at their place.
void HoldLogLines(std::string* sink);

// Between these two, the calling thread's lines are gathered and written a few kilobytes at a time,
// each piece whole lines, or once the piece's first line has waited 0.1 s when the next one comes,
// and what is left at the end: for a walk's thousands of lines, each of
// which would otherwise be one write that wakes the log's reader and takes the lock the main thread
// logs under.
void BeginLogBatch();
void EndLogBatch();

// One part of a line, as a stream would write it: text and whole numbers are appended as they are
// (a walk logs two lines for each of thousands of folders), anything else goes through a stream.
template <class Part>
void AppendLogPart(std::string& line, const Part& part) {
  using Plain = std::remove_cv_t<Part>;
  if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
    if (part) line.append(part);  // a stream writes nothing for a null pointer
  } else if constexpr (std::is_convertible_v<const Part&, std::string_view>) {
    line.append(std::string_view(part));
  } else if constexpr (std::is_same_v<Plain, char>) {
    line += part;
  } else if constexpr (std::is_integral_v<Plain> && !std::is_same_v<Plain, bool> &&
                       !std::is_same_v<Plain, signed char> && !std::is_same_v<Plain, unsigned char>) {
    line += std::to_string(part);
  } else {
    std::ostringstream text;
    text << part;
    line += text.str();
  }
}

// Log("PlayAlbum: AlbumPlaying=", n, " | AlbumPath=", path) writes one line.
template <class... Parts>
void Log(const Parts&... parts) {
  std::string line;
  (AppendLogPart(line, parts), ...);
  line += '\n';
  LogWrite(line);
}
