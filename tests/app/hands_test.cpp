// The strip and the track list under the hand: a wobbling press is the click it always was, a drag
// moves the strip album by album, a flick carries it on, the wheel steps it.
#include "app/hands.h"

#include "app/clicks.h"
#include "app_fixture.h"

using HandsTest = AppTest;

namespace {

using ms = std::chrono::milliseconds;

// Pixels between the centres of the centre cover and its neighbour: one album of a drag.
const int Pitch = 144;

}  // namespace

TEST_F(HandsTest, APressThatWobblesIsTheClickItAlwaysWas) {
  struct Case {
    int x, y;    // the press: slot 1, the centre, between two covers, below the strip's arrows' row
    int dx, dy;  // how far it wobbled before its release
  } cases[] = {{40, 80, 0, 0},    {40, 80, 3, -2},  {400, 80, 8, 8},  {400, 80, -8, 0},
               {314, 80, 2, 2},   {400, 160, 0, -5}, {650, 120, -4, 7}};
  UseAlbumCount(8);
  for (const Case& c : cases) {
    AlbumSelected = 5;
    StartLogCapture();
    HandleClick(m, c.x, c.y);
    const std::vector<std::string> clicked = LogLines(StopLogCapture());
    AlbumSelected = 5;
    const auto t = HandsClock::now();
    StartLogCapture();
    ASSERT_TRUE(PointerPressed(m, c.x, c.y, t)) << c.x << "," << c.y;
    PointerMoved(m, c.x + c.dx / 2, c.y + c.dy / 2, t + ms(30));
    PointerMoved(m, c.x + c.dx, c.y + c.dy, t + ms(60));
    PointerReleased(m, c.x + c.dx, c.y + c.dy, t + ms(90));
    AdvanceHands(m, t + ms(200));
    const std::vector<std::string> wobbled = LogLines(StopLogCapture());
    EXPECT_EQ(wobbled, clicked) << c.x << "," << c.y << " wobbling " << c.dx << "," << c.dy;
    EXPECT_FALSE(clicked.empty());
    EXPECT_EQ(AlbumSelected, 5u);
    EXPECT_EQ(StripShift, 0);
  }
}

// The pointer dragged along the strip and let go after standing still: the strip follows it and
// rests on the nearest album; no click is made.
TEST_F(HandsTest, ADragMovesTheStripAndRestsOnTheNearestAlbum) {
  struct Case {
    int dx;
    unsigned int rests;
    double midway;  // the position while the pointer is half way
  } cases[] = {{-2 * Pitch, 7, 6},     {Pitch, 4, 4.5},       {-201, 6, 5 + 100.0 / Pitch},
               {-12, 5, 5},  // half way it is still within the wobble
               {-40 * Pitch, 20, 20}, {20 * Pitch, 1, 1}};
  UseAlbumCount(20);
  for (const Case& c : cases) {
    AlbumSelected = 5;
    const auto t = HandsClock::now();
    StartLogCapture();
    ASSERT_TRUE(PointerPressed(m, 396, 83, t));
    PointerMoved(m, 396 + c.dx / 2, 90, t + ms(200));
    EXPECT_NEAR(StripPosition(), c.midway, 1e-6) << c.dx;
    PointerMoved(m, 396 + c.dx, 90, t + ms(400));
    PointerReleased(m, 396 + c.dx, 90, t + ms(600));
    for (int frame = 1; frame < 100; ++frame) AdvanceHands(m, t + ms(600 + 16 * frame));
    const std::vector<std::string> lines = LogLines(StopLogCapture());
    EXPECT_EQ(AlbumSelected, c.rests) << c.dx;
    EXPECT_EQ(StripShift, 0) << c.dx;
    EXPECT_EQ(MsUntilHandsDue(t + ms(2200)), -1) << c.dx << ": at rest, nothing is due";
    EXPECT_EQ(FindLine(lines, "action: COVERCLICK"), -1) << c.dx;
    EXPECT_EQ(FindLine(lines, "ButtonEvent: 0"), -1) << c.dx;
  }
}

TEST_F(HandsTest, AFlickCarriesTheStripOnBeyondTheHand) {
  UseAlbumCount(200);
  AlbumSelected = 10;
  const auto t = HandsClock::now();
  StartLogCapture();
  ASSERT_TRUE(PointerPressed(m, 600, 83, t));
  for (int i = 1; i <= 5; ++i) PointerMoved(m, 600 - 60 * i, 83, t + ms(10 * i));  // 6000 px a second
  PointerReleased(m, 300, 83, t + ms(55));
  const double letgo = StripPosition();
  EXPECT_NEAR(letgo, 10 + 300.0 / Pitch, 1e-6);
  EXPECT_GE(MsUntilHandsDue(t + ms(55)), 0) << "the glide wants frames";
  int frames = 0;
  for (auto now = t + ms(71); MsUntilHandsDue(now) >= 0 && frames < 500; now += ms(16), ++frames) {
    AdvanceHands(m, now);
  }
  StopLogCapture();
  EXPECT_GT(AlbumSelected, letgo + 5) << "carried on";
  EXPECT_EQ(StripShift, 0);
  EXPECT_LT(frames, 250);
}

TEST_F(HandsTest, TheWheelStepsTheStripOverTheStripAndTheNowPlayingCover) {
  struct Case {
    int button, x, y;
    unsigned int to;
  } cases[] = {{5, 400, 80, 6}, {4, 400, 80, 4}, {7, 40, 60, 6}, {6, 700, 60, 4},
               {4, 100, 250, 4}, {5, 100, 250, 6},  // the now-playing cover
               {5, 700, 250, 5}, {5, 400, 390, 5}};  // the information area without a list, the buttons
  UseAlbumCount(20);
  for (const Case& c : cases) {
    AlbumSelected = 5;
    StartLogCapture();
    WheelTurned(m, c.button, c.x, c.y);
    StopLogCapture();
    EXPECT_EQ(AlbumSelected, c.to) << "button " << c.button << " at " << c.x << "," << c.y;
  }
}
