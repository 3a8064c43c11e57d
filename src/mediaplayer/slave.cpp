#include "slave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mediaplayer {

namespace {

const char MarkerName[] = "ondrel_probe_";
const char MarkerAnswer[] = "Failed to get value of property 'ondrel_probe_";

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

// MPlayer's software volume 100 stands for this many percent of the original amplitude: 400 % leaves
// room for gains of up to +12 dB, and 25 plays a track as it is.
const int SoftvolMax = 400;

// MPlayer's software volume (0 ... 100) for a level of 0 ... 100 and a gain in dB, three decimals.
std::string SoftVolume(int volume, double gain_db) {
  const double gain = std::isnan(gain_db) ? 1.0 : std::pow(10.0, gain_db / 20.0);
  const double setting = std::clamp(volume, 0, 100) / 100.0 * gain * 100.0 * 100.0 / SoftvolMax;
  if (!(setting > 0)) return "0.000";  // also 0 times an endless gain
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::min(setting, 100.0));
  return text;
}

}  // namespace

std::string VolumeCommand(int volume, double gain_db) {
  return "pausing_keep_force volume " + SoftVolume(volume, gain_db) + " 1\n";
}

std::vector<std::string> MplayerArgs(player_ao_t ao, int volume) {
  std::vector<std::string> args = {"mplayer", "-slave", "-idle", "-quiet", "-vo", "null", "-nolirc",
                                   "-noconsolecontrols", "-msglevel", "all=4:global=6", "-softvol",
                                   "-softvol-max", std::to_string(SoftvolMax), "-volume", SoftVolume(volume, 0)};
  std::string output = AudioOutput(ao);
  if (!output.empty()) {
    args.push_back("-ao");
    args.push_back(output);
  }
  return args;
}

std::string MarkerCommand(uint64_t id) {
  return "pausing_keep_force get_property " + std::string(MarkerName) + std::to_string(id) + "\n";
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
  } else if (StartsWith(line, MarkerAnswer)) {
    parsed.kind = LineKind::Marker;
    parsed.marker = std::strtoull(line.c_str() + sizeof MarkerAnswer - 1, nullptr, 10);
  } else if (StartsWith(line, "Could not open/initialize audio device")) {
    parsed.kind = LineKind::NoAudioDevice;
  }
  return parsed;
}

int PositionMs(double seconds) {
  double ms = seconds * 1000.0;
  if (!(ms >= 0)) return 0;  // negative, or no number at all ("nan")
  // lround takes the product as a double: 32-bit x86 keeps it wider in its x87 registers, where
  // 1.2345 s once came to 1234 ms against 1235 elsewhere.
  return ms > 2e9 ? 2000000000 : static_cast<int>(std::lround(ms));
}

}  // namespace mediaplayer
