// ReplayGain from the tags to the sound: tracks read with their tags, played by the real MPlayer
// into a file, and measured with sox.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/state.h"
#include "playback/playerdoor.h"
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

// RMS level in dB of full scale of 2 s of a played file from `start` s on (by default the middle
// of a 3 s track, past the moment the level is set).
double LevelDb(const std::string& wav, double start = 0.5) {
  const std::string out =
      Run("sox '" + wav + "' -n trim " + std::to_string(start) + " 2 stat 2>&1 | grep 'RMS     amplitude'");
  const size_t colon = out.find(':');
  if (colon == std::string::npos) return NAN;
  return 20 * std::log10(std::atof(out.c_str() + colon + 1));
}

// Where the back end's sound goes: into `wav`, through its own configuration file.
void SendSoundTo(const ScratchDir& dir, player_type_t type, const std::string& wav) {
  if (type == PLAYER_TYPE_MPV)
    WriteTextFile(dir / "home/.config/mpv/mpv.conf", "ao=pcm\nao-pcm-file=" + wav + "\n");
  else
    WriteTextFile(dir / "home/.mplayer/config", "ao=pcm:file=" + wav + "\n");
}

// Waits until the tracks played have ended, then ends the player.
void PlayOut(playerstruct& player) {
  bool finished = false;
  for (auto end = std::chrono::steady_clock::now() + 20s; !finished && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
    finished = TakePlayerEvents().finished;
  }
  EXPECT_TRUE(finished);
  EndPlayer(player);
}

class ReplayGainLive : public testing::TestWithParam<player_type_t> {
 protected:
  ScratchDir dir;
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  void SetUp() override {
    MakeDirs(dir / "home/.mplayer");
    MakeDirs(dir / "home/.config/mpv");
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", saved_home.c_str(), 1);
  }

  playerstruct player;

  // Starts the chosen back end at the level; false when it did not start.
  bool Start(int volume) {
    player.type = GetParam();
    const bool started = StartPlayer(player);
    EXPECT_TRUE(started);
    EXPECT_EQ(player.type, GetParam()) << "no fallback to another player";
    SetPlayerLevel(player, volume);
    return started;
  }

  // Plays a track as the program does (its tags read, the gain chosen, the file loaded) with the
  // sound going into a file, and measures it.
  double PlayedLevel(const std::string& track, enumreplaygain mode, int volume = 100) {
    const std::string wav = track + ".wav";
    SendSoundTo(dir, GetParam(), wav);
    if (!Start(volume)) return NAN;
    trackstruct entry(track, "", "", "", 0, 0);
    ReadTag(entry);
    PlayFile(player, track, PlayGain(entry.loudness, mode));
    PlayOut(player);
    return LevelDb(wav);
  }
};

TEST_P(ReplayGainLive, TaggedGainPlaysQuieterAndAPeakLimitsALift) {
  const double plain = PlayedLevel(MakeTone(dir, "plain", 0.25, ""), REPLAYGAIN_ALBUM);
  ASSERT_FALSE(std::isnan(plain));
  EXPECT_NEAR(plain, 20 * std::log10(0.25 / std::sqrt(2.0)), 0.5);  // untagged plays unchanged
  const std::string minus6 = MakeTone(dir, "minus6", 0.25, "--set-tag='REPLAYGAIN_TRACK_GAIN=-6.00 dB'");
  EXPECT_NEAR(PlayedLevel(minus6, REPLAYGAIN_ALBUM) - plain, -6, 0.5);
  EXPECT_NEAR(PlayedLevel(minus6, REPLAYGAIN_OFF) - plain, 0, 0.5);
  // At half the volume the gain comes on top.
  EXPECT_NEAR(PlayedLevel(minus6, REPLAYGAIN_ALBUM, 50) - plain, -6 + 20 * std::log10(0.5), 0.5);
  // Full scale with +6 dB asked for: the peak of 1.0 allows no lift at all.
  const std::string loud =
      MakeTone(dir, "loud", 1.0, "--set-tag='REPLAYGAIN_TRACK_GAIN=+6.00 dB' --set-tag=REPLAYGAIN_TRACK_PEAK=1.000000");
  EXPECT_NEAR(PlayedLevel(loud, REPLAYGAIN_TRACK), LevelDb(loud), 0.5);
  // Without a peak tag a +6 dB gain lifts the track by 6 dB.
  const std::string unlimited = MakeTone(dir, "unlimited", 0.25, "--set-tag='REPLAYGAIN_ALBUM_GAIN=+6.00 dB'");
  EXPECT_NEAR(PlayedLevel(unlimited, REPLAYGAIN_ALBUM) - plain, 6, 0.5);
}

// With mpv the next track is handed over ahead and follows without a gap: it still plays at its
// own gain, not at the one of the track before it. (MPlayer plays no track ahead.)
using QueuedGainLive = ReplayGainLive;

TEST_P(QueuedGainLive, AQueuedTrackPlaysAtItsOwnGain) {
  const std::string first = MakeTone(dir, "first", 0.25, "");
  const std::string second = MakeTone(dir, "second", 0.25, "--set-tag='REPLAYGAIN_TRACK_GAIN=-6.00 dB'");
  const std::string wav = dir / "both.wav";
  SendSoundTo(dir, GetParam(), wav);
  ASSERT_TRUE(Start(50));
  PlayFile(player, first, 0);
  trackstruct entry(second, "", "", "", 0, 0);
  ReadTag(entry);
  QueueFile(player, second, PlayGain(entry.loudness, REPLAYGAIN_TRACK));
  PlayOut(player);
  // The middles of the two 3 s tracks, one after the other in one file.
  const double before = LevelDb(wav);
  const double after = LevelDb(wav, 3.5);
  ASSERT_FALSE(std::isnan(after)) << "the second track is missing from " << wav;
  EXPECT_NEAR(before, 20 * std::log10(0.25 / std::sqrt(2.0) * 0.5), 0.5);
  EXPECT_NEAR(after - before, -6, 0.5);
}

std::string BackendName(const testing::TestParamInfo<player_type_t>& info) {
  return info.param == PLAYER_TYPE_MPV ? "mpv" : "mplayer";
}

INSTANTIATE_TEST_SUITE_P(Backends, ReplayGainLive, testing::Values(PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, QueuedGainLive, testing::Values(PLAYER_TYPE_MPV), BackendName);

}  // namespace
