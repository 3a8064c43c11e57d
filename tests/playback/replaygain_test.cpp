/*
 * Runs tables of cases through the gain picked for a track and through the parsers of the gain
 * mode and volume settings. Each settings case brackets one parser call between StartLogCapture
 * and StopLogCapture, so the value returned and whether anything was logged are checked together.
 */
#include "playback/replaygain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "playback/volume.h"
#include "testsupport.h"

TEST(PlayGain, AlbumFirstTrackFirstOrOffAndNeverAboveThePeak) {
  loudnessstruct both;
  both.albumgain = -4;
  both.albumpeak = 0.5;
  both.trackgain = -7;
  both.trackpeak = 0.9;
  // Has no album gain, so album mode falls back to its track gain of 3.
  loudnessstruct trackonly;
  trackonly.trackgain = 3;
  loudnessstruct lift;
  lift.albumgain = 6;
  lift.albumpeak = 1.0;
  // Peak 0.5 leaves room for -20*log10(0.5), about 6.02 dB, so the 10 dB asked for is cut to that.
  loudnessstruct liftpeak;
  liftpeak.trackgain = 10;
  liftpeak.trackpeak = 0.5;
  struct Case {
    loudnessstruct l;
    enumreplaygain mode;
    double gain;
  } cases[] = {
      {both, REPLAYGAIN_ALBUM, -4},  {both, REPLAYGAIN_TRACK, -7},      {both, REPLAYGAIN_OFF, 0},
      {trackonly, REPLAYGAIN_ALBUM, 3}, {loudnessstruct(), REPLAYGAIN_ALBUM, 0}, {lift, REPLAYGAIN_ALBUM, 0},
      {liftpeak, REPLAYGAIN_TRACK, -20 * std::log10(0.5)},
  };
  for (const Case& c : cases) EXPECT_NEAR(PlayGain(c.l, c.mode), c.gain, 1e-9) << c.mode << " " << c.gain;
}

TEST(Settings, ReplayGainAndVolumeValuesReadOrLoggedAndIgnored) {
  struct Mode {
    const char* value;
    enumreplaygain mode;
    bool logged;
  } modes[] = {{"", REPLAYGAIN_ALBUM, false},     {"album", REPLAYGAIN_ALBUM, false}, {"track", REPLAYGAIN_TRACK, false},
               {"off", REPLAYGAIN_OFF, false},    {"abc", REPLAYGAIN_ALBUM, true},    {"+999 dB", REPLAYGAIN_ALBUM, true}};
  for (const Mode& m : modes) {
    StartLogCapture();
    EXPECT_EQ(ReplayGainFromSetting(m.value), m.mode) << m.value;
    EXPECT_EQ(!StopLogCapture().empty(), m.logged) << m.value;
  }
  // Numbers out of range go to the nearer end, 150 to 100 and -5 to 0; unreadable text gives 100.
  struct Level {
    const char* value;
    int level;
    bool logged;
  } levels[] = {{"", 100, false},   {"75", 75, false},  {"0", 0, false},    {"150", 100, true}, {"-5", 0, true},
                {"abc", 100, true}, {"nan", 100, true}, {"50x", 100, true}, {"99999999999999999999", 100, true}};
  for (const Level& l : levels) {
    StartLogCapture();
    EXPECT_EQ(VolumeFromSetting(l.value), l.level) << l.value;
    EXPECT_EQ(!StopLogCapture().empty(), l.logged) << l.value;
  }
}
