// The album scan: the music file test, the album order, the walk and its log.
#include "library/scan.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "testsupport.h"

namespace {

// Creates each file (empty) with its missing parent folders.
void MakeFiles(const std::string& root, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::string path = root + "/" + file;
    // The slash joined in above guarantees that rfind finds one. A bare name such as "top.mp3"
    // gives root itself as the folder to make.
    MakeDirs(path.substr(0, path.rfind('/')));
    WriteTextFile(path, "");
  }
}

struct ScanOutcome {
  // Stays -1 when no scan reported back, which keeps that apart from seekdir's own 0 and 1.
  int result = -1;
  std::vector<std::string> dirs;
  std::vector<std::string> log;
};

// The list is taken by value: seekdir works on this copy, and the outcome carries what became of
// it. A test can therefore start from a list that already has entries.
ScanOutcome Scan(const std::string& musicdir, std::vector<std::string> dirs = {},
                 std::atomic<int>* found = nullptr) {
  ScanOutcome outcome;
  StartLogCapture();
  outcome.result = seekdir(dirs, musicdir, found);
  outcome.log = LogLines(StopLogCapture());
  outcome.dirs = dirs;
  return outcome;
}

// Divides the child's output: log lines come before it, then the result on one line, then one
// folder per line.
const char* const EndOfLog = "--- end of scan log ---";

// Runs the scan in a child process after prepare() has set up the child's world
// (its user, its mounts). prepare returns a reason to skip, or "" when ready.
// Sets skip when the child could not be prepared.
ScanOutcome ScanInChild(const std::string& musicdir, const std::function<std::string()>& prepare,
                        std::string& skip) {
  ScanOutcome outcome;
  int pipefd[2];
  if (pipe(pipefd) != 0) {
    ADD_FAILURE() << "pipe failed";
    return outcome;
  }
  // Text still buffered at the fork would be copied into the child and flushed into the pipe as
  // well, where it would be read as part of the scan log.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    // The scan's log goes to standard output, so from here on it travels to the parent, and so
    // does anything prepare() prints.
    dup2(pipefd[1], STDOUT_FILENO);
    alarm(60);  // a walk that never ends fails the test instead of hanging it
    std::string reason = prepare();
    if (!reason.empty()) {
      // The reason travels as the last line of output and exit status 3 marks it as a skip; both
      // are checked in the parent.
      std::printf("SKIP %s\n", reason.c_str());
      std::fflush(stdout);
      // Leaves without running the exit handlers and static destructors inherited from the test
      // program, and without going back into the test. _exit does not flush stdio, hence the
      // fflush before it.
      _exit(3);
    }
    std::vector<std::string> dirs;
    int result = seekdir(dirs, musicdir);
    std::printf("%s\n%d\n", EndOfLog, result);
    for (const std::string& dir : dirs) std::printf("%s\n", dir.c_str());
    std::fflush(stdout);
    _exit(0);
  }
  // The parent has to drop its own write end, or the read loop below would never see the end of
  // the pipe after the child exits.
  close(pipefd[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipefd[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(pipefd[0]);
  int status = 0;
  // Waiting comes after the pipe is drained. The other way round, a child with more output than
  // the pipe holds would block in its write while the parent blocked here.
  waitpid(pid, &status, 0);
  std::vector<std::string> lines = LogLines(text);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3 && !lines.empty()) {
    // The last line is taken because prepare() or its commands may have printed something earlier.
    // The text keeps its "SKIP " prefix.
    skip = lines.back();
    return outcome;
  }
  // A child ended by the alarm was killed by a signal, so WIFEXITED is false and the failure shows
  // here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "scan child ended with status " << status;
  int end = FindLine(lines, EndOfLog);
  // Requires the marker and a result line after it, which also keeps the ranges below within the
  // list: end + 2 is at most lines.size().
  if (end < 0 || end + 1 >= static_cast<int>(lines.size())) {
    ADD_FAILURE() << "scan child gave no result:\n" << text;
    return outcome;
  }
  // With two log lines the marker is at index 2, the result at 3 and the folders start at 4. When
  // no album was found the last range is empty.
  outcome.log.assign(lines.begin(), lines.begin() + end);
  outcome.result = std::atoi(lines[end + 1].c_str());
  outcome.dirs.assign(lines.begin() + end + 2, lines.end());
  return outcome;
}

// Counts lines equal to the whole text; a line that merely contains it does not count.
int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line == text;
  return n;
}

}  // namespace

TEST(IsTrackFile, EightEndingsInAnyCase) {
  // The ending needs its dot, so ".mp3" is a track and "mp3" is not. It also has to close the
  // name: a trailing blank, slash or further ending makes it no track.
  struct Case {
    const char* name;
    bool track;
  } cases[] = {
      {"song.mp3", true},    {"song.ogg", true},     {"song.oga", true},    {"song.opus", true},
      {"song.flac", true},   {"song.m4a", true},     {"song.wav", true},    {"song.wv", true},
      {"song.MP3", true},    {"Intro.FLAC", true},   {"song.Ogg", true},    {"song.OPUS", true},
      {"song.M4A", true},    {"song.WaV", true},     {"song.WV", true},     {"song.oGA", true},
      {".mp3", true},        {".wv", true},          {"._a.mp3", true},     {"a.b.ogg", true},
      {"mp3", false},        {"flac", false},        {"song.mp3 ", false},  {"song.mp4", false},
      {"song.fla", false},   {"song.flacc", false},  {"song.v", false},     {"song.aac", false},
      {"cover.jpg", false},  {"", false},            {"song.mp3.txt", false}, {"song.", false},
      {"song.mp3/", false},  {"song.opus.part", false}, {"wv", false},     {".", false},
  };
  // The quotes make an empty name or a trailing blank visible in a failure message.
  for (const Case& c : cases) EXPECT_EQ(IsTrackFile(c.name), c.track) << '"' << c.name << '"';
}

TEST(IsDirectory, FollowsLinksAndLogsOnlyWhatStatSees) {
  ScratchDir dir;
  MakeDirs(dir / "folder");
  WriteTextFile(dir / "file.mp3", "");
  ASSERT_EQ(symlink((dir / "folder").c_str(), (dir / "link").c_str()), 0);
  // The target is never created, so stat() fails on the link just as it does on a missing path:
  // the answer is false and no line is logged.
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  // The answers are kept in variables and checked after the capture ends, so that only the five
  // calls run while the log is being recorded.
  StartLogCapture();
  bool folder = IsDirectory((dir / "folder").c_str());
  bool link = IsDirectory((dir / "link").c_str());
  bool file = IsDirectory((dir / "file.mp3").c_str());
  bool dangling = IsDirectory((dir / "dangling").c_str());
  bool missing = IsDirectory((dir / "missing").c_str());
  std::string log = StopLogCapture();
  EXPECT_TRUE(folder);
  EXPECT_TRUE(link);
  EXPECT_FALSE(file);
  EXPECT_FALSE(dangling);
  EXPECT_FALSE(missing);
  EXPECT_EQ(log, "isDiretory PATH: " + (dir / "folder") + " is FOLDER\n" + "isDiretory PATH: " + (dir / "link") +
                     " is FOLDER\n" + "isDirectory PATH: " + (dir / "file.mp3") + " is OTHER\n");
}

TEST(Countdir, CountsTrackFilesOfThatFolderOnly) {
  ScratchDir dir;
  // Nine of these are ordinary track files and ".mp3" is the tenth; the link to a.mp3 made below
  // brings the count to 11. The track in sub belongs to sub and is not counted here.
  MakeFiles(dir.path, {"a.mp3", "b.ogg", "c.flac", "D.MP3", "e.Opus", "f.m4a", "g.wav", "h.WV", "i.oga",
                       "cover.jpg", ".mp3", "sub/e.mp3", "elsewhere.txt"});
  MakeDirs(dir / "folder.flac");
  // Relative targets are resolved from the folder holding the link, so this one reaches a.mp3
  // beside it.
  ASSERT_EQ(symlink("a.mp3", (dir / "linked.mp3").c_str()), 0);
  ASSERT_EQ(symlink("sub", (dir / "linked-folder.mp3").c_str()), 0);
  ASSERT_EQ(symlink("gone.mp3", (dir / "dangling.mp3").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.mp3").c_str(), 0644), 0);
  StartLogCapture();
  int count = countdir(dir.path);
  int missing = countdir(dir / "missing");
  std::string log = StopLogCapture();
  EXPECT_EQ(count, 11) << "nine files, .mp3 and the link to a file";
  EXPECT_EQ(missing, 0);
  // Only the folder that cannot be opened leaves a line. The dangling link, the FIFO and the
  // folders with track names are passed over in silence.
  EXPECT_EQ(log, "Cannot open directory for count '" + (dir / "missing") + "'\n");
}

TEST(Seekdir, AlbumsInCaseInsensitivePathOrder) {
  ScratchDir dir;
  // Twelve folders are made but ten hold tracks of their own: c and Rock contain nothing but
  // subfolders, so they are neither listed nor counted.
  MakeFiles(dir.path, {"B/x.mp3", "a/y.ogg", "c/sub/z.flac", "Rock - Live/1.mp3", "Rock/Abba/2.mp3",
                       "A2/CD2/3.mp3", "A2/1.ogg", "abc/1.mp3", "ABD/1.mp3", "ab/1.mp3"});
  std::atomic<int> found{0};
  ScanOutcome scan = Scan(dir.path, {}, &found);
  EXPECT_EQ(scan.result, 0);
  EXPECT_EQ(found.load(), 10) << "the progress count is the number of albums, not of folders";
  // Whole paths are compared without regard to case, character by character. "Rock - Live"
  // precedes "Rock/Abba" because a blank sorts before a slash, and "A2" precedes "ab" because a
  // digit sorts before a letter.
  std::vector<std::string> expected = {dir / "a",   dir / "A2",          dir / "A2/CD2",     dir / "ab",
                                       dir / "abc", dir / "ABD",         dir / "B",          dir / "c/sub",
                                       dir / "Rock - Live", dir / "Rock/Abba"};
  EXPECT_EQ(scan.dirs, expected);
}

TEST(Seekdir, WhatIsAndIsNotAnAlbum) {
  ScratchDir dir;
  // top.mp3 lies directly in the music folder, which is not itself an album. Of the Deep chain
  // only the innermost folder holds a track, so only that one is expected.
  MakeFiles(dir.path, {"top.mp3", "Upper/Song.MP3", "Upper/Intro.FLAC", "Hidden/._a.mp3", "Bare/.mp3",
                       ".cache/x.mp3", "Empty/cover.jpg", "Deep/1/2/3/4/5/6/7/8/t.flac", "Opus/1.opus",
                       "Aac/1.M4A", "Wave/1.wav", "Pack/1.wv", "Oga/1.oga", "Shelf/x.flac/notes.txt",
                       "Store/a.txt"});
  MakeDirs(dir / "Real");
  MakeDirs(dir / "Bonus/bonus.mp3");
  WriteTextFile(dir / "Real/t.ogg", "");
  ASSERT_EQ(symlink((dir / "Real").c_str(), (dir / "Link").c_str()), 0);
  // Store's only track is this link, and Store still counts as an album. A link to a file is
  // accepted as a track, whereas the link to the folder Real just above is not walked.
  ASSERT_EQ(symlink((dir / "Real/t.ogg").c_str(), (dir / "Store/linked.ogg").c_str()), 0);
  MakeDirs(dir / "Gone");
  ASSERT_EQ(symlink((dir / "nowhere.mp3").c_str(), (dir / "Gone/dangling.mp3").c_str()), 0);
  MakeDirs(dir / "Pipe");
  ASSERT_EQ(mkfifo((dir / "Pipe/stream.mp3").c_str(), 0644), 0);
  ScanOutcome scan = Scan(dir.path);
  EXPECT_EQ(scan.result, 0);
  // Not albums: Bonus and Shelf hold only folders with track names, Gone a dangling link, Pipe a FIFO.
  std::vector<std::string> expected = {dir / "Aac",  dir / "Bare", dir / "Deep/1/2/3/4/5/6/7/8", dir / "Hidden",
                                       dir / "Oga",  dir / "Opus", dir / "Pack",  dir / "Real",
                                       dir / "Store", dir / "Upper", dir / "Wave"};
  EXPECT_EQ(scan.dirs, expected);
  // The line for an ignored entry gives its bare name, unlike the other lines, which give the full
  // path.
  EXPECT_EQ(Count(scan.log, "SeekDir: Ignoring .cache"), 1);
  EXPECT_EQ(FindLine(scan.log, "SeekDir: Scanning " + (dir / ".cache")), -1);
  EXPECT_EQ(FindLine(scan.log, "SeekDir: Scanning " + (dir / "Link")), -1) << "a link is not followed";
  EXPECT_EQ(FindLine(scan.log, "SeekDir: Readdir failed", true), -1) << "this file system reports types";
  EXPECT_NE(FindLine(scan.log, "SeekDir: Scanning " + (dir / "Bonus/bonus.mp3")), -1) << "a folder is walked";
}

TEST(Seekdir, MusicOnlyAtTheTopGivesNoAlbum) {
  ScratchDir dir;
  MakeFiles(dir.path, {"a.mp3", "b.ogg", "sub/cover.png"});
  ScanOutcome scan = Scan(dir.path);
  EXPECT_EQ(scan.result, 0);
  EXPECT_TRUE(scan.dirs.empty());
  // The music folder itself gets no "Scanning" line, and a folder without tracks gets no "Found
  // Music" line, which leaves this single one.
  EXPECT_EQ(scan.log, std::vector<std::string>{"SeekDir: Scanning " + (dir / "sub")});
}

TEST(Seekdir, SubfoldersAreLoggedAndFoundBeforeTheirParent) {
  ScratchDir dir;
  MakeFiles(dir.path, {"A/a.mp3", "A/CD2/b.mp3", "A/CD2/Bonus/c.ogg"});
  ScanOutcome scan = Scan(dir.path);
  // A folder is reported as found only after its subfolders have been walked, so the innermost
  // comes first here. The list of albums is sorted afterwards, which puts each parent back in
  // front of its subfolders.
  std::vector<std::string> expected_log = {
      "SeekDir: Scanning " + (dir / "A"),
      "SeekDir: Scanning " + (dir / "A/CD2"),
      "SeekDir: Scanning " + (dir / "A/CD2/Bonus"),
      "SeekDir: Found Music in " + (dir / "A/CD2/Bonus"),
      "SeekDir: Found Music in " + (dir / "A/CD2"),
      "SeekDir: Found Music in " + (dir / "A"),
  };
  EXPECT_EQ(scan.log, expected_log);
  EXPECT_EQ(scan.dirs, (std::vector<std::string>{dir / "A", dir / "A/CD2", dir / "A/CD2/Bonus"}));
}

TEST(Seekdir, TrailingSlashStaysAndTheWholeListIsSorted) {
  ScratchDir dir;
  MakeFiles(dir.path, {"b/1.mp3", "D/1.mp3"});
  // The entries given in advance are out of order, to show that the final sort covers them too and
  // not just the new albums. The scratch folder's path has to sort between /aa and /zz for the
  // expected list to hold.
  ScanOutcome scan = Scan(dir.path + "/", {"/zz/earlier", "/aa/earlier"});
  EXPECT_EQ(scan.result, 0);
  // seekdir joins names with a slash of its own and does not trim the one it was given, hence the
  // double slash in the paths.
  EXPECT_EQ(scan.dirs, (std::vector<std::string>{"/aa/earlier", dir.path + "//b", dir.path + "//D", "/zz/earlier"}));
}

TEST(Seekdir, MissingMusicFolderLeavesTheListAlone) {
  ScratchDir dir;
  // The list is out of order on purpose: if the sort still ran after the failed open, "/a" would
  // come first.
  ScanOutcome scan = Scan(dir / "missing", {"/z", "/a"});
  EXPECT_EQ(scan.result, 1);
  EXPECT_EQ(scan.dirs, (std::vector<std::string>{"/z", "/a"})) << "nothing appended, nothing sorted";
  EXPECT_EQ(scan.log, std::vector<std::string>{"SeekDir: Cannot open directory '" + (dir / "missing") + "'"});
}

// Root reads any folder, so the unreadable folder is met by a child that runs as "nobody".
TEST(Seekdir, UnreadableSubfolderIsLoggedTwiceAndSkipped) {
  ScratchDir dir;
  MakeFiles(dir.path, {"Open/a.mp3", "Locked/b.mp3", "Locked/Inner/c.mp3", "Zed/d.ogg"});
  // The child that becomes "nobody" has to be able to enter and list the scratch folder itself;
  // only Locked is to stop it.
  ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir / "Locked").c_str(), 0), 0);
  std::string locked = dir / "Locked";
  std::string skip;
  ScanOutcome scan = ScanInChild(dir.path, [&]() -> std::string {
    // The order matters: groups first, then the group id, the user id last. Once setuid has given
    // up root, the process may no longer change its groups. A user who is not root is already
    // bound by the folder's mode and skips all this.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      return "cannot become nobody";
    }
    struct stat info;
    // Reaching a file inside needs search permission on Locked. If stat() succeeds anyway, the
    // mode does not bind this user and the test would prove nothing.
    if (stat((locked + "/b.mp3").c_str(), &info) == 0) return "this user reads folders with mode 000";
    return "";
  }, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_EQ(scan.result, 0);
  EXPECT_EQ(scan.dirs, (std::vector<std::string>{dir / "Open", dir / "Zed"}));
  int scanning = FindLine(scan.log, "SeekDir: Scanning " + locked);
  ASSERT_NE(scanning, -1);
  // Makes sure that the two lines after the "Scanning" line exist before they are indexed.
  ASSERT_LT(scanning + 2, static_cast<int>(scan.log.size()));
  // Two attempts to open the folder fail, first the walk's and then the track count's, and each
  // logs in its own words.
  EXPECT_EQ(scan.log[scanning + 1], "SeekDir: Cannot open directory '" + locked + "'");
  EXPECT_EQ(scan.log[scanning + 2], "Cannot open directory for count '" + locked + "'");
  EXPECT_EQ(FindLine(scan.log, "SeekDir: Found Music in " + locked), -1);
  EXPECT_EQ(scan.log.size(), 7u) << "Open and Zed: two lines each; Locked: three";
}

// File systems without entry types make the walk use stat(), which follows links.
// A small ext2 image without the "filetype" feature is such a file system; it is
// mounted read-only in a private mount namespace of a child process, so the mount
// ends with the child. Skipped where images cannot be made or mounted.
class StatFallbackTest : public ::testing::Test {
 protected:
  // These three are initialised in the order they are declared, each from the one before, so they
  // cannot be reordered.
  ScratchDir dir;
  std::string mnt = dir / "mnt";
  std::string music = mnt + "/music";

  // Builds the image from a folder tree made by fill(root).
  std::string MakeImage(const std::function<void(const std::string&)>& fill) {
    std::string root = dir / "tree";
    MakeDirs(root);
    MakeDirs(mnt);
    // The tree has to be complete before mke2fs runs, since -d copies it into the image as it
    // stands at that moment.
    fill(root);
    std::string cmd = "mke2fs -q -t ext2 -O ^filetype,^dir_index -d '" + root + "' '" + (dir / "image") +
                      "' 4M >/dev/null 2>&1";
    // Follows the same convention as prepare(): an empty string means success, anything else is
    // the reason to skip.
    return std::system(cmd.c_str()) == 0 ? "" : "mke2fs cannot build an ext2 image here";
  }

  ScanOutcome ScanImage(std::string& skip) {
    std::string image = dir / "image";
    std::string where = mnt;
    // This runs after the fork, so the namespace and the mount exist in the child alone; the test
    // process continues to see an empty mnt folder.
    return ScanInChild(music, [image, where]() -> std::string {
      if (unshare(CLONE_NEWNS) != 0) return "no private mount namespace";
      // A new namespace can still share mount events with the one it was copied from. Making
      // everything under / private first keeps the image's mount from appearing outside.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "cannot make mounts private";
      // The redirection keeps mount's messages out of the child's standard output, which
      // ScanInChild reads back as the scan log.
      std::string cmd = "mount -o loop,ro '" + image + "' '" + where + "' >/dev/null 2>&1";
      if (std::system(cmd.c_str()) != 0) return "cannot mount an ext2 image";
      return "";
    }, skip);
  }
};

TEST_F(StatFallbackTest, FollowsLinksLogsEveryEntryAndEndsOnLinkCycles) {
  std::string made = MakeImage([](const std::string& root) {
    MakeFiles(root, {"music/A/a.mp3", "music/A/CD2/b.mp3", "music/.hidden/c.mp3", "music/A/notes.txt",
                     "elsewhere/Live/d.ogg", "elsewhere/Live/e.WV"});
    MakeDirs(root + "/music/Fake/x.flac");  // a folder with a track name: walked, never a track
    // Links back to ancestors, two in a row at two levels: unguarded, this walk doubles at every level.
    const char* const links[][2] = {{"music/top", "."},          {"music/again", "."},
                                    {"music/A/up", ".."},        {"music/A/CD2/back", ".."},
                                    {"music/A/CD2/root", "../.."}};
    // Each pair is the link's name and its target. The targets are relative because the tree is
    // copied into an image and mounted elsewhere, where absolute paths would no longer lead into
    // it.
    for (const auto& link : links) {
      // A failed ASSERT leaves only this lambda, not the test: MakeImage would go on to build the
      // image from the unfinished tree.
      ASSERT_EQ(symlink(link[1], (root + "/" + link[0]).c_str()), 0) << link[0];
    }
    // Points outside the music folder but stays inside the image. Its tracks can be reached only
    // by following the link.
    ASSERT_EQ(symlink("../elsewhere/Live", (root + "/music/Linked").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (root + "/music/dangling").c_str()), 0);
  });
  if (!made.empty()) GTEST_SKIP() << made;
  std::string skip;
  ScanOutcome scan = ScanImage(skip);
  if (!skip.empty()) GTEST_SKIP() << skip;

  EXPECT_EQ(scan.result, 0);
  // Linked is an album here because stat() follows the link, in contrast to a file system that
  // reports types. A and CD2 are listed once each although several links lead to them again.
  EXPECT_EQ(scan.dirs, (std::vector<std::string>{music + "/A", music + "/A/CD2", music + "/Linked"}));
  // One line for every entry read: music (. .. A .hidden top again Linked dangling Fake),
  // A (. .. a.mp3 CD2 notes.txt up), CD2 (. .. b.mp3 back root), Linked (. .. d.ogg e.WV),
  // Fake (. .. x.flac), x.flac (. ..).
  EXPECT_EQ(Count(scan.log, "SeekDir: Readdir failed to return filetype, using stat()"), 9 + 6 + 5 + 4 + 3 + 2);
  EXPECT_EQ(Count(scan.log, "isDiretory PATH: " + music + "/Fake/x.flac is FOLDER"), 1);
  // Exactly one line for a track file: counting the tracks of Linked does not log it again.
  EXPECT_EQ(Count(scan.log, "isDirectory PATH: " + music + "/Linked/e.WV is OTHER"), 1);
  // The entries "." and ".." are looked up like the others before the walk drops them, so they
  // have their lines too.
  for (const std::string& folder : {music + "/.", music + "/..", music + "/A", music + "/top", music + "/A/CD2",
                                    music + "/A/CD2/back", music + "/Linked"}) {
    EXPECT_EQ(Count(scan.log, "isDiretory PATH: " + folder + " is FOLDER"), 1) << folder;
  }
  EXPECT_EQ(Count(scan.log, "isDirectory PATH: " + music + "/A/notes.txt is OTHER"), 1);
  EXPECT_EQ(FindLine(scan.log, "isDirectory PATH: " + music + "/dangling", true), -1) << "stat failed: no line";
  EXPECT_EQ(Count(scan.log, "SeekDir: Ignoring .hidden"), 1);
  // Three of these lead to music, counting A/up and CD2/root with top, and again makes a fourth;
  // CD2/back leads to A. The starting folder therefore has to be remembered as scanned, just like
  // the folders met on the way.
  for (const std::string& link : {music + "/top", music + "/again", music + "/A/up", music + "/A/CD2/back",
                                  music + "/A/CD2/root"}) {
    int scanning = FindLine(scan.log, "SeekDir: Scanning " + link);
    ASSERT_NE(scanning, -1) << link;
    // The "Scanning" line is written before the folder is recognised as a repeat, so the skip has
    // to be the very next line, with nothing read in between.
    EXPECT_EQ(scan.log[scanning + 1], "SeekDir: Already scanned, skipping " + link);
  }
  EXPECT_LT(FindLine(scan.log, "SeekDir: Found Music in " + music + "/A/CD2"),
            FindLine(scan.log, "SeekDir: Found Music in " + music + "/A"));
}
