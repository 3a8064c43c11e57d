#include "host/scrobblelog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/state.h"
#include "host/settings.h"
#include "testsupport.h"

namespace {

TEST(ScrobbleLine, FieldsInTheirOrderTabSeparatedWithNoTabsOrBreaksInside) {
  const struct {
    scrobblestruct track;
    std::string line;
  } cases[] = {
      {{"Band", "Album", "Song", 3, 241, 1700000000, "4e0d8649-1f89-44f3-91af-4c0dbee81f28"},
       "Band\tAlbum\tSong\t3\t241\tL\t1700000000\t4e0d8649-1f89-44f3-91af-4c0dbee81f28\n"},
      // No number, no MusicBrainz id: empty fields, the line keeps its eight.
      {{"Band", "Album", "Song", 0, 31, 5, ""}, "Band\tAlbum\tSong\t\t31\tL\t5\t\n"},
      {{"Tab\tBand", "Two\r\nLines", "\tSong\t", 12, 3600, 1, "id\t"}, "TabBand\tTwoLines\tSong\t12\t3600\tL\t1\tid\n"},
      // UTF-8 goes through as it is.
      {{"Sigur Rós", "Ágætis byrjun", "Svefn-g-englar", 2, 604, 2000000000, ""},
       "Sigur Rós\tÁgætis byrjun\tSvefn-g-englar\t2\t604\tL\t2000000000\t\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrobbleLine(c.track), c.line);
  EXPECT_EQ(ScrobbleHeader("Ondrel 0.31"), "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/Ondrel 0.31\n");
}

class ScrobbleFile : public testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override {
    ResetGlobalState();
    confprefix = dir.path + "/";
  }
  void TearDown() override { ResetGlobalState(); }
  std::string LogFile() const { return dir / ".scrobbler.log"; }
  const scrobblestruct one{"A", "B", "C", 1, 100, 10, ""};
  const scrobblestruct two{"D", "E", "F", 2, 200, 20, "x"};
};

TEST_F(ScrobbleFile, ANewLogStartsWithTheHeaderAndLaterLinesFollowIt) {
  ASSERT_TRUE(AppendScrobble(one, "Ondrel 9"));
  ASSERT_TRUE(AppendScrobble(two, "Ondrel 9"));
  EXPECT_EQ(ReadTextFile(LogFile()), ScrobbleHeader("Ondrel 9") + ScrobbleLine(one) + ScrobbleLine(two));
  // A log the listener's uploader emptied after sending it starts again with the header.
  WriteTextFile(LogFile(), "");
  ASSERT_TRUE(AppendScrobble(two, "Ondrel 9"));
  EXPECT_EQ(ReadTextFile(LogFile()), ScrobbleHeader("Ondrel 9") + ScrobbleLine(two));
}

TEST_F(ScrobbleFile, AFullDiskIsLoggedAndLeavesNothingElseTouched) {
  ASSERT_EQ(symlink("/dev/full", LogFile().c_str()), 0);
  WriteTextFile(dir / "ondrel.conf", "audio=default\n");
  StartLogCapture();
  EXPECT_FALSE(AppendScrobble(one, "Ondrel 9"));
  const std::string logged = StopLogCapture();
  EXPECT_EQ(logged, "Scrobble log: could not write to " + LogFile() + ": No space left on device\n");
  EXPECT_EQ(ReadTextFile(dir / "ondrel.conf"), "audio=default\n");
}

// A write cut off part-way (here by the file size limit) takes back what it wrote: the lines before
// stay whole and the next line does not run on from a broken one.
TEST_F(ScrobbleFile, AWriteCutOffPartWayLeavesTheLogAsItWas) {
  ASSERT_TRUE(AppendScrobble(one, "Ondrel 9"));
  const std::string before = ReadTextFile(LogFile());
  fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = before.size() + 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(AppendScrobble(two, "Ondrel 9") ? 3 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was reported written";
  EXPECT_EQ(ReadTextFile(LogFile()), before);
}

}  // namespace
