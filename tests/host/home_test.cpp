#include "host/home.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "testsupport.h"

namespace {

// HOME set for one test and put back after it.
class HomeTest : public ::testing::Test {
 protected:
  ScopedEnv homeEnv{"HOME", std::getenv("HOME")};
  std::string database;
  void SetUp() override {
    const passwd* entry = getpwuid(getuid());
    database = entry && entry->pw_dir ? entry->pw_dir : "";
  }
};

}  // namespace

// Whatever the home folder's name holds is taken exactly; no HOME, or an empty
// one, falls back to the user database, never to the working folder.
TEST_F(HomeTest, HomeFolderIsTheEnvironmentsOrTheUserDatabases) {
  for (const char* home : {"/home/o'neil", "/home/a \"b\" $c `d` \\e", "/home/line\nbreak", "/home/Björk", "rel"}) {
    homeEnv.Set(home);
    EXPECT_EQ(HomeFolder(), home);
  }
  homeEnv.Set("");
  EXPECT_EQ(HomeFolder(), database);
  homeEnv.Set(nullptr);
  EXPECT_EQ(HomeFolder(), database);
}

TEST_F(HomeTest, ExpandHomeReplacesOnlyALeadingTilde) {
  homeEnv.Set("/home/o'neil");
  struct Case {
    const char* path;
    const char* expanded;
  } cases[] = {{"~/Other", "/home/o'neil/Other"}, {"~", "/home/o'neil"},      {"~/", "/home/o'neil/"},
               {"/m/~/x", "/m/~/x"},              {"~user/Music", "~user/Music"}, {"", ""},
               {"/media/card", "/media/card"}};
  for (const Case& c : cases) EXPECT_EQ(ExpandHome(c.path), c.expanded) << c.path;
}

// The shell's line is only logged, in the labels given; the folder comes from the environment.
TEST_F(HomeTest, HomeFromShellLogsTheShellsLineAndReturnsTheExactFolder) {
  ScratchDir dir;
  const std::string folder = dir / "o'neil";
  homeEnv.Set(folder);
  StartLogCapture();
  std::string got = HomeFromShell({"one: ", nullptr, "two: "});
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(got, folder);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("one: HOME=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "") << "the shell's line keeps its line end in the first line";
  EXPECT_EQ(lines[2].rfind("RemoveQuotes: Found quote at: ", 0), 0u);
  EXPECT_EQ(lines.back().rfind("two: HOME=", 0), 0u);
}
