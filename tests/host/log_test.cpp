// Held log lines: a thread doing work ahead of its turn keeps its lines, whole and in order,
// while every other thread's lines still go out at once; once released it writes out again.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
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

// A batch goes out in whole lines a few kilobytes at a time: another thread's line lands between
// two pieces, after some of the batch and before its last few kilobytes, and the batch's lines come
// whole and in order around it.
TEST(Log, BatchedLinesGoOutInWholePiecesAndTheRestAtTheEnd) {
  std::vector<std::string> batched;
  for (int i = 0; i < 300; ++i) batched.push_back("SeekDir: Scanning /music/Artist " + std::to_string(i) + "/Album");
  StartLogCapture();
  BeginLogBatch();
  for (const std::string& line : batched) Log(line);
  std::thread([] { Log("from the other thread"); }).join();
  EndLogBatch();
  Log("after the batch");
  const std::vector<std::string> lines = LogLines(StopLogCapture());

  ASSERT_EQ(lines.size(), batched.size() + 2);
  EXPECT_EQ(lines.back(), "after the batch");
  const int other = FindLine(lines, "from the other thread");
  ASSERT_GT(other, 0) << "nothing of the batch went out while it ran";
  ASSERT_LT(other, static_cast<int>(batched.size())) << "the whole batch was held back";
  std::vector<std::string> rest(lines.begin(), lines.end() - 1);
  rest.erase(rest.begin() + other);
  EXPECT_EQ(rest, batched);
  size_t heldBytes = 0;
  for (size_t i = static_cast<size_t>(other); i < batched.size(); ++i) heldBytes += batched[i].size() + 1;
  EXPECT_LE(heldBytes, 4096u);
}

// A slow walk's lines do not wait for a whole piece: the next line after a tenth of a second sends
// what was held, so the log shows where the walk has got to.
TEST(Log, BatchedLinesWaitNoLongerThanATenthOfASecond) {
  StartLogCapture();
  BeginLogBatch();
  Log("SeekDir: Scanning /music/A");
  std::thread([] { Log("mark"); }).join();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Log("SeekDir: Scanning /music/B");
  std::thread([] { Log("second mark"); }).join();
  EndLogBatch();
  EXPECT_EQ(LogLines(StopLogCapture()),
            (std::vector<std::string>{"mark", "SeekDir: Scanning /music/A", "second mark", "SeekDir: Scanning /music/B"}));
}

// A line is what a stream makes of its parts, whichever of them are appended as they are (a null
// text writes nothing).
TEST(Log, PartsAreWrittenAsAStreamWritesThem) {
  const char* none = nullptr;
  char name[] = "Album";
  const std::string path = "/m/a b";
  unsigned char small = 65;
  signed char tiny = 66;
  std::ostringstream expected;
  expected << "Count: " << 50000 << ' ' << -7LL << ' ' << static_cast<size_t>(3) << ' ' << true << ' ' << '|' << name
           << path << 2.5 << ' ' << 1e20 << small << tiny << static_cast<unsigned short>(9) << '\n';
  StartLogCapture();
  Log("Count: ", 50000, ' ', -7LL, ' ', static_cast<size_t>(3), ' ', true, ' ', '|', name, path, 2.5, ' ', 1e20,
      small, tiny, static_cast<unsigned short>(9), none);
  EXPECT_EQ(StopLogCapture(), expected.str());
}
