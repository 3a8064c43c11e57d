// The slave protocol text: how paths are quoted and how MPlayer's lines are read.
#include "slave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mediaplayer::ClassifyLine;
using mediaplayer::LineKind;
using mediaplayer::MplayerArgs;
using mediaplayer::QuotePath;

TEST(QuotePath, QuotesEscapesAndRefusesLineBreaks) {
  struct Case {
    std::string path;
    bool ok;
    std::string quoted;
  };
  const Case cases[] = {
      {"/music/a.mp3", true, "\"/music/a.mp3\""},
      {"/music/say \"hi\".mp3", true, "\"/music/say \\\"hi\\\".mp3\""},
      {"/music/back\\slash\\", true, "\"/music/back\\\\slash\\\\\""},
      {"/music/$HOME `x`; run y 'z'.ogg", true, "\"/music/$HOME `x`; run y 'z'.ogg\""},
      // Relative paths: "-" alone would make MPlayer read its command channel.
      {"-", true, "\"./-\""},
      {"-ao null.mp3", true, "\"./-ao null.mp3\""},
      {"dvd://1", true, "\"./dvd://1\""},
      {"", false, ""},
      {"/music/a\nrun rm x", false, ""},
      {"/music/a\rb.mp3", false, ""},
  };
  for (const Case& c : cases) {
    // The preset value shows up in the comparison below if a call returns true without writing its
    // result. After a refusal only the return value is checked.
    std::string quoted = "untouched";
    EXPECT_EQ(QuotePath(c.path, quoted), c.ok) << c.path;
    if (c.ok) {
      EXPECT_EQ(quoted, c.quoted) << c.path;
    }
  }
}

// Each row compares all four fields, so a field that does not belong to the line's kind has to
// stay 0. Marker 0 is a real marker, as "ondrel_probe_0" shows; only the kind tells it from a line
// without one.
TEST(ClassifyLine, ReadsTheLinesMplayerPrints) {
  struct Case {
    std::string line;
    LineKind kind;
    int eof_code;
    double seconds;
    uint64_t marker;
  };
  const Case cases[] = {
      {"Playing /music/a.mp3.", LineKind::Playing, 0, 0, 0},
      {"Starting playback...", LineKind::Starting, 0, 0, 0},
      {"EOF code: 1  ", LineKind::Eof, 1, 0, 0},
      {"EOF code: 4  ", LineKind::Eof, 4, 0, 0},
      {"ANS_TIME_POSITION=12.3", LineKind::TimePosition, 0, 12.3, 0},
      {"Failed to get value of property 'ondrel_probe_17'.", LineKind::Marker, 0, 0, 17},
      {"Failed to get value of property 'ondrel_probe_0'.", LineKind::Marker, 0, 0, 0},
      {"Failed to get value of property 'filename'.", LineKind::Other, 0, 0, 0},
      {"ANS_ERROR=PROPERTY_UNKNOWN", LineKind::Other, 0, 0, 0},
      {"Could not open/initialize audio device -> no sound.", LineKind::NoAudioDevice, 0, 0, 0},
      // Tag lines are indented, so a title cannot pass for a status line.
      {" Title: Starting playback...", LineKind::Other, 0, 0, 0},
      {" Title: Playing it.", LineKind::Other, 0, 0, 0},
      {"Playing", LineKind::Other, 0, 0, 0},
      {"", LineKind::Other, 0, 0, 0},
  };
  for (const Case& c : cases) {
    mediaplayer::SlaveLine parsed = ClassifyLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.eof_code, c.eof_code) << c.line;
    EXPECT_DOUBLE_EQ(parsed.seconds, c.seconds) << c.line;
    EXPECT_EQ(parsed.marker, c.marker) << c.line;
  }
}

// The automatic output adds no "-ao" at all. The base list has 15 entries, with the volume last at
// index 14: level 100 gives 25.000 and level 40 gives 10.000.
TEST(MplayerArgs, DefaultOutputLeavesTheChoiceToMplayer) {
  std::vector<std::string> base = {"mplayer", "-slave", "-idle", "-quiet", "-vo", "null", "-nolirc",
                                   "-noconsolecontrols", "-msglevel", "all=4:global=6", "-softvol",
                                   "-softvol-max", "400", "-volume", "25.000"};
  EXPECT_EQ(MplayerArgs(PLAYER_AO_AUTO, 100), base);
  for (player_ao_t ao : {PLAYER_AO_SPDIF, PLAYER_AO_BLUETOOTH}) {
    std::vector<std::string> args = MplayerArgs(ao, 100);
    // A shorter list has to end the test here, because the lines below compare and index as far as
    // args[base.size()].
    ASSERT_EQ(args.size(), base.size() + 2);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), args.begin()));
    EXPECT_EQ(args[base.size()], "-ao");
    EXPECT_NE(MplayerArgs(PLAYER_AO_SPDIF, 100).back(), MplayerArgs(PLAYER_AO_BLUETOOTH, 100).back());
  }
  // A restarted MPlayer starts at the level the user chose.
  EXPECT_EQ(MplayerArgs(PLAYER_AO_AUTO, 40)[14], "10.000");
}

// Software volume 25 plays a track as it is (MPlayer runs with -softvol-max 400); a gain scales the
// amplitude, and whatever MPlayer cannot give is held to its range.
TEST(VolumeCommand, LevelAndGainInOneSetting) {
  // The setting is the level held to 0..100, divided by 4, times 10^(gain/20), then held to
  // 0..100. Level 100 with -6.0206 dB gives 25 * 0.5 = 12.500. The level is held before the gain
  // applies, so 150 gives 25.000, not 37.500. A NaN gain counts as 0 dB, and level 0 stays silent
  // even with an infinite gain.
  struct Case {
    int volume;
    double gain;
    const char* setting;
  } cases[] = {
      {100, 0, "25.000"},     {50, 0, "12.500"},      {0, 0, "0.000"},        {100, -6.0206, "12.500"},
      {100, 6.0206, "50.000"}, {100, 12.0412, "100.000"}, {100, 40, "100.000"}, {150, 0, "25.000"},
      {-5, 0, "0.000"},       {100, -1e9, "0.000"},   {100, 1e300, "100.000"}, {100, NAN, "25.000"},
      {0, INFINITY, "0.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mediaplayer::VolumeCommand(c.volume, c.gain),
              std::string("pausing_keep_force volume ") + c.setting + " 1\n")
        << c.volume << " " << c.gain;
  }
}

// Answers MPlayer may print for a stream without a known position: "nan"
// once became a huge negative position (and undefined behaviour).
TEST(PositionMs, EveryAnswerLandsInRange) {
  struct Case {
    std::string line;
    int ms;
  };
  const Case cases[] = {
      {"ANS_TIME_POSITION=12.3", 12300},
      {"ANS_TIME_POSITION=0.0004", 0},
      {"ANS_TIME_POSITION=12.3456", 12346},
      {"ANS_TIME_POSITION=1.2345", 1235},  // a product that is a double's 1234.5, on every processor
      {"ANS_TIME_POSITION=-3.0", 0},
      {"ANS_TIME_POSITION=2000000.0", 2000000000},
      {"ANS_TIME_POSITION=1e300", 2000000000},
      {"ANS_TIME_POSITION=inf", 2000000000},
      {"ANS_TIME_POSITION=-inf", 0},
      {"ANS_TIME_POSITION=nan", 0},
      {"ANS_TIME_POSITION=-nan", 0},
      {"ANS_TIME_POSITION=", 0},
  };
  for (const Case& c : cases) {
    mediaplayer::SlaveLine parsed = ClassifyLine(c.line);
    ASSERT_EQ(parsed.kind, LineKind::TimePosition) << c.line;
    EXPECT_EQ(mediaplayer::PositionMs(parsed.seconds), c.ms) << c.line;
  }
}
