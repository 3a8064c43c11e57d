/*
 * Checks the small host helpers through real processes and files: commands go through an actual
 * shell, path tests use a scratch folder, and log lines are compared as text. The quoting test
 * relies on the command runner, so a fault in running commands shows up in both. Detection of the
 * handheld is tried against a replaceable path, with the real value pinned separately.
 */
#include "host/probes.h"

#include <gtest/gtest.h>

#include "testsupport.h"

TEST(Systemcmd, ReturnsOutputWithNewlineAndErrorText) {
  EXPECT_EQ(systemcmd("echo hello"), "hello\n");
  EXPECT_EQ(systemcmd("sh -c 'echo oops >&2'"), "oops\n");
  EXPECT_EQ(systemcmd("true"), "");
  std::string missing = systemcmd("no-such-command-ondrel");
  EXPECT_NE(missing.find("not found"), std::string::npos) << missing;
}

TEST(Systemcmd, LongLinesComeBackWholeAndInOrder) {
  // Marks at 0, 299 and 599 expose lost or swapped pieces that a run of equal letters would hide.
  std::string line(600, 'x');
  line[0] = 'a';
  line[299] = 'm';
  line[599] = 'z';
  std::string got = systemcmd("printf '%s\\nsecond\\n' " + line);
  EXPECT_EQ(got, line + "\nsecond\n");
}

TEST(Systemcmd, LeavesCallersStringAlone) {
  std::string cmd = "echo x";
  systemcmd(cmd);
  EXPECT_EQ(cmd, "echo x");
}

TEST(FileExists, FoldersFilesAndDanglingLinks) {
  ScratchDir dir;
  WriteTextFile(dir / "file", "x");
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  EXPECT_TRUE(FileExists(dir.path));
  EXPECT_TRUE(FileExists(dir / "file"));
  EXPECT_TRUE(FileExists("/dev/null"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(dir / "missing"));
  // The link itself is there, but the test follows it to a target that is not.
  EXPECT_FALSE(FileExists(dir / "dangling"));
}

TEST(RunningOnPandora, ProbesAndLogsEveryCall) {
  ScratchDir dir;
  ScopedProbePath probe(dir / "appdata");
  StartLogCapture();
  bool before = RunningOnPandora();
  MakeDirs(PandoraProbePath);
  // The folder appears between the calls, so an answer remembered from the first would fail here.
  bool after = RunningOnPandora();
  bool again = RunningOnPandora();
  std::string log = StopLogCapture();
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_TRUE(again);
  EXPECT_EQ(log, "RunningOnPandora: No\nRunningOnPandora: Yes\nRunningOnPandora: Yes\n");
}

TEST(RunningOnPandora, RealProbePathIsTheHandheldsAppdata) { EXPECT_EQ(PandoraProbePath, "/pandora/appdata"); }

TEST(IntToString, PadsToTwoCharacters) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {{0, " 0"}, {7, " 7"}, {10, "10"}, {12, "12"}, {123, "123"}, {-1, "-1"}, {-12, "-12"}};
  for (const Case& c : cases) EXPECT_EQ(IntToString(c.number), c.text) << c.number;
}

TEST(ShellQuote, ShellSeesOneLiteralWord) {
  const char* samples[] = {"plain", "with space", "it's", "$(touch /tmp/x)", "back\\slash", "`id`", "-n", ""};
  for (const char* s : samples) {
    // printf '%s' adds no line end, so the output must equal the sample exactly.
    EXPECT_EQ(systemcmd("printf '%s' " + ShellQuote(s)), s);
  }
}
