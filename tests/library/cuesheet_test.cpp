// Cue sheets: what the reader takes from a sheet, how the sheet's text is made UTF-8, and the tracks
// an album folder gets from its sheets.
#include "library/cuesheet.h"

#include <gtest/gtest.h>

#include <taglib/apetag.h>
#include <taglib/wavpackfile.h>

#include <cstdlib>

#include "library/cuealbum.h"
#include "library/tracks.h"
#include "testsupport.h"

namespace {

// One row of the reader's table. A row with ok false fills only why, because the loop compares
// nothing else once a sheet has been refused.
struct sheetcase {
  const char* name;
  // A std::string and not a char pointer, so that a row can hold a NUL in the middle and still be
  // handed over at its full length.
  std::string bytes;
  bool ok;
  std::string title, performer;  // the album's
  // Each entry gives file, title, performer, number and start in milliseconds. An empty title or
  // performer means that the sheet gave none for that track: the reader does not fill in the
  // album's.
  std::vector<cuetrackstruct> tracks;
  const char* why;  // part of the reason when not ok
};

// A start is minutes, seconds and frames, with the fraction of a millisecond cut off. 00:04:37 is
// 4000 + 37 * 1000 / 75 = 4493 ms, and 01:02:74 is 62000 + 986 = 62986 ms, not 62987. Track 2 has
// both indexes, so a reader that took INDEX 00 would give 3000 instead. The lines end in CR LF,
// which must not end up in the values.
const std::string Cd3 =
    "REM GENRE Rock\r\n"
    "PERFORMER \"The Band\"\r\n"
    "TITLE \"The Album\"\r\n"
    "FILE \"Album.wav\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n"
    "    TITLE \"One\"\r\n"
    "    INDEX 01 00:00:00\r\n"
    "  TRACK 02 AUDIO\r\n"
    "    TITLE \"Two\"\r\n"
    "    PERFORMER \"Guest\"\r\n"
    "    INDEX 00 00:03:00\r\n"
    "    INDEX 01 00:04:37\r\n"
    "  TRACK 03 AUDIO\r\n"
    "    INDEX 01 01:02:74\r\n";

TEST(CueSheetRead, TableOfSheets) {
  // The sheet with a NUL is joined from std::string pieces, since a plain literal would end at the
  // NUL when converted. The oversized one is a well-formed REM line of MaxCueSheetBytes + 5 bytes,
  // so it is the size that has to refuse it. Rows refused with an empty reason leave the wording
  // open.
  const std::vector<sheetcase> cases = {
      {"a CD of three: the pregap's INDEX 00 left to the track before, frames of 1/75 s",
       Cd3, true, "The Album", "The Band",
       {{"Album.wav", "One", "", 1, 0}, {"Album.wav", "Two", "Guest", 2, 4493}, {"Album.wav", "", "", 3, 62986}}, ""},
      {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" "TITLE \"Caf\xC3\xA9\"\nFILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       true, "Caf\xC3\xA9", "", {{"a.flac", "", "", 1, 0}}, ""},
      {"one sheet naming a file per track",
       "FILE \"1.flac\" WAVE\nTRACK 01 AUDIO\nTITLE \"A\"\nINDEX 01 00:00:00\n"
       "FILE \"2.flac\" WAVE\nTRACK 02 AUDIO\nTITLE \"B\"\nINDEX 01 00:00:00\n",
       true, "", "", {{"1.flac", "A", "", 1, 0}, {"2.flac", "B", "", 2, 0}}, ""},
      {"INDEX times out of order are read as written (the album passes them over)",
       "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:09:00\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n",
       true, "", "", {{"a.flac", "", "", 1, 9000}, {"a.flac", "", "", 2, 2000}}, ""},
      {"empty", "", false, "", "", {}, "not a cue sheet"},
      {"a header without tracks", "TITLE \"x\"\nPERFORMER \"y\"\n", false, "", "", {}, "not a cue sheet"},
      {"garbage", "\x89PNG this is no sheet at all {}", false, "", "", {}, ""},
      {"binary with a NUL", std::string("FILE \"a.flac\" WAVE\nTRACK 01 AUDIO") + '\0' + "\nINDEX 01 00:00:00\n", false, "", "",
       {}, "not text"},
      {"cut short inside a track", "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AU", false, "", "",
       {}, ""},
      {"a track without INDEX 01", "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\n", false, "", "", {},
       "no INDEX 01"},
      {"larger than any sheet", "REM " + std::string(MaxCueSheetBytes, 'x') + "\n", false, "", "", {}, "larger than"},
  };
  for (const sheetcase& c : cases) {
    SCOPED_TRACE(c.name);
    cuesheetstruct sheet;
    std::string why;
    // ASSERT ends the whole test at the first row whose outcome differs, so the rows after it do
    // not run. The reason is printed with it, which tells why a good sheet was refused.
    ASSERT_EQ(ReadCueSheet(c.bytes, sheet, why), c.ok) << why;
    if (!c.ok) {
      // An empty c.why is found at position 0 of any string, so such a row checks only that the
      // sheet was refused.
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      // A refused sheet must leave no half-read list behind. The row cut short in its second track
      // shows this: its first track is complete, yet it must not be handed out.
      EXPECT_TRUE(sheet.tracks.empty());
      continue;
    }
    EXPECT_EQ(sheet.title, c.title);
    EXPECT_EQ(sheet.performer, c.performer);
    // Has to be an ASSERT, because the loop below indexes both lists by the same i.
    ASSERT_EQ(sheet.tracks.size(), c.tracks.size());
    for (size_t i = 0; i < c.tracks.size(); ++i) {
      EXPECT_EQ(sheet.tracks[i].file, c.tracks[i].file) << i;
      EXPECT_EQ(sheet.tracks[i].title, c.tracks[i].title) << i;
      EXPECT_EQ(sheet.tracks[i].performer, c.tracks[i].performer) << i;
      EXPECT_EQ(sheet.tracks[i].number, c.tracks[i].number) << i;
      EXPECT_EQ(sheet.tracks[i].startms, c.tracks[i].startms) << i;
    }
  }
}

TEST(CueSheetText, UnicodeKeptLegacyWesternReadAsWindows1252TheRestMarked) {
  // U+FFFD, the replacement character, in UTF-8. It stands for bytes that could not be read as
  // text.
  const std::string fffd = "\xEF\xBF\xBD";
  // The number of marks matters as well. In the Shift-JIS row 8D cannot begin a UTF-8 character
  // and gives one mark, E2 96 begins a three-byte character that 7B breaks off and gives a second,
  // and 7B itself is a plain brace. In the last row the byte order mark settles that the text is
  // UTF-8, so E9 is marked and not read as the Windows-1252 letter. Literals are split after an
  // escape where the next letter, such as the B of Bj, would be taken as a further hex digit.
  const struct {
    const char* name;
    std::string bytes, text;
  } cases[] = {
      {"UTF-8 as it is", "Sigur R\xC3\xB3s \xE5\x9D\x82\xE6\x9C\xAC", "Sigur R\xC3\xB3s \xE5\x9D\x82\xE6\x9C\xAC"},
      {"its byte order mark dropped", "\xEF\xBB\xBF" "Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},
      {"Latin-1 letters", "Caf\xE9 Mot\xF6rhead a\xE7\xE3o", "Caf\xC3\xA9 Mot\xC3\xB6rhead a\xC3\xA7\xC3\xA3o"},
      {"Windows-1252's own signs", "\x93Quoted\x94 \x96 \x80", "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"},
      {"Windows-1251 Cyrillic is no Western text", "\xD1\xEF\xEB\xE8\xED", fffd + fffd + fffd + fffd + fffd},
      {"Shift-JIS with a byte Windows-1252 lacks", "\x8D\xE2\x96\x7B", fffd + fffd + "{"},
      {"a byte order mark before bytes that are not UTF-8", "\xEF\xBB\xBF" "Caf\xE9", "Caf" + fffd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SheetText(c.bytes), c.text);
  }
}

// ---- an album folder's tracks

// One expected track: its file, title, artist, album, number and stretch of the file.
struct shown {
  std::string file, title, artist, album;
  int number;
  // Compared only for rows with split set; the loop skips them for tracks that are whole files.
  long long startms, lengthms;
  bool split;
};

// One album folder: what is put beside Album.flac and bonus.mp3, the tracks expected from it in
// order, and what the log has to say.
struct albumcase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> sheets;  // .cue files: name, text
  std::string embedded;                                    // CUESHEET inside Album.flac
  std::vector<shown> tracks;
  // Any part of the line will do, as it is searched for within the line.
  const char* passedover;  // the log line's reason, "" when nothing is passed over
};

// Used alone it is also the sheet without tracks in the table below.
const std::string Header = "PERFORMER \"Sheet Band\"\nTITLE \"Sheet Album\"\n";

std::string OneFile(const std::string& file, const std::string& body) {
  return Header + "FILE \"" + file + "\" WAVE\n" + body;
}

// The zero before the number is fixed, so n has to stay between 1 and 9. An empty title leaves the
// TITLE line out altogether, which is how a track without a title is made.
std::string Track(int n, const std::string& title, const std::string& index) {
  return "TRACK 0" + std::to_string(n) + " AUDIO\n" + (title.empty() ? "" : "TITLE \"" + title + "\"\n") +
         "INDEX 01 " + index + "\n";
}

// TRACK 01 ... TRACK 99, every one at the file's start.
std::string NinetyNineAtTheStart() {
  std::string tracks;
  // Numbers below 10 get a leading zero here, so that every one has two digits.
  for (int n = 1; n <= 99; ++n) {
    tracks += std::string("TRACK ") + (n < 10 ? "0" : "") + std::to_string(n) + " AUDIO\nINDEX 01 00:00:00\n";
  }
  return tracks;
}

// On the 6 s file the starts are 0, 2000 and 4000 + 50 * 1000 / 75 = 4666 ms. Each track runs to
// the start of the next and the last to the end of the file, giving lengths of 2000, 2666 and 1334
// ms. The third has no title, so the album has to name it by its number, "Track 3".
const std::string ThreeTracks = Track(1, "Intro", "00:00:00") + Track(2, "Song", "00:02:00") + Track(3, "", "00:04:50");

// Album.flac (6 s, tagged "File Title" / "File Band" / "File Album", track 1 of disc 2) and bonus.mp3
// (track 9 of disc 2).
const std::vector<shown> Split = {
    {"Album.flac", "Intro", "Sheet Band", "Sheet Album", 1, 0, 2000, true},
    {"Album.flac", "Song", "Sheet Band", "Sheet Album", 2, 2000, 2666, true},
    {"Album.flac", "Track 3", "Sheet Band", "Sheet Album", 3, 4666, 1334, true},
    {"bonus.mp3", "Bonus", "File Band", "File Album", 9, 0, 0, false},
};
// The folder as its files' own tags describe it. This is expected whenever no sheet applies, so a
// refused sheet must not leave a title or a split behind.
const std::vector<shown> AsFiles = {
    {"Album.flac", "File Title", "File Band", "File Album", 1, 0, 6000, false},
    {"bonus.mp3", "Bonus", "File Band", "File Album", 9, 0, 0, false},
};

// The audio files are made once for the whole suite and copied into a new folder for each case, so
// a case can write tags into its copy without touching the next one's.
class CueAlbumTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sources = new ScratchDir();
    MakeTrack(*sources / "Album.flac", "File Title", "File Band", "File Album", "1", 6, 440, "2");
    MakeTrack(*sources / "bonus.mp3", "Bonus", "File Band", "File Album", "9", 0.5, 440, "2");
    // Not copied into the album folder by Load. The test puts it in a folder beside the album, for
    // the sheets that point outside.
    MakeTrack(*sources / "outside.flac", "Outside", "Other", "Other", "1", 1);
  }
  static void TearDownTestSuite() {
    delete sources;
    sources = nullptr;
  }
  static ScratchDir* sources;

  // The album folder of a case; the log lines of its loading in log.
  std::vector<trackstruct> Load(const albumcase& c, const std::string& album, std::string& log) {
    MakeDirs(album);
    Copy(*sources / "Album.flac", album + "/Album.flac");
    Copy(*sources / "bonus.mp3", album + "/bonus.mp3");
    for (const auto& [name, text] : c.sheets) WriteTextFile(album + "/" + name, text);
    if (!c.embedded.empty()) {
      // The sheet goes through a file because metaflac can read a tag's value from one. Its quotes
      // and line breaks then never pass through the shell. The name does not end in .cue, so it is
      // not a sheet beside the track.
      WriteTextFile(album + "/.embedded", c.embedded);
      Run("metaflac '--set-tag-from-file=CUESHEET=" + album + "/.embedded' '" + album + "/Album.flac'");
    }
    std::vector<trackstruct> tracks;
    // Capture starts after the folder is ready and stops right after loading, so the log holds
    // what was written during LoadTracks.
    StartLogCapture();
    LoadTracks(tracks, album);
    log = StopLogCapture();
    return tracks;
  }
  static void Copy(const std::string& from, const std::string& to) { Run("cp '" + from + "' '" + to + "'"); }
  // ASSERT can only be used in a function returning void, hence this helper. The paths stand in
  // single quotes in the command, so they must not contain one themselves.
  static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
};
ScratchDir* CueAlbumTest::sources = nullptr;

TEST_F(CueAlbumTest, TableOfFolders) {
  // Where two sheets compete and neither is named like a track, the files are shown as they are
  // and no log line is expected: nothing was wrong with either sheet. In the last row the sheet
  // sets the order, so bonus.mp3 comes first, and a track's own PERFORMER, "Solo", goes before the
  // album's. Neither file is split there, as each has just one track.
  const std::vector<albumcase> cases = {
      {"a sheet beside its file, with the same base name", {{"Album.cue", OneFile("Album.flac", ThreeTracks)}}, "", Split, ""},
      {"the folder's only sheet, made for the file before it was encoded", {{"rip.cue", OneFile("Album.wav", ThreeTracks)}},
       "", Split, ""},
      {"a Windows path to the file, looked up in the folder alone",
       {{"Album.cue", OneFile("C:\\Rips\\Album.flac", ThreeTracks)}}, "", Split, ""},
      {"the sheet inside the file", {}, OneFile("whatever.wav", ThreeTracks), Split, ""},
      {"a sheet beside it wins over the one inside",
       {{"Album.cue", OneFile("Album.flac", ThreeTracks)}},
       OneFile("Album.flac", Track(1, "Inside", "00:00:00") + Track(2, "Inside 2", "00:01:00")), Split, ""},
      {"two sheets, neither named like a track: no sheet applies",
       {{"a.cue", OneFile("Album.flac", ThreeTracks)}, {"b.cue", OneFile("Album.flac", ThreeTracks)}}, "", AsFiles, ""},
      {"a sheet naming a file that is not there", {{"Album.cue", OneFile("Missing.flac", ThreeTracks)}}, "", AsFiles,
       "Missing.flac, which is not in the folder"},
      {"a file outside the folder", {{"Album.cue", OneFile("../sources/outside.flac", ThreeTracks)}}, "", AsFiles,
       "which is not in the folder"},
      {"the parent folder itself", {{"Album.cue", OneFile("..", ThreeTracks)}}, "", AsFiles, "which is not in the folder"},
      {"an absolute path to a file only outside the folder",
       {{"Album.cue", OneFile("/etc/outside.flac", ThreeTracks)}}, "", AsFiles, "which is not in the folder"},
      {"a track beyond the file's end", {{"Album.cue", OneFile("Album.flac", ThreeTracks + Track(4, "Late", "00:07:00"))}},
       "", AsFiles, "track 4 starts beyond the end of Album.flac"},
      {"INDEX times out of order",
       {{"Album.cue", OneFile("Album.flac", Track(1, "a", "00:03:00") + Track(2, "b", "00:01:00"))}}, "", AsFiles,
       "track 2 does not start after the one before it"},
      {"tracks of no length", {{"Album.cue", OneFile("Album.flac", Track(1, "a", "00:00:00") + Track(2, "b", "00:00:00"))}},
       "", AsFiles, "track 2 does not start after the one before it"},
      {"99 tracks of no length", {{"Album.cue", OneFile("Album.flac", NinetyNineAtTheStart())}}, "", AsFiles,
       "track 2 does not start after the one before it"},
      {"a sheet that is no sheet", {{"Album.cue", "\x7F" "ELF garbage"}}, "", AsFiles, "not text"},
      {"a sheet without tracks", {{"Album.cue", Header}}, "", AsFiles, "not a cue sheet"},
      {"a sheet that gives each file one track: titles and order for the files",
       {{"Album.cue", Header + "FILE \"bonus.mp3\" MP3\n" + Track(1, "First", "00:00:00") + "FILE \"Album.flac\" WAVE\n" +
                          "TRACK 02 AUDIO\nTITLE \"Second\"\nPERFORMER \"Solo\"\nINDEX 01 00:00:00\n"}},
       "",
       {{"bonus.mp3", "First", "Sheet Band", "Sheet Album", 1, 0, 0, false},
        {"Album.flac", "Second", "Solo", "Sheet Album", 2, 0, 6000, false}},
       ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const albumcase& c = cases[i];
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    MakeDirs(scratch / "sources");
    // From the album folder, ../sources/outside.flac is now a real file. That row therefore shows
    // that the sheet is refused for leaving the folder, not because the file is missing.
    Copy(*sources / "outside.flac", scratch / "sources/outside.flac");
    const std::string album = scratch / "Album";
    std::string log;
    const std::vector<trackstruct> tracks = Load(c, album, log);
    ASSERT_EQ(tracks.size(), c.tracks.size()) << log;
    for (size_t t = 0; t < tracks.size(); ++t) {
      const shown& want = c.tracks[t];
      // The path is that of the file in the folder, even where the sheet says Album.wav or gives a
      // Windows path.
      EXPECT_EQ(tracks[t].path, album + "/" + want.file) << t;
      EXPECT_EQ(tracks[t].title, want.title) << t;
      EXPECT_EQ(tracks[t].artist, want.artist) << t;
      EXPECT_EQ(tracks[t].album, want.album) << t;
      EXPECT_EQ(tracks[t].track, want.number) << t;
      EXPECT_EQ(tracks[t].cuesplit, want.split) << t;
      if (want.file == "Album.flac") {
        EXPECT_EQ(tracks[t].disc, 2) << t;  // the rest from the file's tags
      }
      if (!want.split) continue;
      EXPECT_EQ(tracks[t].startms, want.startms) << t;
      EXPECT_EQ(tracks[t].lengthms, want.lengthms) << t;
      // Whole seconds, rounded down: 2666 ms gives 2 and 1334 ms gives 1.
      EXPECT_EQ(tracks[t].length, want.lengthms / 1000) << t;
    }
    const std::vector<std::string> lines = LogLines(log);
    const int passed = FindLine(lines, "LoadTracks: Passing over cue sheet ", true);
    if (*c.passedover == '\0') {
      EXPECT_EQ(passed, -1) << log;
    } else {
      // Must stop here if no line was found, since passed is used as an index just below.
      ASSERT_NE(passed, -1) << log;
      EXPECT_NE(lines[passed].find(c.passedover), std::string::npos) << lines[passed];
      // The search starts one past the line already found, so a second line about a sheet would be
      // caught. The table of 99 tracks at the same start would otherwise be free to log one for
      // each track.
      EXPECT_EQ(FindLine(std::vector<std::string>(lines.begin() + passed + 1, lines.end()),
                         "LoadTracks: Passing over cue sheet ", true),
                -1)
          << "one line per sheet passed over";
    }
  }
}

TEST_F(CueAlbumTest, ASheetInsideAWavPackFile) {
  ScratchDir scratch;
  const std::string file = scratch / "Album.wv";
  MakeTrack(file, "File Title", "File Band", "File Album", "1", 6);
  {
    // The inner block closes the file before LoadTracks opens it, with the tag already saved.
    TagLib::WavPack::File wv(file.c_str());
    ASSERT_TRUE(wv.isValid());
    // The true makes TagLib create the APE tag if the file has none. The sheet names Album.wav and
    // the file is Album.wv, but a sheet inside a file applies to that file whatever name it gives.
    wv.APETag(true)->addValue("CUESHEET", TagLib::String(OneFile("Album.wav", ThreeTracks), TagLib::String::UTF8));
    ASSERT_TRUE(wv.save());
  }
  std::vector<trackstruct> tracks;
  LoadTracks(tracks, scratch.path);
  // Only the split tracks are here, with no bonus.mp3, so the loop stays within the first three
  // entries of Split.
  ASSERT_EQ(tracks.size(), 3u);
  for (size_t t = 0; t < tracks.size(); ++t) {
    EXPECT_EQ(tracks[t].path, file);
    EXPECT_TRUE(tracks[t].cuesplit);
    EXPECT_EQ(tracks[t].startms, Split[t].startms);
    EXPECT_EQ(tracks[t].lengthms, Split[t].lengthms);
    EXPECT_EQ(tracks[t].title, Split[t].title);
  }
}

TEST(CueSheetName, EndingInAnyLetterCase) {
  // A bare ".cue" counts, with nothing before the dot. The names refused below lack the dot or
  // have the ending somewhere other than last.
  for (const char* name : {"a.cue", "A.CUE", "x.Cue", ".cue"}) EXPECT_TRUE(IsCueSheetName(name)) << name;
  for (const char* name : {"cue", "a.cue.txt", "a.flac", "acue"}) EXPECT_FALSE(IsCueSheetName(name)) << name;
}

}  // namespace
