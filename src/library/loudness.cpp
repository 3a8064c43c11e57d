// ReplayGain and R128 tags as numbers.
#include "library/loudness.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <taglib/tpropertymap.h>

#include "host/log.h"

namespace {

const double MaxGain = 64;   // dB either way: more is no gain any tagger writes
const double MaxPeak = 100;  // floating-point files may peak above full scale, not by this much
// R128 gains refer to -23 LUFS; ReplayGain's reference is 5 dB louder.
const double R128ToReplayGain = 5;

std::string FirstValue(const TagLib::PropertyMap& tags, const char* key) {
  auto it = tags.find(key);
  if (it == tags.end() || it->second.isEmpty()) return "";
  return it->second.front().to8Bit(true);
}

// The number that opens text, with blanks around it and an optional "dB" after it.
bool ReadNumber(const std::string& text, double& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtod(start, &end);
  if (end == start || errno == ERANGE || !std::isfinite(value)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if ((end[0] == 'd' || end[0] == 'D') && (end[1] == 'b' || end[1] == 'B')) end += 2;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

// One value from the tags: NaN when absent; logged and NaN when it is no number in [low, high].
double Value(const TagLib::PropertyMap& tags, const char* key, double low, double high, const std::string& path) {
  const std::string text = FirstValue(tags, key);
  if (text.empty()) return NAN;
  double value = 0;
  if (!ReadNumber(text, value) || value < low || value > high) {
    Log("ReplayGain: ignoring ", key, " [", text, "] in ", path);
    return NAN;
  }
  return value;
}

// An R128 gain: a whole number in Q7.8 (1/256 dB) referred to -23 LUFS.
double R128Gain(const TagLib::PropertyMap& tags, const char* key, const std::string& path) {
  const double q78 = Value(tags, key, -32768, 32767, path);
  if (std::isnan(q78)) return NAN;
  if (q78 != std::floor(q78)) {
    Log("ReplayGain: ignoring ", key, " [", FirstValue(tags, key), "] in ", path);
    return NAN;
  }
  return q78 / 256.0 + R128ToReplayGain;
}

}  // namespace

loudnessstruct ReadLoudness(const TagLib::PropertyMap& tags, const std::string& path) {
  loudnessstruct l;
  l.albumgain = Value(tags, "REPLAYGAIN_ALBUM_GAIN", -MaxGain, MaxGain, path);
  l.albumpeak = Value(tags, "REPLAYGAIN_ALBUM_PEAK", 0, MaxPeak, path);
  l.trackgain = Value(tags, "REPLAYGAIN_TRACK_GAIN", -MaxGain, MaxGain, path);
  l.trackpeak = Value(tags, "REPLAYGAIN_TRACK_PEAK", 0, MaxPeak, path);
  // Opus files carry their loudness as R128 gains instead.
  if (std::isnan(l.albumgain)) l.albumgain = R128Gain(tags, "R128_ALBUM_GAIN", path);
  if (std::isnan(l.trackgain)) l.trackgain = R128Gain(tags, "R128_TRACK_GAIN", path);
  return l;
}
