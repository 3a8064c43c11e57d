// ReplayGain from the tags to the sound: tracks read with their tags, played by the real MPlayer
// into a file, and measured with sox.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/state.h"
#include "playback/bridge.h"
#include "playback/replaygain.h"
#include "playback/volume.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
  }
  return out;
}

// A 3 s flac of a sine at `amplitude` (of full scale), with the given tags.
std::string MakeTone(const ScratchDir& dir, const std::string& name, double amplitude, const std::string& tags) {
  const std::string path = dir / (name + ".flac");
  const std::string command = "sox -q -n -r 44100 -c 2 -b 16 '" + path + "' synth 3 sine 440 vol " +
                              std::to_string(amplitude) + " && metaflac --remove-all-tags " + tags + " '" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

// RMS level in dB of full scale of the middle of a played file, past the moment the level is set.
double LevelDb(const std::string& wav) {
  const std::string out = Run("sox '" + wav + "' -n trim 0.5 2 stat 2>&1 | grep 'RMS     amplitude'");
  const size_t colon = out.find(':');
  if (colon == std::string::npos) return NAN;
  return 20 * std::log10(std::atof(out.c_str() + colon + 1));
}

// Plays a track as the program does (its tags read, the gain chosen, the file loaded) through an
// MPlayer whose sound goes into a file, and measures it.
double PlayedLevel(const ScratchDir& dir, const std::string& track, enumreplaygain mode, int volume = 100) {
  const std::string wav = track + ".wav";
  WriteTextFile(dir / "home/.mplayer/config", "ao=pcm:file=" + wav + "\n");
  player_t* player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, event_cb);
  EXPECT_NE(player, nullptr);
  if (!player) return NAN;
  trackstruct entry(track, "", "", "", 0, 0);
  ReadTag(entry);
  player_set_volume(player, volume);
  player_set_gain(player, PlayGain(entry.loudness, mode));
  Playing = PLAYING;
  load_track(player, track);
  player_playback_start(player);
  for (auto end = std::chrono::steady_clock::now() + 20s; Playing != TRACKFINISHED && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Playing, TRACKFINISHED);
  player_uninit(player);
  Playing = STOPPED;
  return LevelDb(wav);
}

class ReplayGainLive : public testing::Test {
 protected:
  ScratchDir dir;
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  void SetUp() override {
    MakeDirs(dir / "home/.mplayer");
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", saved_home.c_str(), 1);
  }
};

TEST_F(ReplayGainLive, TaggedGainPlaysQuieterAndAPeakLimitsALift) {
  const double plain = PlayedLevel(dir, MakeTone(dir, "plain", 0.25, ""), REPLAYGAIN_ALBUM);
  ASSERT_FALSE(std::isnan(plain));
  EXPECT_NEAR(plain, 20 * std::log10(0.25 / std::sqrt(2.0)), 0.5);  // untagged plays unchanged
  const std::string minus6 = MakeTone(dir, "minus6", 0.25, "--set-tag='REPLAYGAIN_TRACK_GAIN=-6.00 dB'");
  EXPECT_NEAR(PlayedLevel(dir, minus6, REPLAYGAIN_ALBUM) - plain, -6, 0.5);
  EXPECT_NEAR(PlayedLevel(dir, minus6, REPLAYGAIN_OFF) - plain, 0, 0.5);
  // At half the volume the gain comes on top.
  EXPECT_NEAR(PlayedLevel(dir, minus6, REPLAYGAIN_ALBUM, 50) - plain, -6 + 20 * std::log10(0.5), 0.5);
  // Full scale with +6 dB asked for: the peak of 1.0 allows no lift at all.
  const std::string loud =
      MakeTone(dir, "loud", 1.0, "--set-tag='REPLAYGAIN_TRACK_GAIN=+6.00 dB' --set-tag=REPLAYGAIN_TRACK_PEAK=1.000000");
  EXPECT_NEAR(PlayedLevel(dir, loud, REPLAYGAIN_TRACK), LevelDb(loud), 0.5);
  // Without a peak tag a +6 dB gain lifts the track by 6 dB.
  const std::string unlimited = MakeTone(dir, "unlimited", 0.25, "--set-tag='REPLAYGAIN_ALBUM_GAIN=+6.00 dB'");
  EXPECT_NEAR(PlayedLevel(dir, unlimited, REPLAYGAIN_ALBUM) - plain, 6, 0.5);
}

}  // namespace
