#include "library/strip.h"

#include <gtest/gtest.h>

#include "library/striporder.h"

#include <string>
#include <vector>

namespace {

// Albums "/m/<name>" for the names given, set as the strip's list with the centre at `centre`.
void UseStrip(const std::vector<std::string>& names, long centre = 1) {
  std::vector<std::string> albums;
  for (const std::string& n : names) albums.push_back("/m/" + n);
  SetStripAlbums(albums);
  CentreStripAt(centre);
}

std::vector<std::string> Letters(char last) {
  std::vector<std::string> names;
  for (char c = 'a'; c <= last; ++c) names.push_back(std::string(1, c));
  return names;
}

// What the seven slots name around the centre: the album's name, '.' for a stub.
std::string Slots(long centre) {
  std::string shown;
  for (int slot = 0; slot < StripSlots; ++slot) {
    const std::string& entry = SlotEntry(DirList, centre, slot);
    shown += IsStub(entry) ? "." : entry.substr(3);
  }
  return shown;
}

TEST(StripModel, PositionsSlotsAndEndsAgreeForEveryLength) {
  for (char last : {'a', 'b', 'g', 'h', 'l'}) {
    const std::vector<std::string> names = Letters(last);
    const long count = static_cast<long>(names.size());
    SCOPED_TRACE(std::to_string(count) + " albums");
    UseStrip(names);
    EXPECT_EQ(AlbumCount, count);
    EXPECT_EQ(listsize, DirList.size());
    EXPECT_FALSE(IsAlbumPosition(0));
    EXPECT_FALSE(IsAlbumPosition(count + 1));
    EXPECT_TRUE(IsStub(AlbumAt(0)));
    EXPECT_TRUE(IsStub(AlbumAt(count + 1)));
    EXPECT_TRUE(IsStub(AlbumAt(-100)));
    for (long p = 1; p <= count; ++p) {
      EXPECT_EQ(AlbumAt(p), "/m/" + names[p - 1]);
      // The centre slot shows the album at the centre; slot 0 the one three before it.
      EXPECT_EQ(SlotEntry(DirList, p, StripCentreSlot), AlbumAt(p));
      EXPECT_EQ(PositionOfSlot(p, 0), p - 3);
    }
    EXPECT_FALSE(CanStepLeft(1));
    EXPECT_EQ(CanStepRight(1), count > 1);
    EXPECT_TRUE(CanStepLeft(count) || count == 1);
    EXPECT_FALSE(CanStepRight(count));
  }
}

TEST(StripModel, SlotsAroundTheCentre) {
  UseStrip(Letters('e'));
  struct Case {
    long centre;
    const char* shown;
  } cases[] = {{1, "...abcd"}, {3, ".abcde."}, {5, "bcde..."}};
  for (const Case& c : cases) EXPECT_EQ(Slots(c.centre), c.shown) << "centre " << c.centre;
}

TEST(StripModel, StepsStopAtTheEndsAndHomeAndEndFillTheStrip) {
  UseStrip(Letters('l'), 1);
  EXPECT_FALSE(StepStrip(-1));
  EXPECT_EQ(AlbumSelected, 1u);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(StepStrip(1));
  EXPECT_EQ(AlbumSelected, 12u);
  EXPECT_FALSE(StepStrip(1));
  EXPECT_EQ(AlbumSelected, 12u);

  struct Case {
    char last;
    long first, final;
  } cases[] = {{'a', 1, 1}, {'g', 1, 7}, {'h', 4, 5}, {'l', 4, 9}};
  for (const Case& c : cases) {
    UseStrip(Letters(c.last));
    EXPECT_EQ(FirstCentre(), c.first) << c.last;
    EXPECT_EQ(LastCentre(), c.final) << c.last;
  }
}

TEST(StripModel, LetterSearchLandsLeftOfTheCentreAndStepsOnFromAMatch) {
  // Capitals and small letters alike; a name that only a stub's letters would match finds nothing.
  const std::vector<std::string> names = {"Abba", "beatles", "Bjork", "cure", "doors", "eels", "faith", "zz"};
  struct Case {
    long from;
    char letter;
    bool moved;
    long to;
  } cases[] = {
      {1, 'b', true, 3},   // "beatles" at 2 lands left of the centre
      {2, 'b', true, 3},   // the centred album starts with it: one step on
      {8, 'z', true, 8},   // the last album cannot land left of the centre: it is centred
      {4, 's', false, 4},  // no album: nothing moves
      {4, 'u', false, 4},
  };
  for (const Case& c : cases) {
    UseStrip(names, c.from);
    EXPECT_EQ(SearchStripByLetter("/m", c.letter, static_cast<char>(c.letter - 32)), c.moved) << c.letter;
    EXPECT_EQ(static_cast<long>(AlbumSelected), c.to) << c.letter << " from " << c.from;
  }
}

// Newest first the albums of a letter lie apart: each press centres the next of them, round to the
// first after the last; the path order's search is not used there.
TEST(StripModel, LetterSearchInTheNewestFirstOrderCentresTheNextMatch) {
  const std::vector<std::string> names = {"beatles", "cure", "Abba", "Bjork", "doors", "bowie", "eels", "zz"};
  struct Case {
    long from;
    char letter;
    bool moved;
    long to;
  } cases[] = {
      {1, 'b', true, 4},   // the centred album starts with it: the next one that does
      {4, 'b', true, 6},
      {6, 'b', true, 1},   // after the last, the first again
      {2, 'a', true, 3},   // capitals match as well
      {3, 'a', true, 3},   // the only match stays centred
      {5, 'z', true, 8},   // the last album is centred, not placed left of the centre
      {8, 'c', true, 2},
      {4, 's', false, 4},  // no album: nothing moves
  };
  SetAlbumOrder(ORDER_ADDED);
  for (const Case& c : cases) {
    UseStrip(names, c.from);
    EXPECT_EQ(SearchStripByLetter("/m", c.letter, static_cast<char>(c.letter - 32)), c.moved) << c.letter;
    EXPECT_EQ(static_cast<long>(AlbumSelected), c.to) << c.letter << " from " << c.from;
  }
  SetAlbumOrder(ORDER_PATH);
  UseStrip(names, 1);
  EXPECT_TRUE(SearchStripByLetter("/m", 'b', 'B'));
  EXPECT_EQ(AlbumSelected, 2u) << "the path order steps on by one from a match";
}

TEST(StripModel, NoAlbumsLeavesOnlyStubs) {
  UseStrip({});
  EXPECT_EQ(AlbumCount, 0);
  EXPECT_FALSE(IsAlbumPosition(1));
  EXPECT_FALSE(CanStepRight(1));
  EXPECT_EQ(Slots(1), ".......");
  ClearStrip();
  EXPECT_TRUE(DirList.empty());
  EXPECT_EQ(listsize, 0u);
  EXPECT_TRUE(IsStub(AlbumAt(1)));
}

}  // namespace

TEST(StripPushedTest, CentresTheNearestAlbumAndKeepsTheRestAsAShift) {
  struct Case {
    long from;
    double to;
    unsigned int centre;
    double shift;
    bool moved;
  } cases[] = {
      {3, 3.3, 3, 0.3, false}, {3, 3.6, 4, -0.4, true}, {3, 2.5, 3, -0.5, false},
      {3, 0.2, 1, 0, true},    {3, 40, 10, 0, true},    {10, 10.0, 10, 0, false},
  };
  for (const Case& c : cases) {
    UseStrip(Letters('j'), c.from);
    EXPECT_EQ(MoveStripTo(c.to), c.moved) << c.to;
    EXPECT_EQ(AlbumSelected, c.centre) << c.to;
    EXPECT_NEAR(StripShift, c.shift, 1e-9) << c.to;
    EXPECT_NEAR(StripPosition(), c.centre + c.shift, 1e-9) << c.to;
  }
}

TEST(StripPushedTest, EveryOtherMoveOfTheCentreBringsTheStripToRest) {
  UseStrip(Letters('j'), 3);
  MoveStripTo(4.2);
  ASSERT_NE(StripShift, 0);
  EXPECT_TRUE(StepStrip(1));
  EXPECT_EQ(StripShift, 0);
  MoveStripTo(7.4);
  CentreStripAt(FirstCentre());
  EXPECT_EQ(StripShift, 0);
  MoveStripTo(2.3);
  ClearStrip();
  EXPECT_EQ(StripShift, 0);
  EXPECT_FALSE(MoveStripTo(1.2)) << "no albums: nothing to push";
  EXPECT_EQ(StripShift, 0);
}

namespace {

std::vector<std::string> Folders(const std::string& names) {
  std::vector<std::string> albums;
  for (char c : names) albums.push_back("/m/" + std::string(1, c));
  return albums;
}

}  // namespace

// A new list while the program runs: the centred album stays centred wherever it now stands, or the
// next one still there takes its place; the followed (playing) album's new position, 0 when gone.
TEST(StripModel, NewListKeepsTheCentredAndFollowedAlbums) {
  struct Case {
    const char* before;
    long centre;
    long follow;
    const char* after;
    char centredAfter;  // the album centred afterwards
    long followedAfter;
  };
  const Case cases[] = {
      {"abcdefgh", 4, 6, "0abcdefgh", 'd', 7},  // one added before both: both shift right
      {"abcdefgh", 4, 6, "bcdefgh", 'd', 5},    // one gone before both: both shift left
      {"abcdefgh", 4, 6, "abcdefghxyz", 'd', 6},  // added after: nothing moves
      {"abcdefgh", 4, 6, "abcefgh", 'e', 5},    // the centred one gone: the next one still there
      {"abcdefgh", 4, 2, "abcefgh", 'e', 2},
      {"abcdefgh", 8, 1, "abcdefg", 'g', 1},    // the centred last one gone: the new last
      {"abcdefgh", 4, 6, "abcdegh", 'd', 0},    // the followed one gone: 0
      {"abcdefgh", 4, 0, "abcd", 'd', 0},       // nothing followed
      {"abcdefgh", 5, 6, "xyz", 'z', 0},        // all renamed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    SetStripAlbums(Folders(c.before));
    CentreStripAt(c.centre);
    const std::string followedAlbum = AlbumAt(c.follow);
    const long followed = FollowStripAlbums(Folders(c.after), c.follow);
    EXPECT_EQ(AlbumCount, static_cast<int>(std::string(c.after).size()));
    EXPECT_EQ(DirList.size(), std::string(c.after).size() + 6);
    EXPECT_EQ(AlbumAt(AlbumSelected), "/m/" + std::string(1, c.centredAfter));
    EXPECT_EQ(followed, c.followedAfter);
    if (followed > 0) {
      EXPECT_EQ(AlbumAt(followed), followedAlbum);
    }
  }
  // An empty list is no list: the strip keeps its albums and its centre.
  SetStripAlbums(Folders("abc"));
  CentreStripAt(2);
  EXPECT_EQ(FollowStripAlbums({}, 2), 0);
  EXPECT_EQ(AlbumCount, 3);
  EXPECT_EQ(AlbumAt(AlbumSelected), "/m/b");
}
