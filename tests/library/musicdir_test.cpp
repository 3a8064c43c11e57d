#include "library/musicdir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/state.h"
#include "host/probes.h"
#include "testsupport.h"

namespace {

// A controlled world for the two shell commands: a scratch HOME, a stand-in
// `mount` first on PATH that prints the listing we choose and notes each call,
// and real folders under /media/<label> with labels no one else uses.
class MusicWorld : public ::testing::Test {
 protected:
  ScratchDir world;
  std::string home = world / "home";
  std::vector<std::string> mediaMade;
  ScopedHome homeEnv{home};
  ScopedEnv pathEnv{"PATH", world / "bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
  ScopedProbePath probe{world / "appdata"};

  void SetUp() override {
    ResetGlobalState();
    MakeDirs(home);
    MakeDirs(world / "bin");
    WriteTextFile(world / "bin/mount", "#!/bin/sh\necho \"$@\" >> " + ShellQuote(world / "mount-calls") +
                                           "\ncat " + ShellQuote(world / "mounts") + "\n");
    ASSERT_EQ(chmod((world / "bin/mount").c_str(), 0755), 0);
    WriteTextFile(world / "mounts", "");
  }

  void TearDown() override {
    for (const std::string& made : mediaMade) systemcmd("rm -rf -- " + ShellQuote(made));
    ResetGlobalState();
  }

  // A label of this test run, and its folder /media/<label> holding the given subfolders.
  std::string Medium(const std::string& name, const std::vector<std::string>& subfolders) {
    std::string label = "ondrel-test-" + std::to_string(getpid()) + "-" + name;
    std::string top = "/media/" + label;
    mediaMade.push_back(top);
    MakeDirs(top);
    for (const std::string& sub : subfolders) MakeDirs(top + "/" + sub);
    return label;
  }

  static std::string MountLine(const std::string& label) {
    return "/dev/sdb1 on /media/" + label + " type vfat (rw,nosuid,nodev) [" + label + "]\n";
  }

  void SetMounts(const std::string& listing) { WriteTextFile(world / "mounts", listing); }
  bool MountWasRun() const { return FileExists(world / "mount-calls"); }
  void BeHandheld() { MakeDirs(PandoraProbePath); }

  std::string Find(std::string* log = nullptr) {
    StartLogCapture();
    std::string found = FindMusicDir();
    std::string text = StopLogCapture();
    if (log) *log = text;
    return found;
  }
};

}  // namespace

TEST_F(MusicWorld, HomeMusicBeatsMusicAndLogsEachStep) {
  MakeDirs(home + "/Music");
  MakeDirs(home + "/music");
  SetMounts(MountLine(Medium("stick", {"music"})));
  std::string log;
  EXPECT_EQ(Find(&log), home + "/music");
  const std::string closing = std::to_string(5 + home.size());
  EXPECT_EQ(log, "RunningOnPandora: No\n"
                 "FindMusicDir1: HOME='" + home + "'\n\n"
                 "FindMusicDir2: HOME='" + home + "'\n"
                 "RemoveQuotes: Found quote at: 5\n"
                 "RemoveQuotes: Found quote at: " + closing + "\n"
                 "FindMusicDir3: HOME=" + home + "\n"
                 "FindMusicDir3: " + home + "/music\n");
  EXPECT_FALSE(MountWasRun());
}

TEST_F(MusicWorld, HomeFolderWinsOverMediaWithoutListingThem) {
  MakeDirs(home + "/Music");
  SetMounts(MountLine(Medium("stick", {"Music"})));
  EXPECT_EQ(Find(), home + "/Music");
  EXPECT_FALSE(MountWasRun());
}

TEST_F(MusicWorld, HomePathWithBlanksIsUsedWhole) {
  home = world / "my home";
  MakeDirs(home + "/Music");
  homeEnv.Set(home);
  EXPECT_EQ(Find(), home + "/Music");
}

TEST_F(MusicWorld, MediaSearchLastListedMediumWins) {
  std::string first = Medium("first", {"music"});
  std::string both = Medium("both", {"Music", "music"});
  std::string bare = Medium("bare", {});
  std::string filtered = Medium("filtered", {"Music"});
  SetMounts(MountLine(first) +
            "/dev/sdc1 on /media/nolabel type ext4 (rw)\n" +             // no "[": passed over
            "\r\n" + MountLine(both) +                                   // empty line, CRLF
            MountLine(bare) +                                            // no music folder
            "tmpfs on /media/" + filtered + " type tmpfs (rw) [" + filtered + "]\n");  // no "dev": grep drops it
  std::string log;
  EXPECT_EQ(Find(&log), "/media/" + both + "/music");
  EXPECT_TRUE(MountWasRun());
  EXPECT_EQ(ReadTextFile(world / "mount-calls"), "-l\n");
  EXPECT_EQ(LogLines(log).back(), "FindMusicDir3: ") << "nothing is logged in the media search";
}

TEST_F(MusicWorld, HandheldSearchesMediaOnly) {
  BeHandheld();
  MakeDirs(home + "/Music");
  std::string stick = Medium("stick", {"Music"});
  SetMounts(MountLine(stick));
  std::string log;
  EXPECT_EQ(Find(&log), "/media/" + stick + "/Music");
  EXPECT_EQ(log, "RunningOnPandora: Yes\n");
  SetMounts("");
  EXPECT_EQ(Find(), "");
}

// Without HOME, or with an empty one, the user database's home folder is searched
// (the end-to-end tests give it a Music folder); here it has none, so the media follow.
TEST_F(MusicWorld, NoHomeSearchesTheUserDatabasesHomeThenMedia) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string database = entry->pw_dir;
  if (FileExists(database + "/Music") || FileExists(database + "/music")) GTEST_SKIP() << database << " has music";
  MakeDirs(home + "/Music");
  std::string stick = Medium("stick", {"Music"});
  SetMounts(MountLine(stick));
  for (bool unset : {true, false}) {
    homeEnv.Set(unset ? nullptr : "");
    std::string log;
    EXPECT_EQ(Find(&log), "/media/" + stick + "/Music") << unset;
    std::vector<std::string> lines = LogLines(log);
    EXPECT_NE(FindLine(lines, unset ? "FindMusicDir2: " : "FindMusicDir2: HOME=''"), -1) << log;
    EXPECT_EQ(lines.back(), "FindMusicDir3: ") << log;
    EXPECT_TRUE(MountWasRun());
  }
}

// A home folder whose name the shell has to quote is searched exactly as the environment names it.
TEST_F(MusicWorld, HomeWithQuotesAndDollarsIsSearchedExactly) {
  for (const char* name : {"o'neil", "a'b'c", "$x \"y\"", "tab\there"}) {
    home = world / name;
    MakeDirs(home + "/Music");
    homeEnv.Set(home);
    EXPECT_EQ(Find(), home + "/Music") << name;
  }
  EXPECT_FALSE(MountWasRun());
}

TEST_F(MusicWorld, NothingAnywhereGivesEmpty) {
  SetMounts(MountLine(Medium("empty", {"Pictures"})));
  EXPECT_EQ(Find(), "");
  EXPECT_TRUE(MountWasRun());
}
