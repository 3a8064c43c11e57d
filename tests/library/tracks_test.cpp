// An album's track list: tags through TagLib, the play order, names from paths.
#include "library/tracks.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "library/scan.h"
#include "testsupport.h"

namespace {

void ExpectTrack(const trackstruct& got, const trackstruct& want) {
  EXPECT_EQ(got.path, want.path);
  EXPECT_EQ(got.disc, want.disc) << want.path;
  EXPECT_EQ(got.title, want.title) << want.path;
  EXPECT_EQ(got.artist, want.artist) << want.path;
  EXPECT_EQ(got.album, want.album) << want.path;
  EXPECT_EQ(got.track, want.track) << want.path;
  EXPECT_EQ(got.length, want.length) << want.path;
}

void CopyFile(const std::string& from, const std::string& to) {
  std::string cmd = "cp '" + from + "' '" + to + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Names of a folder's entries in the order the file system gives them.
std::vector<std::string> ReaddirOrder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const struct dirent* entry = readdir(dir)) names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

bool IsJunk(const std::string& name) { return name.rfind("junk", 0) == 0; }

// True when some junk file is read after a good music file.
bool JunkFollowsGoodFile(const std::string& folder) {
  bool good_seen = false;
  for (const std::string& name : ReaddirOrder(folder)) {
    if (IsJunk(name) && good_seen) return true;
    if (!IsJunk(name) && IsTrackFile(name)) good_seen = true;
  }
  return false;
}

}  // namespace

// One album of real tagged files in the three formats, made once for the suite.
class TracksTest : public ::testing::Test {
 protected:
  static std::unique_ptr<ScratchDir> scratch;
  static std::string album;
  static std::string blank;

  static void SetUpTestSuite() {
    scratch = std::make_unique<ScratchDir>();
    album = *scratch / "Band/Record";
    blank = *scratch / "Blank";
    MakeDirs(album + "/sub");
    MakeDirs(blank);
    MakeTrack(album + "/02.mp3", "Second", "Band", "Record", "2", 2.2);
    MakeTrack(album + "/01.ogg", "First", "Band", "Record", "1", 1.2);
    MakeTrack(album + "/10.flac", "T\xC3\xAF", "Band", "Record", "10", 0.3);
    MakeTrack(album + "/sub/03.mp3", "Sub", "Band", "Record", "3");
    MakeDirs(album + "/bonus.mp3");
    WriteTextFile(album + "/cover.jpg", "not a picture");
    MakeTrack(blank + "/empty.mp3", "", "", "", "", 1.1);
    MakeTrack(blank + "/empty.flac", "", "", "", "", 1.1);
  }
  static void TearDownTestSuite() { scratch.reset(); }
};
std::unique_ptr<ScratchDir> TracksTest::scratch;
std::string TracksTest::album;
std::string TracksTest::blank;

TEST_F(TracksTest, ReadsTagsOfEachFormatInTrackOrder) {
  std::vector<trackstruct> list;
  int result = LoadTracks(list, album);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(list.size(), 3u) << "cover.jpg, sub/ and the folder bonus.mp3 are not tracks";
  ExpectTrack(list[0], trackstruct(album + "/01.ogg", "First", "Band", "Record", 1, 1));
  ExpectTrack(list[1], trackstruct(album + "/02.mp3", "Second", "Band", "Record", 2, 2));
  // Tags are read as UTF-8: the i with diaeresis is two bytes.
  ExpectTrack(list[2], trackstruct(album + "/10.flac", "T\xC3\xAF", "Band", "Record", 10, 0));
}

TEST_F(TracksTest, EmptyTagsAreStoredEmptyNotUnknown) {
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, blank), 0);
  ASSERT_EQ(list.size(), 2u);
  for (const trackstruct& track : list) {
    EXPECT_EQ(track.title, "") << track.path;
    EXPECT_EQ(track.artist, "") << track.path;
    EXPECT_EQ(track.album, "") << track.path;
    EXPECT_EQ(track.track, 0) << track.path;
    EXPECT_EQ(track.length, 1) << track.path;
  }
}

TEST_F(TracksTest, UnreadableFilesStartFromTheStartingValues) {
  ScratchDir dir;
  // Good copies and junk that TagLib rejects, until the file system reads some
  // junk after a good file: the case where a reused record would leak tags.
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) CopyFile(album + "/02.mp3", dir / name);
  for (int n = 0; n < 40 && !JunkFollowsGoodFile(dir.path); ++n) {
    WriteTextFile(dir / ("junk" + std::to_string(n) + (n % 2 ? ".ogg" : ".flac")), "not audio at all");
  }
  ASSERT_TRUE(JunkFollowsGoodFile(dir.path));
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, dir.path), 0);
  int junk = 0;
  for (const trackstruct& track : list) {
    std::string name = AlbumName(track.path);
    if (!IsJunk(name)) continue;
    ++junk;
    ExpectTrack(track, trackstruct(dir / name, "Unknown", "Unknown", "Unknown", 0, 0));
  }
  EXPECT_GE(junk, 1);
  EXPECT_EQ(list.size(), 3u + junk);
  // Junk has track 0, so it plays first.
  EXPECT_TRUE(IsJunk(AlbumName(list[0].path)));
  EXPECT_EQ(list.back().title, "Second");
}

TEST_F(TracksTest, ReadTagKeepsWhatItCannotRead) {
  trackstruct missing(*scratch / "missing.ogg", "Old", "Old", "Old", 7, 9);
  ReadTag(missing);
  ExpectTrack(missing, trackstruct(*scratch / "missing.ogg", "Old", "Old", "Old", 7, 9));
  trackstruct good(album + "/02.mp3", "Old", "Old", "Old", 7, 9);
  ReadTag(good);
  ExpectTrack(good, trackstruct(album + "/02.mp3", "Second", "Band", "Record", 2, 2));
}

TEST_F(TracksTest, LinksToFilesAreTracksDanglingLinksAndPipesAreNot) {
  ScratchDir dir;
  ASSERT_EQ(symlink((album + "/01.ogg").c_str(), (dir / "linked.ogg").c_str()), 0);
  ASSERT_EQ(symlink((dir / "gone.mp3").c_str(), (dir / "dangling.mp3").c_str()), 0);
  ASSERT_EQ(symlink(album.c_str(), (dir / "folder.flac").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, dir.path), 0);
  ASSERT_EQ(list.size(), 1u);
  ExpectTrack(list[0], trackstruct(dir / "linked.ogg", "First", "Band", "Record", 1, 1));
}

// Real files of every track format, with upper-case endings among them, made once for the suite.
class TrackFormatsTest : public ::testing::Test {
 protected:
  static std::unique_ptr<ScratchDir> scratch;
  static std::string formats;
  static std::string discs;

  static void SetUpTestSuite() {
    scratch = std::make_unique<ScratchDir>();
    formats = *scratch / "Formats";
    discs = *scratch / "Two Discs";
    const char* const names[] = {"a.MP3", "b.ogg", "c.oga", "d.Flac", "e.opus", "f.m4a", "g.WAV", "h.wv"};
    for (int n = 0; n < 8; ++n) {
      MakeTrack(formats + "/" + names[n], std::string("Title ") + names[n], "Band", "Record",
                std::to_string(n + 1) + "/8", 1.2);
    }
    // One folder holding both discs of an album, in several formats; "1/2" reads 1, "2/9" reads 2.
    struct Made {
      const char* name;
      const char* title;
      const char* track;
      const char* disc;
    } made[] = {{"d2t1.flac", "Nine", "1", "2/2"},   {"d1t2.mp3", "A", "2/9", "1/2"}, {"d1t1.opus", "Zed", "1", "1"},
                {"d2t2.m4a", "Eight", "2", "2/2"},   {"d1t2b.ogg", "B", "2", "1/2"},  {"nodisc.wv", "Late", "9", ""},
                {"d2t3.mp3", "Seven", "3/3", "2"}};
    for (const Made& m : made) MakeTrack(discs + "/" + m.name, m.title, "Band", "Record", m.track, 0.3, 440, m.disc);
  }
  static void TearDownTestSuite() { scratch.reset(); }
};
std::unique_ptr<ScratchDir> TrackFormatsTest::scratch;
std::string TrackFormatsTest::formats;
std::string TrackFormatsTest::discs;

TEST_F(TrackFormatsTest, EveryFormatIsListedWithItsTags) {
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, formats), 0);
  const char* const names[] = {"a.MP3", "b.ogg", "c.oga", "d.Flac", "e.opus", "f.m4a", "g.WAV", "h.wv"};
  ASSERT_EQ(list.size(), 8u);
  for (int n = 0; n < 8; ++n) {
    // "N/8" reads as N, so the list follows the numbers.
    ExpectTrack(list[n], trackstruct(formats + "/" + names[n], std::string("Title ") + names[n], "Band", "Record",
                                     n + 1, 1));
  }
}

TEST_F(TrackFormatsTest, TwoDiscsInOneFolderPlayDiscByDisc) {
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, discs), 0);
  std::vector<std::string> order;
  for (const trackstruct& track : list) order.push_back(AlbumName(track.path) + " " + std::to_string(track.disc) +
                                                        "/" + std::to_string(track.track));
  EXPECT_EQ(order, (std::vector<std::string>{"nodisc.wv 0/9", "d1t1.opus 1/1", "d1t2.mp3 1/2", "d1t2b.ogg 1/2",
                                             "d2t1.flac 2/1", "d2t2.m4a 2/2", "d2t3.mp3 2/3"}));
}

// The recording's MusicBrainz id as taggers write it: a UFID frame owned by musicbrainz.org in MP3,
// a MUSICBRAINZ_TRACKID comment in FLAC; a track without one has none.
TEST(ReadTag, MusicBrainzTrackIdFromAnId3FrameOrAVorbisComment) {
  ScratchDir dir;
  const std::string id = "4e0d8649-1f89-44f3-91af-4c0dbee81f28";
  for (const char* name : {"a.mp3", "b.flac", "c.mp3"}) MakeTrack(dir / name, "T", "A", "L", "1");
  {
    TagLib::MPEG::File mp3((dir / "a.mp3").c_str());
    mp3.ID3v2Tag(true)->addFrame(
        new TagLib::ID3v2::UniqueFileIdentifierFrame("http://musicbrainz.org", TagLib::ByteVector(id.c_str())));
    ASSERT_TRUE(mp3.save());
    TagLib::FLAC::File flac((dir / "b.flac").c_str());
    flac.xiphComment(true)->addField("MUSICBRAINZ_TRACKID", id);
    ASSERT_TRUE(flac.save());
  }
  const struct {
    const char* name;
    std::string mbid;
  } cases[] = {{"a.mp3", id}, {"b.flac", id}, {"c.mp3", ""}};
  for (const auto& c : cases) {
    trackstruct track(dir / c.name, "", "", "", 0, 0);
    ReadTag(track);
    EXPECT_EQ(track.mbid, c.mbid) << c.name;
    EXPECT_EQ(track.title, "T") << c.name;
  }
}

TEST(LoadTracks, MissingFolderEmptiesTheListAndLogs) {
  ScratchDir dir;
  std::vector<trackstruct> list = {trackstruct("/old/1.mp3", "Old", "A", "B", 1, 10)};
  StartLogCapture();
  int result = LoadTracks(list, dir / "gone");
  std::string log = StopLogCapture();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log, "LoadTracks: Cannot open album directory: " + (dir / "gone") + "\n");

  list = {trackstruct("/old/1.mp3", "Old", "A", "B", 1, 10)};
  WriteTextFile(dir / "cover.png", "");
  StartLogCapture();
  result = LoadTracks(list, dir.path);
  log = StopLogCapture();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log, "");
}

TEST(TrackListCompare, DiscThenNumberThenTitleBytewise) {
  struct Case {
    int ldisc, ltrack;
    const char* ltitle;
    int rdisc, rtrack;
    const char* rtitle;
    bool before;
  } cases[] = {
      {0, 1, "z", 0, 2, "a", true},     {0, 2, "a", 0, 1, "z", false},   {0, 0, "A", 0, 0, "b", true},
      {0, 0, "b", 0, 0, "A", false},    {0, 0, "B", 0, 0, "a", true},    {0, 3, "ab", 0, 3, "abc", true},
      {0, 3, "abc", 0, 3, "ab", false}, {0, 3, "x", 0, 3, "x", false},   {0, 0, "z", 0, 0, "\xC3\xA9", true},
      {0, -1, "z", 0, 0, "a", true},    {0, 0, "", 0, 0, "a", true},
      // The disc decides before the number and the title; no disc (0) comes first.
      {1, 9, "z", 2, 1, "a", true},     {2, 1, "a", 1, 9, "z", false},   {0, 9, "z", 1, 1, "a", true},
      {1, 1, "a", 0, 9, "z", false},    {2, 2, "a", 2, 2, "b", true},    {2, 3, "a", 2, 2, "b", false},
  };
  for (const Case& c : cases) {
    // One file name for both: here the tags decide, or nothing does.
    trackstruct left("/a/t.mp3", c.ltitle, "", "", c.ltrack, 0);
    trackstruct right("/a/t.mp3", c.rtitle, "", "", c.rtrack, 0);
    left.disc = c.ldisc;
    right.disc = c.rdisc;
    EXPECT_EQ(TrackListCompare(left, right), c.before) << c.ldisc << "/" << c.ltrack << " \"" << c.ltitle << "\" < "
                                                       << c.rdisc << "/" << c.rtrack << " \"" << c.rtitle << '"';
  }
}

// Where number and title tie, the file names decide as a person reads them; where the tags decide,
// the names do not count.
TEST(TrackListCompare, TiesGoByFileName) {
  struct Case {
    const char* left;
    int ltrack;
    const char* ltitle;
    const char* right;
    int rtrack;
    const char* rtitle;
    bool before;
  } cases[] = {
      {"/a/track2.ogg", 0, "", "/a/track10.ogg", 0, "", true},
      {"/a/track10.ogg", 0, "", "/a/track2.ogg", 0, "", false},
      {"/a/b.mp3", 3, "Same", "/a/a.mp3", 3, "Same", false},
      {"/a/a.mp3", 3, "Same", "/a/b.mp3", 3, "Same", true},
      {"/a/z.mp3", 1, "", "/a/a.mp3", 2, "", true},       // the number decides
      {"/a/a.mp3", 0, "Zed", "/a/z.mp3", 0, "Alpha", false},  // the title decides
      {"/a/a.mp3", 0, "", "/a/a.mp3", 0, "", false},       // the same file
  };
  for (const Case& c : cases) {
    trackstruct left(c.left, c.ltitle, "", "", c.ltrack, 0);
    trackstruct right(c.right, c.rtitle, "", "", c.rtrack, 0);
    EXPECT_EQ(TrackListCompare(left, right), c.before) << c.left << " < " << c.right;
  }
}

TEST(FileNameCompare, DigitRunsByValueTheRestAsTheAlbumOrder) {
  struct Case {
    const char* left;
    const char* right;
    const char* what;
  } cases[] = {
      {"track2.ogg", "track10.ogg", "digit runs by value"},
      {"2 Theme.ogg", "10 Outro.ogg", "a number at the start"},
      {"Disc 1 - 9.mp3", "Disc 1 - 10.mp3", "the second number decides"},
      {"t99999999999999999999999.mp3", "t100000000000000000000000.mp3", "numbers beyond 64 bits"},
      {"track01.ogg", "track1.ogg", "one value: the bytes decide, a zero before a one"},
      {"a.mp3", "B.mp3", "letter case folded"},
      {"A.mp3", "a.mp3", "the same letters: the bytes decide"},
      {"Song.mp3", "Song 2.mp3", "the names without their endings first"},
      {"x.flac", "x.mp3", "one name, two endings"},
      {"1.mp3", "a.mp3", "digits before letters"},
      {"_a.mp3", "B.mp3", "a mark against a folded letter"},
      {"ab.mp3", "abc.mp3", "a prefix first"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(FileNameCompare(c.left, c.right)) << c.what;
    EXPECT_FALSE(FileNameCompare(c.right, c.left)) << c.what;
  }
  EXPECT_FALSE(FileNameCompare("same.mp3", "same.mp3"));
  // Bytes beyond ASCII go as the album order takes them, so a change there reaches both orders.
  EXPECT_EQ(FileNameCompare("\xC3\xA9.mp3", "z.mp3"), stringCompare("\xC3\xA9", "z"));
  EXPECT_EQ(FileNameCompare("z.mp3", "\xC3\xA9.mp3"), stringCompare("z", "\xC3\xA9"));
}

// std::sort needs a strict weak order, or it may run off the list's ends; names of a folder never
// tie, so the order is total. Checked over names of digits (leading zeros among them), letters of
// both cases, marks and bytes beyond ASCII: sorted, every name comes before every later one.
TEST(FileNameCompare, IsAStrictTotalOrder) {
  const char alphabet[] = {'0', '1', '9', 'a', 'A', 'b', '.', ' ', '_', '\xC3', '\xA9'};
  std::vector<std::string> names;
  unsigned seed = 12345;
  for (int n = 0; n < 400; ++n) {
    std::string name;
    seed = seed * 1103515245 + 12345;
    for (unsigned length = seed >> 16 & 7; length > 0; --length) {
      seed = seed * 1103515245 + 12345;
      name += alphabet[(seed >> 16) % sizeof alphabet];
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), FileNameCompare);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_FALSE(FileNameCompare(names[i], names[i])) << names[i];
    for (size_t j = i + 1; j < names.size(); ++j) {
      ASSERT_TRUE(FileNameCompare(names[i], names[j])) << '"' << names[i] << "\" before \"" << names[j] << '"';
      ASSERT_FALSE(FileNameCompare(names[j], names[i])) << '"' << names[j] << "\" after \"" << names[i] << '"';
    }
  }
}

// An album as it comes from a rip without lookup: no tags at all, numbers only in the file names,
// written in an order of their own. It plays in the names' order whatever the file system lists.
TEST(LoadTracks, UntaggedTracksPlayInTheOrderOfTheirNames) {
  ScratchDir dir;
  const std::string album = dir / "Field/Recordings";
  for (int n : {7, 3, 12, 1, 10, 5, 2, 11, 4, 9, 6, 8}) {
    const std::string name = album + "/track" + std::to_string(n) + (n % 2 ? ".ogg" : ".mp3");
    MakeTrack(name, "", "", "", "", 0.2);
  }
  std::vector<trackstruct> list;
  ASSERT_EQ(LoadTracks(list, album), 0);
  std::vector<std::string> order;
  for (const trackstruct& track : list) order.push_back(ShownTitle(track));
  EXPECT_EQ(order, (std::vector<std::string>{"track1", "track2", "track3", "track4", "track5", "track6", "track7",
                                             "track8", "track9", "track10", "track11", "track12"}));
}

TEST(ShownNames, FileAndFolderNamesStandInForEmptyTags) {
  struct Case {
    const char* path;
    const char* title;
    const char* artist;
    const char* album;
    const char* shownTitle;
    const char* shownArtist;
    const char* shownAlbum;
  } cases[] = {
      {"/m/Band/Record/01 Intro.mp3", "Intro", "Band X", "Record X", "Intro", "Band X", "Record X"},
      {"/m/Band/Record/01 Intro.mp3", "", "", "", "01 Intro", "Band", "Record"},
      {"/m/Band/Record/take.2.flac", "  ", "", "Live", "take.2", "Band", "Live"},
      {"/m/Band/Record/CD1/a.ogg", "", "", "", "a", "Record", "CD1"},  // as the cover placeholder names it
      {"/m/Band/Record/.mp3", "", "", "", ".mp3", "Band", "Record"},
      {"/m/Band/Record/x.mp3", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"},
  };
  for (const Case& c : cases) {
    const trackstruct track(c.path, c.title, c.artist, c.album, 0, 0);
    EXPECT_EQ(ShownTitle(track), c.shownTitle) << c.path;
    EXPECT_EQ(ShownArtist(track), c.shownArtist) << c.path;
    EXPECT_EQ(ShownAlbum(track), c.shownAlbum) << c.path;
  }
}

TEST(DisplayTrackList, OneLinePerTrackThenTheCount) {
  std::vector<trackstruct> list = {trackstruct("/a/1.mp3", "One", "A", "B", 1, 3),
                                   trackstruct("/a/2.mp3", "Two", "A", "B", 12, 4),
                                   trackstruct("/a/untagged.ogg", "", "", "", 0, 4)};
  StartLogCapture();
  DisplayTrackList(list);
  DisplayTrackList({});
  std::string log = StopLogCapture();
  // The log keeps the tags as read: an untagged track's title is empty there.
  EXPECT_EQ(log, "#0: 1: One\n#1: 12: Two\n#2: 0: \nEntries=3\nEntries=0\n");
}

TEST(AlbumAndBandName, LastTwoPathComponents) {
  struct Case {
    const char* path;
    const char* album;
    const char* band;
  } cases[] = {
      {"/music/Pink/Wall", "Wall", "Pink"}, {"Wall", "Wall", "Wall"},       {"/music/Pink/Wall/", "", "Wall"},
      {"C:\\music\\Pink\\Wall", "Wall", "Pink"}, {"/music/Pink\\Wall", "Wall", "Pink"}, {"Pink/Wall", "Wall", "Pink"},
      {"/Wall", "Wall", ""},                {"", "", ""},                   {"/m//Wall", "Wall", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlbumName(c.path), c.album) << c.path;
    EXPECT_EQ(BandName(c.path), c.band) << c.path;
  }
}
