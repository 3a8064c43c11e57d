/*
 * Checks how the settings file ondrel.conf is read, parsed and written, along with two string
 * helpers, RemoveQuotes and tokenize. Most tests write a file into a scratch folder that
 * confprefix points to, call the code, then compare the file's bytes, the global settings record
 * or the captured log. Two readers are held to different rules: getparam returns the raw rest of a
 * line, while ParseSettings and ReadSettings trim blanks and carriage returns. Writing is checked
 * through writeconf, writeconfaudio and SaveSettings, including failures, file modes, symlinks and
 * leftover temporary files.
 */
#include "host/settings.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/state.h"
#include "host/probes.h"
#include "testsupport.h"

namespace {

// A scratch settings folder as confprefix, with the globals reset around each test.
class SettingsFolder : public ::testing::Test {
 protected:
  ScratchDir dir;
  // confprefix is set after the reset so that the reset cannot overwrite it. It ends in a slash
  // because the file name is appended to it directly.
  void SetUp() override {
    ResetGlobalState();
    confprefix = dir.path + "/";
  }
  void TearDown() override { ResetGlobalState(); }
  // Built from dir, not confprefix, so it keeps naming the file in the scratch folder when a test
  // points confprefix elsewhere.
  std::string Conf() const { return dir / "ondrel.conf"; }
};

// Names come in readdir order, unsorted, so comparing against a list of more than one name would
// need a sort first. A folder that cannot be opened gives an empty list, which fails the
// comparisons below, as they expect one name.
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  if (!folder) return names;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return names;
}

// umask can only be read by setting it, so the mask is 0 for a moment and then put back. A file
// created by another thread in between would get wider permissions.
mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

// The expected values pin getparam's rule: the line must begin with the key, one further character
// is dropped whatever it is, and the rest is returned untouched. With key "audio", "audio:digital"
// gives "digital", and "audiox=1" loses the x and gives "=1". A later matching line replaces the
// value even when it holds nothing, so "audio=digital" followed by "audio" gives an empty string.
TEST_F(SettingsFolder, GetparamReadsTheLastLineStartingWithTheKey) {
  struct Case {
    const char* what;
    std::string content;
    const char* key;
    std::string value;
  } cases[] = {
      {"plain", "touchscreen=no\nmusicdir=/m\naudio=digital\n", "musicdir", "/m"},
      {"repeated key: last wins", "audio=digital\naudio=bluetooth\n", "audio", "bluetooth"},
      {"'=' inside the value", "musicdir=/media/card/a=b\n", "musicdir", "/media/card/a=b"},
      {"another separator", "audio:digital\n", "audio", "digital"},
      {"longer key matches its prefix", "audiox=1\n", "audio", "=1"},
      {"leading space never matches", " audio=digital\n", "audio", ""},
      {"non-matching line keeps earlier value", "audio=digital\n audio=bluetooth\n", "audio", "digital"},
      {"CRLF keeps the carriage return", "touchscreen=yes\r\nmusicdir=/m\r\n", "touchscreen", "yes\r"},
      {"blanks are not trimmed", "musicdir= /My Music \n", "musicdir", " /My Music "},
      {"empty value", "audio=\n", "audio", ""},
      {"key alone", "audio\n", "audio", ""},
      {"key alone as last line", "touchscreen=no\naudio", "audio", ""},
      {"key alone after a value", "audio=digital\naudio\n", "audio", ""},
      {"line shorter than the key", "aud\n", "audio", ""},
      {"key on no line", "touchscreen=no\nmusicdir=/m\n", "audio", ""},
      {"last line without newline", "touchscreen=no\naudio=digital", "audio", "digital"},
      {"empty lines between", "\n\naudio=digital\n\n", "audio", "digital"},
      {"empty file", "", "audio", ""},
  };
  for (const Case& c : cases) {
    WriteTextFile(Conf(), c.content);
    EXPECT_EQ(getparam("ondrel.conf", c.key), c.value) << c.what;
  }
}

TEST_F(SettingsFolder, GetparamOnMissingFileOrFolderIsEmptyAndSilent) {
  StartLogCapture();
  std::string fromMissingFile = getparam("ondrel.conf", "audio");
  // A missing folder must look the same to the caller as a missing file: an empty value and
  // nothing logged.
  confprefix = dir / "no-such-folder/";
  std::string fromMissingFolder = getparam("ondrel.conf", "audio");
  std::string log = StopLogCapture();
  EXPECT_EQ(fromMissingFile, "");
  EXPECT_EQ(fromMissingFolder, "");
  EXPECT_EQ(log, "");
}

TEST_F(SettingsFolder, GetparamReadsTheFileUnderConfprefix) {
  MakeDirs(dir / "a");
  MakeDirs(dir / "b");
  WriteTextFile(dir / "a/ondrel.conf", "audio=digital\n");
  WriteTextFile(dir / "b/ondrel.conf", "audio=bluetooth\n");
  // Switching confprefix between two calls shows that the path is worked out at each call and no
  // value is kept from the earlier folder.
  confprefix = dir / "a/";
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "digital");
  confprefix = dir / "b/";
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "bluetooth");
}

TEST_F(SettingsFolder, WriteconfWritesExactBytesAndLogs) {
  // The old content is longer than the new and has a fourth line, so bytes left over from it would
  // show up in the exact comparison.
  WriteTextFile(Conf(), "touchscreen=yes\nmusicdir=/a/much/longer/old/path/than/the/new/one\naudio=digital\nx=1\n");
  StartLogCapture();
  int result = writeconf("ondrel.conf", "touchscreen=no", "musicdir=/home/u/Music", "audio=default");
  std::string log = StopLogCapture();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadTextFile(Conf()), "touchscreen=no\nmusicdir=/home/u/Music\naudio=default\n");
  EXPECT_EQ(log, "WriteConf: About to write conf file: " + Conf() +
                     "|touchscreen=no|musicdir=/home/u/Music|audio=default\nWriteConf: Write Successful\n");
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"ondrel.conf"}) << "temporary file left behind";
}

TEST_F(SettingsFolder, WriteconfIntoMissingFolderReportsOnALineOfItsOwn) {
  confprefix = dir / "missing/";
  std::string path = confprefix + "ondrel.conf";
  StartLogCapture();
  int result = writeconf("ondrel.conf", "touchscreen=no", "musicdir=", "audio=default");
  std::string log = StopLogCapture();
  // The result is 0 here as it is after a successful write, so callers cannot detect failure from
  // it; the log line and the absent file are what tell.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(log, "WriteConf: About to write conf file: " + path +
                     "|touchscreen=no|musicdir=|audio=default\nWriteConf: Unable to create " + path + " file\n");
}

// A write that dies half-way (here: the file size limit cuts it off after a few
// bytes) must leave the old settings file exactly as it was.
TEST_F(SettingsFolder, WriteCutOffMidwayLeavesOldFileIntact) {
  const std::string old = "touchscreen=yes\nmusicdir=/old\naudio=digital\n";
  WriteTextFile(Conf(), old);
  int logpipe[2];
  ASSERT_EQ(pipe(logpipe), 0);
  // Text still buffered at the fork would be copied into the child, which could then send it down
  // the pipe and into the captured log.
  fflush(stdout);
  // The write runs in a child process because the file size limit and the ignored signal apply to
  // the whole process and would disturb later tests.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(logpipe[1], STDOUT_FILENO);
    // By default SIGXFSZ kills the process when it passes the limit. Ignored, it lets the write
    // fail with an error that writeconf has to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    // Eight bytes is less than even the first line, "touchscreen=no", so the new content cannot be
    // written whole. The limit covers regular files, so logging to the pipe still works.
    limit.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &limit);
    writeconf("ondrel.conf", "touchscreen=no", "musicdir=/a/new/music/folder", "audio=bluetooth");
    // Prove the limit bites: a plain truncating write of the same size ends up short.
    std::ofstream(dir / "probe", std::ios::trunc) << std::string(40, 'x');
    // The probe's stream is a temporary, closed at the end of its statement, so its final size can
    // be read here. _exit ends the child without running the fixture's cleanup or the remaining
    // tests; status 3 means the limit had no effect and the test proves nothing.
    _exit(ReadTextFile(dir / "probe").size() < 40 ? 0 : 3);
  }
  // The parent's copy of the write end must be closed, or the read loop below would never see the
  // end of the pipe.
  close(logpipe[1]);
  int status = 0;
  waitpid(child, &status, 0);
  std::string log;
  char buffer[512];
  for (ssize_t n; (n = read(logpipe[0], buffer, sizeof buffer)) > 0;) log.append(buffer, static_cast<size_t>(n));
  close(logpipe[0]);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the file size limit did not cut the write";
  EXPECT_EQ(ReadTextFile(Conf()), old);
  std::string report = "WriteConf: Unable to create " + Conf() + " file\n";
  // Only the end of the log is compared, as other lines come before the report. The std::min keeps
  // the unsigned subtraction from wrapping when the log is shorter than the report; the start is
  // then 0.
  EXPECT_EQ(log.substr(log.size() - std::min(log.size(), report.size())), report) << log;
  // The probe is the test's own file and has to go before the folder is checked for leftovers.
  std::remove((dir / "probe").c_str());
  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"ondrel.conf"}) << "temporary file left behind";
}

TEST_F(SettingsFolder, RewriteKeepsSymlinkAndModeAndClearsStaleTemporary) {
  MakeDirs(dir / "dotfiles");
  const std::string real = dir / "dotfiles/ondrel.conf";
  WriteTextFile(real, "audio=digital\n");
  // A mode of 0600 differs from what a new file gets under a common umask such as 022, which is
  // 0644, so a rewrite that lost the old mode would be noticed.
  ASSERT_EQ(chmod(real.c_str(), 0600), 0);
  ASSERT_EQ(symlink(real.c_str(), Conf().c_str()), 0);
  // What an earlier run with the same process id left when it died mid-write.
  WriteTextFile(real + ".tmp" + std::to_string(getpid()), "half");
  writeconfaudio("bluetooth");
  struct stat link, target;
  // lstat describes the link itself and stat the file behind it. Both are needed: replacing the
  // link with a regular file would leave the real file in dotfiles unchanged.
  ASSERT_EQ(lstat(Conf().c_str(), &link), 0);
  ASSERT_EQ(stat(real.c_str(), &target), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(target.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadTextFile(real), "touchscreen=\nmusicdir=\naudio=bluetooth\n");
  EXPECT_EQ(FolderEntries(dir / "dotfiles"), std::vector<std::string>{"ondrel.conf"});
}

TEST_F(SettingsFolder, NewFileGetsTheUsualMode) {
  writeconf("ondrel.conf", "touchscreen=no", "musicdir=/m", "audio=default");
  struct stat info;
  ASSERT_EQ(stat(Conf().c_str(), &info), 0);
  // The mask 07777 strips the file type bits. With umask 022 the expected mode is 0644; a
  // temporary file made private and then renamed into place would fail here.
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~CurrentUmask());
}

TEST_F(SettingsFolder, WriteconfaudioKeepsOnlyTheThreeSettings) {
  // The rewrite puts the lines in a fixed order, drops the unknown "extra" line and folds the two
  // musicdir lines into the last one, /b.
  WriteTextFile(Conf(), "audio=digital\nextra=1\nmusicdir=/a\ntouchscreen=yes\nmusicdir=/b\n");
  ASSERT_TRUE(ReadSettings());
  writeconfaudio("bluetooth");
  EXPECT_EQ(ReadTextFile(Conf()), "touchscreen=yes\nmusicdir=/b\naudio=bluetooth\n");
  EXPECT_EQ(getparam("ondrel.conf", "audio"), "bluetooth");
}

TEST_F(SettingsFolder, WriteconfaudioOnMissingFileWritesEmptyValues) {
  StartLogCapture();
  writeconfaudio("digital");
  std::string log = StopLogCapture();
  EXPECT_EQ(ReadTextFile(Conf()), "touchscreen=\nmusicdir=\naudio=digital\n");
  EXPECT_NE(FindLine(LogLines(log), "WriteConf: Write Successful"), -1) << log;
}

// Positions refer to the string as it is at each search. In "HOME='/home/user'" the first quote is
// at 5; once it is removed, the second is at 15. A quote at position 0 is found but stays, so both
// searches report 0. -1 means none was found, and a third quote is left alone, as in "a'b'c'd".
TEST(RemoveQuotes, RemovesUpToTwoQuotesAndLogsEachSearch) {
  struct Case {
    std::string input, output;
    int first, second;
  } cases[] = {
      {"HOME='/home/user'", "HOME=/home/user", 5, 15},
      {"HOME=/home/user", "HOME=/home/user", -1, -1},
      {"'/home/user'", "'/home/user'", 0, 0},
      {"it's", "its", 2, -1},
      {"a'b'c'd", "abc'd", 1, 2},
      {"", "", -1, -1},
  };
  for (const Case& c : cases) {
    StartLogCapture();
    std::string got = RemoveQuotes(c.input);
    std::string log = StopLogCapture();
    EXPECT_EQ(got, c.output) << c.input;
    EXPECT_EQ(log, "RemoveQuotes: Found quote at: " + std::to_string(c.first) +
                       "\nRemoveQuotes: Found quote at: " + std::to_string(c.second) + "\n")
        << c.input;
  }
}

// The delimiters are a set of characters, not one string, so "\r\n" counts as a single gap, and
// leading, trailing or doubled delimiters yield no empty tokens.
TEST(Tokenize, AppendsEveryRunOfNonDelimiters) {
  using Tokens = std::vector<std::string>;
  struct Case {
    std::string text, delimiters;
    Tokens tokens;
  } cases[] = {
      {"\n\nfirst line\r\nsecond line", "\n\r", {"first line", "second line"}},
      {"a,,b,", ",", {"a", "b"}},
      {",,,", ",", {}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {"a b\tc", " \t", {"a", "b", "c"}},
      {"x\n", "\n\r", {"x"}},
  };
  for (const Case& c : cases) {
    // A fresh vector for each case, because tokenize adds to what is already there, as the check
    // after the loop shows.
    Tokens tokens;
    tokenize(c.text, tokens, c.delimiters);
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
  Tokens kept = {"old"};
  tokenize("x y", kept, " ");
  EXPECT_EQ(kept, (Tokens{"old", "x", "y"}));
}

// The settings record forgives what editors and people do to the file; values
// the program wrote itself read back exactly.
TEST(ParseSettings, ToleratesLineEndsBlanksAndOddLines) {
  struct Case {
    const char* what;
    std::string text;
    // Filled by position: touchscreen, musicdir, audio, volume, replaygain, player, albumstart,
    // shuffle, scrobble, order. Members left off the end are empty. This is not the order of the
    // lines in the file, and a member inserted in the middle would shift the values of these
    // cases.
    settingsstruct expected;
  } cases[] = {
      {"as the program writes it", "touchscreen=no\nmusicdir=/home/u/Music\naudio=default\n",
       {"no", "/home/u/Music", "default", "", "", "", "", ""}},
      {"Windows line ends", "touchscreen=yes\r\nmusicdir=/m\r\naudio=digital\r\n", {"yes", "/m", "digital", "", "", "", "", ""}},
      {"trailing blanks after the path", "musicdir=/My Music \t\n", {"", "/My Music", "", "", "", "", "", ""}},
      {"blanks around '='", "  musicdir = /m\naudio\t=\tbluetooth\n", {"", "/m", "bluetooth", "", "", "", "", ""}},
      {"blanks inside the value stay", "musicdir=/a b  c\n", {"", "/a b  c", "", "", "", "", "", ""}},
      {"'~/' is kept as written", "musicdir=~/Other\n", {"", "~/Other", "", "", "", "", "", ""}},
      {"'=' inside the value", "musicdir=/media/card/a=b\n", {"", "/media/card/a=b", "", "", "", "", "", ""}},
      {"another separator, as getparam reads it", "audio:digital\n", {"", "", "digital", "", "", "", "", ""}},
      {"repeated key: the last wins", "audio=digital\naudio=bluetooth\n", {"", "", "bluetooth", "", "", "", "", ""}},
      {"key alone reads as empty", "audio=digital\naudio\n", {"", "", "", "", "", "", "", ""}},
      {"unknown keys and junk are passed over", "extra=1\n\n=x\n#audio=digital\n", {"", "", "", "", "", "", "", ""}},
      {"later settings", "volume=70\nreplaygain=album\nplayer=mpv\nscrobble=yes\n",
       {"", "", "", "70", "album", "mpv", "", "", "yes"}},
      {"how albums start and album shuffle", "albumstart=lastplace\nshuffle=albums\n",
       {"", "", "", "", "", "", "lastplace", "albums"}},
      {"album order", "order=added\n", {"", "", "", "", "", "", "", "", "", "added"}},
      {"album order with blanks and a carriage return", " order = path \r\n",
       {"", "", "", "", "", "", "", "", "", "path"}},
      {"no final line end", "touchscreen=no\naudio=digital", {"no", "", "digital", "", "", "", "", ""}},
      {"empty file", "", {}},
  };
  // Comparing member by member makes a failure name the setting. A member added to the record
  // needs its own line here, or a wrong value in it goes unnoticed.
  for (const Case& c : cases) {
    settingsstruct got = ParseSettings(c.text);
    EXPECT_EQ(got.touchscreen, c.expected.touchscreen) << c.what;
    EXPECT_EQ(got.musicdir, c.expected.musicdir) << c.what;
    EXPECT_EQ(got.audio, c.expected.audio) << c.what;
    EXPECT_EQ(got.volume, c.expected.volume) << c.what;
    EXPECT_EQ(got.replaygain, c.expected.replaygain) << c.what;
    EXPECT_EQ(got.player, c.expected.player) << c.what;
    EXPECT_EQ(got.scrobble, c.expected.scrobble) << c.what;
    EXPECT_EQ(got.albumstart, c.expected.albumstart) << c.what;
    EXPECT_EQ(got.shuffle, c.expected.shuffle) << c.what;
    EXPECT_EQ(got.order, c.expected.order) << c.what;
  }
}

TEST_F(SettingsFolder, ReadSettingsFillsTheRecordOrEmptiesIt) {
  WriteTextFile(Conf(), "touchscreen=yes\r\nmusicdir = /m \r\naudio=digital\r\n");
  EXPECT_TRUE(ReadSettings());
  EXPECT_EQ(settings.touchscreen, "yes");
  EXPECT_EQ(settings.musicdir, "/m");
  EXPECT_EQ(settings.audio, "digital");
  // Removing the file after a successful read shows that a failed read empties the record instead
  // of leaving the earlier /m and digital in it.
  std::remove(Conf().c_str());
  EXPECT_FALSE(ReadSettings());
  EXPECT_EQ(settings.musicdir, "");
  EXPECT_EQ(settings.audio, "");
}

// The three lines alone, byte for byte as writeconf writes them, until the user
// changes a later setting; from then on every rewrite keeps it.
TEST_F(SettingsFolder, SaveSettingsWritesTheThreeLinesThenLaterSettings) {
  settings = {"no", "/home/u/Music", "default", "", "", "", "", ""};
  StartLogCapture();
  EXPECT_TRUE(SaveSettings());
  std::string log = StopLogCapture();
  EXPECT_EQ(ReadTextFile(Conf()), "touchscreen=no\nmusicdir=/home/u/Music\naudio=default\n");
  EXPECT_EQ(log, "WriteConf: About to write conf file: " + Conf() +
                     "|touchscreen=no|musicdir=/home/u/Music|audio=default\nWriteConf: Write Successful\n");

  // Set in a different order from the expected file, whose line order is fixed. The replaygain and
  // albumstart settings stay empty and so get no line at all, unlike the first three, which are
  // written even when empty.
  settings.player = "mpv";
  settings.volume = "40";
  settings.shuffle = "off";
  settings.scrobble = "yes";
  settings.order = "added";
  EXPECT_TRUE(SaveSettings());
  writeconfaudio("bluetooth");
  const std::string expected =
      "touchscreen=no\nmusicdir=/home/u/Music\naudio=bluetooth\nvolume=40\nplayer=mpv\nscrobble=yes\nshuffle=off\n"
      "order=added\n";
  EXPECT_EQ(ReadTextFile(Conf()), expected);
  // A copy is needed because ReadSettings overwrites the global record it is compared with.
  settingsstruct before = settings;
  ASSERT_TRUE(ReadSettings());
  EXPECT_EQ(settings.audio, "bluetooth");
  EXPECT_EQ(settings.volume, before.volume);
  EXPECT_EQ(settings.player, before.player);
  EXPECT_EQ(settings.shuffle, before.shuffle);
  EXPECT_EQ(settings.scrobble, "yes");
  EXPECT_EQ(settings.order, "added");
  EXPECT_EQ(settings.replaygain, "");
  EXPECT_EQ(settings.albumstart, "");
}

// A settings folder that cannot be written: the change stays in memory, the file is not there.
TEST_F(SettingsFolder, SaveIntoAFileInPlaceOfTheFolderFailsAndKeepsTheRecord) {
  WriteTextFile(dir / "dotfile", "not a folder");
  // A path that runs through a regular file cannot be opened by any user, so the failure does not
  // depend on permissions, which root would bypass.
  confprefix = dir / "dotfile/";
  settings = {"no", "/m", "default", "", "", "", "", ""};
  StartLogCapture();
  // Unlike writeconf, SaveSettings reports the failed write through its result.
  EXPECT_FALSE(SaveSettings());
  writeconfaudio("digital");
  std::string log = StopLogCapture();
  EXPECT_EQ(settings.audio, "digital");
  EXPECT_NE(log.find("WriteConf: Unable to create " + confprefix + "ondrel.conf file"), std::string::npos) << log;
  EXPECT_EQ(ReadTextFile(dir / "dotfile"), "not a folder");
}
