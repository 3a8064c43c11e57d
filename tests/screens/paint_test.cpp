// Painting of both screens, the credits and the help text; arrows and sound-output
// boxes set from the program state.
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "gui/draw.h"
#include "playback/progress.h"
#include "playback/sleeptimer.h"
#include "playback/volume.h"
#include "screens/nowplaying.h"
#include "host/settings.h"
#include "screens/helpscreen.h"
#include "screens/paint.h"
#include "screens_fixture.h"

namespace {
const RGB kBlack{0, 0, 0};
const RGB kWhite{255, 255, 255};

// Adds 1 for each pixel CloseTo accepts, so it is looser than CountColour, which wants the exact
// colour. Callers compare the result with a minimum, which shows that text is there without fixing
// the exact shape of its letters. The area is not clipped, so it must lie within the screen.
int CountNear(SDL_Rect area, RGB colour) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) count += CloseTo(PixelAt(screen, x, y), colour);
  return count;
}

// Exact match, for flat areas where one pixel of the colour matters.
int CountColour(SDL_Rect area, RGB colour) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) count += PixelAt(screen, x, y) == colour;
  return count;
}

// Columns from the first to the last that hold a pixel of text (not black) in the area of surf.
int InkWidth(SDL_Surface* surf, SDL_Rect area) {
  // These starting values make an area without ink come out as width 0: -2 - (-1) + 1.
  int first = -1, last = -2;
  for (int x = area.x; x < area.x + area.w; ++x) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      // One pixel that is not pure black marks the whole column as ink. Blank columns between
      // letters still count towards the width, as they lie between first and last.
      if (PixelAt(surf, x, y) == kBlack) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return last - first + 1;
}

// Builds fresh button lists for each test, so a status changed by one test does not reach the
// next. Paint leaves what DrawScreen logged and how often it flipped in log and flips.
class PaintTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    lists.Build();
  }
  // activescreen has to be set before drawing, because DrawCredits reads it to decide whether to
  // blank the information area. The flip count is reset here since building the lists has already
  // painted the credits once.
  void Paint(enumscreen ScreenNum) {
    activescreen = ScreenNum;
    ResetFlipCount();
    StartLogCapture();
    DrawScreen(ScreenNum, lists.CheckboxList, lists.PlayList, lists.ButtonList, lists.NavList);
    log = StopLogCapture();
    flips = FlipCount();
  }
  ButtonLists lists;
  std::string log;
  int flips = 0;
};

// ---- arrows and boxes ----

TEST(SetArrows, LightsTheArrowsThatLeadToMoreAlbums) {
  // The strip shows 7 covers. The expected values fit a left arrow lit when current is above 1 and
  // a right arrow lit when current + 6 is below listsize: with 20 albums, 13 + 6 = 19 still lights
  // the right one, 14 + 6 = 20 does not. An empty list lights neither.
  struct Case {
    int listsize, current;
    bool left, right;
  } cases[] = {{7, 1, false, false},  {0, 1, false, false}, {8, 1, false, true}, {8, 2, true, false},
               {20, 1, false, true},  {20, 14, true, false}, {20, 7, true, true}, {20, 2, true, true},
               {20, 13, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("listsize " + std::to_string(c.listsize) + ", current " + std::to_string(c.current));
    std::vector<buttonstruct> nav = {buttonstruct(BuildRect(0, 131, 56, 30), "l", "L", ACTIONLEFT, true),
                                     buttonstruct(BuildRect(738, 131, 56, 30), "r", "R", ACTIONRIGHT, true)};
    SetArrows(nav, c.current, c.listsize);
    EXPECT_EQ(nav[0].status, c.left);
    EXPECT_EQ(nav[1].status, c.right);
  }
}

// Box 0 is the fallback for a missing file, a missing key, an empty value or an unknown one.
// Values are case sensitive, while spaces around key and value, a trailing carriage return and a
// colon instead of the equals sign are accepted.
TEST_F(PaintTest, ExactlyTheBoxOfTheChosenSoundOutputIsTicked) {
  struct Case {
    const char* settings;  // nullptr: no settings file
    int ticked;
  } cases[] = {{nullptr, 0},
               {"touchscreen=yes\nmusicdir=/music\naudio=digital\n", 1},
               {"audio=bluetooth\n", 2},
               {"audio=Digital\n", 0},
               {"audio=BLUETOOTH\n", 0},
               {"audio=\n", 0},
               {"audio = digital \r\n", 1},
               {"audio:bluetooth\n", 2},
               {"touchscreen=yes\nmusicdir=/music\n", 0},
               {"audio=default\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no settings file");
    // Removes the file of the case before, or the case without settings would read it.
    unlink((dir / "ondrel.conf").c_str());
    if (c.settings) WriteTextFile(dir / "ondrel.conf", c.settings);
    // Must also drop the value read before: "audio=Digital" follows the bluetooth case and has to
    // end at box 0, not stay at box 2.
    ReadSettings();
    // Ticks every box first, so SetCheckBoxes has to clear the wrong ones as well as tick the
    // right one.
    for (buttonstruct& b : lists.CheckboxList) b.status = true;
    SetCheckBoxes(lists.CheckboxList);
    // The sound outputs are the first three entries; the list goes on with boxes for other
    // choices.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lists.CheckboxList[i].status, i == c.ticked) << "box " << i;
  }
}

// ---- the main screen ----

TEST_F(PaintTest, MainScreenShowsBackgroundsButtonsArrowsAndCredits) {
  SetArrows(lists.NavList, 1, 20);  // first album centred: only the right arrow is lit
  // White beforehand, so black found later was painted by DrawScreen and is not left over from an
  // empty screen.
  Fill(kWhite);
  Paint(MAIN_SCREEN);
  EXPECT_EQ(flips, 4) << "three lists and the credits";
  EXPECT_EQ(log, "");

  ASSERT_NE(backgnd, nullptr);
  ASSERT_NE(backgnd2, nullptr);
  EXPECT_EQ(BackgroundMismatches("gfx/blimp.png", {0, 31, 800, 100}), 0) << "the strip's background";
  EXPECT_EQ(BackgroundMismatches("gfx/buttonback.png", {0, 446, 800, 12}), 0) << "the dock, drawn over it";
  for (const buttonstruct& b : lists.ButtonList) EXPECT_EQ(ButtonMismatches(b, false), 0) << b.imageup;
  EXPECT_EQ(PictureMismatches("gfx/arrowlshadow.png", 0, 131, 56, 30), 0);
  EXPECT_EQ(PictureMismatches("gfx/arrowr.png", 738, 131, 56, 30), 0);
  EXPECT_EQ(ButtonMismatches(lists.PlayList[0], false), 0);

  // The information area holds only the credits; the progress bar is black.
  const SDL_Rect credits = {280, 220, 420, 80};
  // Walks the information area, x 220 to 799 and y 175 to 349, leaving out the rectangle of the
  // credits. ASSERT stops at the first wrong pixel instead of reporting thousands.
  for (int y = 175; y < 350; ++y) {
    for (int x = 220; x < 800; ++x) {
      if (CheckPointInRect(&credits, x, y)) continue;
      ASSERT_EQ(PixelAt(screen, x, y), kBlack) << x << "," << y;
    }
  }
  EXPECT_EQ(PictureMismatches("gfx/icon.png", 280, 235, 48, 48), 0);
  EXPECT_GT(CountNear({335, 220, 360, 24}, {150, 150, 250}), 100) << "title";
  EXPECT_GT(CountNear({335, 266, 300, 24}, {150, 150, 250}), 50) << "web address";
  for (int x = 90; x < 720; ++x) {
    for (int y = 434; y < 441; ++y) ASSERT_EQ(PixelAt(screen, x, y), kBlack) << x << "," << y;
  }
}

// The volume overlay over a background of one bright colour: every pixel it changes lies in the dark
// band it lays first (so its bounding box holds no background), the whole text shows, and once the
// level hides, everything but the bar's black rows is background again.
TEST_F(PaintTest, VolumeOverlayStaysInsideItsBandAndLeavesNothingWhenItHides) {
  const RGB bright{240, 200, 40};
  // backgnd2 is a global that other code draws from, so the loaded surface is kept aside and put
  // back at the end. A single flat colour makes any pixel the overlay touches easy to tell from
  // background.
  SDL_Surface* savedBackground = backgnd2;
  backgnd2 = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0, 0, 0, 0);
  ASSERT_NE(backgnd2, nullptr);
  SDL_FillRect(backgnd2, nullptr, SDL_MapRGB(backgnd2->format, bright.r, bright.g, bright.b));
  // One, two and three digits, so the text has three different widths.
  for (int level : {0, 55, 100}) {
    SCOPED_TRACE("Volume " + std::to_string(level));
    Fill(bright);
    Bar = progressbar{0, 0, 0, 0};
    Volume = level;
    const auto now = std::chrono::steady_clock::now();
    playerstruct none;
    // A step of 0 makes the level show without changing it. The time is passed in, so the expiry
    // below needs no waiting.
    StepVolume(none, 0, now);
    DrawBar();
    // The bounds start inside out, so the first changed pixel sets all four. If nothing changed,
    // right stays at -1 and the check after the loops fails.
    int left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (PixelAt(screen, x, y) == bright) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, left) << "nothing shown";
    // Both ends are included, hence the + 1: columns 300 to 420 would be 121 wide.
    const SDL_Rect shown = {Sint16(left), Sint16(top), Uint16(right - left + 1), Uint16(bottom - top + 1)};
    // Text running past the band would widen the bounding box, and background above or below that
    // text would then be counted inside it.
    EXPECT_EQ(CountColour(shown, bright), 0) << "the overlay reaches past its band: " << left << ".." << right;

    // The text as drawn alone on black, against the text-coloured pixels on the band: as wide.
    const std::string text = "Volume " + std::to_string(level) + "%";
    // A new surface starts zeroed, which is the black InkWidth takes as empty. It has to be wide
    // enough for the longest text, or the reference itself would be cut.
    SDL_Surface* alone = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 30, 32, 0, 0, 0, 0);
    DrawText(alone, text.c_str(), 0, 0, 150, 150, 250);
    // Relies on the band being pure black: InkWidth would take any other shade as ink and measure
    // the band instead of the text.
    EXPECT_EQ(InkWidth(screen, shown), InkWidth(alone, {0, 0, 300, 30})) << "the text is cut";
    SDL_FreeSurface(alone);

    ExpireVolumeShow(now + std::chrono::seconds(3));
    DrawBar();
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      // DrawBar paints these rows black even when no level shows, so they cannot match the
      // background.
      if (y >= 434 && y < 441) continue;  // the bar's rows
      for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(PixelAt(screen, x, y), bright) << x << "," << y;
    }
  }
  SDL_FreeSurface(backgnd2);
  backgnd2 = savedBackground;
}

// The sleep timer's label keeps below the eject button and left of the bar, shows its lines whole,
// and leaves the background as it was once the timer is off.
TEST_F(PaintTest, SleepLabelStaysLeftOfTheBarShowsItsLinesWholeAndLeavesNothingWhenOff) {
  const RGB bright{240, 200, 40};
  SDL_Surface* savedBackground = backgnd2;
  backgnd2 = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0, 0, 0, 0);
  ASSERT_NE(backgnd2, nullptr);
  SDL_FillRect(backgnd2, nullptr, SDL_MapRGB(backgnd2->format, bright.r, bright.g, bright.b));
  playerstruct none;
  const auto now = std::chrono::steady_clock::now();
  // Columns from the first to the last holding a pixel other than the background in a row of lines.
  const auto textWidth = [&](int top) {
    // Works as InkWidth does, with 0 for no text, but measures against the bright background
    // because the label has no dark band behind it.
    int first = -1, last = -2;
    for (int x = 0; x < BarLeft; ++x) {
      for (int y = top; y < top + 15; ++y) {
        if (PixelAt(screen, x, y) == bright) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return last - first + 1;
  };
  const struct {
    // Presses add up across the cases, so their order matters: the second case starts from "15
    // min" and reaches "album end" with the sixth press in all.
    int presses;
    std::string first, second;
  } cases[] = {{1, "Sleep in", "15 min"}, {5, "Sleep at", "album end"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Fill(bright);
    for (int i = 0; i < c.presses; ++i) StepSleepTimer(none, now);
    DrawSleepLabel();
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        // The label may use the corner from y 427 down, up to two columns short of the bar.
        // Everything outside it must still be background.
        if (x < BarLeft - 2 && y >= 427) continue;
        ASSERT_EQ(PixelAt(screen, x, y), bright) << x << "," << y;
      }
    }
    // The reference must be drawn in the same font as the label, or the two widths could not be
    // compared.
    LoadFont(13);
    int row = 427;
    for (const std::string& line : {c.first, c.second}) {
      SDL_Surface* alone = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 20, 32, 0, 0, 0, 0);
      DrawText(alone, line.c_str(), 0, 0, 150, 150, 250);
      EXPECT_EQ(textWidth(row), InkWidth(alone, {0, 0, 200, 15})) << line << " is cut";
      SDL_FreeSurface(alone);
      // Each line is 15 rows high: the first covers 427 to 441, the second starts at 442.
      row += 15;
    }
  }
  // The seventh press in all, one past "album end", turns the timer off. The screen is not
  // refilled here, so DrawSleepLabel itself has to remove the old text.
  StepSleepTimer(none, now);
  DrawSleepLabel();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(PixelAt(screen, x, y), bright) << x << "," << y;
  }
  SDL_FreeSurface(backgnd2);
  backgnd2 = savedBackground;
}

TEST_F(PaintTest, BackgroundsAreReloadedIntoTheirGlobals) {
  Paint(HELP_SCREEN);
  ASSERT_NE(backgnd, nullptr);
  SDL_Surface* help = IMG_Load("gfx/helpback.png");
  ASSERT_NE(help, nullptr);
  // PixelAt gives plain RGB values, so surfaces with different pixel formats can be compared.
  EXPECT_EQ(PixelAt(backgnd, 400, 100), PixelAt(help, 400, 100));
  SDL_FreeSurface(help);

  // Painting the other screen second shows that backgnd is replaced and does not keep the help
  // picture.
  Paint(MAIN_SCREEN);
  SDL_Surface* main = IMG_Load("gfx/blimp.png");
  SDL_Surface* dock = IMG_Load("gfx/buttonback.png");
  ASSERT_TRUE(main && dock);
  for (const auto& p : {std::make_pair(400, 100), {750, 150}, {5, 10}}) {
    EXPECT_EQ(PixelAt(backgnd, p.first, p.second), PixelAt(main, p.first, p.second));
  }
  for (const auto& p : {std::make_pair(400, 100), {750, 330}, {5, 450}}) {
    EXPECT_EQ(PixelAt(backgnd2, p.first, p.second), PixelAt(dock, p.first, p.second));
  }
  SDL_FreeSurface(main);
  SDL_FreeSurface(dock);
}

// ---- the help screen ----

TEST_F(PaintTest, HelpScreenShowsItsBoxesAndCreditsAndBlanksNothing) {
  // The settings are read before painting, and no test code calls SetCheckBoxes: DrawScreen has to
  // tick the Bluetooth box itself.
  WriteTextFile(dir / "ondrel.conf", "audio=bluetooth\n");
  ReadSettings();
  Fill(kWhite);
  Paint(HELP_SCREEN);
  EXPECT_EQ(flips, 2) << "the list and the credits";
  EXPECT_EQ(BackgroundMismatches("gfx/helpback.png", {0, 300, 800, 20}), 0);
  // Beside and between the two boxes of how albums start.
  for (SDL_Rect stripe : {SDL_Rect{0, 370, 280, 30}, SDL_Rect{308, 370, 237, 30}, SDL_Rect{573, 370, 227, 30}}) {
    // The stripes leave out x 280 to 307 and 545 to 572, the 28 columns of each box, whose centres
    // are x 294 and 559.
    EXPECT_EQ(BackgroundMismatches("gfx/helpback.png", stripe), 0) << stripe.x;
  }
  // These are rows that turn black on the main screen. The area ends at x 339, before the OK
  // button, which reaches down into them.
  EXPECT_EQ(BackgroundMismatches("gfx/helpback.png", {90, 434, 250, 7}), 0) << "the progress bar is not blanked";
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[0], true), 0);
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[1], true), 0);
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[2], true), 0);
  EXPECT_EQ(lists.CheckboxList[2].imagedown, "gfx/checked.png");
  EXPECT_TRUE(lists.CheckboxList[2].status);
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[4], true), 0) << "OK";
  // The player boxes: MPlayer ticked, as no player is chosen.
  EXPECT_TRUE(lists.CheckboxList[7].status);
  EXPECT_FALSE(lists.CheckboxList[8].status);
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[7], true), 0);
  EXPECT_EQ(ButtonMismatches(lists.CheckboxList[8], true), 0);
  EXPECT_EQ(PictureMismatches("gfx/icon.png", 200, 25, 48, 48), 0);
  EXPECT_GT(CountNear({255, 10, 330, 24}, {150, 150, 250}), 100) << "title";

  // A repaint over anything gives the same help screen.
  SDL_Surface* first = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
  Fill(kWhite);
  Paint(HELP_SCREEN);
  int differing = 0;
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) differing += PixelAt(screen, x, y) != PixelAt(first, x, y);
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(first);
}

TEST_F(PaintTest, HelpTextWritesTheLinesAndUnderlinesTheAddress) {
  Paint(HELP_SCREEN);
  // Paint has flipped already; from here only the flip of DrawHelp counts.
  ResetFlipCount();
  DrawHelp();
  EXPECT_EQ(FlipCount(), 1);
  for (int x = 180; x < 600; ++x) {
    for (int y = 224; y < 227; ++y) ASSERT_EQ(PixelAt(screen, x, y), (RGB{0, 0, 250})) << x << "," << y;
  }
  // With the loop above this pins the underline to x 180 to 599 exactly.
  EXPECT_NE(PixelAt(screen, 179, 225), (RGB{0, 0, 250}));
  EXPECT_NE(PixelAt(screen, 600, 225), (RGB{0, 0, 250}));
  // The area ends at y 223, one row above the underline, so the line's own pixels cannot make up
  // for missing text.
  EXPECT_GT(CountNear({180, 200, 420, 24}, {0, 0, 250}), 150) << "the address itself";
  struct Line {
    SDL_Rect area;  // where the line's text must show
    int minimum;
  } lines[] = {{{120, 100, 600, 20}, 300}, {{120, 120, 600, 20}, 300}, {{120, 140, 600, 20}, 300},
               {{120, 160, 560, 20}, 300}, {{120, 180, 500, 20}, 300}, {{120, 260, 150, 20}, 100}, {{320, 260, 70, 20}, 50},
               {{440, 260, 70, 20}, 50},   {{560, 260, 100, 20}, 50},  {{190, 290, 440, 16}, 150}};
  for (const Line& l : lines) {
    EXPECT_GT(CountNear(l.area, {250, 250, 250}), l.minimum) << l.area.x << "," << l.area.y;
  }
  EXPECT_EQ(CountNear({690, 160, 100, 20}, {250, 250, 250}), 0) << "the keys' line ends inside the panel";
  // Albums start: the caption and its two choices.
  for (SDL_Rect area : {SDL_Rect{120, 366, 130, 20}, SDL_Rect{316, 366, 180, 20}, SDL_Rect{581, 366, 160, 20}}) {
    EXPECT_GT(CountNear(area, {250, 250, 250}), 100) << area.x;
  }
}

// ---- credits and the information area ----

TEST_F(PaintTest, CreditsBlankTheInformationAreaOnlyOnTheMainScreen) {
  // Two positions on the main screen show that blanking follows activescreen and not where the
  // credits are drawn.
  struct Case {
    enumscreen screen;
    int basex, basey;
    bool blanked;
  } cases[] = {{HELP_SCREEN, 200, 10, false}, {MAIN_SCREEN, 190, 20, true}, {MAIN_SCREEN, 280, 220, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen) + " at " + std::to_string(c.basex));
    activescreen = c.screen;
    Fill(kWhite);
    ResetFlipCount();
    DrawCredits(c.basex, c.basey);
    EXPECT_EQ(FlipCount(), 1);
    // The screen was filled white, so black here means blanked. The point lies in the information
    // area, the next one is the last pixel of the progress bar.
    EXPECT_EQ(PixelAt(screen, 790, 340) == kBlack, c.blanked);
    EXPECT_EQ(PixelAt(screen, 719, 440) == kBlack, c.blanked);
    EXPECT_EQ(PixelAt(screen, 720, 440), kWhite) << "the bar ends at x 719";
    EXPECT_EQ(PixelAt(screen, 219, 200), kWhite) << "the area starts at x 220";
    // The icon sits 15 rows below the base point and the title 55 columns to its right: a base of
    // 280, 220 gives 280, 235 and 335, 220.
    EXPECT_EQ(PictureMismatches("gfx/icon.png", c.basex, c.basey + 15, 48, 48), 0);
    EXPECT_GT(CountNear(BuildRect(c.basex + 55, c.basey, 330, 24), {150, 150, 250}), 100);
  }
}

// Pictures that cannot be loaded are skipped; everything else is still painted.
TEST_F(PaintTest, MissingBackgroundAndIconLeaveTheRestPainted) {
  // Pictures and fonts are loaded by paths relative to the working directory, so a directory with
  // only some of them linked makes the others fail to load.
  const std::string work = dir / "work";
  MakeDirs(work + "/gfx");
  ASSERT_EQ(symlink((SourceDir() + "/font").c_str(), (work + "/font").c_str()), 0);
  for (const char* name : {"buttonback.png", "play.png", "eject.png", "noselection.png"}) {
    const std::string from = SourceDir() + "/gfx/" + name;
    ASSERT_EQ(symlink(from.c_str(), (work + "/gfx/" + name).c_str()), 0);
  }
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(work.c_str()), 0);
  Fill(kWhite);
  Paint(MAIN_SCREEN);
  // Goes back before any check, since the comparisons below load pictures by the same relative
  // paths and a failed ASSERT would leave the later tests in the wrong directory.
  ASSERT_EQ(chdir(cwd), 0);

  std::vector<std::string> lines = LogLines(log);
  EXPECT_GE(FindLine(lines, "Could not load image (gfx/blimp.png). Error: ", true), 0) << log;
  EXPECT_GE(FindLine(lines, "Could not load image (gfx/icon.png). Error: ", true), 0) << log;
  // A failed load has to leave a null pointer, not a picture from an earlier paint.
  EXPECT_EQ(backgnd, nullptr);
  EXPECT_EQ(icon, nullptr);
  EXPECT_EQ(flips, 4);
  EXPECT_EQ(PixelAt(screen, 400, 100), kBlack) << "black where the background would be";
  EXPECT_EQ(ButtonMismatches(lists.ButtonList[4], false), 0) << "play";
  EXPECT_EQ(ButtonMismatches(lists.PlayList[0], false), 0);
  EXPECT_GT(CountNear({335, 220, 360, 24}, {150, 150, 250}), 100) << "the credits' text";
  // This point is inside the icon's place, x 280 to 327 and y 235 to 282, which stays blanked.
  EXPECT_EQ(PixelAt(screen, 300, 260), kBlack) << "no icon";
}

}  // namespace
