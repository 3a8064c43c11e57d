// The library cache file: its text read back as written, everything else refused whole, and its
// writing never at the cost of other files.
#include "library/librarycache.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "host/settings.h"
#include "testsupport.h"

namespace {

// Backslash, newline, carriage return, trailing space, non-ASCII letters and a time of 0 are all
// here because a line-based text could lose or split them. The entries stand in an order that
// ignores case (A, b, Line, Trailing, Z), and a new one has to fit it, since the parser refuses a
// list out of the walk's order.
librarycache Sample() {
  return {"/media/card/Music",
          {{"/media/card/Music/A Band/First", 1700000000},
           {"/media/card/Music/b\\slash", 0},
           {"/media/card/Music/Line\nbreak\rand return", 1700000123},
           {"/media/card/Music/Trailing space ", 5},
           {"/media/card/Music/Z/Ü/Ωμέγα", 1800000000}}};
}

// The sizes are compared first, so the loop's index is in range for both lists. Order counts: the
// same albums in another order are not the same cache.
bool SameCache(const librarycache& a, const librarycache& b) {
  if (a.musicdir != b.musicdir || a.albums.size() != b.albums.size()) return false;
  for (size_t i = 0; i < a.albums.size(); ++i) {
    if (a.albums[i].folder != b.albums[i].folder || a.albums[i].firstseen != b.albums[i].firstseen) return false;
  }
  return true;
}

TEST(LibraryCache, TextReadsBackAsWritten) {
  const librarycache written = Sample();
  librarycache read;
  // An empty result means accepted; anything else is the reason for the refusal.
  EXPECT_EQ(ParseLibraryCache(LibraryCacheText(written), written.musicdir, read), "");
  EXPECT_TRUE(SameCache(read, written));
}

// A file cut anywhere, or with any byte changed, is refused whole: nothing of it reaches the strip.
TEST(LibraryCache, EveryCutAndEveryChangedByteIsRefused) {
  const librarycache written = Sample();
  const std::string text = LibraryCacheText(written);
  // The full length is left out, as that text is the one accepted. Length 0 is included, so an
  // empty text has to be refused too.
  for (size_t length = 0; length < text.size(); ++length) {
    librarycache read;
    EXPECT_NE(ParseLibraryCache(text.substr(0, length), written.musicdir, read), "") << "cut at " << length;
    EXPECT_TRUE(read.albums.empty());
  }
  for (size_t at = 0; at < text.size(); ++at) {
    // Each flip changes one bit, so the byte always differs: 0x01 gives a neighbouring character,
    // 0x20 swaps the case of an ASCII letter, 0x80 takes a byte into or out of the ASCII range.
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      librarycache read;
      EXPECT_NE(ParseLibraryCache(changed, written.musicdir, read), "") << "byte " << at << " ^ " << int(flip);
      EXPECT_TRUE(read.albums.empty());
    }
  }
}

// Texts with a right checksum that the program never writes: each is refused, for its reason.
TEST(LibraryCache, ListsTheWalkCannotGiveAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // below /m
    const char* why;
  };
  // LibraryCacheText writes these lists without checking them, so the checksum fits and only the
  // parser's rules for the list can refuse them.
  const Case cases[] = {
      {"out of the walk's order", {"/m/b", "/m/a"}, "damaged"},
      {"a folder twice", {"/m/a", "/m/a"}, "damaged"},
      {"a folder twice among its case variants", {"/m/A", "/m/a", "/m/A"}, "damaged"},
      {"a hidden folder", {"/m/a/.hidden"}, "damaged"},
      {"a parent step", {"/m/../etc"}, "damaged"},
      {"an empty name", {"/m/a//b"}, "damaged"},
      {"a trailing slash", {"/m/a/"}, "damaged"},
      {"an absolute path", {"/m//etc"}, "damaged"},
      {"no albums", {}, "empty"},
  };
  for (const Case& c : cases) {
    librarycache cache{"/m", {}};
    for (const std::string& folder : c.folders) cache.albums.push_back({folder, 1});
    librarycache read;
    EXPECT_EQ(ParseLibraryCache(LibraryCacheText(cache), "/m", read), c.why) << c.what;
    EXPECT_TRUE(read.albums.empty()) << c.what;
  }
  librarycache read;
  // Names that differ only in case are separate folders and are accepted in this order. The
  // refused case above, A, a, A, differs in that the same folder comes back after its variant.
  const librarycache variants{"/m", {{"/m/A", 1}, {"/m/a", 2}, {"/m/a/B", 3}, {"/m/a/b", 4}}};
  EXPECT_EQ(ParseLibraryCache(LibraryCacheText(variants), "/m", read), "");
  EXPECT_EQ(read.albums.size(), 4u);
  const std::string good = LibraryCacheText({"/m", {{"/m/a", 1}}});
  EXPECT_EQ(ParseLibraryCache(good, "/media/m", read), "of another music folder");
  // The music folder is compared as text, so a trailing slash alone makes it another folder.
  EXPECT_EQ(ParseLibraryCache(good, "/m/", read), "of another music folder");
  std::string later = good;
  // The new heading is as long as the 15 characters it replaces, and the rest of the text stays as
  // written. The expected reason names the format, not damage, so a newer file is told apart from
  // a broken one.
  later.replace(0, 15, "ondrel albums 2");
  EXPECT_EQ(ParseLibraryCache(later, "/m", read), "of another format");
  EXPECT_EQ(ParseLibraryCache("musicdir=/m\n", "/m", read), "not a cache");
  EXPECT_EQ(ParseLibraryCache(good + good, "/m", read), "damaged");
}

// Points the settings folder at a scratch folder for one test. The old prefix is saved by the
// member initialiser, before the constructor's body overwrites it, and is put back before the
// scratch folder is destroyed, because members go after the destructor's body. The log state is
// reset so that lines already logged by an earlier test don't change what this one sees.
struct CacheFolder {
  ScratchDir dir;
  std::string before = confprefix;
  CacheFolder() {
    confprefix = dir.path + "/";
    ResetLibraryCacheLog();
  }
  ~CacheFolder() { confprefix = before; }
};

TEST(LibraryCache, FileIsReadBackAndEachRefusalLogsOneLine) {
  CacheFolder folder;
  librarycache read;
  StartLogCapture();
  EXPECT_FALSE(ReadLibraryCache("/media/card/Music", read));
  EXPECT_EQ(LogLines(StopLogCapture()),
            std::vector<std::string>{"Library cache ignored (none yet), scanning the music folder"});

  ASSERT_TRUE(WriteLibraryCache(Sample()));
  StartLogCapture();
  EXPECT_TRUE(ReadLibraryCache("/media/card/Music", read));
  EXPECT_EQ(LogLines(StopLogCapture()),
            std::vector<std::string>{"Library cache: 5 albums of /media/card/Music"});
  EXPECT_TRUE(SameCache(read, Sample()));

  // The good text is kept to cut the damaged versions from and to restore the file afterwards.
  const std::string text = ReadTextFile(LibraryCachePath());
  const std::pair<std::string, std::string> damaged[] = {
      {text.substr(0, text.size() / 2), "Library cache ignored (cut short), scanning the music folder"},
      {"", "Library cache ignored (not a cache), scanning the music folder"},
  };
  // On the first round `read` still holds the five albums of the successful read above, so the
  // check for an empty list shows that a refusal clears old contents.
  for (const auto& d : damaged) {
    WriteTextFile(LibraryCachePath(), d.first);
    StartLogCapture();
    EXPECT_FALSE(ReadLibraryCache("/media/card/Music", read));
    EXPECT_EQ(LogLines(StopLogCapture()), std::vector<std::string>{d.second});
    EXPECT_TRUE(read.albums.empty());
  }
  // With the whole text back in place, the other music folder is the only thing left to refuse.
  WriteTextFile(LibraryCachePath(), text);
  StartLogCapture();
  EXPECT_FALSE(ReadLibraryCache("/media/other/Music", read));
  EXPECT_EQ(LogLines(StopLogCapture()),
            std::vector<std::string>{"Library cache ignored (of another music folder), scanning the music folder"});
}

// The music folder's parent renamed: the cache of a folder of the same name elsewhere gives the
// first-seen times of the albums found again below the new place, and nothing else. A cache of a folder
// of another name, or of this very folder, is none.
TEST(LibraryCache, AMovedMusicFolderKeepsItsFirstSeenTimes) {
  CacheFolder folder;
  librarycache moved;
  EXPECT_FALSE(ReadMovedLibraryCache("/home/new/Music", moved)) << "no file";
  ASSERT_TRUE(WriteLibraryCache(Sample()));
  // Only the last part of the path has to match, exactly and with case: "/Music" is found directly
  // below the root, while "MUSIC" and a trailing slash are not.
  const struct {
    const char* musicdir;
    bool found;
  } cases[] = {{"/home/new/Music", true},  {"/Music", true},           {"/media/card/Music", false},
               {"/home/new/Songs", false}, {"/home/new/Music/", false}, {"/home/new/MUSIC", false}};
  for (const auto& c : cases) EXPECT_EQ(ReadMovedLibraryCache(c.musicdir, moved), c.found) << c.musicdir;

  ASSERT_TRUE(ReadMovedLibraryCache("/home/new/Music", moved));
  // The cache keeps the old music folder as its own, while its albums' folders are already
  // rewritten to the new place.
  EXPECT_EQ(moved.musicdir, "/media/card/Music");
  ASSERT_EQ(moved.albums.size(), Sample().albums.size());
  EXPECT_EQ(moved.albums[0].folder, "/home/new/Music/A Band/First");
  EXPECT_EQ(moved.albums[4].folder, "/home/new/Music/Z/Ü/Ωμέγα");

  librarycache walked{"/home/new/Music",
                      {{"/home/new/Music/A Band/First", 42},
                       {"/home/new/Music/A Band/Second", 42},
                       {"/home/new/Music/Z/Ü/Ωμέγα", 42}}};
  // Two of the three walked albums are in the moved cache and take its times over the walk's 42;
  // the count returned is that of the matches.
  EXPECT_EQ(KeepFirstSeenTimes(walked, moved), 2u);
  EXPECT_EQ(walked.albums[0].firstseen, 1700000000);
  EXPECT_EQ(walked.albums[1].firstseen, 42) << "a new album keeps the walk's time";
  EXPECT_EQ(walked.albums[2].firstseen, 1800000000);

  // A damaged cache gives no times.
  const std::string text = ReadTextFile(LibraryCachePath());
  WriteTextFile(LibraryCachePath(), text.substr(0, text.size() - 3));
  EXPECT_FALSE(ReadMovedLibraryCache("/home/new/Music", moved));
  EXPECT_TRUE(moved.albums.empty());
}

// In a child with a small or read-only file system mounted over the settings folder: the cache is not
// written, the settings already there stay whole, and the refusal is logged once for the run.
TEST(LibraryCache, FullOrReadOnlyDiskKeepsTheOtherFiles) {
  struct Case {
    const char* options;
    const char* line;
  };
  const Case cases[] = {
      {"size=1m", "Library cache not written: too little free space"},
      {"size=8m,ro", "Library cache not written: the settings folder is read-only"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    // Output still buffered here would be copied into the child by fork and come out of the pipe
    // as well, spoiling the exact comparison below.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipefd[0]);
      dup2(pipefd[1], STDOUT_FILENO);
      // The child gets its own mount namespace, and making every mount private keeps the tmpfs
      // from spreading to the rest of the system. Without the rights for this the child exits with
      // 3, which the parent turns into a skip.
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=8m") != 0) {
        std::printf("SKIP no private mounts\n");
        std::fflush(stdout);
        _exit(3);
      }
      confprefix = dir.path + "/";
      // The settings are written while the 8 MB file system is still writable; the remount below
      // then shrinks it or makes it read-only.
      WriteTextFile(dir / "ondrel.conf", "musicdir=/m\n");
      if (mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | (std::string(c.options).find("ro") != std::string::npos ? MS_RDONLY : 0),
                c.options) != 0) {
        std::printf("SKIP cannot remount\n");
        _exit(3);
      }
      librarycache big{"/m", {}};
      // Starting at 100000 gives every number six digits, so the text order is the counting order
      // and the list is one the walk could give.
      for (int i = 0; i < 20000; ++i) big.albums.push_back({"/m/album " + std::to_string(100000 + i), 1});
      // The second write shows that the refusal is logged once only, while both calls still return
      // false.
      const bool first = WriteLibraryCache(big), second = WriteLibraryCache(big);
      std::printf("%d%d|%s|%d\n", first, second, ReadTextFile(dir / "ondrel.conf").c_str(),
                  access((dir / "albums.cache").c_str(), F_OK) == 0);
      // _exit doesn't flush stdio, so the result has to be flushed by hand. It is used so that the
      // child neither removes the scratch folder nor goes on with the parent's tests.
      std::fflush(stdout);
      _exit(0);
    }
    // The parent's copy of the write end has to be closed, or the read loop would never see the
    // end of the output.
    close(pipefd[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so a child with much output can't block on a full
    // pipe while the parent waits for it.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << out;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // One log line, then "00" for two failed writes, the settings unchanged, and 0 for no
    // albums.cache left behind.
    EXPECT_EQ(out, std::string(c.line) + "\n00|musicdir=/m\n|0\n") << c.options;
  }
}

}  // namespace
