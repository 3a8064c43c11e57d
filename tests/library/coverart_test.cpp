// Where an album's cover comes from: the order of the sources, files that cannot
// be shown passed over, pictures inside each kind of track (front cover first,
// first track in playing order), disc folders, hostile pictures inside tracks,
// and the answers kept until something they were read from changes.
#include "library/coverart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "apetag.h"
#include "library/embedded.h"
#include "library/picturecheck.h"
#include "library/tracks.h"
#include "pictures.h"
#include "testsupport.h"

namespace {

// What a file of a test folder holds.
enum Kind { GOOD_PNG, GOOD_JPG, EMPTY, TEXT, CUT_JPG, CUT_PNG, FOLDER, PIPE };

void MakeEntry(const std::string& path, Kind kind) {
  switch (kind) {
    case GOOD_PNG: MakePicture(path + ".tmp.png", "#336699"); break;
    case GOOD_JPG:
    case CUT_JPG: MakePicture(path + ".tmp.jpg", "#993366", 64); break;
    case CUT_PNG: MakePicture(path + ".tmp.png", "#336699", 64); break;
    case EMPTY: WriteTextFile(path, ""); return;
    case TEXT: WriteTextFile(path, "<html>Not found</html>\n"); return;
    case FOLDER: MakeDirs(path); return;
    case PIPE: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; return;
  }
  const std::string made = path + (kind == GOOD_PNG || kind == CUT_PNG ? ".tmp.png" : ".tmp.jpg");
  std::vector<unsigned char> bytes = ReadBytes(made);
  ASSERT_EQ(unlink(made.c_str()), 0);
  if (kind == CUT_JPG || kind == CUT_PNG) bytes.resize(bytes.size() * 2 / 3);
  WriteBytes(path, bytes);
}

// An MP3 whose ID3v2 tag carries the given pictures (bytes, MIME type, kind), written by TagLib.
struct Apic {
  std::vector<unsigned char> bytes;
  const char* mime;
  TagLib::ID3v2::AttachedPictureFrame::Type type;
};

void MakeMp3WithPictures(const std::string& path, int track, const std::vector<Apic>& pictures) {
  MakeTrack(path, "Track " + std::to_string(track), "Band", "Album", std::to_string(track));
  TagLib::MPEG::File file(path.c_str(), false);
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
  for (const Apic& picture : pictures) {
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType(picture.mime);
    frame->setType(picture.type);
    frame->setPicture(TagLib::ByteVector(reinterpret_cast<const char*>(picture.bytes.data()),
                                         static_cast<unsigned int>(picture.bytes.size())));
    tag->addFrame(frame);
  }
  ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2)) << path;
}

const auto FRONT = TagLib::ID3v2::AttachedPictureFrame::FrontCover;
const auto BACK = TagLib::ID3v2::AttachedPictureFrame::BackCover;

}  // namespace

class CoverArtTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override { ClearCoverLookups(); }
  void TearDown() override { ClearCoverLookups(); }

  std::string Find(const std::string& album) { return FindCover(dir / album); }
};

TEST_F(CoverArtTest, FilesInOrderTheFirstThatCanBeShownWins) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Kind>> files;
    const char* expected;  // "" for the placeholder
  } cases[] = {
      {"png before jpg", {{"cover.jpg", GOOD_JPG}, {"cover.png", GOOD_PNG}}, "cover.png"},
      {"jpg alone", {{"cover.jpg", GOOD_JPG}}, "cover.jpg"},
      {"empty png", {{"cover.png", EMPTY}, {"cover.jpg", GOOD_JPG}}, "cover.jpg"},
      {"text png", {{"cover.png", TEXT}, {"Folder.JPG", GOOD_JPG}}, "Folder.JPG"},
      {"truncated jpg", {{"cover.jpg", CUT_JPG}, {"front.png", GOOD_PNG}}, "front.png"},
      {"truncated png", {{"cover.png", CUT_PNG}, {"cover.jpg", GOOD_JPG}}, "cover.jpg"},
      {"folder jpg", {{"cover.jpg", FOLDER}, {"folder.jpeg", GOOD_JPG}}, "folder.jpeg"},
      {"pipe jpg", {{"cover.jpg", PIPE}}, ""},
      {"any case", {{"Cover.JPG", GOOD_JPG}, {"scan.png", GOOD_PNG}}, "Cover.JPG"},
      {"cover.jpeg first", {{"front.jpg", GOOD_JPG}, {"COVER.jpeg", GOOD_JPG}}, "COVER.jpeg"},
      {"folder before front", {{"front.jpg", GOOD_JPG}, {"folder.png", GOOD_PNG}}, "folder.png"},
      {"large albumart first",
       {{"AlbumArtSmall.jpg", GOOD_JPG}, {"AlbumArt_{0A}_Large.jpg", GOOD_JPG}},
       "AlbumArt_{0A}_Large.jpg"},
      {"small albumart", {{"AlbumArtSmall.jpg", GOOD_JPG}, {"back.jpg", GOOD_JPG}}, "AlbumArtSmall.jpg"},
      {"the only picture", {{"booklet.png", GOOD_PNG}, {"notes.txt", TEXT}}, "booklet.png"},
      {"two pictures", {{"booklet.png", GOOD_PNG}, {"back.jpg", GOOD_JPG}}, ""},
      {"only picture empty", {{"booklet.png", EMPTY}}, ""},
      {"folder named like a picture", {{"scans.jpg", FOLDER}, {"booklet.gif", EMPTY}, {"inlay.bmp", FOLDER}}, ""},
      {"a folder is no second picture", {{"scans.jpg", FOLDER}, {"booklet.png", GOOD_PNG}}, "booklet.png"},
      {"nothing", {}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string album = "Band/Album" + std::to_string(n++);
    MakeDirs(dir / album);
    for (const auto& file : c.files) MakeEntry(dir / album + "/" + file.first, file.second);
    const std::string expected = *c.expected ? dir / album + "/" + c.expected : "";
    EXPECT_EQ(Find(album), expected) << c.what;
  }
}

TEST_F(CoverArtTest, PassedOverFilesAreLoggedOnce) {
  MakeDirs(dir / "A");
  MakeEntry(dir / "A/cover.png", EMPTY);
  MakeEntry(dir / "A/cover.jpg", CUT_JPG);
  StartLogCapture();
  Find("A");
  Find("A");
  const std::vector<std::string> log = LogLines(StopLogCapture());
  const std::vector<std::string> expected = {"FindCover: Passing over " + (dir / "A/cover.png") + ": not a picture",
                                             "FindCover: Passing over " + (dir / "A/cover.jpg") + ": cut short"};
  EXPECT_EQ(log, expected);
}

TEST_F(CoverArtTest, PicturesInsideEachKindOfTrack) {
  MakePicture(dir / "front.jpg", "#0000ff");
  MakePicture(dir / "back.png", "#00ff00");
  const std::vector<unsigned char> front = ReadBytes(dir / "front.jpg"), back = ReadBytes(dir / "back.png");
  struct Case {
    const char* file;
    bool kinds;  // the format stores a picture's kind: the back cover is stored first
  } cases[] = {{"01.mp3", false}, {"01.flac", true}, {"01.opus", true}, {"01.ogg", true}, {"01.m4a", false}};
  for (const Case& c : cases) {
    const std::string track = dir / (std::string("Album-") + c.file) + "/" + c.file;
    std::vector<std::string> pictures = {"front:" + (dir / "front.jpg")};
    if (c.kinds) pictures.insert(pictures.begin(), "back:" + (dir / "back.png"));
    MakeCoverTrack(track, 1, pictures);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadEmbeddedPicture(track, bytes), EMBEDDED_FOUND) << c.file;
    EXPECT_EQ(bytes, front) << c.file;
    EXPECT_EQ(FindCover(dir / (std::string("Album-") + c.file)), track) << c.file;
  }
  // A back cover alone is still the track's picture; no front cover means the first.
  const std::string onlyBack = dir / "Back/01.flac";
  MakeCoverTrack(onlyBack, 1, {"back:" + (dir / "back.png"), "other:" + (dir / "front.jpg")});
  std::vector<unsigned char> bytes;
  EXPECT_EQ(ReadEmbeddedPicture(onlyBack, bytes), EMBEDDED_FOUND);
  EXPECT_EQ(bytes, back);
  // MP3 with two APIC frames, the back cover first.
  const std::string mp3 = dir / "Two/01.mp3";
  MakeMp3WithPictures(mp3, 1, {{back, "image/png", BACK}, {front, "image/jpeg", FRONT}});
  EXPECT_EQ(ReadEmbeddedPicture(mp3, bytes), EMBEDDED_FOUND);
  EXPECT_EQ(bytes, front);
  // No picture, and no track at all.
  MakeTrack(dir / "Plain/01.mp3", "One", "Band", "Plain", "1");
  EXPECT_EQ(ReadEmbeddedPicture(dir / "Plain/01.mp3", bytes), EMBEDDED_NONE);
  EXPECT_EQ(ReadEmbeddedPicture(dir / "front.jpg", bytes), EMBEDDED_NONE);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(Find("Plain"), "");
}

// APEv2 "Cover Art (...)" items, written with TagLib: WavPack's own tag, and MP3 files that carry
// one (alone, or beside an ID3v2 tag). The front cover wins over any other, whichever tag holds it.
TEST_F(CoverArtTest, PicturesInApeTags) {
  MakePicture(dir / "front.jpg", "#0000ff");
  MakePicture(dir / "back.png", "#00ff00");
  MakePicture(dir / "other.png", "#ff0000");
  const std::vector<unsigned char> front = ReadBytes(dir / "front.jpg"), back = ReadBytes(dir / "back.png"),
                                   other = ReadBytes(dir / "other.png");
  struct Case {
    const char* what;
    const char* file;
    std::vector<Apic> id3v2;
    std::vector<ApePicture> ape;
    const std::vector<unsigned char>* expected;  // null: no picture
  } cases[] = {
      {"WavPack, back and front", "01.wv", {}, {{"Back", back}, {"Front", front}}, &front},
      {"WavPack, back alone", "01.wv", {}, {{"Back", back}}, &back},
      {"WavPack without pictures", "01.wv", {}, {}, nullptr},
      {"MP3 with an APE tag alone", "01.mp3", {}, {{"Front", front}}, &front},
      {"MP3: an ID3v2 back cover, an APE front cover", "01.mp3", {{back, "image/png", BACK}}, {{"Front", front}},
       &front},
      {"MP3: front covers in both tags", "01.mp3", {{other, "image/png", FRONT}}, {{"Front", front}}, &other},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string album = "Ape" + std::to_string(n++);
    const std::string track = dir / album + "/" + c.file;
    if (c.id3v2.empty()) {
      MakeTrack(track, "One", "Band", "Album", "1");
    } else {
      MakeMp3WithPictures(track, 1, c.id3v2);
    }
    if (!c.ape.empty()) {
      ASSERT_TRUE(WriteApePictures(track, c.ape)) << c.what;
    }
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadEmbeddedPicture(track, bytes), c.expected ? EMBEDDED_FOUND : EMBEDDED_NONE) << c.what;
    EXPECT_EQ(bytes, c.expected ? *c.expected : std::vector<unsigned char>()) << c.what;
    EXPECT_EQ(Find(album), c.expected ? track : "") << c.what;
  }
  // The tags of such a track still read as before: the APE tag only adds pictures.
  std::vector<trackstruct> tracks;
  ASSERT_EQ(LoadTracks(tracks, dir / "Ape0"), 0);
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].title, "One");
  // An APE tag larger than the bound is turned down from its footer, before TagLib reads it: here
  // the picture alone would fit.
  std::vector<unsigned char> bytes;
  EXPECT_EQ(ReadEmbeddedPicture(dir / "Ape0/01.wv", bytes, front.size() + 16), EMBEDDED_TOO_LARGE);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadEmbeddedPicture(dir / "Ape0/01.wv", bytes, 1u << 20), EMBEDDED_FOUND);
}

TEST_F(CoverArtTest, FirstTrackInPlayingOrderThatHasAPictureAndFilesBeforeTracks) {
  MakePicture(dir / "red.png", "#ff0000");
  MakePicture(dir / "green.png", "#00ff00");
  // Name order a, b, c; playing order b (no picture), c, a.
  MakeCoverTrack(dir / "Album/a.flac", 3, {"front:" + (dir / "red.png")});
  MakeCoverTrack(dir / "Album/b.flac", 1);
  MakeCoverTrack(dir / "Album/c.flac", 2, {"front:" + (dir / "green.png")});
  EXPECT_EQ(Find("Album"), dir / "Album/c.flac");
  // A picture file of the folder comes before any picture inside the tracks.
  ClearCoverLookups();
  MakeEntry(dir / "Album/folder.jpg", GOOD_JPG);
  EXPECT_EQ(Find("Album"), dir / "Album/folder.jpg");
}

TEST_F(CoverArtTest, HostilePicturesInsideTracksArePassedOver) {
  MakePicture(dir / "blue.jpg", "#0000ff");
  MakePicture(dir / "red.png", "#ff0000");
  const std::vector<unsigned char> jpeg = ReadBytes(dir / "blue.jpg"), png = ReadBytes(dir / "red.png");
  std::vector<unsigned char> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  std::vector<unsigned char> noise(5000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919 % 251);
  std::vector<unsigned char> huge = HugePng(20000, 20000);
  std::vector<unsigned char> enormous(50u << 20, 0);
  std::copy(jpeg.begin(), jpeg.end(), enormous.begin());
  struct Case {
    const char* what;
    Apic picture;
    enumEmbeddedPicture read;
    enumPictureCheck check;
  } cases[] = {
      {"noise", {noise, "image/jpeg", FRONT}, EMBEDDED_FOUND, PICTURE_NOT_A_PICTURE},
      {"cut jpeg", {cut, "image/jpeg", FRONT}, EMBEDDED_FOUND, PICTURE_CUT_SHORT},
      {"20000 x 20000 png", {huge, "image/png", FRONT}, EMBEDDED_FOUND, PICTURE_TOO_LARGE},
      {"50 MB picture", {enormous, "image/jpeg", FRONT}, EMBEDDED_TOO_LARGE, PICTURE_OK},
      {"png label over jpeg bytes", {jpeg, "image/png", FRONT}, EMBEDDED_FOUND, PICTURE_OK},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The hostile track plays first; the second track's picture is the next source.
    const std::string album = "Hostile" + std::to_string(n++);
    MakeMp3WithPictures(dir / album + "/01.mp3", 1, {c.picture});
    MakeMp3WithPictures(dir / album + "/02.mp3", 2, {{png, "image/png", FRONT}});
    std::vector<unsigned char> bytes;
    ASSERT_EQ(ReadEmbeddedPicture(dir / album + "/01.mp3", bytes), c.read) << c.what;
    PictureSize size;
    if (c.read == EMBEDDED_FOUND) {
      EXPECT_EQ(CheckPicture(bytes.data(), bytes.size(), size), c.check) << c.what;
    } else {
      EXPECT_TRUE(bytes.empty()) << c.what;
    }
    const bool shown = c.read == EMBEDDED_FOUND && c.check == PICTURE_OK;
    EXPECT_EQ(Find(album), dir / album + (shown ? "/01.mp3" : "/02.mp3")) << c.what;
  }
  // Beyond MP3's tag header, the bound holds for the picture itself before it is copied.
  MakeCoverTrack(dir / "Bound/01.flac", 1, {"front:" + (dir / "blue.jpg")});
  std::vector<unsigned char> bytes;
  EXPECT_EQ(ReadEmbeddedPicture(dir / "Bound/01.flac", bytes, jpeg.size() - 1), EMBEDDED_TOO_LARGE);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadEmbeddedPicture(dir / "Bound/01.flac", bytes, jpeg.size()), EMBEDDED_FOUND);
}

TEST_F(CoverArtTest, DiscFoldersTakeTheParentsCover) {
  MakeEntry(dir / "Band/Double/cover.jpg", FOLDER);  // the album folder itself
  MakeEntry(dir / "Band/Double/folder.jpg", GOOD_JPG);
  for (const char* disc : {"CD1", "cd 2", "Disc 3", "DISK4", "disc_05"}) {
    MakeTrack(dir / "Band/Double/" + disc + "/01.mp3", "One", "Band", "Double", "1");
    EXPECT_EQ(Find(std::string("Band/Double/") + disc), dir / "Band/Double/folder.jpg") << disc;
  }
  MakeEntry(dir / "Band/Double/CD1/cover.png", GOOD_PNG);  // a disc's own cover comes first
  EXPECT_EQ(Find("Band/Double/CD1"), dir / "Band/Double/CD1/cover.png");
  MakeTrack(dir / "Band/Double/Extras/01.mp3", "One", "Band", "Double", "1");
  EXPECT_EQ(Find("Band/Double/Extras"), "");
}

TEST(DiscFolderName, DiscWordThenNumber) {
  for (const char* name : {"CD1", "cd2", "CD 2", "Disc 1", "disc1", "Disk2", "DISK 10", "CD-1", "CD_01", "Disc.3"}) {
    EXPECT_TRUE(IsDiscFolder(name)) << name;
  }
  for (const char* name : {"CD", "Disc", "CDs", "CD1 bonus", "Discography", "1CD", "Bonus Disc 1", "", "cd 2b"}) {
    EXPECT_FALSE(IsDiscFolder(name)) << name;
  }
}

TEST_F(CoverArtTest, TracksAreLookedInsideOnceUntilSomethingChanges) {
  MakePicture(dir / "red.png", "#ff0000");
  MakeCoverTrack(dir / "Album/01.flac", 1, {"front:" + (dir / "red.png")});
  MakeTrack(dir / "Bare/01.mp3", "One", "Band", "Bare", "1");
  for (int pass = 0; pass < 5; ++pass) {
    EXPECT_EQ(Find("Album"), dir / "Album/01.flac");
    EXPECT_EQ(Find("Bare"), "");
  }
  CoverLookupStats stats = GetCoverLookupStats();
  EXPECT_EQ(stats.trackLooks, 2u);
  EXPECT_EQ(stats.lookups, 2u);
  EXPECT_EQ(stats.kept, 8u);

  // A cover added: the folder changed.
  MakeEntry(dir / "Bare/cover.jpg", GOOD_JPG);
  EXPECT_EQ(Find("Bare"), dir / "Bare/cover.jpg");
  // Broken in place (the folder does not change): the next source, here none.
  WriteTextFile(dir / "Bare/cover.jpg", "");
  EXPECT_EQ(Find("Bare"), "");
  // Mended in place: shown again.
  MakeEntry(dir / "Bare/cover.jpg", GOOD_JPG);
  EXPECT_EQ(Find("Bare"), dir / "Bare/cover.jpg");
  // A track retagged without its picture.
  MakeCoverTrack(dir / "Album/01.flac", 1);
  EXPECT_EQ(Find("Album"), "");
  stats = GetCoverLookupStats();
  EXPECT_EQ(stats.trackLooks, 4u);  // Bare while its cover.jpg was empty, Album after the retag
  // A folder that is gone is looked for at every call.
  EXPECT_EQ(Find("Gone"), "");
  EXPECT_EQ(Find("Gone"), "");
  EXPECT_EQ(GetCoverLookupStats().lookups, stats.lookups + 2);
}

// Changes no watch of the album's folder reports are seen at the next call as
// well: the folder replaced after an ancestor was renamed, and a track that is a
// link into another folder retagged there.
TEST_F(CoverArtTest, ChangesBeyondTheAlbumFolderAreSeen) {
  MakeTrack(dir / "Band/Album/01.mp3", "One", "Band", "Album", "1");
  MakeEntry(dir / "Band/Album/cover.jpg", GOOD_JPG);
  EXPECT_EQ(Find("Band/Album"), dir / "Band/Album/cover.jpg");
  EXPECT_EQ(Find("Band/Album"), dir / "Band/Album/cover.jpg");
  ASSERT_EQ(rename((dir / "Band").c_str(), (dir / "Band old").c_str()), 0);
  MakeTrack(dir / "Band/Album/01.mp3", "One", "Band", "Album", "1");
  MakeEntry(dir / "Band/Album/folder.jpg", GOOD_JPG);
  EXPECT_EQ(Find("Band/Album"), dir / "Band/Album/folder.jpg");

  MakePicture(dir / "red.png", "#ff0000");
  MakeCoverTrack(dir / "Elsewhere/01.flac", 1, {"front:" + (dir / "red.png")});
  MakeDirs(dir / "Linked");
  ASSERT_EQ(symlink((dir / "Elsewhere/01.flac").c_str(), (dir / "Linked/01.flac").c_str()), 0);
  EXPECT_EQ(Find("Linked"), dir / "Linked/01.flac");
  EXPECT_EQ(Find("Linked"), dir / "Linked/01.flac");
  MakeCoverTrack(dir / "Elsewhere/01.flac", 1);
  EXPECT_EQ(Find("Linked"), "");
}

// The picture a lookup read inside a track goes to the decode that follows,
// once, and only while the track is as the lookup read it.
TEST_F(CoverArtTest, PictureFoundInsideATrackIsHandedOnOnce) {
  MakePicture(dir / "red.png", "#ff0000");
  MakePicture(dir / "blue.png", "#0000ff");
  MakeCoverTrack(dir / "Album/01.flac", 1, {"front:" + (dir / "red.png")});
  MakeCoverTrack(dir / "Album/02.flac", 2, {"front:" + (dir / "blue.png")});
  const std::string first = dir / "Album/01.flac";
  ASSERT_EQ(Find("Album"), first);
  std::vector<unsigned char> taken, read;
  ASSERT_TRUE(TakeFoundPicture(first, taken));
  ASSERT_EQ(ReadEmbeddedPicture(first, read), EMBEDDED_FOUND);
  EXPECT_TRUE(taken == read);
  EXPECT_FALSE(TakeFoundPicture(first, taken));
  EXPECT_FALSE(TakeFoundPicture(dir / "Album/02.flac", taken));

  ClearCoverLookups();
  ASSERT_EQ(Find("Album"), first);
  MakeCoverTrack(first, 1, {"front:" + (dir / "blue.png")});
  EXPECT_FALSE(TakeFoundPicture(first, taken));
}
