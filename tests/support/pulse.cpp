/*
 * Runs a private PulseAudio daemon as a child process and keeps its runtime folder in this
 * process's environment from constructor to destructor. Start forks, executes the daemon and polls
 * it with pactl; Kill ends and reaps the child, after which Start can launch another in the same
 * folder. The pid field links them: above zero, it names a child not yet reaped.
 */
#include "pulse.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "testsupport.h"

PulseServer::PulseServer(const std::string& f) : folder(f) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Kept apart from the value so that a variable that was unset is removed again, not restored as
  // empty.
  had_runtime = runtime != nullptr;
  if (runtime) saved_runtime = runtime;
  MakeDirs(folder + "/home/.config/pulse");
  // A client that finds no server must not start one of its own.
  WriteTextFile(folder + "/home/.config/pulse/client.conf", "autospawn = no\n");
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

PulseServer::~PulseServer() {
  Kill();
  if (had_runtime) {
    setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

bool PulseServer::Pactl(const std::string& arguments) {
  const std::string command = "XDG_RUNTIME_DIR='" + folder + "' HOME='" + folder + "/home' pactl " + arguments +
                              " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool PulseServer::Start() {
  if (pid > 0) return true;
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string log = folder + "/pulse.log";
    FILE* out = freopen(log.c_str(), "a", stderr);
    (void)out;
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
           "--use-pid-file=no", "--load=module-null-sink sink_name=ondrel_test",
           "--load=module-native-protocol-unix", static_cast<char*>(nullptr));
    // Reached only when execlp fails; _exit leaves the forked copy without running the test
    // program's exit handlers.
    _exit(127);
  }
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    if (Pactl("info")) return true;
    int status;
    // WNOHANG gives 0 while the daemon still runs. Once it has ended, this call reaps it, so pid
    // is cleared to keep Kill from signalling a number the system may reuse.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void PulseServer::Kill() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}
