/*
 * Tries browser commands in order on a detached thread, spawning each one directly and waiting for
 * it, until one exits with 0. The thread gets its own copies of the address and the chain, so the
 * caller's may go at once.
 */
#include "host/browser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "host/log.h"

extern char** environ;

namespace {

// Runs one command to its end: its exit status, 127 when it could not be started.
int RunToEnd(const std::string& program, const std::string& address) {
  // argv takes writable strings, so both arguments are copied first.
  std::string arg0 = program, arg1 = address;
  char* argv[] = {&arg0[0], &arg1[0], nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  // Closes descriptors from 3 up in the child, so a browser that stays open holds none of the
  // program's files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t signals;
  sigemptyset(&signals);
  // The still empty set becomes the child's signal mask, so nothing blocked in this thread stays
  // blocked in the browser.
  posix_spawnattr_setsigmask(&attr, &signals);
  sigaddset(&signals, SIGPIPE);  // ignored by the program, not by the browser
  posix_spawnattr_setsigdefault(&attr, &signals);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return 127;
  int status = 0;
  // A signal may interrupt the wait; only then is it repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  // Death by a signal counts as failure too: SIGKILL (9) gives 137, and the chain moves on.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

void RunBrowserChain(const std::string& address, const std::vector<BrowserCommand>& chain) {
  for (const BrowserCommand& command : chain) {
    if (RunToEnd(command.program, address) == 0) return;
    Log("BrowserAction: Failed to open browser using ", command.name);
  }
}

std::vector<BrowserCommand> DefaultBrowsers() {
  return {{"xdg-open", "xdg-open"}, {"/usr/bin/midori", "midori"}, {"/usr/bin/arora", "arora"}};
}

void OpenInBrowser(const std::string& address, std::vector<BrowserCommand> chain) {
  std::thread(RunBrowserChain, address, std::move(chain)).detach();
}
