/*
 * Feeds ReadLoudness a table of tag maps and compares the four gains and peaks it returns, along
 * with the log lines it writes. Tags builds each map and Same compares the numbers, with NAN
 * standing for a value that is absent or was rejected. The log capture encloses the ReadLoudness
 * call alone, so its lines belong to that one row.
 */
#include "library/loudness.h"

#include <gtest/gtest.h>

#include <taglib/tpropertymap.h>

#include "testsupport.h"

namespace {

TagLib::PropertyMap Tags(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  TagLib::PropertyMap map;
  // The text is declared as UTF-8 because TagLib would otherwise take a plain C string as Latin-1.
  for (const auto& p : pairs) map.insert(p.first, TagLib::StringList(TagLib::String(p.second, TagLib::String::UTF8)));
  return map;
}

// NaN equals nothing, itself included, so two NaNs are matched explicitly. With a single NaN the
// difference is NaN too, the comparison is false and the row fails.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9; }

}  // namespace

// Tag text to numbers: the usual forms read, R128 gains turned to ReplayGain's reference, garbage and
// values beyond reason left out with a line in the log.
TEST(ReadLoudness, ReadsConvertsOrIgnoresWithALogLine) {
  // R128 gains count in 1/256 dB and gain 5 dB on the way to ReplayGain's reference: "-1280" is -5
  // dB and becomes 0, "256" is 1 dB and becomes 6.
  struct Case {
    TagLib::PropertyMap tags;
    double albumgain, albumpeak, trackgain, trackpeak;
    // One line is expected for each rejected tag, so a row with two bad tags expects 2; an absent
    // tag is silent.
    int loglines;
  } cases[] = {
      {Tags({}), NAN, NAN, NAN, NAN, 0},
      {Tags({{"REPLAYGAIN_ALBUM_GAIN", "-6.20 dB"}, {"REPLAYGAIN_ALBUM_PEAK", "0.988769"},
             {"REPLAYGAIN_TRACK_GAIN", "+1.5 dB"}, {"REPLAYGAIN_TRACK_PEAK", "1.000000"}}),
       -6.2, 0.988769, 1.5, 1.0, 0},
      {Tags({{"REPLAYGAIN_TRACK_GAIN", " -3 db "}}), NAN, NAN, -3, NAN, 0},
      {Tags({{"R128_TRACK_GAIN", "-1280"}, {"R128_ALBUM_GAIN", "256"}}), 6, NAN, 0, NAN, 0},
      {Tags({{"REPLAYGAIN_TRACK_GAIN", "abc"}}), NAN, NAN, NAN, NAN, 1},
      {Tags({{"REPLAYGAIN_TRACK_GAIN", "+999 dB"}}), NAN, NAN, NAN, NAN, 1},
      {Tags({{"REPLAYGAIN_ALBUM_GAIN", "nan"}, {"REPLAYGAIN_ALBUM_PEAK", "-1"}}), NAN, NAN, NAN, NAN, 2},
      {Tags({{"REPLAYGAIN_TRACK_PEAK", "inf"}, {"REPLAYGAIN_TRACK_GAIN", "1e999"}}), NAN, NAN, NAN, NAN, 2},
      {Tags({{"R128_TRACK_GAIN", "12.5"}, {"R128_ALBUM_GAIN", "99999"}}), NAN, NAN, NAN, NAN, 2},
      {Tags({{"REPLAYGAIN_TRACK_GAIN", "-2 dB trailing"}}), NAN, NAN, NAN, NAN, 1},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    StartLogCapture();
    const loudnessstruct l = ReadLoudness(c.tags, "/m/a.flac");
    const auto lines = LogLines(StopLogCapture());
    EXPECT_TRUE(Same(l.albumgain, c.albumgain)) << l.albumgain;
    EXPECT_TRUE(Same(l.albumpeak, c.albumpeak)) << l.albumpeak;
    EXPECT_TRUE(Same(l.trackgain, c.trackgain)) << l.trackgain;
    EXPECT_TRUE(Same(l.trackpeak, c.trackpeak)) << l.trackpeak;
    EXPECT_EQ(static_cast<int>(lines.size()), c.loglines);
    for (const auto& line : lines) EXPECT_EQ(line.rfind("ReplayGain: ignoring ", 0), 0u) << line;
  }
}
