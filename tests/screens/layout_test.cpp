// The layout of both screens: every button of the six lists, the handheld's
// greyed box, the credits painted while the lists are built, and hit tests on it.
#include "screens_fixture.h"

namespace {

struct Expected {
  int x, y, w, h;
  const char* up;
  const char* down;
  enumbuttonaction action;
};

void ExpectList(const char* name, const std::vector<buttonstruct>& list, const std::vector<Expected>& expected) {
  SCOPED_TRACE(name);
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    const buttonstruct& b = list[i];
    const Expected& e = expected[i];
    EXPECT_EQ(b.rect.x, e.x);
    EXPECT_EQ(b.rect.y, e.y);
    EXPECT_EQ(b.rect.w, e.w);
    EXPECT_EQ(b.rect.h, e.h);
    EXPECT_EQ(b.imageup, e.up);
    EXPECT_EQ(b.imagedown, e.down);
    EXPECT_EQ(b.action, e.action);
    EXPECT_FALSE(b.status);
  }
}

using LayoutTest = ScreenTest;

TEST_F(LayoutTest, ListsHoldEveryButtonOfBothScreens) {
  ButtonLists l;
  l.Build();
  const char* nc = "gfx/nocover.png";
  ExpectList("CoverList", l.CoverList,
             {{4, 43, 80, 80, nc, "", ACTIONCOVER1},
              {88, 33, 100, 100, nc, "", ACTIONCOVER2},
              {192, 23, 120, 120, nc, "", ACTIONCOVER3},
              {316, 3, 160, 160, nc, "", ACTIONCOVER4},
              {480, 23, 120, 120, nc, "", ACTIONCOVER5},
              {604, 33, 100, 100, nc, "", ACTIONCOVER6},
              {708, 43, 80, 80, nc, "", ACTIONCOVER7}});
  ExpectList("CheckboxList", l.CheckboxList,
             {{280, 250, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONCHECKDEFAULT},
              {400, 250, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONCHECKSPDIF},
              {520, 250, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONCHECKBLUETOOTH},
              {180, 200, 420, 26, "gfx/empty.png", "gfx/empty.png", BROWSER1},
              {350, 400, 60, 40, "gfx/ok.png", "gfx/ok.png", ACTIONCHECK1},
              {5, 0, 30, 30, "gfx/help.png", "gfx/help.png", ACTIONCHECK1},
              {765, 0, 29, 30, "gfx/close.png", "gfx/close.png", ACTIONEJECT},
              {280, 321, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONPLAYERMPLAYER},
              {440, 321, 40, 40, "gfx/unchecked.png", "gfx/checked.png", ACTIONPLAYERMPV}});
  ExpectList("ButtonList", l.ButtonList,
             {{75, 356, 92, 70, "gfx/eject.png", "none", ACTIONEJECT},
              {185, 363, 92, 56, "gfx/stop.png", "none", ACTIONSTOP},
              {295, 363, 92, 56, "gfx/pause.png", "none", ACTIONPAUSE},
              {405, 363, 92, 56, "gfx/previous.png", "none", ACTIONPREVIOUS},
              {515, 358, 92, 66, "gfx/play.png", "none", ACTIONPLAY},
              {625, 363, 92, 56, "gfx/next.png", "none", ACTIONNEXT},
              {765, 0, 29, 30, "gfx/close.png", "none", ACTIONEJECT},
              {735, 0, 30, 30, "gfx/minimise.png", "none", ACTIONMINIMISE},
              {5, 0, 30, 30, "gfx/help.png", "none", ACTIONHELP}});
  ExpectList("NavList", l.NavList,
             {{0, 131, 56, 30, "gfx/arrowlshadow.png", "gfx/arrowl.png", ACTIONLEFT},
              {738, 131, 56, 30, "gfx/arrowrshadow.png", "gfx/arrowr.png", ACTIONRIGHT}});
  ExpectList("PlayList", l.PlayList, {{15, 160, 180, 180, "gfx/noselection.png", "", ACTIONPLAYING}});
  ExpectList("ProgressList", l.ProgressList, {{85, 430, 640, 15, "gfx/progress.png", "", ACTIONPROGRESS}});

  std::vector<std::string> lines = LogLines(l.log);
  EXPECT_GE(FindLine(lines, "BuildLists: CoverListSize = 7"), 0) << l.log;
  EXPECT_GE(FindLine(lines, "RunningOnPandora: No"), 0) << l.log;
}

TEST_F(LayoutTest, HandheldGreysTheDigitalBox) {
  MakeDirs(dir / "pandora-appdata");
  PandoraProbePath = dir / "pandora-appdata";
  ButtonLists l;
  l.Build();
  ASSERT_EQ(l.CheckboxList.size(), 9u);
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

TEST_F(LayoutTest, ClicksLandOnTheButtonsOfEachScreen) {
  ButtonLists l;
  l.Build();
  struct Case {
    const char* what;
    std::vector<buttonstruct>* list;
    int x, y;
    enumbuttonaction action;
  } cases[] = {
      {"second cover", &l.CoverList, 100, 100, ACTIONCOVER2},
      {"gap between the first two covers", &l.CoverList, 86, 80, ACTIONNONE},
      {"centre cover", &l.CoverList, 396, 83, ACTIONCOVER4},
      {"last cover", &l.CoverList, 787, 83, ACTIONCOVER7},
      {"web address", &l.CheckboxList, 300, 210, BROWSER1},
      {"Default box", &l.CheckboxList, 300, 270, ACTIONCHECKDEFAULT},
      {"Bluetooth box", &l.CheckboxList, 540, 270, ACTIONCHECKBLUETOOTH},
      {"help on the help screen", &l.CheckboxList, 20, 15, ACTIONCHECK1},
      {"help on the main screen", &l.ButtonList, 20, 15, ACTIONHELP},
      {"close on the help screen", &l.CheckboxList, 780, 15, ACTIONEJECT},
      {"close on the main screen", &l.ButtonList, 780, 15, ACTIONEJECT},
      {"minimise", &l.ButtonList, 750, 15, ACTIONMINIMISE},
      {"between minimise and close", &l.ButtonList, 765, 15, ACTIONNONE},
      {"top row at y 0", &l.ButtonList, 780, 0, ACTIONNONE},
      {"play", &l.ButtonList, 560, 390, ACTIONPLAY},
      {"gap between stop and pause", &l.ButtonList, 285, 390, ACTIONNONE},
      {"right arrow", &l.NavList, 760, 146, ACTIONRIGHT},
      {"now playing", &l.PlayList, 100, 250, ACTIONPLAYING},
      {"progress bar", &l.ProgressList, 405, 437, ACTIONPROGRESS},
      {"information area", &l.ButtonList, 500, 250, ACTIONNONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLogCapture();
    EXPECT_EQ(CheckButtons(*c.list, c.x, c.y), c.action);
    StopLogCapture();
  }
}

}  // namespace
