// The player door's restart (a new output or player from the help screen): the calls it makes of
// the player, their order and its log lines, with the fallbacks to the default output and to MPlayer.
#include "playback/playerdoor.h"

#include <gtest/gtest.h>

#include "app/state.h"
#include "player_recorder.h"
#include "playback/sequencer.h"
#include "testsupport.h"

namespace {

using Lines = std::vector<std::string>;

// In the expected player_init texts the first number is the player (1 MPlayer, 2 mpv) and the
// second the output (1 default, 4 digital, 5 bluetooth). A refused output is followed by one try
// with the default, unless the default was what failed. The stop comes first, and only if a track
// plays; the volume is set last, even when no start succeeded.
TEST(PlayerDoor, RestartTriesTheDefaultOutputThenGoesOnWithoutPlayback) {
  struct Case {
    const char* what;
    std::string audio;
    // When false, the audio text is empty, no output line is logged and the player starts with the
    // default output.
    bool newaudio;
    player_type_t type;
    bool playing;
    int refused;          // starts that fail
    // Where this differs from the type asked for, as in the row where mpv cannot start, the
    // restart logs the fallback and typeAfter is MPlayer.
    player_type_t plays;  // what the layer says plays once started
    Lines calls;
    Lines lines;
    // The output in use, not the one chosen: after bluetooth is refused this reads "default",
    // while the log says bluetooth stays chosen for the next start.
    std::string aotext;
    bool started;
    player_type_t typeAfter;
  };
  const Case cases[] = {
      {"bluetooth while a track plays", "bluetooth", true, PLAYER_TYPE_MPLAYER, true, 0, PLAYER_TYPE_MPLAYER,
       {"player_playback_stop", "player_uninit", "player_init 1 5 0 3 0", "player_set_volume 100"},
       {"Audio output set to bluetooth"}, "bluetooth", true, PLAYER_TYPE_MPLAYER},
      {"bluetooth refused", "bluetooth", true, PLAYER_TYPE_MPLAYER, false, 1, PLAYER_TYPE_MPLAYER,
       {"player_uninit", "player_init 1 5 0 3 0", "player_init 1 1 0 3 0", "player_set_volume 100"},
       {"Audio output set to bluetooth", "Audio output bluetooth could not be started, trying default",
        "Audio output set to default for this run; bluetooth stays chosen for the next start"},
       "default", true, PLAYER_TYPE_MPLAYER},
      {"no output starts", "digital", true, PLAYER_TYPE_MPLAYER, false, 2, PLAYER_TYPE_MPLAYER,
       {"player_uninit", "player_init 1 4 0 3 0", "player_init 1 1 0 3 0", "player_set_volume 100"},
       {"Audio output set to digital", "Audio output digital could not be started, trying default",
        "Audio: mplayer process could not be started, playback unavailable"},
       "default", false, PLAYER_TYPE_MPLAYER},
      {"the default output refused: no second try", "default", true, PLAYER_TYPE_MPLAYER, false, 1,
       PLAYER_TYPE_MPLAYER, {"player_uninit", "player_init 1 1 0 3 0", "player_set_volume 100"},
       {"Audio output set to default", "Audio: mplayer process could not be started, playback unavailable"},
       "default", false, PLAYER_TYPE_MPLAYER},
      {"mpv, which cannot start", "", false, PLAYER_TYPE_MPV, false, 0, PLAYER_TYPE_MPLAYER,
       {"player_uninit", "player_init 2 1 0 3 0", "player_set_volume 100"},
       {"Player: libmpv could not start, playing with MPlayer"}, "", true, PLAYER_TYPE_MPLAYER},
      {"mpv", "", false, PLAYER_TYPE_MPV, true, 0, PLAYER_TYPE_MPV,
       {"player_playback_stop", "player_uninit", "player_init 2 1 0 3 0", "player_set_volume 100"}, {}, "", true,
       PLAYER_TYPE_MPV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGlobalState();
    playerstruct player;
    recorder::Start(player);
    if (c.playing) PlayLoadedTrack(player);
    // Drops the calls made by loading the track. It has to come before the next two lines, since
    // Reset also clears the refusals and puts the type back to MPlayer.
    recorder::Reset();
    recorder::RefuseStarts(c.refused);
    recorder::SetType(c.plays);
    StartLogCapture();
    RestartPlayer(player, c.audio, c.newaudio, c.type);
    EXPECT_EQ(LogLines(StopLogCapture()), c.lines);
    EXPECT_EQ(recorder::Calls(), c.calls);
    EXPECT_EQ(player.aotext, c.aotext);
    // With two refusals both tries return null, so the handle is null and playback is off.
    EXPECT_EQ(player.handle != nullptr, c.started);
    EXPECT_EQ(player.type, c.typeAfter);
  }
  ResetGlobalState();
}

// The start at launch, begun early on a worker and taken before the first paint: when mpv was chosen
// and libmpv could not start, MPlayer plays, and the player's type says so (the help screen ticks the
// type); a start begun with another type than the one chosen by then is begun anew with it.
TEST(PlayerDoor, TheStartAtLaunchNotesTheFallbackToMplayer) {
  struct Case {
    const char* what;
    player_type_t begun, chosen, plays;
    Lines calls;
    Lines lines;
  };
  const Case cases[] = {
      {"mpv, which cannot start", PLAYER_TYPE_MPV, PLAYER_TYPE_MPV, PLAYER_TYPE_MPLAYER, {"player_init 2 1 0 3 0"},
       {"Player: libmpv could not start, playing with MPlayer"}},
      {"mpv", PLAYER_TYPE_MPV, PLAYER_TYPE_MPV, PLAYER_TYPE_MPV, {"player_init 2 1 0 3 0"}, {}},
      {"begun with MPlayer, mpv chosen meanwhile, which cannot start", PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV,
       PLAYER_TYPE_MPLAYER, {"player_init 1 1 0 3 0", "player_uninit", "player_init 2 1 0 3 0"},
       {"Player: libmpv could not start, playing with MPlayer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGlobalState();
    recorder::Reset();
    recorder::SetType(c.plays);
    playerstruct player;
    player.type = c.begun;
    PlayerStart start;
    BeginPlayerStart(start, player);
    player.type = c.chosen;
    StartLogCapture();
    EXPECT_TRUE(FinishPlayerStart(start, player));
    EXPECT_EQ(LogLines(StopLogCapture()), c.lines);
    EXPECT_EQ(recorder::Calls(), c.calls);
    EXPECT_EQ(player.type, c.plays);
  }
  ResetGlobalState();
}

}  // namespace
