/*
 * Sends clicks at screen coordinates through HandleClick and judges them by the captured log, the
 * global play and screen state and the settings file. The fixture builds the real button lists, so
 * the coordinates depend on the layout: a button that moves needs new numbers here. The help
 * screen tests either click their way in from the main screen or set activescreen directly. The
 * last test queues SDL events and runs one MainLoopPass instead.
 */
#include "app/clicks.h"
#include "app/helpscreen.h"

#include "app/mainloop.h"
#include "app_fixture.h"
#include "host/probes.h"
#include "host/settings.h"

using ClicksTest = AppTest;

namespace {
// Logged when a click lands on a button or on the bar; the clicks below that land on neither log
// "ButtonEvent: 0" in its place.
const std::string hit = "CheckButtons: Button Status Set To:1";

// Whether the help screen's box for `box` is ticked; a missing box fails the test.
bool Ticked(const mainstruct& m, enumbuttonaction box) {
  for (const buttonstruct& b : m.CheckboxList)
    if (b.action == box) return b.status;
  // ADD_FAILURE records the failure but does not leave the function, so a value must still be
  // returned.
  ADD_FAILURE() << "no box " << box;
  return false;
}
}

TEST_F(ClicksTest, ClicksThatDoNothing) {
  ScratchDir music;
  struct Case {
    int x, y;
    enumPlayStatus status;
    std::vector<std::string> log;
  } cases[] = {
      {700, 250, STOPPED, {"ButtonEvent: 0", "action: UNKNOWN"}},             // information area
      {100, 250, PLAYING, {hit, "action: UNKNOWN"}},                          // now-playing cover
      {405, 437, STOPPED, {hit, "action: PROGRESS: 405"}},                    // bar while stopped
      {560, 390, PLAYING, {hit}},                                             // play while playing
      {765, 10, STOPPED, {"ButtonEvent: 0", "action: UNKNOWN"}},              // between minimise and close
  };
  // The whole log is compared, not searched, so a click that set off anything more that logs would
  // fail its case.
  for (const Case& c : cases) {
    BringPlayStateTo(c.status, music);
    // BringPlayStateTo has ended its own capture by now, so the log holds the click's lines alone.
    StartLogCapture();
    HandleClick(m, c.x, c.y);
    EXPECT_EQ(LogLines(StopLogCapture()), c.log) << c.x << "," << c.y;
    EXPECT_EQ(Playing, c.status);
    EXPECT_EQ(m.running, 1);
  }
}

TEST_F(ClicksTest, CoverClickPlaysThatSlotsAlbumAndLeavesTheStrip) {
  UseAlbumCount(8);
  // Slots are counted from 1 in this test and slot 4 stands for AlbumSelected, so slot 1 is three
  // albums earlier: 5 - 3 = 2.
  AlbumSelected = 5;
  StartLogCapture();
  HandleClick(m, 40, 80);  // slot 1
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_NE(FindLine(lines, "action: COVERCLICK"), -1);
  EXPECT_NE(FindLine(lines, "PlayAlbum: AlbumPlaying=2 | AlbumPath=" + AlbumAt(2)), -1);
  EXPECT_EQ(AlbumSelected, 5u);
  EXPECT_EQ(AlbumPlaying, 2u);

  // The strip still has album 5 at its centre although album 2 was started, so the centre cover
  // must start 5.
  StartLogCapture();
  HandleClick(m, 400, 80);  // slot 4, the centre
  lines = LogLines(StopLogCapture());
  EXPECT_NE(FindLine(lines, "PlayAlbum: AlbumPlaying=5 | AlbumPath=" + AlbumAt(5)), -1);
}

TEST_F(ClicksTest, StubCoverClickIsIgnoredByPlayAlbum) {
  // Two albums cannot fill the seven cover slots. The click on a stub still reaches PlayAlbum,
  // which turns it down itself.
  UseAlbumCount(2);
  AlbumSelected = 1;
  StartLogCapture();
  HandleClick(m, 40, 80);  // slot 1 shows a stub at position 1
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_NE(FindLine(lines, "PlayAlbum: Ignoring 'Stub' Album"), -1);
}

TEST_F(ClicksTest, HelpScreenBoxesOnlyRestartPlaybackOnARealChange) {
  UseAlbumCount(2);
  writeconf("ondrel.conf", "touchscreen=no", "musicdir=/music", "audio=default");
  ReadSettings();
  StartLogCapture();
  HandleClick(m, 20, 15);    // help
  HandleClick(m, 540, 270);  // Bluetooth
  // Read between the clicks, because the next choice overwrites it in the file.
  std::string afterBluetooth = getparam("ondrel.conf", "audio");
  HandleClick(m, 300, 270);  // Default
  HandleClick(m, 380, 420);  // OK
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(afterBluetooth, "bluetooth");
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "default");
  EXPECT_NE(FindLine(lines, "action: help"), -1);
  EXPECT_NE(FindLine(lines, "playing ACTIONHELP: 0"), -1);
  EXPECT_NE(FindLine(lines, "action: BLUETOOTH"), -1);
  EXPECT_NE(FindLine(lines, "action: DEFAULT"), -1);
  EXPECT_NE(FindLine(lines, "action: OK"), -1);
  // The output went from default to bluetooth and back, so at OK it equals the one at the start
  // and no change may be logged.
  EXPECT_EQ(FindLine(lines, "Audio Selection Changed: ", true), -1);
  EXPECT_EQ(activescreen, MAIN_SCREEN);
}

// The player boxes: MPlayer ticked until mpv is chosen; each choice is saved at once (the line is
// there only from then on), and ticking back before OK restarts nothing.
TEST_F(ClicksTest, HelpScreenPlayerBoxesSaveTheChoice) {
  UseAlbumCount(2);
  writeconf("ondrel.conf", "touchscreen=no", "musicdir=/music", "audio=default");
  ReadSettings();
  auto ticked = [this](enumbuttonaction box) { return Ticked(m, box); };
  StartLogCapture();
  HandleClick(m, 20, 15);  // help
  // Kept now and checked at the end, since the clicks below move the tick.
  const bool mplayerFirst = ticked(ACTIONPLAYERMPLAYER) && !ticked(ACTIONPLAYERMPV);
  // The whole file is compared later, which shows that opening the help screen writes nothing to
  // it.
  const std::string untouched = ReadTextFile(settings / "ondrel.conf");
  HandleClick(m, 460, 340);  // mpv
  const std::string afterMpv = getparam("ondrel.conf", "player");
  const bool mpvTicked = ticked(ACTIONPLAYERMPV) && !ticked(ACTIONPLAYERMPLAYER);
  HandleClick(m, 300, 340);  // MPlayer
  HandleClick(m, 380, 420);  // OK
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_TRUE(mplayerFirst);
  EXPECT_EQ(untouched, "touchscreen=no\nmusicdir=/music\naudio=default\n");
  EXPECT_EQ(afterMpv, "mpv");
  EXPECT_TRUE(mpvTicked);
  EXPECT_TRUE(ticked(ACTIONPLAYERMPLAYER));
  EXPECT_EQ(getparam("ondrel.conf", "player"), "mplayer");
  EXPECT_NE(FindLine(lines, "action: PLAYER mpv"), -1);
  EXPECT_NE(FindLine(lines, "action: PLAYER mplayer"), -1);
  EXPECT_EQ(FindLine(lines, "Player Selection Changed: ", true), -1);
  EXPECT_EQ(m.player.type, PLAYER_TYPE_MPLAYER);
  EXPECT_EQ(activescreen, MAIN_SCREEN);
}

TEST_F(ClicksTest, HelpScreenTicksTheOutputInUseThenTheOneChosen) {
  UseAlbumCount(2);
  // Bluetooth is the saved choice, but it could not be started: this run uses the default output.
  writeconf("ondrel.conf", "touchscreen=no", "musicdir=/music", "audio=bluetooth");
  // The output in use is set on the player itself, apart from the saved one, so that the two
  // differ when the help screen opens.
  m.player.aotext = "default";
  StartLogCapture();
  HandleClick(m, 20, 15);  // help
  // The boxes are picked by position here: Default is 0, Digital 1 and Bluetooth 2.
  const bool defaultTicked = m.CheckboxList[0].status, bluetoothTicked = m.CheckboxList[2].status;
  HandleClick(m, 420, 270);  // Digital
  StopLogCapture();
  EXPECT_TRUE(defaultTicked);
  EXPECT_FALSE(bluetoothTicked);
  EXPECT_TRUE(m.CheckboxList[1].status);
  EXPECT_FALSE(m.CheckboxList[0].status);
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "digital");
}

// mpv is the saved choice, but libmpv could not start: MPlayer plays, and its box is the one ticked
// until another choice is made.
TEST_F(ClicksTest, HelpScreenTicksThePlayerThatPlaysThenTheOneChosen) {
  UseAlbumCount(2);
  writeconf("ondrel.conf", "touchscreen=no", "musicdir=/music", "audio=default");
  // The file has no player line, so mpv is set by hand after the reading. The leading :: is needed
  // because the fixture's scratch folder is also called settings.
  ReadSettings();
  ::settings.player = "mpv";
  m.player.type = PLAYER_TYPE_MPLAYER;
  auto ticked = [this](enumbuttonaction box) { return Ticked(m, box); };
  StartLogCapture();
  HandleClick(m, 20, 15);  // help
  const bool mplayerTicked = ticked(ACTIONPLAYERMPLAYER), mpvTicked = ticked(ACTIONPLAYERMPV);
  // MPlayer's box is ticked already and must stay so; the click on mpv then moves the tick at
  // once, without OK.
  HandleClick(m, 300, 340);  // MPlayer
  const bool mplayerChosen = ticked(ACTIONPLAYERMPLAYER) && !ticked(ACTIONPLAYERMPV);
  HandleClick(m, 460, 340);  // mpv
  StopLogCapture();
  EXPECT_TRUE(mplayerTicked);
  EXPECT_FALSE(mpvTicked);
  EXPECT_TRUE(mplayerChosen);
  EXPECT_TRUE(ticked(ACTIONPLAYERMPV));
  EXPECT_FALSE(ticked(ACTIONPLAYERMPLAYER));
  EXPECT_EQ(getparam("ondrel.conf", "player"), "mpv");
}

TEST_F(ClicksTest, DigitalBoxDoesNothingOnTheHandheld) {
  ScratchDir probe;
  ScopedProbePath handheld(probe.path);
  writeconf("ondrel.conf", "touchscreen=yes", "musicdir=/music", "audio=default");
  ReadSettings();
  activescreen = HELP_SCREEN;
  StartLogCapture();
  // The spot that chooses Digital in an earlier test: here the click is logged, but the saved
  // output must stay as it was.
  HandleClick(m, 420, 270);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_NE(FindLine(lines, "action: SPDIF"), -1);
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "default");
}

TEST_F(ClicksTest, HelpScreenCloseQuitsAndItsHelpButtonLeaves) {
  activescreen = HELP_SCREEN;
  StartLogCapture();
  // The same spot opens the help screen from the main screen; while the help screen shows, it is
  // logged as OK and leads back.
  HandleClick(m, 20, 15);
  EXPECT_EQ(activescreen, MAIN_SCREEN);
  // The first click left the help screen, so it is set again for the close button.
  activescreen = HELP_SCREEN;
  HandleClick(m, 780, 15);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_NE(FindLine(lines, "action: OK"), -1);
  EXPECT_NE(FindLine(lines, "action: EJECT"), -1);
  EXPECT_EQ(m.running, 0);
}

// The hidden bar's click area (y 431 to 444) reaches into the OK button's bottom rows: on the help
// screen the button wins there; beside it the bar's area only logs the click.
TEST_F(ClicksTest, HelpScreenOkButtonWinsOverTheHiddenBar) {
  // 420 lies on the button alone; 431, 435 and 439 lie on both the button and the bar's area.
  for (int y : {420, 431, 435, 439}) {
    // Set in each round, because OK returns to the main screen.
    activescreen = HELP_SCREEN;
    StartLogCapture();
    HandleClick(m, 380, y);
    std::vector<std::string> lines = LogLines(StopLogCapture());
    EXPECT_NE(FindLine(lines, "action: OK"), -1) << y;
    EXPECT_EQ(FindLine(lines, "action: PROGRESS: ", true), -1) << y;
    EXPECT_EQ(activescreen, MAIN_SCREEN) << y;
  }
  activescreen = HELP_SCREEN;
  StartLogCapture();
  // Level with the bar but clear of OK: the bar's line carries the x of the click, and the help
  // screen stays.
  HandleClick(m, 600, 437);
  EXPECT_EQ(LogLines(StopLogCapture()), (std::vector<std::string>{hit, "action: PROGRESS: 600"}));
  EXPECT_EQ(activescreen, HELP_SCREEN);
}

TEST_F(ClicksTest, MainLoopHandlesEveryQueuedEventEvenAfterAQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.button = SDL_BUTTON_RIGHT;
  right.button.x = 700;
  right.button.y = 250;
  // Both presses are at the same spot in the information area and differ only in the button.
  SDL_Event left = right;
  left.button.button = SDL_BUTTON_LEFT;
  // Empties the queue first, so that events left from setting up the video cannot add to what the
  // pass handles.
  while (SDL_PollEvent(&m.event)) {
  }
  // The quit goes in first: a loop that stopped at it would never reach the presses, and the log
  // would be empty.
  ASSERT_EQ(SDL_PushEvent(&quit), 0);
  ASSERT_EQ(SDL_PushEvent(&right), 0);
  ASSERT_EQ(SDL_PushEvent(&left), 0);
  StartLogCapture();
  MainLoopPass(m);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(m.running, 0);
  // One click's lines for two presses: the other button must leave no trace in the log.
  EXPECT_EQ(lines, (std::vector<std::string>{"ButtonEvent: 0", "action: UNKNOWN"}));
}
