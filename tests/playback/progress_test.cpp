#include "playback/progress.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/state.h"
#include "playback/changes.h"
#include "playback/sequencer.h"
#include "player_recorder.h"
#include "screens/paint.h"
#include "screen_support.h"
#include "testsupport.h"

namespace {

const RGB Grey{90, 90, 90};
const RGB Green{0, 200, 0};
const RGB Red{200, 0, 0};
const RGB Black{0, 0, 0};
// The bar's rows, and a frame one pixel around the full bar.
const SDL_Rect BarRows{0, 434, 800, 7};

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    recorder::Start(player);
    FillScreen(Grey);
    ResetFlipCount();
  }
  playerstruct player;
  std::vector<trackstruct> TrackList;
  std::vector<buttonstruct> CoverList, NavList, PlayList;

  // What the bar shows once the main loop has painted what TrackPos asked for.
  void Paint() { PaintChanges(TrackList, CoverList, NavList, PlayList); }
  void Pass(enumprogressmode mode) {
    TrackPos(player, mode);
    Paint();
  }

  // x of the first pixel right of the drawn bar (in colour c) on row y; the bar must start at 90.
  static int BarEnd(RGB c, int y = 434) {
    int x = 90;
    while (x < 800 && PixelAt(screen, x, y) == c) ++x;
    return x;
  }
  // Checks that exactly x 90 to end-1 of the bar's seven rows hold c and every other pixel is still grey.
  static void ExpectBar(RGB c, int end) {
    SCOPED_TRACE(testing::Message() << "bar in " << c << " up to " << end);
    if (end > 90) {
      EXPECT_TRUE(AllColour(screen, SDL_Rect{90, 434, Uint16(end - 90), 7}, c));
    }
    const int rest = SCREEN_WIDTH * SCREEN_HEIGHT - (end - 90) * 7;
    EXPECT_EQ(CountColour(screen, SDL_Rect{0, 0, 800, 458}, Grey), rest);
  }
  static int TimePosQueries() {
    int n = 0;
    for (const auto& call : recorder::Calls()) n += call == "player_get_time_pos";
    return n;
  }
};

TEST_F(ProgressTest, PausingDrawsRedAtOnceAndPlayingOnTurnsGreenAtTheNextRefresh) {
  TrackList = {trackstruct("/music/a.mp3", "a", "Artist", "Album", 1, 200)};
  PlayTrack(TrackList, player);
  TakePlayChanges();  // the track's details: only the bar is looked at here
  recorder::SetTimePos(100000);
  ASSERT_TRUE(TogglePause(player));
  Paint();
  ExpectBar(Red, 405);
  ASSERT_TRUE(TogglePause(player));
  Paint();
  ExpectBar(Red, 405);
  Pass(PROGRESS_NOW);
  ExpectBar(Green, 405);
}

TEST_F(ProgressTest, EraseBlackensTheWholeBarAndNothingElse) {
  TrackLength = 200;
  recorder::SetTimePos(20000);
  for (enumPlayStatus status : {PLAYING, PAUSED, STOPPED}) {
    FillScreen(Grey);
    Playing = status;
    Pass(PROGRESS_ERASE);
    ExpectBar(Black, 720);
  }
}

TEST_F(ProgressTest, BarLengthFollowsWholeSecondsAndIsClamped) {
  struct Case {
    float length;
    int posms;
    int end;
  };
  const Case cases[] = {
      {10, 999, 90},    {10, 1000, 153},     {10, 1999, 153},    {10, 2000, 216},
      {10, 10000, 720}, {10, 25000, 720},    {300, 150000, 405}, {0, 999, 90},
      {0, 1000, 720},   {200, -5, 720},  // a negative position counts as very large
  };
  Playing = PLAYING;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pos " << c.posms);
    FillScreen(Grey);
    TrackLength = c.length;
    recorder::SetTimePos(c.posms);
    Pass(PROGRESS_NOW);
    ExpectBar(Green, c.end);
  }
}

TEST_F(ProgressTest, RefreshDrawsOnlyTheFilledPart) {
  TrackLength = 100;
  Playing = PLAYING;
  recorder::SetTimePos(50000);
  Pass(PROGRESS_NOW);
  EXPECT_EQ(BarEnd(Green), 405);
  // Going back draws a shorter bar over the longer one, which stays beyond it until erased.
  recorder::SetTimePos(10000);
  Pass(PROGRESS_NOW);
  EXPECT_EQ(BarEnd(Green), 405);
  Pass(PROGRESS_ERASE);
  Pass(PROGRESS_NOW);
  EXPECT_EQ(BarEnd(Green), 153);
  EXPECT_EQ(PixelAt(screen, 153, 434), Black);
}

TEST_F(ProgressTest, ClickSeeksToTheClickedShareOfTheTrack) {
  struct Case {
    int x;
    float length;
    std::string percent;
    int target;
  };
  const Case cases[] = {
      {405, 200, "0.5", 100},
      {405, 300, "0.5", 150},
      {90, 300, "0", 0},
      {720, 300, "1", 300},
      // The click area reaches past both ends of the bar: the target stays inside the track.
      {86, 300, "-0.00634921", 0},
      {724, 300, "1.00635", 300},
      {500, 0, "0.650794", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " length " << c.length);
    recorder::Reset();
    FillScreen(Grey);
    ResetFlipCount();
    ResetGlobalState();
    Playing = PLAYING;
    TrackLength = c.length;
    recorder::SetTimePos(30000);
    StartLogCapture();
    SeekToClick(player, c.x);
    Paint();
    auto lines = LogLines(StopLogCapture());
    EXPECT_EQ(lines, (std::vector<std::string>{"action: PROGRESS: " + std::to_string(c.x),
                                               "Percent Clicked: " + c.percent}));
    EXPECT_EQ(recorder::Calls(), (std::vector<std::string>{"player_get_time_pos",
                                                           "player_playback_seek " + std::to_string(c.target) + " 1"}));
    ExpectBar(Black, 720);
    EXPECT_EQ(FlipCount(), 1);
    EXPECT_EQ(Playing, PLAYING);
  }
}

// Seeks to a second (the desktop's requests) stay inside the track, and every seek is counted: the
// desktop is told of each one. Paused, the bar is refreshed from the new place at once.
TEST_F(ProgressTest, SecondSeeksAreKeptInsideTheTrackAndCounted) {
  struct Case {
    int second;
    float length;
    int target;
  };
  const Case cases[] = {{12, 200, 12}, {0, 200, 0}, {-5, 200, 0}, {200, 200, 200}, {999, 200, 200}, {7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "second " << c.second << " length " << c.length);
    recorder::Reset();
    Playing = PAUSED;
    TrackLength = c.length;
    const unsigned before = SeekCount;
    SeekToSecond(player, c.second);
    EXPECT_EQ(recorder::Calls(), (std::vector<std::string>{"player_get_time_pos",
                                                           "player_playback_seek " + std::to_string(c.target) + " 1",
                                                           "player_get_time_pos"}));
    EXPECT_EQ(SeekCount, before + 1);
    EXPECT_EQ(Playing, PAUSED);
  }
}

// A paused track is moved by a click on the bar and by a seek to a second (the desktop's), and stays
// paused: the bar shows the new place at once, red on the erased bar, from the player's position.
TEST_F(ProgressTest, SeekWhilePausedShowsTheNewPlaceInRedAtOnce) {
  struct Case {
    int click;   // x of a click on the bar, or 0
    int second;  // else the second sought
    int end;
  };
  const Case cases[] = {{405, 0, 405}, {153, 0, 153}, {0, 50, 247}, {0, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click " << c.click << " second " << c.second);
    FillScreen(Grey);
    TrackLength = 200;
    Playing = PAUSED;
    recorder::SetTimePos(150000);
    Pass(PROGRESS_NOW);
    ASSERT_EQ(BarEnd(Red), 562);
    recorder::Reset();
    StartLogCapture();
    if (c.click) {
      SeekToClick(player, c.click);
    } else {
      SeekToSecond(player, c.second);
    }
    Paint();
    StopLogCapture();
    const int target = c.click ? (c.click - 90) * 200 / 630 : c.second;
    EXPECT_EQ(recorder::Calls(), (std::vector<std::string>{"player_get_time_pos",
                                                           "player_playback_seek " + std::to_string(target) + " 1",
                                                           "player_get_time_pos"}));
    EXPECT_EQ(BarEnd(Red), c.end);
    EXPECT_TRUE(AllColour(screen, SDL_Rect{Sint16(c.end), 434, Uint16(720 - c.end), 7}, Black)) << "the old bar stays";
    EXPECT_EQ(TrackPosition, target * 1000u);
    EXPECT_EQ(Playing, PAUSED);
  }
}

TEST_F(ProgressTest, ClickOnlyLogsWhenNoTrackPlaysOnTheMainScreen) {
  struct Case {
    enumPlayStatus status;
    enumscreen screen;
  };
  const Case cases[] = {{STOPPED, MAIN_SCREEN},
                       {TRACKFINISHED, MAIN_SCREEN},
                       {RESUMEPENDING, MAIN_SCREEN},
                       {PLAYING, HELP_SCREEN},
                       {PAUSED, HELP_SCREEN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " screen " << c.screen);
    recorder::Reset();
    Playing = c.status;
    activescreen = c.screen;
    TrackLength = 200;
    StartLogCapture();
    SeekToClick(player, 405);
    Paint();
    EXPECT_EQ(StopLogCapture(), "action: PROGRESS: 405\n");
    EXPECT_TRUE(recorder::Calls().empty());
    EXPECT_EQ(FlipCount(), 0);
    ExpectBar(Grey, 90);
  }
}

}  // namespace
