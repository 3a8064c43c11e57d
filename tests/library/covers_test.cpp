// The cover strip: which picture each of the seven slots shows.
#include "library/covers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/state.h"
#include "testsupport.h"

namespace {

std::vector<buttonstruct> SevenCovers() {
  std::vector<buttonstruct> list;
  for (int x = 0; x < 7; ++x) {
    list.emplace_back(SDL_Rect{static_cast<Sint16>(x * 100), 0, 90, 90}, "old-up", "old-down",
                      static_cast<enumbuttonaction>(ACTIONCOVER1 + x), false);
  }
  return list;
}

}  // namespace

// Albums in a scratch music folder, padded with stubs as start-up does.
class CoversTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::vector<std::string> dirlist;
  std::vector<buttonstruct> covers = SevenCovers();

  // Albums by name; "png", "jpg" or "both" in a name puts those cover files in it.
  void UseAlbums(const std::vector<std::string>& names) {
    dirlist.assign(3, "stub");
    for (const std::string& name : names) {
      std::string folder = dir / name;
      MakeDirs(folder);
      if (name.find("png") != std::string::npos || name.find("both") != std::string::npos) {
        WriteTextFile(folder + "/cover.png", "");
      }
      if (name.find("jpg") != std::string::npos || name.find("both") != std::string::npos) {
        WriteTextFile(folder + "/cover.jpg", "");
      }
      dirlist.push_back(folder);
    }
    dirlist.insert(dirlist.end(), 3, "stub");
    AlbumCount = static_cast<int>(names.size());
  }

  std::vector<std::string> Load(int current) {
    StartLogCapture();
    LoadCoverList(covers, dirlist, current);
    return LogLines(StopLogCapture());
  }

  void TearDown() override { ResetGlobalState(); }
};

TEST_F(CoversTest, OneAlbumIsFlankedByStubs) {
  UseAlbums({"Band/Solo"});
  std::vector<std::string> log = Load(1);
  std::string album = dir / "Band/Solo";
  std::vector<std::string> expected = {
      "LoadCoverList:", "  DirList Size: 7", "  CoverMax: 7", "  Current: 1", "  AlbumCount: 1",
      "LoadCoverList: 0 | Stub", "LoadCoverList: 1 | Stub", "LoadCoverList: 2 | Stub",
      "LoadCoverList: 3 | No Cover",
      "LoadCoverList: 4 | Stub", "LoadCoverList: 5 | Stub", "LoadCoverList: 6 | Stub",
  };
  EXPECT_EQ(log, expected);
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(covers[x].imageup, x == 3 ? "gfx/nocover.png" : "none") << x;
    EXPECT_EQ(covers[x].imagedown, x == 3 ? album : "old-down") << x;
  }
}

TEST_F(CoversTest, StubsAtEitherEndOfTheStrip) {
  UseAlbums({"a", "b", "c", "d", "e"});
  struct Case {
    int current;
    const char* shown;  // per slot: 's' stub, or the album's letter
  } cases[] = {{1, "sssabcd"}, {2, "ssabcde"}, {3, "sabcdes"}, {4, "abcdess"}, {5, "bcdesss"}};
  for (const Case& c : cases) {
    covers = SevenCovers();
    Load(c.current);
    for (int x = 0; x < 7; ++x) {
      char want = c.shown[x];
      if (want == 's') {
        EXPECT_EQ(covers[x].imageup, "none") << "current " << c.current << " slot " << x;
      } else {
        EXPECT_EQ(covers[x].imageup, "gfx/nocover.png") << "current " << c.current << " slot " << x;
        EXPECT_EQ(covers[x].imagedown, dir / std::string(1, want)) << "current " << c.current << " slot " << x;
      }
    }
  }
}

TEST_F(CoversTest, PngBeforeJpegElseThePlaceholderWithTheFolder) {
  UseAlbums({"Band/both", "Band/jpg", "Band/png", "Band/none", "Band/Upper"});
  WriteTextFile(dir / "Band/Upper/Cover.JPG", "");  // names match exactly
  std::vector<std::string> log = Load(2);
  EXPECT_EQ(covers[2].imageup, dir / "Band/both/cover.png");
  EXPECT_EQ(covers[3].imageup, dir / "Band/jpg/cover.jpg");
  EXPECT_EQ(covers[4].imageup, dir / "Band/png/cover.png");
  EXPECT_EQ(covers[5].imageup, "gfx/nocover.png");
  EXPECT_EQ(covers[6].imageup, "gfx/nocover.png");
  for (int x : {2, 3, 4}) EXPECT_EQ(covers[x].imagedown, "old-down") << x;
  EXPECT_EQ(covers[5].imagedown, dir / "Band/none");
  EXPECT_EQ(covers[6].imagedown, dir / "Band/Upper");
  EXPECT_NE(FindLine(log, "LoadCoverList: 2 | coverfilename=" + (dir / "Band/both/cover.png")), -1);
  EXPECT_NE(FindLine(log, "LoadCoverList: 3 | coverfilename=" + (dir / "Band/jpg/cover.jpg")), -1);
  EXPECT_NE(FindLine(log, "LoadCoverList: 5 | No Cover"), -1);

  // Moving on: a slot that now shows a cover keeps the folder it was captioned with.
  Load(1);
  EXPECT_EQ(covers[5].imageup, dir / "Band/png/cover.png");
  EXPECT_EQ(covers[5].imagedown, dir / "Band/none");
}

TEST_F(CoversTest, StubsAreNeverLookedUpOnDisk) {
  UseAlbums({"Solo"});
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  MakeDirs(dir / "stub");
  WriteTextFile(dir / "stub/cover.png", "");
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  std::vector<std::string> log = Load(1);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(covers[0].imageup, "none");
  EXPECT_EQ(FindLine(log, "LoadCoverList: 0 | Stub"), 5);
}

TEST_F(CoversTest, PositionsOutsideTheListShowStubsAndShortListsAreFilledAsFarAsTheyGo) {
  UseAlbums({"a", "b"});
  Load(0);  // slot 0 would read before the list
  EXPECT_EQ(covers[0].imageup, "none");
  EXPECT_EQ(covers[4].imagedown, dir / "a");
  Load(9);
  for (const buttonstruct& cover : covers) EXPECT_EQ(cover.imageup, "none");
  covers.erase(covers.begin() + 3, covers.end());
  std::vector<std::string> log = Load(2);
  EXPECT_EQ(covers[2].imageup, "gfx/nocover.png");
  EXPECT_EQ(log.size(), 5u + 3u);
}
