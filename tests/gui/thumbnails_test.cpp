// Cover thumbnails on disk: one file per cover path, used only while the cover
// is the file it was made from, passed over when damaged, and never in the way
// of a draw when its folder cannot be written.
#include "gui/thumbnails.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "gui/imagecache.h"
#include "host/filestamp.h"
#include "pictures.h"
#include "testsupport.h"

namespace {

const RGB kRed{200, 30, 30};
const RGB kBlue{30, 30, 200};

FileStamp StampOrFail(const std::string& path) {
  FileStamp stamp{};
  EXPECT_TRUE(StampOf(path, stamp)) << path;
  return stamp;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Colour at the centre of the 160 x 160 strip picture of `file`; the copy is freed.
RGB CentreOf(const std::string& file) {
  SDL_Surface* pic = CachedScaledImage(file, 160, 160);
  if (!pic) return RGB{-1, -1, -1};
  RGB c = PixelAt(pic, 80, 80);
  SDL_FreeSurface(pic);
  return c;
}

class ThumbnailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestWindow(); }
  void SetUp() override {
    SetThumbnailFolder(folder);
    ClearImageCache();
  }
  void TearDown() override {
    SetThumbnailFolder("");
    ClearImageCache();
  }
  // Draws `cover` (the image cache empty) and waits for its thumbnail to be written.
  void DrawAndKeep(const std::string& cover) {
    ClearImageCache();
    SDL_Surface* pic = CachedScaledImage(cover, 160, 160);
    ASSERT_NE(pic, nullptr);
    SDL_FreeSurface(pic);
    FlushThumbnails();
  }
  // A later start: nothing kept in memory.
  RGB DrawFresh(const std::string& cover) {
    ClearImageCache();
    return CentreOf(cover);
  }

  ScratchDir dir;
  const std::string folder = dir / "cache/ondrel/covers";
};

TEST_F(ThumbnailTest, KeyIsTheCoverPathInTheFolder) {
  const std::set<std::string> paths = {ThumbnailPath(folder, "/m/a/cover.jpg"),
                                       ThumbnailPath(folder, "/m/b/cover.jpg"),
                                       ThumbnailPath(folder, "/m/a/cover.png"),
                                       ThumbnailPath(folder, "/m/a/01.mp3")};
  EXPECT_EQ(paths.size(), 4u);
  EXPECT_EQ(ThumbnailPath(folder, "/m/a/cover.jpg"), ThumbnailPath(folder, "/m/a/cover.jpg"));
  for (const std::string& path : paths) EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
}

TEST_F(ThumbnailTest, LargeCoverIsReadBackFromItsThumbnail) {
  const std::string cover = dir / "cover.jpg";
  MakePicture(cover, "#c81e1e", 800);
  DrawAndKeep(cover);
  ASSERT_TRUE(Exists(ThumbnailPath(folder, cover)));
  EXPECT_EQ(GetThumbnailStats().written, 1u);

  SDL_Surface* thumb = ReadThumbnail(cover, StampOrFail(cover));
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->w, ThumbnailSide);
  EXPECT_EQ(thumb->h, ThumbnailSide);
  SDL_FreeSurface(thumb);

  const unsigned long before = GetThumbnailStats().read;
  EXPECT_TRUE(CloseTo(DrawFresh(cover), kRed, 4));
  EXPECT_EQ(GetThumbnailStats().read, before + 1);
}

TEST_F(ThumbnailTest, ThumbnailKeepsTheCoversShape) {
  const std::string cover = dir / "wide.png";
  ASSERT_EQ(std::system(("convert -size 800x400 xc:'#1e1ec8' '" + cover + "'").c_str()), 0);
  DrawAndKeep(cover);
  SDL_Surface* thumb = ReadThumbnail(cover, StampOrFail(cover));
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->w, 2 * ThumbnailSide);
  EXPECT_EQ(thumb->h, ThumbnailSide);
  SDL_FreeSurface(thumb);
}

TEST_F(ThumbnailTest, CoversThatNeedNoneGetNone) {
  struct Case {
    const char* what;
    const char* file;
    const char* make;  // convert arguments before the file
  } cases[] = {
      {"smaller than twice the thumbnail", "small.jpg", "-size 300x300 xc:'#c81e1e'"},
      {"see-through pixels", "clear.png", "-size 800x800 xc:'rgba(200,30,30,0.5)'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cover = dir / c.file;
    ASSERT_EQ(std::system(("convert " + std::string(c.make) + " '" + cover + "'").c_str()), 0);
    DrawAndKeep(cover);
    EXPECT_FALSE(Exists(ThumbnailPath(folder, cover)));
  }
  EXPECT_EQ(GetThumbnailStats().written, 0u);
}

// A cover replaced after its thumbnail was written shows itself at once, and
// its new thumbnail is the one kept from then on.
TEST_F(ThumbnailTest, ChangedCoverIsNeverShownFromTheOldThumbnail) {
  struct Case {
    const char* what;
    bool sameTime;  // the new file gets the old one's modification time
  } cases[] = {
      {"rewritten", false},
      // Same time, another size: a copy that keeps the times (cp -p, an unpacked archive).
      {"replaced by a file of the old time", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cover = dir / (std::string(c.sameTime ? "kept" : "new") + "-cover.jpg");
    MakePicture(cover, "#c81e1e", 800);
    DrawAndKeep(cover);
    const FileStamp old = StampOrFail(cover);
    MakePicture(cover, "#1e1ec8", 900);
    if (c.sameTime) {
      const timespec times[2] = {old.mtime, old.mtime};
      ASSERT_EQ(utimensat(AT_FDCWD, cover.c_str(), times, 0), 0);
    }
    EXPECT_EQ(ReadThumbnail(cover, StampOrFail(cover)), nullptr);
    EXPECT_TRUE(CloseTo(DrawFresh(cover), kBlue, 4));
    FlushThumbnails();
    const unsigned long before = GetThumbnailStats().read;
    EXPECT_TRUE(CloseTo(DrawFresh(cover), kBlue, 4));
    EXPECT_EQ(GetThumbnailStats().read, before + 1);
  }
}

// The picture inside a track is keyed by the track: a new picture rewrites the
// track, and the track's new stamp rules the old thumbnail out.
TEST_F(ThumbnailTest, PictureInsideATrackIsKeptUnderTheTrack) {
  const std::string red = dir / "red.png", blue = dir / "blue.png", track = dir / "01.mp3";
  MakePicture(red, "#c81e1e", 800);
  MakePicture(blue, "#1e1ec8", 800);
  MakeCoverTrack(track, 1, {"front:" + red});
  DrawAndKeep(track);
  ASSERT_TRUE(Exists(ThumbnailPath(folder, track)));
  unsigned long before = GetThumbnailStats().read;
  EXPECT_TRUE(CloseTo(DrawFresh(track), kRed, 4));
  EXPECT_EQ(GetThumbnailStats().read, before + 1);

  MakeCoverTrack(track, 1, {"front:" + blue});
  EXPECT_TRUE(CloseTo(DrawFresh(track), kBlue, 4));
  FlushThumbnails();
  before = GetThumbnailStats().read;
  EXPECT_TRUE(CloseTo(DrawFresh(track), kBlue, 4));
  EXPECT_EQ(GetThumbnailStats().read, before + 1);
}

TEST_F(ThumbnailTest, DamagedThumbnailIsPassedOverAndWrittenAgain) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& thumb);
  } cases[] = {
      {"cut short", [](const std::string& t) {
         std::vector<unsigned char> bytes = ReadBytes(t);
         bytes.resize(bytes.size() / 2);
         WriteBytes(t, bytes);
       }},
      {"pixels overwritten", [](const std::string& t) {
         std::vector<unsigned char> bytes = ReadBytes(t);
         for (size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = 0xFF;
         WriteBytes(t, bytes);
       }},
      {"empty", [](const std::string& t) { WriteBytes(t, {}); }},
      {"another cover's", [](const std::string& t) {
         std::vector<unsigned char> bytes = ReadBytes(t);
         const std::string header = "ondrel cover thumbnail 1\n/elsewhere/cover.jpg\n";
         bytes.insert(bytes.begin(), header.begin(), header.end());
         WriteBytes(t, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cover = dir / (std::string("cover-") + std::to_string(&c - cases) + ".jpg");
    MakePicture(cover, "#c81e1e", 800);
    DrawAndKeep(cover);
    const std::string thumb = ThumbnailPath(folder, cover);
    c.spoil(thumb);
    EXPECT_EQ(ReadThumbnail(cover, StampOrFail(cover)), nullptr);
    EXPECT_TRUE(CloseTo(DrawFresh(cover), kRed, 4));
    FlushThumbnails();
    SDL_Surface* again = ReadThumbnail(cover, StampOrFail(cover));
    EXPECT_NE(again, nullptr);
    if (again) SDL_FreeSurface(again);
  }
}

TEST_F(ThumbnailTest, UnwritableFolderLeavesTheDrawAloneAndIsLoggedOnce) {
  // A folder under a plain file cannot be made, whoever runs the test.
  WriteBytes(dir / "file", {'x'});
  SetThumbnailFolder(dir / "file/covers");
  StartLogCapture();
  for (int n = 0; n < 3; ++n) {
    const std::string cover = dir / ("cover" + std::to_string(n) + ".jpg");
    MakePicture(cover, "#c81e1e", 800);
    DrawAndKeep(cover);
    EXPECT_TRUE(CloseTo(DrawFresh(cover), kRed, 4));
  }
  FlushThumbnails();
  const std::vector<std::string> lines = LogLines(StopLogCapture());
  int failures = 0;
  for (const std::string& line : lines) failures += line.find("Cover thumbnails not written: ") != std::string::npos;
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(GetThumbnailStats().written, 0u);
}

// Over ThumbnailsMax at the first write of a run, the oldest written go until a quarter under it,
// before the new one is written; the newest stay.
TEST_F(ThumbnailTest, FolderIsBroughtUnderItsBoundOldestFirst) {
  MakeDirs(folder);
  const std::string oldest = folder + "/0000000000000000.thumb", newest = folder + "/ffffffffffffffff.thumb";
  for (size_t n = 0; n <= ThumbnailsMax; ++n) {
    char name[32];
    // Names of 64-bit keys on every processor: a size_t of all ones is only eight digits on 32 bits.
    const unsigned long long key = n == 0 ? 0 : n == ThumbnailsMax ? ~0ull : n;
    std::snprintf(name, sizeof name, "/%016llx.thumb", key);
    const std::string path = folder + name;
    WriteBytes(path, {'x'});
    const timespec when{static_cast<time_t>(1000000 + n), 0}, times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  WriteBytes(folder + "/notes.txt", {'x'});  // not a thumbnail: left alone
  const std::string cover = dir / "cover.jpg";
  MakePicture(cover, "#c81e1e", 800);
  DrawAndKeep(cover);
  size_t left = 0;
  for (size_t n = 1; n < ThumbnailsMax; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.thumb", static_cast<unsigned long long>(n));
    left += Exists(folder + name);
  }
  EXPECT_FALSE(Exists(oldest));
  EXPECT_TRUE(Exists(newest));
  EXPECT_TRUE(Exists(ThumbnailPath(folder, cover)));
  EXPECT_TRUE(Exists(folder + "/notes.txt"));
  EXPECT_EQ(left + 1, ThumbnailsMax / 4 * 3);  // the sweep's, then the new thumbnail beside them
}

// A run stopped in the middle of a write leaves its temporary file, which nothing renames: the next
// run's first write removes it, and only it.
TEST_F(ThumbnailTest, TemporaryFileOfAStoppedRunIsRemoved) {
  MakeDirs(folder);
  const std::string left = folder + "/0123456789abcdef.thumb.new", kept = folder + "/0123456789abcdef.thumb";
  WriteBytes(left, {'x'});
  WriteBytes(kept, {'x'});
  WriteBytes(folder + "/notes.new", {'x'});  // not a thumbnail's: left alone
  const std::string cover = dir / "cover.jpg";
  MakePicture(cover, "#c81e1e", 800);
  DrawAndKeep(cover);
  EXPECT_TRUE(Exists(ThumbnailPath(folder, cover)));
  EXPECT_FALSE(Exists(left));
  EXPECT_TRUE(Exists(kept));
  EXPECT_TRUE(Exists(folder + "/notes.new"));
}

TEST_F(ThumbnailTest, OffKeepsNone) {
  SetThumbnailFolder("");
  const std::string cover = dir / "cover.jpg";
  MakePicture(cover, "#c81e1e", 800);
  DrawAndKeep(cover);
  EXPECT_FALSE(Exists(ThumbnailPath(folder, cover)));
  EXPECT_FALSE(Exists(folder));
}

}  // namespace
