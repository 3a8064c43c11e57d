// Held log lines: a thread doing work ahead of its turn keeps its lines, whole and in order,
// while every other thread's lines still go out at once; once released it writes out again.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/log.h"
#include "testsupport.h"

TEST(Log, HeldLinesStayWithTheirThreadUntilWrittenAtTheirPlace) {
  std::string held;
  StartLogCapture();
  std::thread ahead([&held] {
    HoldLogLines(&held);
    Log("SeekDir: Scanning ", "/m/a");
    Log("Unable to create ", "x", " file");
    HoldLogLines(nullptr);
    Log("after release");
  });
  ahead.join();
  Log("main thread");
  LogWrite(held);
  const std::vector<std::string> lines = LogLines(StopLogCapture());

  EXPECT_EQ(held, "SeekDir: Scanning /m/a\nUnable to create x file\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"after release", "main thread", "SeekDir: Scanning /m/a",
                                             "Unable to create x file"}));
}

TEST(Log, HoldingOnOneThreadLeavesTheOthersWriting) {
  std::string held;
  HoldLogLines(&held);
  StartLogCapture();
  std::thread other([] { Log("from the other thread"); });
  other.join();
  Log("kept back");
  const std::string written = StopLogCapture();
  HoldLogLines(nullptr);

  EXPECT_EQ(written, "from the other thread\n");
  EXPECT_EQ(held, "kept back\n");
}
