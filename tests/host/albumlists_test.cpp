/*
 * Checks the two album list files as text and the timing of the file writer, without a player
 * running. The list tests feed text to a parser, flatten the entries into one string with Describe
 * and compare that along with the recognised flag and the ignored count. Lists are also turned
 * into text and parsed again, so writer and reader have to agree on the format. The writer test
 * passes its own clock times in, so half-minute waits cost nothing, and its steps build on each
 * other and must stay in order.
 */
#include "host/albumlists.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include "host/keptfile.h"
#include "host/settings.h"
#include "testsupport.h"

namespace {

// Flattens places in list order, so one comparison covers values, count and order. The output puts
// a slash between numbers where the file has tabs: track 2, second 75, 9 tracks, length 240 in
// /m/A gives "2/75/9/240 /m/A;".
std::string Describe(const std::vector<albumplacestruct>& places) {
  std::string out;
  for (const albumplacestruct& p : places) {
    out += std::to_string(p.track) + "/" + std::to_string(p.second) + "/" + std::to_string(p.tracks) + "/" +
           std::to_string(p.length) + " " + p.album + ";";
  }
  return out;
}

std::string Describe(const std::vector<std::string>& albums) {
  std::string out;
  for (const std::string& a : albums) out += a + ";";
  return out;
}

// The line end belongs to the heading: the same words without it are not recognised.
const std::string Places = "# Ondrel album places\n";
const std::string Deck = "# Ondrel album deck\n";

}  // namespace

// What the places reader takes from a file and what it passes over: any line that is not four plain
// numbers and a folder, numbers a track list or the player cannot hold, a track beyond the album,
// an album named twice, a last line cut short; a file without the heading is no places file.
TEST(AlbumPlacesFile, ReadsPlacesAndCountsWhatItPassesOver) {
  struct Case {
    const char* what;
    std::string text;
    bool recognised;
    std::string places;
    // Blank and comment lines count here too, but in a file that is not recognised nothing is
    // counted, however many lines follow.
    int ignored;
  } cases[] = {
      {"two places", Places + "2\t75\t9\t240\t/m/A\n0\t36000\t1\t36115\t/m/Book\n", true,
       "2/75/9/240 /m/A;0/36000/1/36115 /m/Book;", 0},
      {"a folder holding tabs and blanks", Places + "1\t2\t3\t4\t/m/a\tb c\n", true, "1/2/3/4 /m/a\tb c;", 0},
      {"heading only", Places, true, "", 0},
      {"empty file", "", false, "", 0},
      {"garbage", "garbage\n1\t2\t3\t4\t/m/A\n", false, "", 0},
      {"another heading", "# Ondrel album deck\n1\t2\t3\t4\t/m/A\n", false, "", 0},
      {"heading cut short", "# Ondrel album places", false, "", 0},
      {"last line cut short", Places + "1\t2\t3\t4\t/m/A\n1\t2\t3\t4\t/m/B", true, "1/2/3/4 /m/A;", 1},
      {"no folder", Places + "1\t2\t3\t4\t\n1\t2\t3\t4\n", true, "", 2},
      {"signs, blanks and letters", Places + "-1\t2\t3\t4\t/m/A\n1\t 2\t3\t4\t/m/B\n1\t2x\t3\t4\t/m/C\n", true, "", 3},
      {"a track beyond the album", Places + "3\t0\t3\t4\t/m/A\n", true, "", 1},
      {"an album of no tracks", Places + "0\t1\t0\t4\t/m/A\n", true, "", 1},
      {"a second beyond what the player seeks to", Places + "0\t2000001\t1\t4\t/m/A\n", true, "", 1},
      {"a number of many digits", Places + "0\t99999999999999999999\t1\t4\t/m/A\n", true, "", 1},
      {"the same album twice: the first wins", Places + "1\t2\t3\t4\t/m/A\n2\t3\t4\t5\t/m/A\n", true,
       "1/2/3/4 /m/A;", 1},
      {"blank and comment lines", Places + "\n# note\n1\t2\t3\t4\t/m/A\n", true, "1/2/3/4 /m/A;", 2},
      {"a carriage return stays part of the folder", Places + "1\t2\t3\t4\t/m/A\r\n", true, "1/2/3/4 /m/A\r;", 0},
  };
  for (const Case& c : cases) {
    // The limit of 1000 is far above any case's line count, so it never adds to ignored.
    const albumlistread<albumplacestruct> read = ParsePlaces(c.text, 1000);
    // Found holds even for empty text; only recognised depends on the heading.
    EXPECT_TRUE(read.found) << c.what;
    EXPECT_EQ(read.recognised, c.recognised) << c.what;
    EXPECT_EQ(Describe(read.entries), c.places) << c.what;
    EXPECT_EQ(read.ignored, c.ignored) << c.what;
  }
}

TEST(AlbumPlacesFile, WrittenPlacesReadBackAndTheLimitHolds) {
  std::vector<albumplacestruct> places;
  // The last of these is track 4 of 5, the highest track the reader accepts, as tracks count from
  // 0.
  for (int i = 0; i < 5; ++i) places.push_back({"/m/album " + std::to_string(i), i, 10 * i, 5, 100 + i});
  places.push_back({"/m/new\nline", 0, 1, 1, 1});  // cannot stand on a line: left out
  const std::string text = PlacesText(places);
  EXPECT_EQ(text.substr(0, Places.size()), Places);
  EXPECT_EQ(text.find("new"), std::string::npos) << text;
  // Drops the entry with the line break, leaving the five that the text should hold.
  places.pop_back();
  EXPECT_EQ(Describe(ParsePlaces(text, 1000).entries), Describe(places));
  // With a limit of 3 the first three places are kept and the other two are counted as ignored.
  const albumlistread<albumplacestruct> limited = ParsePlaces(text, 3);
  places.resize(3);
  EXPECT_EQ(Describe(limited.entries), Describe(places));
  EXPECT_EQ(limited.ignored, 2);
}

TEST(AlbumDeckFile, ReadsAlbumsInOrderAndPassesOverTheRest) {
  struct Case {
    const char* what;
    std::string text;
    bool recognised;
    std::string albums;
    int ignored;
  } cases[] = {
      {"three albums in order", Deck + "/m/C\n/m/A\n/m/B\n", true, "/m/C;/m/A;/m/B;", 0},
      {"empty deck", Deck, true, "", 0},
      {"garbage", "\x00\xff\n/m/A\n", false, "", 0},
      {"a places file", Places + "/m/A\n", false, "", 0},
      {"blank lines and a repeat", Deck + "/m/A\n\n/m/B\n/m/A\n", true, "/m/A;/m/B;", 2},
      {"last line cut short", Deck + "/m/A\n/m/B", true, "/m/A;", 1},
  };
  for (const Case& c : cases) {
    const albumlistread<std::string> read = ParseDeck(c.text);
    EXPECT_EQ(read.recognised, c.recognised) << c.what;
    EXPECT_EQ(Describe(read.entries), c.albums) << c.what;
    EXPECT_EQ(read.ignored, c.ignored) << c.what;
  }
  // The folder with a line break is left out, while the blank in "/m/a b" survives and the order
  // holds.
  const std::vector<std::string> deck = {"/m/x", "/m/a b", "/m/y\nz", "/m/c"};
  EXPECT_EQ(Describe(ParseDeck(DeckText(deck)).entries), "/m/x;/m/a b;/m/c;");
}

// A kept file is written at once the first time, then no sooner than half a minute after the last
// write; a folder that cannot be written leaves the file there as it was, says so once, and is tried
// again at the next turn.
TEST(KeptFile, WritesAtMostTwiceAMinuteAndKeepsTheOldFileOnFailure) {
  ScratchDir dir;
  // The prefix is joined straight to the file name, so it needs the closing slash.
  confprefix = dir.path + "/";
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  keptfilestruct file{"kept.conf", "test list"};
  // Never written, but nothing has changed either, so no write is due.
  EXPECT_FALSE(KeptFileWriteDue(file, start));
  MarkKeptFileChanged(file);
  ASSERT_TRUE(KeptFileWriteDue(file, start));
  WriteKeptFile(file, "one\n", start);
  EXPECT_EQ(ReadTextFile(dir / "kept.conf"), "one\n");
  MarkKeptFileChanged(file);
  EXPECT_FALSE(KeptFileWriteDue(file, start + std::chrono::seconds(29)));
  EXPECT_EQ(KeptFileDue(file), start + std::chrono::seconds(30));
  ASSERT_TRUE(KeptFileWriteDue(file, start + std::chrono::seconds(30)));

  // A folder nothing can be written into, whoever runs the test.
  const std::string freeze = "chattr +i '" + dir.path + "'", thaw = "chattr -i '" + dir.path + "'";
  ASSERT_EQ(std::system(freeze.c_str()), 0);
  StartLogCapture();
  WriteKeptFile(file, "two\n", start + std::chrono::seconds(30));
  // Fails like the write before it, yet the log expected below holds a single line for both.
  WriteKeptFile(file, "three\n", start + std::chrono::seconds(60));
  const std::string failed = StopLogCapture();
  // The flag must come off before the write at 90 seconds, which could not succeed in an immutable
  // folder.
  std::system(thaw.c_str());
  EXPECT_EQ(ReadTextFile(dir / "kept.conf"), "one\n");
  EXPECT_EQ(failed, "Unable to keep the test list in " + confprefix + "kept.conf\n");
  // No new change was marked since the failures, so the pending one must have outlived them.
  EXPECT_TRUE(KeptFileWriteDue(file, start + std::chrono::seconds(90))) << "a failed write is tried again";
  StartLogCapture();
  WriteKeptFile(file, "four\n", start + std::chrono::seconds(90));
  EXPECT_EQ(StopLogCapture(), "Kept the test list in " + confprefix + "kept.conf again\n");
  EXPECT_EQ(ReadTextFile(dir / "kept.conf"), "four\n");
  // By 200 seconds the half minute after the write at 90 is long over, so false here means the
  // successful write cleared the change.
  EXPECT_FALSE(KeptFileWriteDue(file, start + std::chrono::seconds(200)));
  // The prefix is global and would otherwise still point into the scratch folder for later tests.
  confprefix.clear();
}
