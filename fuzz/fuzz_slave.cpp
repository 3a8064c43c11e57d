// The slave protocol text of the player layer: how MPlayer's output lines
// are read, and how a path is put into a command. The input is MPlayer's
// output; every line of it, and the whole of it, is read, and each line is
// also quoted as a path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "slave.h"

namespace {

using fuzz::Check;
using fuzz::Printable;
using mediaplayer::ClassifyLine;
using mediaplayer::LineKind;
using mediaplayer::MarkerCommand;
using mediaplayer::QuotePath;
using mediaplayer::SlaveLine;

// The fixed text a line of each kind begins with.
const char* Beginning(LineKind kind) {
  switch (kind) {
    case LineKind::Playing: return "Playing ";
    case LineKind::Starting: return "Starting playback...";
    case LineKind::Eof: return "EOF code: ";
    case LineKind::TimePosition: return "ANS_TIME_POSITION=";
    case LineKind::Marker: return "Failed to get value of property 'ondrel_probe_";
    case LineKind::NoAudioDevice: return "Could not open/initialize audio device";
    case LineKind::Other: break;
  }
  return "";
}

// A short plain number right after the prefix must be read as that number.
void CheckNumbers(const std::string& line, const SlaveLine& parsed) {
  if (parsed.kind == LineKind::Eof) {
    size_t digits = line.find_first_not_of("0123456789", 10);
    if (digits == std::string::npos) digits = line.size();
    if (digits > 10 && digits <= 15) {
      Check(parsed.eof_code == std::stoi(line.substr(10, digits - 10)), "EOF code misread", Printable(line));
    }
  }
  if (parsed.kind == LineKind::TimePosition) {
    int ms = mediaplayer::PositionMs(parsed.seconds);
    Check(ms >= 0 && ms <= 2000000000, "position out of range", Printable(line) + " gave " + std::to_string(ms));
  }
  if (parsed.kind == LineKind::Other) {
    Check(parsed.eof_code == 0 && parsed.seconds == 0 && parsed.marker == 0, "an unknown line carries a value",
          Printable(line));
  }
}

void CheckLine(const std::string& line) {
  SlaveLine parsed = ClassifyLine(line);
  Check(line.compare(0, std::strlen(Beginning(parsed.kind)), Beginning(parsed.kind)) == 0,
        "a line taken for a kind it does not begin like", Printable(line));
  Check((parsed.kind == LineKind::Starting) == (line == "Starting playback..."), "playback start misread",
        Printable(line));
  if (parsed.kind == LineKind::Playing) Check(line.back() == '.', "a Playing line without its full stop", Printable(line));
  CheckNumbers(line, parsed);
}

// A position as MPlayer prints it (one decimal) reads back as that position.
void CheckTimePosition(uint64_t tenths) {
  char line[64];
  std::snprintf(line, sizeof line, "ANS_TIME_POSITION=%.1f", static_cast<double>(tenths) / 10.0);
  SlaveLine parsed = ClassifyLine(line);
  Check(parsed.kind == LineKind::TimePosition && parsed.seconds * 10.0 > static_cast<double>(tenths) - 0.01 &&
            parsed.seconds * 10.0 < static_cast<double>(tenths) + 0.01,
        "position answer misread", line);
  Check(mediaplayer::PositionMs(parsed.seconds) == static_cast<int>(tenths * 100), "position in milliseconds misread",
        line);
}

// What MPlayer answers to our marker query names the marker again.
void CheckMarkerRoundTrip(uint64_t id) {
  std::string command = MarkerCommand(id);
  Check(command.find('\n') == command.size() - 1, "marker command is not one line", Printable(command));
  std::string property = command.substr(command.rfind(' ') + 1);
  property.pop_back();
  SlaveLine parsed = ClassifyLine("Failed to get value of property '" + property + "'.");
  Check(parsed.kind == LineKind::Marker && parsed.marker == id, "marker answer misread", Printable(command));
}

// A path goes into a command as one argument: quoted, escaped, no line break,
// and reading it back gives the path (with "./" before a relative one).
void CheckQuotePath(const std::string& path) {
  std::string quoted;
  const bool ok = QuotePath(path, quoted);
  const bool expected = !path.empty() && path.find_first_of("\n\r") == std::string::npos;
  Check(ok == expected, "QuotePath accepts the wrong paths", Printable(path));
  if (!ok) return;
  const std::string context = Printable(path) + " quoted " + Printable(quoted);
  Check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "not in double quotes", context);
  Check(quoted.find_first_of("\n\r") == std::string::npos, "a line break in a command", context);
  std::string unquoted;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\') {
      ++i;
      Check(i + 1 < quoted.size(), "a backslash escapes the closing quote", context);
    } else {
      Check(quoted[i] != '"', "an unescaped quote inside", context);
    }
    unquoted += quoted[i];
  }
  Check(unquoted == (path[0] == '/' ? path : "./" + path), "the quoted path reads back differently", context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Lines as the reader hands them on: split at "\n", a "\r" before it dropped.
  for (size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CheckLine(line);
    CheckQuotePath(line);
  }
  CheckLine(text);
  CheckQuotePath(text);
  uint64_t number = 0;
  if (size > 0) std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
  CheckMarkerRoundTrip(number);
  CheckTimePosition(number % 20000001);
  return 0;
}
