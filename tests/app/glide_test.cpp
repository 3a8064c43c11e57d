// The pace of a held key and the glide of a flicked strip.
#include "app/glide.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HeldKeyTest, WaitsThenSpeedsUpFromItsFirstPaceToItsTopPace) {
  struct Case {
    double seconds, rate;
  } cases[] = {{0, 0},
               {HeldKeyDelay - 0.01, 0},
               {HeldKeyDelay, HeldKeyFirstRate},
               {HeldKeyDelay + HeldKeyRampTime / 2, (HeldKeyFirstRate + HeldKeyTopRate) / 2},
               {HeldKeyDelay + HeldKeyRampTime, HeldKeyTopRate},
               {60, HeldKeyTopRate}};
  for (const Case& c : cases) EXPECT_NEAR(HeldKeyRate(c.seconds), c.rate, 1e-9) << c.seconds << " s";
  EXPECT_GE(HeldKeyFirstRate, 6);
  EXPECT_LE(HeldKeyFirstRate, 10);
  EXPECT_EQ(HeldKeyTopRate, 40);
}

// The steps a key held for three seconds makes when each comes when the pace says (the first from the
// press itself): the hold must pass at least 60 albums.
TEST(HeldKeyTest, AThreeSecondHoldPassesSixtyAlbums) {
  int steps = 1;
  double t = HeldKeyDelay;
  while (t <= 3.0) {
    ++steps;
    t += 1 / HeldKeyRate(t);
  }
  EXPECT_GE(steps, 60);
}

namespace {

// The glide run in frames of 16 ms to its rest; the frames taken and every position passed.
struct run {
  double rest;
  int frames;
  double lowest, highest;
};

run RunToRest(glide g) {
  run r{g.position, 0, g.position, g.position};
  while (AdvanceGlide(g, 0.016) && r.frames < 1000) {
    ++r.frames;
    r.lowest = std::min(r.lowest, g.position);
    r.highest = std::max(r.highest, g.position);
  }
  r.rest = g.position;
  return r;
}

}  // namespace

TEST(GlideTest, ComesToRestOnAnAlbumWithinTheStrip) {
  struct Case {
    double position, velocity, first, last;
    double atLeast, atMost;  // where it may rest
  } cases[] = {
      {5.3, 0, 1, 20, 5, 5},      // let go without speed: the nearest album
      {5.6, 0, 1, 20, 6, 6},
      {5.4, 3, 1, 20, 5, 5},      // slowly: still the nearest
      {5.4, 30, 1, 20, 12, 20},   // flicked: on past the next albums, the way it went
      {5.4, -30, 1, 20, 1, 2},
      {19.5, 50, 1, 20, 20, 20},  // against the ends: stops at the last or the first album
      {1.5, -50, 1, 20, 1, 1},
      {1000.2, 60, 1, 2000, 1010, 1030},
      {1, 0, 1, 1, 1, 1},         // a single album
      {0.2, 0, 1, 5, 1, 1},       // let go beyond an end: back to it
  };
  for (const Case& c : cases) {
    const run r = RunToRest(StartGlide(c.position, c.velocity, c.first, c.last));
    const std::string name = std::to_string(c.position) + " at " + std::to_string(c.velocity);
    EXPECT_EQ(r.rest, std::round(r.rest)) << name;
    EXPECT_GE(r.rest, c.atLeast) << name;
    EXPECT_LE(r.rest, c.atMost) << name;
    EXPECT_GE(r.lowest, c.first) << name;
    EXPECT_LE(r.highest, c.last) << name;
    EXPECT_LT(r.frames, 250) << name << ": rests within four seconds";
  }
}

TEST(GlideTest, AHarderFlickGoesFartherAndNeverTurnsBack) {
  double before = 10;
  for (double velocity : {10.0, 20.0, 30.0, 45.0}) {
    glide g = StartGlide(10, velocity, 1, 1000);
    double last = g.position;
    while (AdvanceGlide(g, 0.016)) {
      EXPECT_GE(g.position, last) << velocity;
      last = g.position;
    }
    EXPECT_GT(g.position, before) << velocity;
    before = g.position;
  }
}
