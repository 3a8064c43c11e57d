// The layout of both screens: what a click at each point does on each screen, the handheld's
// greyed box, the credits painted while the lists are built.
#include "screens_fixture.h"

namespace {

using LayoutTest = ScreenTest;

// The action a click at (x, y) on `screen` finds, as the click handler asks for it.
enumbuttonaction At(ButtonLists& l, enumscreen screen, int x, int y) {
  StartLogCapture();  // CheckButtons logs each hit
  const enumbuttonaction action =
      ButtonAt(screen, l.CheckboxList, l.PlayList, l.CoverList, l.ButtonList, l.NavList, l.ProgressList, x, y);
  StopLogCapture();
  return action;
}

const char* ScreenName(enumscreen screen) { return screen == MAIN_SCREEN ? "main screen" : "help screen"; }

// Every point inside a button a screen shows (its corners just inside the strict edges, and its
// centre) acts as that button: no other button, and not the progress bar hidden on the help
// screen, takes a click meant for it.
TEST_F(LayoutTest, EveryButtonShownTakesEveryClickInsideIt) {
  ButtonLists l;
  l.Build();
  const std::vector<std::pair<enumscreen, std::vector<buttonstruct>*>> shown = {
      {MAIN_SCREEN, &l.ButtonList}, {MAIN_SCREEN, &l.NavList},      {MAIN_SCREEN, &l.CoverList},
      {MAIN_SCREEN, &l.PlayList},   {MAIN_SCREEN, &l.ProgressList}, {HELP_SCREEN, &l.CheckboxList}};
  for (const auto& [screen, list] : shown) {
    for (const buttonstruct& b : *list) {
      const SDL_Rect& r = b.rect;
      const int left = r.x + 1, right = r.x + r.w - 1, top = r.y + 1, bottom = r.y + r.h - 1;
      for (const auto& [x, y] : {std::pair<int, int>{left, top}, {right, top}, {left, bottom}, {right, bottom},
                                 {r.x + r.w / 2, r.y + r.h / 2}}) {
        SCOPED_TRACE(std::string(ScreenName(screen)) + ", " + b.imageup + " at " + std::to_string(x) + "," +
                     std::to_string(y));
        EXPECT_EQ(At(l, screen, x, y), b.action);
      }
    }
  }
}

// Points on each screen and what they do: the gaps between buttons, the edges, the buttons that
// both screens have in the same place, the bar where the help screen has nothing.
TEST_F(LayoutTest, PointsOfEachScreenAndTheirActions) {
  ButtonLists l;
  l.Build();
  struct Case {
    const char* what;
    enumscreen screen;
    int x, y;
    enumbuttonaction action;
  } cases[] = {
      {"second cover", MAIN_SCREEN, 100, 100, ACTIONCOVER2},
      {"gap between the first two covers", MAIN_SCREEN, 86, 80, ACTIONNONE},
      {"centre cover", MAIN_SCREEN, 396, 83, ACTIONCOVER4},
      {"last cover", MAIN_SCREEN, 787, 83, ACTIONCOVER7},
      {"help", MAIN_SCREEN, 20, 15, ACTIONHELP},
      {"close", MAIN_SCREEN, 780, 15, ACTIONEJECT},
      {"minimise", MAIN_SCREEN, 750, 15, ACTIONMINIMISE},
      {"between minimise and close", MAIN_SCREEN, 765, 15, ACTIONNONE},
      {"top row at y 0", MAIN_SCREEN, 780, 0, ACTIONNONE},
      {"eject", MAIN_SCREEN, 120, 390, ACTIONEJECT},
      {"play", MAIN_SCREEN, 560, 390, ACTIONPLAY},
      {"gap between stop and pause", MAIN_SCREEN, 285, 390, ACTIONNONE},
      {"left arrow", MAIN_SCREEN, 20, 146, ACTIONLEFT},
      {"right arrow", MAIN_SCREEN, 760, 146, ACTIONRIGHT},
      {"now playing", MAIN_SCREEN, 100, 250, ACTIONPLAYING},
      {"progress bar", MAIN_SCREEN, 405, 437, ACTIONPROGRESS},
      {"information area", MAIN_SCREEN, 500, 250, ACTIONNONE},
      {"a help screen box is nothing on the main screen", MAIN_SCREEN, 300, 270, ACTIONNONE},
      {"web address", HELP_SCREEN, 300, 210, BROWSER1},
      {"Default box", HELP_SCREEN, 300, 270, ACTIONCHECKDEFAULT},
      {"Digital box", HELP_SCREEN, 420, 270, ACTIONCHECKSPDIF},
      {"Bluetooth box", HELP_SCREEN, 540, 270, ACTIONCHECKBLUETOOTH},
      {"MPlayer box", HELP_SCREEN, 300, 341, ACTIONPLAYERMPLAYER},
      {"mpv box", HELP_SCREEN, 460, 341, ACTIONPLAYERMPV},
      {"albums start from the beginning", HELP_SCREEN, 294, 376, ACTIONALBUMSTARTBEGINNING},
      {"albums start where I left them", HELP_SCREEN, 559, 376, ACTIONALBUMSTARTLASTPLACE},
      {"between the two boxes of how albums start", HELP_SCREEN, 530, 376, ACTIONNONE},
      {"albums in order by folder", HELP_SCREEN, 506, 420, ACTIONORDERPATH},
      {"albums in order newest first", HELP_SCREEN, 642, 420, ACTIONORDERADDED},
      {"the order box where it reaches into the bar's area", HELP_SCREEN, 642, 432, ACTIONORDERADDED},
      {"between the two order boxes", HELP_SCREEN, 600, 420, ACTIONNONE},
      {"between OK and the order boxes", HELP_SCREEN, 450, 420, ACTIONNONE},
      {"OK", HELP_SCREEN, 380, 420, ACTIONCHECK1},
      {"OK where it reaches into the bar's area", HELP_SCREEN, 380, 437, ACTIONCHECK1},
      {"the bar's area beside OK", HELP_SCREEN, 200, 437, ACTIONPROGRESS},
      {"help leaves the help screen", HELP_SCREEN, 20, 15, ACTIONCHECK1},
      {"close", HELP_SCREEN, 780, 15, ACTIONEJECT},
      {"minimise is not on the help screen", HELP_SCREEN, 750, 15, ACTIONNONE},
      {"a cover is nothing on the help screen", HELP_SCREEN, 396, 83, ACTIONNONE},
      {"transport is nothing on the help screen", HELP_SCREEN, 560, 390, ACTIONNONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ScreenName(c.screen)) + ": " + c.what);
    EXPECT_EQ(At(l, c.screen, c.x, c.y), c.action);
  }
}

// Building the lists says how many covers the strip has and which machine this is.
TEST_F(LayoutTest, BuildingTheListsLogsTheStripAndTheMachine) {
  ButtonLists l;
  l.Build();
  EXPECT_EQ(l.CoverList.size(), 7u);
  std::vector<std::string> lines = LogLines(l.log);
  EXPECT_GE(FindLine(lines, "BuildLists: CoverListSize = 7"), 0) << l.log;
  EXPECT_GE(FindLine(lines, "RunningOnPandora: No"), 0) << l.log;
}

TEST_F(LayoutTest, HandheldGreysTheDigitalBox) {
  MakeDirs(dir / "pandora-appdata");
  PandoraProbePath = dir / "pandora-appdata";
  ButtonLists l;
  l.Build();
  ASSERT_EQ(l.CheckboxList.size(), 13u);
  EXPECT_EQ(l.CheckboxList[0].imageup, "gfx/unchecked.png");
  EXPECT_EQ(l.CheckboxList[1].imageup, "gfx/uncheckedgray.png");
  EXPECT_EQ(l.CheckboxList[2].imageup, "gfx/unchecked.png");
  EXPECT_EQ(l.CheckboxList[1].imagedown, "gfx/checked.png");
  EXPECT_GE(FindLine(LogLines(l.log), "RunningOnPandora: Yes"), 0);
}

// On a normal start the credits are the first thing drawn in the window,
// with the information area and the progress bar blanked first.
TEST_F(LayoutTest, BuildingTheListsPaintsTheCredits) {
  Fill({255, 255, 255});
  ResetFlipCount();
  ButtonLists l;
  l.Build();
  EXPECT_EQ(FlipCount(), 1);
  EXPECT_EQ(PictureMismatches("gfx/icon.png", 280, 235, 48, 48), 0);
  EXPECT_EQ(PixelAt(screen, 790, 340), (RGB{0, 0, 0}));
  EXPECT_EQ(PixelAt(screen, 100, 437), (RGB{0, 0, 0}));
  EXPECT_EQ(PixelAt(screen, 400, 100), (RGB{255, 255, 255})) << "nothing else is painted";
}

}  // namespace
