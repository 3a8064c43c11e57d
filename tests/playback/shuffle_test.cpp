#include "playback/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/state.h"
#include "testsupport.h"

namespace {

class ShuffleDeck : public ::testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override {
    ResetGlobalState();
    confprefix = dir.path + "/";
    settings.shuffle = "albums";
    ResetShuffleDeck(7);
  }
  void TearDown() override { ResetGlobalState(); }
  static void UseAlbums(int count) {
    std::vector<std::string> albums;
    for (int i = 1; i <= count; ++i) albums.push_back("/m/album " + std::to_string(i));
    SetStripAlbums(albums);
  }
  // Draws `count` albums, each drawn one taken as the one playing next.
  static std::vector<long> Draws(int count, long playing) {
    std::vector<long> drawn;
    for (int i = 0; i < count; ++i) {
      playing = DrawAlbum(playing);
      drawn.push_back(playing);
      AlbumDealt(AlbumAt(playing));
    }
    return drawn;
  }
};

}  // namespace

// Round after round, every album comes once before any comes again, the album just played never comes
// straight after itself, and the rounds differ.
TEST_F(ShuffleDeck, EveryAlbumOnceARoundNeverTwiceInARow) {
  UseAlbums(6);
  const std::vector<long> drawn = Draws(6 * 4, 1);
  for (size_t round = 0; round < 4; ++round) {
    std::set<long> seen(drawn.begin() + round * 6, drawn.begin() + round * 6 + 6);
    EXPECT_EQ(seen, (std::set<long>{1, 2, 3, 4, 5, 6})) << "round " << round;
  }
  long before = 1;
  for (long position : drawn) {
    EXPECT_NE(position, before);
    before = position;
  }
  EXPECT_NE(std::vector<long>(drawn.begin(), drawn.begin() + 6), std::vector<long>(drawn.begin() + 6, drawn.begin() + 12));
}

// An album the listener chose has had its turn; with one album it is drawn again and again.
TEST_F(ShuffleDeck, ChosenAlbumsAreOutOfTheRoundAndOneAlbumRepeats) {
  UseAlbums(5);
  const long first = DrawAlbum(1);
  AlbumDealt(AlbumAt(first));
  const long chosen = first == 4 ? 5 : 4;
  AlbumDealt(AlbumAt(chosen));
  std::vector<long> rest = Draws(2, first);
  rest.push_back(first);
  rest.push_back(chosen);
  EXPECT_EQ(std::set<long>(rest.begin(), rest.end()).size(), 4u);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), chosen), 1) << "the chosen album was drawn in its round";

  ResetShuffleDeck(3);
  UseAlbums(1);
  EXPECT_EQ(Draws(3, 1), (std::vector<long>{1, 1, 1}));
}

// The deck outlives the run: what is left of the round is drawn after a restart, in the same order;
// albums gone from the music folder are passed over with one log line.
TEST_F(ShuffleDeck, TheRoundGoesOnAfterARestart) {
  UseAlbums(8);
  const std::vector<long> drawn = Draws(3, 1);
  SaveShuffleDeck();
  const std::string saved = ReadTextFile(dir / "deck.conf");
  const std::vector<long> rest = Draws(5, drawn.back());

  ResetShuffleDeck(99);
  WriteTextFile(dir / "deck.conf", saved + "/m/gone\n");
  StartLogCapture();
  EXPECT_EQ(Draws(5, drawn.back()), rest);
  EXPECT_EQ(StopLogCapture(), "Album shuffle: 0 lines of deck.conf ignored, and 1 albums no longer in the music folder\n");
}
