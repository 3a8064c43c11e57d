#include "playback/resumepoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "app/state.h"
#include "host/probes.h"
#include "library/striporder.h"
#include "playback/progress.h"
#include "player_recorder.h"
#include "testsupport.h"

namespace {

// A scratch settings folder as confprefix and a scanned album list padded with stubs.
class ResumeFolder : public ::testing::Test {
 protected:
  ScratchDir dir;
  playerstruct player;
  void SetUp() override {
    Reset();
    recorder::Start(player);
  }
  void TearDown() override { ResetGlobalState(); }
  // Sets confprefix after the global reset, so the reset cannot undo it. The folder itself is not
  // emptied: a file written before Reset can still be read after it.
  void Reset() {
    ResetGlobalState();
    confprefix = dir.path + "/";
  }
  std::string ResumeFile() const { return dir / "resume.conf"; }

  static void SetAlbums(const std::vector<std::string>& albums) {
    SetStripAlbums(albums);
  }

  // The album tag is Album whatever the folder is called, so a written albumname of Album Twelve
  // can only come from the path.
  static std::vector<trackstruct> Tracks(const std::string& folder) {
    return {trackstruct(folder + "/05 Fifth.mp3", "Fifth", "Band", "Album", 5, 200),
            trackstruct(folder + "/01 First.mp3", "First", "Band", "Album", 1, 180)};
  }

  // Returns only the log; what the check restored is left in AlbumSelected, TrackNum, Playing and
  // ResumeSeconds for the test to read.
  static std::string Check() {
    StartLogCapture();
    ResumeCheck();
    return StopLogCapture();
  }
};

// The whole log of a check that found a file. The name comes from the file, the short name from
// the album list at the saved position, or #Invalid# when that position holds no album.
std::string CheckLog(const std::string& name, int track, int album, const std::string& shortname, bool verified) {
  return "Resume File Found:   AlbumName:" + name + "   Track#:" + std::to_string(track) +
         "   Album#:" + std::to_string(album) + "\nShort Album: [" + shortname + "]\nRes   Album: [" + name +
         "]\n" + (verified ? "Resume Album Verified\n" : "Resume Album Failed\n");
}

}  // namespace

TEST_F(ResumeFolder, WritesFourLinesWhilePlayingPausedOrFinished) {
  for (enumPlayStatus status : {PLAYING, PAUSED, TRACKFINISHED}) {
    Reset();
    Playing = status;
    // The list passed in has two tracks, so 4 shows that the number is taken from TrackNum as it
    // stands.
    TrackNum = 4;
    StartLogCapture();
    int result = writeconfresume("resume.conf", Tracks("/music/Band/Album Twelve"), 12, 95);
    std::string log = StopLogCapture();
    EXPECT_EQ(result, 0);
    const std::string lines = "tracknum=4\nalbumplaying=12\nalbumname=Album Twelve\nposition=95\n";
    EXPECT_EQ(ReadTextFile(ResumeFile()), lines) << status;
    // Reset leaves the previous status's file in place with the same text, so it is the log that
    // proves this pass wrote as well.
    EXPECT_EQ(log, lines) << status;
  }
}

TEST_F(ResumeFolder, StoppedOrNothingLoadedDeletesTheFile) {
  struct Case {
    enumPlayStatus status;
    bool tracks;
    bool fileBefore;
  } cases[] = {{STOPPED, true, true}, {PLAYING, false, true}, {PAUSED, false, false}, {STOPPED, false, false}};
  for (const Case& c : cases) {
    Reset();
    // Without a file beforehand the call must end the same way: having nothing to delete is no
    // error.
    if (c.fileBefore) WriteTextFile(ResumeFile(), "tracknum=1\nalbumplaying=1\nalbumname=x\n");
    Playing = c.status;
    StartLogCapture();
    int result = writeconfresume("resume.conf", c.tracks ? Tracks("/m/B/A") : std::vector<trackstruct>{}, 1);
    std::string log = StopLogCapture();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(FileExists(ResumeFile())) << c.status << " " << c.tracks;
    EXPECT_EQ(log, "WriteConfResume: Not Writing RESUME File\n");
  }
}

TEST_F(ResumeFolder, UnwritableFolderIsReportedOnALineOfItsOwn) {
  confprefix = dir / "missing/";
  Playing = PLAYING;
  StartLogCapture();
  int result = writeconfresume("resume.conf", Tracks("/m/B/A"), 1);
  std::string log = StopLogCapture();
  // The result is 0 here as after a successful write, so only the log tells the two apart.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(log, "Unable to create " + confprefix + "resume.conf file\n");
}

TEST_F(ResumeFolder, RewriteReplacesOldContentWholly) {
  // The old text is longer than the new one and has a line more, so any remainder left behind
  // would show in the comparison.
  WriteTextFile(ResumeFile(), "tracknum=11\nalbumplaying=123\nalbumname=A Much Longer Old Album Name\nx=y\n");
  Playing = PLAYING;
  writeconfresume("resume.conf", Tracks("/m/B/C"), 2);
  EXPECT_EQ(ReadTextFile(ResumeFile()), "tracknum=0\nalbumplaying=2\nalbumname=C\nposition=0\n");
}

// Writer and check cut the name at the same character, so such an album resumes.
TEST_F(ResumeFolder, AlbumFolderWithBackslashRoundTrips) {
  // Only the slash separates folders: the name is what follows the last one, Live\Set and not Set.
  const std::string album = "/m/AC\\DC/Live\\Set";
  SetAlbums({"/m/A/First", album, "/m/C/Third"});
  Playing = PAUSED;
  TrackNum = 1;
  StartLogCapture();
  writeconfresume("resume.conf", Tracks(album), 2);
  StopLogCapture();
  EXPECT_EQ(ReadTextFile(ResumeFile()), "tracknum=1\nalbumplaying=2\nalbumname=Live\\Set\nposition=0\n");
  // Clears the globals the writer used, so the values checked below can only have come from the
  // file.
  Reset();
  SetAlbums({"/m/A/First", album, "/m/C/Third"});
  EXPECT_EQ(Check(), CheckLog("Live\\Set", 1, 2, "Live\\Set", true));
  EXPECT_EQ(AlbumSelected, 2u);
  EXPECT_EQ(TrackNum, 1);
  EXPECT_EQ(Playing, RESUMEPENDING);
}

TEST_F(ResumeFolder, CheckVerifiesNameAtTheSavedPosition) {
  const std::vector<std::string> albums = {"/m/A/First", "/m/B/Second", "/m/C/Third", "Loose"};
  // The expected name and numbers are what the file yields before the album is verified: "+5"
  // after a blank reads as 5, "1abc" as 1, a number too large as INT_MAX and a missing one as 0.
  // Positions count from 1, so with four albums 0, -1 and 5 are invalid. They must fail even where
  // the file's name is stub or the #Invalid# marker itself, so a matching name alone is not
  // enough. A carriage return does no harm to the numbers but stays in the name and spoils the
  // match.
  struct Case {
    const char* what;
    std::string file;
    std::string name;
    int track, album;
    std::string shortname;
    bool verified;
  } cases[] = {
      {"valid", "tracknum=2\nalbumplaying=2\nalbumname=Second\n", "Second", 2, 2, "Second", true},
      {"first album", "tracknum=0\nalbumplaying=1\nalbumname=First\n", "First", 0, 1, "First", true},
      {"entry without slash", "tracknum=3\nalbumplaying=4\nalbumname=Loose\n", "Loose", 3, 4, "Loose", true},
      {"shifted by a new album", "tracknum=2\nalbumplaying=3\nalbumname=Second\n", "Second", 2, 3, "Third", false},
      {"renamed", "tracknum=2\nalbumplaying=2\nalbumname=Old Name\n", "Old Name", 2, 2, "Second", false},
      {"case differs", "tracknum=2\nalbumplaying=2\nalbumname=second\n", "second", 2, 2, "Second", false},
      {"CRLF line", "tracknum=2\r\nalbumplaying=2\r\nalbumname=Second\r\n", "Second\r", 2, 2, "Second", false},
      {"zero", "tracknum=1\nalbumplaying=0\nalbumname=First\n", "First", 1, 0, "#Invalid#", false},
      {"negative", "tracknum=1\nalbumplaying=-1\nalbumname=stub\n", "stub", 1, -1, "#Invalid#", false},
      {"beyond the albums", "tracknum=1\nalbumplaying=5\nalbumname=stub\n", "stub", 1, 5, "#Invalid#", false},
      {"invalid marker as name", "tracknum=1\nalbumplaying=0\nalbumname=#Invalid#\n", "#Invalid#", 1, 0,
       "#Invalid#", false},
      {"empty file", "", "", 0, 0, "#Invalid#", false},
      {"blanks, sign and trailing text", "tracknum= +5\nalbumplaying=1abc\nalbumname=First\n", "First", 5, 1,
       "First", true},
      {"number too large for int", "tracknum=99999999999999999999\nalbumplaying=3\nalbumname=Third\n", "Third",
       INT_MAX, 3, "Third", true},
  };
  for (const Case& c : cases) {
    Reset();
    SetAlbums(albums);
    // An empty file still counts as found: album and track read as 0, and album 0 then fails the
    // check.
    WriteTextFile(ResumeFile(), c.file);
    EXPECT_EQ(Check(), CheckLog(c.name, c.track, c.album, c.shortname, c.verified)) << c.what;
    // After a failed check the state is the same as with no file at all: album 1, track 0,
    // stopped.
    EXPECT_EQ(AlbumSelected, c.verified ? static_cast<unsigned int>(c.album) : 1u) << c.what;
    EXPECT_EQ(TrackNum, c.verified ? c.track : 0) << c.what;
    EXPECT_EQ(Playing, c.verified ? RESUMEPENDING : STOPPED) << c.what;
  }
}

// Written newest first, the point says so on a line of its own, and names its album's folder; in the
// path order the file keeps its four lines.
TEST_F(ResumeFolder, TheNewestFirstOrderIsWrittenWithThePoint) {
  Playing = PLAYING;
  TrackNum = 1;
  SetAlbumOrder(ORDER_ADDED);
  StartLogCapture();
  writeconfresume("resume.conf", Tracks("/m/B/New"), 1, 7);
  EXPECT_EQ(StopLogCapture(), "tracknum=1\nalbumplaying=1\nalbumname=New\nposition=7\norder=added\n");
  EXPECT_EQ(ReadTextFile(ResumeFile()),
            "tracknum=1\nalbumplaying=1\nalbumname=New\nposition=7\norder=added\nalbumpath=/m/B/New\n");
  SetAlbumOrder(ORDER_PATH);
  writeconfresume("resume.conf", Tracks("/m/B/New"), 3, 7);
  EXPECT_EQ(ReadTextFile(ResumeFile()), "tracknum=1\nalbumplaying=3\nalbumname=New\nposition=7\n");
}

// A place of the newest-first order moves with every new album, and a place of the other order says
// nothing: the album is then found by its folder's name, the one nearest the place when names repeat.
// Written and read in the path order the place alone counts, as it always did.
TEST_F(ResumeFolder, CheckInEitherOrderFindsTheAlbumByItsName) {
  const std::vector<std::string> path = {"/m/A/CD1", "/m/B/CD1", "/m/C/Third", "/m/D/Fourth", "/m/E/CD1"};
  const std::vector<std::string> added = {"/m/D/Fourth", "/m/B/CD1", "/m/A/CD1", "/m/E/CD1", "/m/C/Third"};
  struct Case {
    const char* what;
    albumorder now;
    std::string file;
    int expected;  // the centred position, 0 when the resume fails
  } cases[] = {
      {"path, place matches", ORDER_PATH, "tracknum=1\nalbumplaying=3\nalbumname=Third\n", 3},
      {"path, shifted: fails as always", ORDER_PATH, "tracknum=1\nalbumplaying=4\nalbumname=Third\n", 0},
      {"newest first, place matches", ORDER_ADDED, "tracknum=1\nalbumplaying=5\nalbumname=Third\norder=added\n", 5},
      {"newest first, shifted by a new album", ORDER_ADDED,
       "tracknum=1\nalbumplaying=4\nalbumname=Third\norder=added\n", 5},
      {"newest first, a repeated name: the nearest", ORDER_ADDED,
       "tracknum=1\nalbumplaying=1\nalbumname=CD1\norder=added\n", 2},
      {"written in the path order, read newest first", ORDER_ADDED,
       "tracknum=1\nalbumplaying=3\nalbumname=Third\n", 5},
      {"written newest first, read in the path order", ORDER_PATH,
       "tracknum=1\nalbumplaying=1\nalbumname=Fourth\norder=added\n", 4},
      {"other order, a repeated name: the nearest", ORDER_PATH,
       "tracknum=1\nalbumplaying=4\nalbumname=CD1\norder=added\n", 5},
      {"newest first, the album is gone", ORDER_ADDED, "tracknum=1\nalbumplaying=1\nalbumname=Gone\norder=added\n", 0},
      // With its folder the point finds exactly its album, however many share the name.
      {"newest first, its folder among repeated names", ORDER_ADDED,
       "tracknum=1\nalbumplaying=1\nalbumname=CD1\norder=added\nalbumpath=/m/E/CD1\n", 4},
      {"newest first, another album of the name now at the place", ORDER_ADDED,
       "tracknum=1\nalbumplaying=2\nalbumname=CD1\norder=added\nalbumpath=/m/A/CD1\n", 3},
      {"its folder, read in the path order", ORDER_PATH,
       "tracknum=1\nalbumplaying=2\nalbumname=CD1\norder=added\nalbumpath=/m/E/CD1\n", 5},
      {"its folder moved away: the name nearest the place", ORDER_ADDED,
       "tracknum=1\nalbumplaying=1\nalbumname=CD1\norder=added\nalbumpath=/old/B/CD1\n", 2},
      {"a folder that is not the named album is not taken", ORDER_ADDED,
       "tracknum=1\nalbumplaying=5\nalbumname=Third\norder=added\nalbumpath=/m/A/CD1\n", 5},
      {"an unknown order is the path order", ORDER_PATH, "tracknum=1\nalbumplaying=4\nalbumname=Third\norder=x\n", 0},
  };
  for (const Case& c : cases) {
    Reset();
    SetAlbumOrder(c.now);
    SetAlbums(c.now == ORDER_ADDED ? added : path);
    WriteTextFile(ResumeFile(), c.file);
    const std::string log = Check();
    EXPECT_EQ(AlbumSelected, c.expected == 0 ? 1u : static_cast<unsigned int>(c.expected)) << c.what;
    EXPECT_EQ(Playing, c.expected == 0 ? STOPPED : RESUMEPENDING) << c.what;
    EXPECT_NE(log.find(c.expected == 0 ? "Resume Album Failed\n" : "Resume Album Verified\n"), std::string::npos)
        << c.what << "\n" << log;
  }
}

TEST_F(ResumeFolder, NoFileNoResume) {
  SetAlbums({"/m/A/First"});
  // A valid file elsewhere does not count: only the one in the settings folder.
  MakeDirs(dir / "other");
  WriteTextFile(dir / "other/resume.conf", "tracknum=0\nalbumplaying=1\nalbumname=First\n");
  EXPECT_EQ(Check(), "No Resume File Found\n");
  EXPECT_EQ(AlbumSelected, 1u);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(Playing, STOPPED);
}

// The position line of a verified file: a three-line file of earlier versions resumes at the track's
// start, garbage is logged and ignored, and the rest of the file still resumes.
TEST_F(ResumeFolder, PositionLineIsReadOrIgnoredWithALogLine) {
  // There are three outcomes. A positive number is kept and logged, even with a carriage return
  // after it. A missing line, an empty value or 0 gives 0 without a word. Anything else, such as a
  // negative number, 2000001 or "12abc", gives 0 and is logged with its text. This is stricter
  // than the album position, where "1abc" is read as 1.
  struct Case {
    const char* line;  // nullptr: a three-line file
    int seconds;
    const char* log;   // after "Resume Album Verified"; empty for none
  } cases[] = {
      {nullptr, 0, ""},
      {"position=125", 125, "Resume Position: 125"},
      {"position=0", 0, ""},
      {"position=42\r", 42, "Resume Position: 42"},
      {"position=", 0, ""},
      {"position=abc", 0, "Resume Position Ignored: [abc]"},
      {"position=-5", 0, "Resume Position Ignored: [-5]"},
      {"position=12abc", 0, "Resume Position Ignored: [12abc]"},
      {"position=nan", 0, "Resume Position Ignored: [nan]"},
      {"position=+999 dB", 0, "Resume Position Ignored: [+999 dB]"},
      {"position=99999999999999999999", 0, "Resume Position Ignored: [99999999999999999999]"},
      {"position=2000001", 0, "Resume Position Ignored: [2000001]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "three lines");
    Reset();
    SetAlbums({"/m/A/First", "/m/B/Second"});
    WriteTextFile(ResumeFile(), std::string("tracknum=1\nalbumplaying=2\nalbumname=Second\n") +
                                    (c.line ? std::string(c.line) + "\n" : ""));
    std::string expected = CheckLog("Second", 1, 2, "Second", true);
    // Tests the first character, so an empty log text adds no line to the expectation.
    if (*c.log) expected += std::string(c.log) + "\n";
    EXPECT_EQ(Check(), expected);
    EXPECT_EQ(ResumeSeconds, c.seconds);
    EXPECT_EQ(Playing, RESUMEPENDING);
    EXPECT_EQ(TrackNum, 1);
    EXPECT_EQ(AlbumSelected, 2u);
  }
}

// While a track is loaded the resume file follows playback: written when playback starts and at each
// pause, otherwise at most every 30 s (a track change waits its turn), removed when playback stops.
TEST_F(ResumeFolder, KeptCurrentWhilePlayingAtMostTwiceAMinute) {
  using namespace std::chrono;
  const steady_clock::time_point start = steady_clock::now();
  const std::vector<trackstruct> tracks = Tracks("/m/B/Album");
  AlbumPlaying = 3;
  // The 30 seconds count from the last write, whatever caused it. The write at 1 makes the next
  // one due at 31, so the track change seen at 20 and the pass at 30 leave the file alone. The
  // pauses at 40 and 50 write at once. The write at 80 comes 30 seconds after the pause at 50, so
  // playing on at 55 did not restart the count. The start at 83 follows a stop and need not wait.
  // Milliseconds are cut to whole seconds, 15900 to 15.
  struct Step {
    int second;             // since start
    enumPlayStatus status;
    int track;
    int positionMs;         // what the layer answers
    const char* file;       // the file after the step; nullptr: none
  } steps[] = {
      {0, STOPPED, 0, 0, nullptr},  // nothing kept yet: nothing to remove
      {1, PLAYING, 0, 0, "tracknum=0\nalbumplaying=3\nalbumname=Album\nposition=0\n"},
      {20, PLAYING, 1, 5000, "tracknum=0\nalbumplaying=3\nalbumname=Album\nposition=0\n"},
      {30, PLAYING, 1, 14900, "tracknum=0\nalbumplaying=3\nalbumname=Album\nposition=0\n"},
      {31, PLAYING, 1, 15900, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=15\n"},
      {33, TRACKFINISHED, 1, 17000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=15\n"},
      {40, PAUSED, 1, 24000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=24\n"},
      {45, PAUSED, 1, 24000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=24\n"},
      {46, PLAYING, 1, 24000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=24\n"},
      {50, PAUSED, 1, 28000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=28\n"},
      {55, PLAYING, 1, 28000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=28\n"},
      {80, PLAYING, 1, 53000, "tracknum=1\nalbumplaying=3\nalbumname=Album\nposition=53\n"},
      {81, STOPPED, 0, 0, nullptr},
      {82, STOPPED, 0, 0, nullptr},
      {83, PLAYING, 0, 0, "tracknum=0\nalbumplaying=3\nalbumname=Album\nposition=0\n"},
  };
  int writes = 0;
  std::string before;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "second " << s.second);
    Playing = s.status;
    TrackNum = s.track;
    recorder::SetTimePos(s.positionMs);
    StartLogCapture();
    KeepResumePoint(tracks, player, start + seconds(s.second));
    const std::string log = StopLogCapture();
    // A missing file reads as empty text, which matches the steps whose file is nullptr.
    const std::string now = FileExists(ResumeFile()) ? ReadTextFile(ResumeFile()) : "";
    EXPECT_EQ(now, s.file ? s.file : "");
    // Counts changes of the text, leaving out removals: seconds 1, 31, 40, 50, 80 and 83 make the
    // six expected below. A rewrite with the same text would not be counted.
    if (now != before && !now.empty()) {
      ++writes;
      EXPECT_EQ(LogLines(log).size(), 1u) << log;
    }
    before = now;
  }
  EXPECT_EQ(writes, 6);
}

// The main loop sleeps until the next write is due: while playing that is half a minute after the
// last one; a paused track was kept as it paused, so nothing is due however long it stays paused
// (a due time left in the past would wake the loop over and over).
TEST_F(ResumeFolder, NextWriteIsDueOnlyWhilePlaying) {
  using namespace std::chrono;
  const steady_clock::time_point start = steady_clock::now();
  const std::vector<trackstruct> tracks = Tracks("/m/B/Album");
  AlbumPlaying = 2;
  recorder::SetTimePos(5000);
  Playing = PLAYING;
  KeepResumePoint(tracks, player, start);
  EXPECT_EQ(NextResumeKeep(), start + seconds(30));
  Playing = PAUSED;
  KeepResumePoint(tracks, player, start + seconds(40));
  EXPECT_EQ(NextResumeKeep(), steady_clock::time_point()) << "paused past the half minute";
  Playing = PLAYING;
  KeepResumePoint(tracks, player, start + seconds(50));
  EXPECT_NE(NextResumeKeep(), steady_clock::time_point());
}

// A paused track moved by a seek (a click on the bar, the desktop's SetPosition) is kept at its new
// place at once, so a power cut while still paused resumes there; no seek, no write.
TEST_F(ResumeFolder, SeekWhilePausedKeepsTheNewPlaceAtOnce) {
  using namespace std::chrono;
  const steady_clock::time_point start = steady_clock::now();
  const std::vector<trackstruct> tracks = Tracks("/m/B/Album");
  AlbumPlaying = 2;
  TrackLength = 200;
  Playing = PAUSED;
  recorder::SetTimePos(5000);
  StartLogCapture();
  // The first pass that finds the track paused writes, with 5000 ms kept as second 5.
  KeepResumePoint(tracks, player, start);
  EXPECT_EQ(ReadTextFile(ResumeFile()), "tracknum=0\nalbumplaying=2\nalbumname=Album\nposition=5\n");
  SeekToSecond(player, 120);
  // Only one second has passed since the last write and the track is still paused, so it is the
  // seek that causes this one.
  KeepResumePoint(tracks, player, start + seconds(1));
  EXPECT_EQ(ReadTextFile(ResumeFile()), "tracknum=0\nalbumplaying=2\nalbumname=Album\nposition=120\n");
  // Nothing has moved since the last pass. The file would look the same after a needless rewrite,
  // so the log lines are counted instead.
  KeepResumePoint(tracks, player, start + seconds(2));
  const std::vector<std::string> lines = LogLines(StopLogCapture());
  int kept = 0;
  // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
  // Lines logged by other calls during the capture are not counted.
  for (const std::string& line : lines) kept += line.rfind("Resume point kept: ", 0) == 0;
  EXPECT_EQ(kept, 2);
}

TEST_F(ResumeFolder, KeepingNeverWritesMoreThanTwiceAMinuteWhilePlaying) {
  using namespace std::chrono;
  const steady_clock::time_point start = steady_clock::now();
  const std::vector<trackstruct> tracks = Tracks("/m/B/Album");
  Playing = PLAYING;
  // A pass every 20 ms for three minutes, with a track change every 5 s and the position moving on.
  std::vector<int> writtenAt;
  std::string before;
  for (int ms = 0; ms < 180000; ms += 20) {
    // The number runs up to 35, past the end of the two-track list. Each write 30 seconds after
    // the last finds it six higher, so the text differs and the write is noticed.
    TrackNum = ms / 5000;
    recorder::SetTimePos(ms % 5000);
    StartLogCapture();
    KeepResumePoint(tracks, player, start + milliseconds(ms));
    StopLogCapture();
    // Needs no test for the file's existence, since the pass at 0 ms already writes it.
    const std::string now = ReadTextFile(ResumeFile());
    if (now != before) writtenAt.push_back(ms);
    before = now;
  }
  // Writes fall at 0, 30000 and so on up to 150000 ms; the next would be due at 180000, just after
  // the loop ends.
  ASSERT_EQ(writtenAt.size(), 6u);
  for (size_t i = 1; i < writtenAt.size(); ++i) EXPECT_EQ(writtenAt[i] - writtenAt[i - 1], 30000);
  // The last write is the one at 150000 ms: 150000 / 5000 is track 30, at the very start of that
  // track.
  EXPECT_EQ(before, "tracknum=30\nalbumplaying=0\nalbumname=Album\nposition=0\n");
}
