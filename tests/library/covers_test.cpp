// The cover strip: which picture each of the seven slots shows.
#include "library/covers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/state.h"
#include "pictures.h"
#include "testsupport.h"

namespace {

// Both fields of each slot start with leftover text, so a slot that LoadCoverList fails to
// overwrite shows up as "old-up" or "old-down" instead of passing as blank.
std::vector<coverslot> SevenCovers() { return std::vector<coverslot>(7, coverslot{"old-up", "old-down"}); }

}  // namespace

// Albums in a scratch music folder, padded with stubs as start-up does.
class CoversTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::vector<std::string> dirlist;
  std::vector<coverslot> covers = SevenCovers();

  // Albums by name; "png", "jpg" or "both" in a name puts those cover pictures in it.
  void UseAlbums(const std::vector<std::string>& names) {
    std::vector<std::string> albums;
    for (const std::string& name : names) {
      std::string folder = dir / name;
      MakeDirs(folder);
      // The whole relative name is searched, parent folder included. "both" satisfies this test
      // and the next, so such an album gets a PNG and a JPEG; a name with none of the three words
      // gets a bare folder.
      if (name.find("png") != std::string::npos || name.find("both") != std::string::npos) {
        MakePicture(folder + "/cover.png", "#204060");
      }
      if (name.find("jpg") != std::string::npos || name.find("both") != std::string::npos) {
        MakePicture(folder + "/cover.jpg", "#602040");
      }
      albums.push_back(folder);
    }
    SetStripAlbums(albums);
    // The tests load from this copy of the global list, whose stubs shift the first album to index
    // 3.
    dirlist = DirList;
  }

  // Positions count albums from 1, and slot x shows entry current - 1 + x of the padded list. With
  // current 2, slot 3 takes entry 4, the second album, so the current album sits in the middle.
  // The capture covers this one call, which lets tests rely on exact line positions.
  std::vector<std::string> Load(int current) {
    StartLogCapture();
    LoadCoverList(covers, dirlist, current);
    return LogLines(StopLogCapture());
  }

  // SetStripAlbums leaves its result in global state, which must not reach the next test.
  void TearDown() override { ResetGlobalState(); }
};

TEST_F(CoversTest, OneAlbumIsFlankedByStubs) {
  UseAlbums({"Band/Solo"});
  std::vector<std::string> log = Load(1);
  std::string album = dir / "Band/Solo";
  // The list size counts stubs (3 + 1 + 3 = 7), while AlbumCount leaves them out.
  std::vector<std::string> expected = {
      "LoadCoverList:", "  DirList Size: 7", "  CoverMax: 7", "  Current: 1", "  AlbumCount: 1",
      "LoadCoverList: 0 | Stub", "LoadCoverList: 1 | Stub", "LoadCoverList: 2 | Stub",
      "LoadCoverList: 3 | No Cover",
      "LoadCoverList: 4 | Stub", "LoadCoverList: 5 | Stub", "LoadCoverList: 6 | Stub",
  };
  EXPECT_EQ(log, expected);
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(covers[x].picture, x == 3 ? "gfx/nocover.png" : "none") << x;
    EXPECT_EQ(covers[x].album, x == 3 ? album : "") << x;
  }
}

TEST_F(CoversTest, StubsAtEitherEndOfTheStrip) {
  UseAlbums({"a", "b", "c", "d", "e"});
  struct Case {
    int current;
    const char* shown;  // per slot: 's' stub, or the album's letter
  } cases[] = {{1, "sssabcd"}, {2, "ssabcde"}, {3, "sabcdes"}, {4, "abcdess"}, {5, "bcdesss"}};
  for (const Case& c : cases) {
    // Fresh leftovers for each position keep a slot filled by the previous case from satisfying
    // this one.
    covers = SevenCovers();
    Load(c.current);
    for (int x = 0; x < 7; ++x) {
      char want = c.shown[x];
      if (want == 's') {
        EXPECT_EQ(covers[x].picture, "none") << "current " << c.current << " slot " << x;
      } else {
        EXPECT_EQ(covers[x].picture, "gfx/nocover.png") << "current " << c.current << " slot " << x;
        EXPECT_EQ(covers[x].album, dir / std::string(1, want)) << "current " << c.current << " slot " << x;
      }
    }
  }
}

TEST_F(CoversTest, PngBeforeJpegElseThePlaceholderWithTheFolder) {
  UseAlbums({"Band/both", "Band/jpg", "Band/png", "Band/none", "Band/Upper"});
  WriteTextFile(dir / "Band/Upper/Cover.JPG", "");  // an empty file is no picture
  std::vector<std::string> log = Load(2);
  EXPECT_EQ(covers[2].picture, dir / "Band/both/cover.png");
  EXPECT_EQ(covers[3].picture, dir / "Band/jpg/cover.jpg");
  EXPECT_EQ(covers[4].picture, dir / "Band/png/cover.png");
  EXPECT_EQ(covers[5].picture, "gfx/nocover.png");
  EXPECT_EQ(covers[6].picture, "gfx/nocover.png");
  // The album field is a caption for the placeholder only: empty beside a real cover, the folder's
  // path otherwise.
  for (int x : {2, 3, 4}) EXPECT_EQ(covers[x].album, "") << x;
  EXPECT_EQ(covers[5].album, dir / "Band/none");
  EXPECT_EQ(covers[6].album, dir / "Band/Upper");
  EXPECT_NE(FindLine(log, "LoadCoverList: 2 | coverfilename=" + (dir / "Band/both/cover.png")), -1);
  EXPECT_NE(FindLine(log, "LoadCoverList: 3 | coverfilename=" + (dir / "Band/jpg/cover.jpg")), -1);
  EXPECT_NE(FindLine(log, "LoadCoverList: 5 | No Cover"), -1);

  // Moving on: a slot that now shows a cover carries no caption of the album it showed before.
  Load(1);
  // Slot 5 showed the placeholder with a caption at position 2; at position 1 it takes entry 5,
  // Band/png.
  EXPECT_EQ(covers[5].picture, dir / "Band/png/cover.png");
  EXPECT_EQ(covers[5].album, "");
}

TEST_F(CoversTest, StubsAreNeverLookedUpOnDisk) {
  UseAlbums({"Solo"});
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  MakeDirs(dir / "stub");
  WriteTextFile(dir / "stub/cover.png", "");
  // From here a relative path "stub" would resolve to the folder just made.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  std::vector<std::string> log = Load(1);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(covers[0].picture, "none");
  // Five heading lines come first, so index 5 is slot 0's line.
  EXPECT_EQ(FindLine(log, "LoadCoverList: 0 | Stub"), 5);
}

TEST_F(CoversTest, PositionsOutsideTheListShowStubsAndEverySlotIsFilled) {
  UseAlbums({"a", "b"});
  Load(0);  // slot 0 would read before the list
  EXPECT_EQ(covers[0].picture, "none");
  // Slot 4 takes entry 0 - 1 + 4 = 3, the first album.
  EXPECT_EQ(covers[4].album, dir / "a");
  // Two albums and six stubs make eight entries; slot 0 would already need entry 8, one past the
  // end.
  Load(9);
  for (const coverslot& cover : covers) EXPECT_EQ(cover.picture, "none");
  // A strip cut to three slots must come back from the load with seven.
  covers.erase(covers.begin() + 3, covers.end());
  std::vector<std::string> log = Load(2);
  ASSERT_EQ(covers.size(), 7u);
  EXPECT_EQ(covers[2].picture, "gfx/nocover.png");
  // Five heading lines, then one line for each slot.
  EXPECT_EQ(log.size(), 5u + 7u);
}
