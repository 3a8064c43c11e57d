#include "slave.h"

#include <cstdlib>

namespace mediaplayer {

namespace {

const char kMarkerName[] = "ondrel_probe_";
const char kMarkerAnswer[] = "Failed to get value of property 'ondrel_probe_";

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The -ao value for a sound output; empty for MPlayer's own choice. The
// trailing comma lets MPlayer fall back to its other drivers when the named
// device is missing, so a track still plays instead of failing.
std::string AudioOutput(player_ao_t ao) {
  switch (ao) {
    case PLAYER_AO_NULL: return "null";
    case PLAYER_AO_SPDIF: return "alsa:device=spdif,";
    case PLAYER_AO_BLUETOOTH: return "alsa:device=bluetooth,";
    case PLAYER_AO_AUTO: break;
  }
  return "";
}

}  // namespace

std::vector<std::string> MplayerArgs(player_ao_t ao) {
  std::vector<std::string> args = {"mplayer", "-slave", "-idle", "-quiet", "-vo", "null", "-nolirc",
                                   "-noconsolecontrols", "-msglevel", "all=4:global=6"};
  std::string output = AudioOutput(ao);
  if (!output.empty()) {
    args.push_back("-ao");
    args.push_back(output);
  }
  return args;
}

std::string MarkerCommand(uint64_t id) {
  return "pausing_keep_force get_property " + std::string(kMarkerName) + std::to_string(id) + "\n";
}

bool QuotePath(const std::string& path, std::string& quoted) {
  if (path.empty() || path.find_first_of("\n\r") != std::string::npos) return false;
  quoted = "\"";
  if (path[0] != '/') quoted += "./";
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return true;
}

SlaveLine ClassifyLine(const std::string& line) {
  SlaveLine parsed;
  if (line == "Starting playback...") {
    parsed.kind = LineKind::Starting;
  } else if (StartsWith(line, "Playing ") && line.back() == '.') {
    parsed.kind = LineKind::Playing;
  } else if (StartsWith(line, "EOF code: ")) {
    parsed.kind = LineKind::Eof;
    parsed.eof_code = std::atoi(line.c_str() + 10);
  } else if (StartsWith(line, "ANS_TIME_POSITION=")) {
    parsed.kind = LineKind::TimePosition;
    parsed.seconds = std::strtod(line.c_str() + 18, nullptr);
  } else if (StartsWith(line, kMarkerAnswer)) {
    parsed.kind = LineKind::Marker;
    parsed.marker = std::strtoull(line.c_str() + sizeof kMarkerAnswer - 1, nullptr, 10);
  } else if (StartsWith(line, "Could not open/initialize audio device")) {
    parsed.kind = LineKind::NoAudioDevice;
  }
  return parsed;
}

int PositionMs(double seconds) {
  double ms = seconds * 1000.0;
  if (!(ms >= 0)) return 0;  // negative, or no number at all ("nan")
  return ms > 2e9 ? 2000000000 : static_cast<int>(ms + 0.5);
}

}  // namespace mediaplayer
