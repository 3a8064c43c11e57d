// The cover handed to the desktop: a picture file as it is, a picture inside a track written out
// once to the runtime folder, and written again only when the track changes.
#include "library/desktopart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "apetag.h"
#include "host/runtimefolder.h"
#include "library/coverart.h"
#include "pictures.h"
#include "testsupport.h"

namespace {

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

class DesktopArtTest : public ::testing::Test {
 protected:
  ScratchDir dir, runtime;
  std::string saved;
  void SetUp() override {
    if (const char* was = std::getenv("XDG_RUNTIME_DIR")) saved = was;
    setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    ClearCoverLookups();
  }
  void TearDown() override {
    RemoveRuntimeFolder();
    ClearCoverLookups();
    if (saved.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
  }
};

TEST_F(DesktopArtTest, PictureInsideATrackIsWrittenOnceBesideTheCoverFilesAsTheyAre) {
  MakePicture(dir / "red.png", "#ff0000");
  MakePicture(dir / "blue.jpg", "#0000ff");
  MakeCoverTrack(dir / "Inside/01.mp3", 1, {"front:" + (dir / "red.png")});
  MakeTrack(dir / "Ape/01.wv", "One", "Band", "Ape", "1");
  ASSERT_TRUE(WriteApePictures(dir / "Ape/01.wv", {{"Front", ReadBytes(dir / "blue.jpg")}}));
  MakeTrack(dir / "File/01.mp3", "One", "Band", "File", "1");
  MakePicture(dir / "File/cover.png", "#00ff00");
  MakeTrack(dir / "None/01.mp3", "One", "Band", "None", "1");

  EXPECT_EQ(DesktopCoverFile(dir / "File"), dir / "File/cover.png");
  EXPECT_EQ(DesktopCoverFile(dir / "None"), "");
  const std::string inside = DesktopCoverFile(dir / "Inside");
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside.rfind(runtime.path + "/ondrel-", 0), 0u) << inside;
  EXPECT_EQ(inside.substr(inside.size() - 4), ".png");
  EXPECT_EQ(ReadBytes(inside), ReadBytes(dir / "red.png"));
  const std::string ape = DesktopCoverFile(dir / "Ape");
  EXPECT_EQ(ape.substr(ape.size() - 4), ".jpg");
  EXPECT_EQ(ReadBytes(ape), ReadBytes(dir / "blue.jpg"));

  // Asked again: the same file, not written again.
  const ino_t written = InodeOf(inside);
  EXPECT_EQ(DesktopCoverFile(dir / "Inside"), inside);
  EXPECT_EQ(InodeOf(inside), written);

  // The track's picture changed: a file of a new name (a desktop that keeps pictures by their
  // address shows the new one), the old one gone.
  MakeCoverTrack(dir / "Inside/01.mp3", 1, {"front:" + (dir / "blue.jpg")});
  ClearCoverLookups();
  const std::string changed = DesktopCoverFile(dir / "Inside");
  EXPECT_NE(changed, inside);
  EXPECT_EQ(ReadBytes(changed), ReadBytes(dir / "blue.jpg"));
  EXPECT_FALSE(Exists(inside));

  // The folder removed (a quit): asked again, the picture is written anew.
  RemoveRuntimeFolder();
  const std::string again = DesktopCoverFile(dir / "Inside");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(ReadBytes(again), ReadBytes(dir / "blue.jpg"));
}

TEST_F(DesktopArtTest, OnlyTheLatestFewPicturesAreKept) {
  MakePicture(dir / "red.png", "#ff0000");
  std::vector<std::string> files;
  for (int n = 0; n < 6; ++n) {
    const std::string album = dir / ("Album" + std::to_string(n));
    MakeCoverTrack(album + "/01.mp3", 1, {"front:" + (dir / "red.png")});
    files.push_back(DesktopCoverFile(album));
    ASSERT_TRUE(Exists(files.back())) << n;
  }
  int kept = 0;
  for (const std::string& file : files) kept += Exists(file);
  EXPECT_LT(kept, 6);
  EXPECT_FALSE(Exists(files[0])) << "the oldest goes first";
  EXPECT_TRUE(Exists(files[4])) << "the one before may still be on show";
  EXPECT_TRUE(Exists(files[5]));
}
