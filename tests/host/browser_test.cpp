// The browser chain with stand-in browsers: small scripts in a scratch folder.
#include "host/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "testsupport.h"

namespace {

using namespace std::chrono_literals;

void Script(const std::string& path, const std::string& body) {
  WriteTextFile(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

bool WaitForFile(const std::string& path, std::chrono::seconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(20ms);
  }
  return access(path.c_str(), F_OK) == 0;
}

// Each command that fails is logged by name and the next one is tried; the first that succeeds
// ends the chain. The address reaches it as one argument, untouched by any shell.
TEST(Browser, ChainTriesEachCommandInTurnWithTheAddressAsOneArgument) {
  ScratchDir dir;
  Script(dir / "fails", "exit 1");
  Script(dir / "crashes", "kill -SEGV $$");
  Script(dir / "opens", "printf '%s\\n' \"$#\" \"$@\" > '" + (dir / "args") + "'");
  Script(dir / "never", "touch '" + (dir / "never-ran") + "'");
  const std::string address = "https://ondrel.org/a b?x='1'&y=\"2\";touch " + (dir / "pwned") + " $(touch " +
                              (dir / "pwned2") + ")";
  StartLogCapture();
  RunBrowserChain(address, {{dir / "missing", "missing"},
                            {dir / "fails", "first"},
                            {dir / "crashes", "second"},
                            {dir / "opens", "third"},
                            {dir / "never", "fourth"}});
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(lines, (std::vector<std::string>{"BrowserAction: Failed to open browser using missing",
                                             "BrowserAction: Failed to open browser using first",
                                             "BrowserAction: Failed to open browser using second"}));
  EXPECT_EQ(ReadTextFile(dir / "args"), "1\n" + address + "\n");
  EXPECT_NE(access((dir / "never-ran").c_str(), F_OK), 0);
  EXPECT_NE(access((dir / "pwned").c_str(), F_OK), 0);
  EXPECT_NE(access((dir / "pwned2").c_str(), F_OK), 0);
}

// With no browser installed at all, each of the three is tried and logged in turn.
TEST(Browser, DefaultChainWithoutAnyBrowserLogsEachFailure) {
  if (access("/usr/bin/midori", F_OK) == 0 || access("/usr/bin/arora", F_OK) == 0) GTEST_SKIP() << "a browser is installed";
  ScratchDir empty;
  ScopedEnv path("PATH", empty.path);  // no xdg-open
  StartLogCapture();
  RunBrowserChain("https://ondrel.org", DefaultBrowsers());
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(lines, (std::vector<std::string>{"BrowserAction: Failed to open browser using xdg-open",
                                             "BrowserAction: Failed to open browser using midori",
                                             "BrowserAction: Failed to open browser using arora"}));
}

// A browser that stays open: the caller has its answer while the browser still runs (it waits
// for a file that only appears after the call returned), and the chain goes on once it ends.
TEST(Browser, OpenInBrowserReturnsWhileTheBrowserStillRuns) {
  ScratchDir dir;
  Script(dir / "stays", "touch '" + (dir / "started") + "'\nwhile [ ! -e '" + (dir / "release") +
                            "' ]; do sleep 0.05; done\nexit 1");
  Script(dir / "next", "touch '" + (dir / "next-ran") + "'");
  OpenInBrowser("https://ondrel.org", {{dir / "stays", "stays"}, {dir / "next", "next"}});
  ASSERT_TRUE(WaitForFile(dir / "started", 10s));
  EXPECT_NE(access((dir / "next-ran").c_str(), F_OK), 0);
  WriteTextFile(dir / "release", "");
  EXPECT_TRUE(WaitForFile(dir / "next-ran", 10s));
}

}  // namespace
