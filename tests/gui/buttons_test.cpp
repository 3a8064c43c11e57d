// Buttons: rectangles, hit tests with strict edges, and drawing of a list
// (picture choice, missing pictures, the missing-cover captions, one flip per list).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/state.h"
#include "gui/buttons.h"
#include "gui/draw.h"
#include "names.h"
#include "testsupport.h"

namespace {
// The background colour; a pixel that still has it was not drawn on.
const RGB kGrey{40, 40, 40};

void FillScreen(RGB c) { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, c.r, c.g, c.b)); }

// Builds an unmarked button. For the placeholder picture, the tests pass the album folder as down.
buttonstruct Button(int x, int y, int w, int h, std::string up, std::string down = "none",
                    enumbuttonaction action = ACTIONNONE) {
  return buttonstruct(BuildRect(x, y, w, h), up, down, action, false);
}

// ---- rectangles and hit tests ----

TEST(ButtonRects, BuildRectCutsEachValueToItsField) {
  // The fields have 16 bits: 65537 loses 65536 and leaves a width of 1, and 70000 becomes 4464.
  // The position is signed, so -5 survives.
  SDL_Rect r = BuildRect(70000, -5, 65537, 3);
  EXPECT_EQ(r.x, static_cast<Sint16>(70000));
  EXPECT_EQ(r.y, -5);
  EXPECT_EQ(r.w, 1);
  EXPECT_EQ(r.h, 3);
}

TEST(ButtonRects, PointsOnAnEdgeAreOutside) {
  // Spans 88 to 188 across and 33 to 133 down. Both ends are outside, so hits run from 89 to 187
  // and from 34 to 132.
  const SDL_Rect cover = BuildRect(88, 33, 100, 100);
  struct Case {
    int x, y, hit;
  } cases[] = {
      {88, 80, 0},  {89, 80, 1},   {188, 80, 0}, {187, 80, 1}, {100, 33, 0},
      {100, 34, 1}, {100, 133, 0}, {100, 132, 1}, {88, 33, 0}, {50, 80, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPointInRect(&cover, c.x, c.y), c.hit) << c.x << "," << c.y;
  }
}

TEST(ButtonRects, SumsDoNotWrapAtSixteenBits) {
  // The right edge is 30000 + 40000 = 70000. In 16 bits it would wrap to 4464, and the point at
  // 60000 would be missed.
  const SDL_Rect wide = BuildRect(30000, 30000, 40000, 40000);
  EXPECT_EQ(CheckPointInRect(&wide, 60000, 60000), 1);
  EXPECT_EQ(CheckPointInRect(&wide, 5000, 5000), 0);
  const SDL_Rect left = BuildRect(-10, -10, 20, 20);
  EXPECT_EQ(CheckPointInRect(&left, 0, 0), 1);
  EXPECT_EQ(CheckPointInRect(&left, -10, 0), 0);
}

class HitTest : public ::testing::Test {
 protected:
  // The top-right pair of the main screen touches at x = 765.
  std::vector<buttonstruct> top = {Button(765, 0, 29, 30, "gfx/close.png", "none", ACTIONEJECT),
                                   Button(735, 0, 30, 30, "gfx/minimise.png", "none", ACTIONMINIMISE)};

  // Runs one hit test and hands back its log. The marks it sets stay in the list for the caller to
  // check.
  enumbuttonaction Click(std::vector<buttonstruct>& list, int x, int y, std::vector<std::string>& log) {
    StartLogCapture();
    enumbuttonaction action = CheckButtons(list, x, y);
    log = LogLines(StopLogCapture());
    return action;
  }
};

TEST_F(HitTest, TouchingButtonsShareNoPoint) {
  // At x = 765 one button ends and the other begins, and an edge belongs to neither. For the same
  // reason row 0 misses both, as does x = 794, which is 765 + 29.
  struct Case {
    int x, y;
    enumbuttonaction action;
    int hit;  // index marked, -1 for none
  } cases[] = {{765, 15, ACTIONNONE, -1}, {764, 15, ACTIONMINIMISE, 1}, {766, 15, ACTIONEJECT, 0},
               {780, 0, ACTIONNONE, -1},  {750, 0, ACTIONNONE, -1},     {794, 15, ACTIONNONE, -1},
               {793, 29, ACTIONEJECT, 0}, {736, 1, ACTIONMINIMISE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // CheckButtons does not clear old marks, so the hit of the case before would still show.
    ButtonsUp(top);
    std::vector<std::string> log;
    EXPECT_EQ(Click(top, c.x, c.y, log), c.action);
    EXPECT_EQ(top[0].status, c.hit == 0);
    EXPECT_EQ(top[1].status, c.hit == 1);
    EXPECT_EQ(log.size(), c.hit < 0 ? 0u : 1u);
  }
}

TEST_F(HitTest, OverlappingButtonsAreAllMarkedAndTheLastOneWins) {
  // The point (75, 75) lies in the first and third buttons. Both are marked, and the action
  // returned is that of the later one in the list.
  std::vector<buttonstruct> list = {Button(0, 0, 100, 100, "a.png", "none", ACTIONPLAY),
                                    Button(200, 0, 50, 50, "b.png", "none", ACTIONSTOP),
                                    Button(50, 50, 100, 100, "c.png", "none", ACTIONPAUSE)};
  std::vector<std::string> log;
  EXPECT_EQ(Click(list, 75, 75, log), ACTIONPAUSE);
  EXPECT_TRUE(list[0].status);
  EXPECT_FALSE(list[1].status);
  EXPECT_TRUE(list[2].status);
  // One line for each marked button, hence two equal lines.
  EXPECT_EQ(log, std::vector<std::string>(2, "CheckButtons: Button Status Set To:1"));

  // A later miss resets nothing; ButtonsUp clears every mark.
  EXPECT_EQ(Click(list, 190, 190, log), ACTIONNONE);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(list[0].status && list[2].status);
  ButtonsUp(list);
  for (const buttonstruct& b : list) EXPECT_FALSE(b.status);

  // An empty list is allowed and gives no action.
  std::vector<buttonstruct> empty;
  EXPECT_EQ(Click(empty, 10, 10, log), ACTIONNONE);
  EXPECT_TRUE(log.empty());
}

// ---- drawing ----

class DrawButtonsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override {
    ASSERT_NE(screen, nullptr);
    // A fresh background for each test, so nothing drawn earlier can be taken for a result.
    FillScreen(kGrey);
    red = MakePicture("red.png", "xc:'#c81e1e'");
    green = MakePicture("green.png", "xc:'#1ec81e'");
  }

  // Makes a 10 by 10 picture of one colour with ImageMagick. It uses EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  std::string MakePicture(const std::string& name, const std::string& colour) {
    const std::string path = dir / name;
    const std::string cmd = "convert -size 10x10 " + colour + " PNG24:" + path;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
  }

  // Draws the list and returns the log; flips counts the display updates.
  std::string Draw(const std::vector<buttonstruct>& list, bool ImageUpOnly) {
    // Reset here so that flips counts the display updates of this one call.
    ResetFlipCount();
    StartLogCapture();
    DrawButtons(screen, list, ImageUpOnly);
    std::string log = StopLogCapture();
    flips = FlipCount();
    return log;
  }

  ScratchDir dir;
  std::string red, green;
  int flips = 0;
};

TEST_F(DrawButtonsTest, PictureIsStretchedToExactlyItsRectangle) {
  Draw({Button(50, 60, 37, 23, red)}, true);
  EXPECT_EQ(flips, 1);
  // The area checked reaches past the button on each side, so a picture drawn too large fails as
  // well as one too small. Inside are columns 50 to 86 and rows 60 to 82.
  for (int y = 55; y < 90; ++y) {
    for (int x = 45; x < 95; ++x) {
      bool inside = x >= 50 && x < 87 && y >= 60 && y < 83;
      ASSERT_TRUE(CloseTo(PixelAt(screen, x, y), inside ? RGB{200, 30, 30} : kGrey)) << x << "," << y;
    }
  }
}

TEST_F(DrawButtonsTest, StatusChoosesThePictureOnlyWhenDrawnWithStatus) {
  // The mark counts only when ImageUpOnly is false. A marked button whose down picture is "none"
  // then draws nothing; it does not fall back to the up picture.
  struct Case {
    const char* what;
    bool status, ImageUpOnly;
    std::string down;
    RGB expected;
  } cases[] = {
      {"plain", false, false, green, {200, 30, 30}},
      {"set, up only", true, true, green, {200, 30, 30}},
      {"set, with status", true, false, green, {30, 200, 30}},
      {"set, no down picture", true, false, "none", kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillScreen(kGrey);
    buttonstruct b = Button(10, 10, 20, 20, red, c.down);
    b.status = c.status;
    EXPECT_EQ(Draw({b}, c.ImageUpOnly), "");
    EXPECT_TRUE(CloseTo(PixelAt(screen, 20, 20), c.expected)) << PixelAt(screen, 20, 20);
    EXPECT_EQ(flips, 1);
  }
}

TEST_F(DrawButtonsTest, MissingPicturesAreLoggedOncePerDrawAndTheRestStillDraws) {
  const std::string missing = dir / "missing.png";
  // A path with no file and an empty path each log a failure, while "none" means no picture and is
  // skipped silently. The last button shows that drawing goes on after the failures.
  std::vector<buttonstruct> list = {Button(0, 0, 10, 10, missing), Button(20, 0, 10, 10, ""),
                                    Button(40, 0, 10, 10, "none"), Button(60, 0, 10, 10, green)};
  // The second round must log the same two lines: a failed load is reported again at each draw.
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> lines = LogLines(Draw(list, true));
    ASSERT_EQ(lines.size(), 2u);
    // rfind from position 0 tests the start of the line alone; the error text after it comes from
    // the library and may vary.
    EXPECT_EQ(lines[0].rfind("Could not load image (" + missing + "). Error: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Could not load image (). Error: ", 0), 0u) << lines[1];
    EXPECT_TRUE(CloseTo(PixelAt(screen, 65, 5), RGB{30, 200, 30}));
    EXPECT_EQ(PixelAt(screen, 5, 5), kGrey);
    EXPECT_EQ(flips, 1);
  }

  // The display is updated once per call even when there is nothing to draw, and also for an empty
  // list.
  std::vector<buttonstruct> nothing = {Button(0, 0, 10, 10, "none"), Button(20, 0, 10, 10, "none")};
  EXPECT_EQ(Draw(nothing, true), "");
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(Draw({}, false), "");
  EXPECT_EQ(flips, 1);
}

// The missing-cover notice is written onto the scaled placeholder: compare the
// button with the placeholder scaled by hand and the captions written where asked.
struct Caption {
  int size;
  std::string text;
  int x, y;
};

// Draws the placeholder button at (100, 50), builds the same picture by hand and counts the pixels
// that differ. Caption positions are relative to the picture's own corner, so the screen is read
// with that offset.
void ExpectPlaceholder(int width, const std::string& albumdir, const std::vector<Caption>& captions) {
  SCOPED_TRACE("width " + std::to_string(width));
  FillScreen(kGrey);
  DrawButtons(screen, {Button(100, 50, width, width, "gfx/nocover.png", albumdir)}, true);

  SDL_Surface* expected = LoadImage("gfx/nocover.png");
  ASSERT_NE(expected, nullptr);
  resizeImage(expected, width, width);
  for (const Caption& c : captions) {
    // DrawText takes no size, so the font has to be loaded before each caption.
    LoadFont(c.size);
    DrawText(expected, c.text.c_str(), c.x, c.y, 250, 250, 250);
  }
  int differing = 0;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) differing += !CloseTo(PixelAt(screen, 100 + x, 50 + y), PixelAt(expected, x, y));
  }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(expected);
}

// At widths 80, 100 and 120 the notice starts at half the width less 30 across and less 10 down:
// 100 gives 20, 40. At 180 it stands at 10, 30, as for 80. Width 160 alone gets the long notice,
// with the last two folder names of the path as artist and album.
TEST_F(DrawButtonsTest, PlaceholderCaptionsDependOnTheWidth) {
  ExpectPlaceholder(80, "/music/Band/Album", {{12, "No cover", 10, 30}});
  ExpectPlaceholder(100, "/music/Band/Album", {{12, "No cover", 20, 40}});
  ExpectPlaceholder(120, "/music/Band/Album", {{12, "No cover", 30, 50}});
  ExpectPlaceholder(180, "/music/Band/Album", {{12, "No cover", 10, 30}});
  ExpectPlaceholder(160, "/music/The Band/First Album",
                    {{16, "No cover", 37, 5},
                     {16, "art found", 35, 20},
                     {16, "The Band", 5, 55},
                     {16, "First Album", 5, 75},
                     {12, "Need cover.jpg", 20, 116},
                     {12, "or cover.png", 20, 128},
                     {12, "in Album directory", 20, 140}});
}

// The artist and album folder names on the large placeholder, in any script and
// of any length: written between the margins of their lines, nothing beyond.
TEST_F(DrawButtonsTest, PlaceholderNamesInEveryScriptStayBetweenTheMargins) {
  SDL_Surface* plain = LoadImage("gfx/nocover.png");
  ASSERT_NE(plain, nullptr);
  // The same picture without captions, so a pixel that differs from it belongs to the text.
  resizeImage(plain, 160, 160);
  for (const namecase& name : NamesInEveryScript()) {
    SCOPED_TRACE(name.what);
    FillScreen(kGrey);
    // The name serves as both artist and album, so each script is tried on both lines.
    DrawButtons(screen, {Button(100, 50, 160, 160, "gfx/nocover.png", "/m/" + name.text + "/" + name.text)}, true);
    for (int top : {55, 75}) {
      int inside = 0, outside = 0;
      // Nineteen rows from 55 end at 73, before the next line starts at 75, so neither line is
      // counted twice.
      for (int y = top; y < top + 19; ++y) {
        for (int x = 0; x < 160; ++x) {
          const bool changed = !CloseTo(PixelAt(screen, 100 + x, 50 + y), PixelAt(plain, x, y));
          (x >= 5 && x < 155 ? inside : outside) += changed;
        }
      }
      // A few changed pixels are not enough: more than 20 show that a name was written, even a
      // short one.
      EXPECT_GT(inside, 20) << "line at " << top;
      EXPECT_EQ(outside, 0) << "line at " << top;
    }
  }
  SDL_FreeSurface(plain);
}

TEST_F(DrawButtonsTest, PlaceholderCaptionsAreReallyWritten) {
  // Guards the comparison above: the notice changes the picture.
  FillScreen(kGrey);
  // ExpectPlaceholder would also pass if DrawText wrote nothing in either picture; this test would
  // then fail.
  DrawButtons(screen, {Button(0, 0, 160, 160, "gfx/nocover.png", "/m/Band/Album")}, true);
  SDL_Surface* plain = LoadImage("gfx/nocover.png");
  ASSERT_NE(plain, nullptr);
  int bright = 0, plainbright = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) {
      bright += CloseTo(PixelAt(screen, x, y), RGB{250, 250, 250});
      plainbright += CloseTo(PixelAt(plain, x, y), RGB{250, 250, 250});
    }
  }
  // The placeholder has no pixel near the caption colour in this area, so the bright ones on the
  // screen are letters.
  EXPECT_EQ(plainbright, 0);
  EXPECT_GT(bright, 300);
  SDL_FreeSurface(plain);
}

}  // namespace
