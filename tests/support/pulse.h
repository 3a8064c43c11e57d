// A PulseAudio sound server of the test's own, on a null sink, in a scratch
// runtime folder: started, killed and started again as a desktop's server is
// when it restarts. The process's XDG_RUNTIME_DIR points at it while it lives,
// so players started meanwhile (with ao=pulse) play to it.
#pragma once

#include <sys/types.h>

#include <string>

struct PulseServer {
  explicit PulseServer(const std::string& folder);  // the runtime folder (and the server's home)
  ~PulseServer();                                    // kills it and restores XDG_RUNTIME_DIR
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Starts the server and waits until it takes clients; false when it does not.
  bool Start();
  // Kills it (SIGKILL, as a crash) and waits for its end.
  void Kill();
  // Runs pactl against it ("unload-module module-null-sink"); true on success.
  bool Pactl(const std::string& arguments);

  std::string folder;
  pid_t pid = -1;
  std::string saved_runtime;
  bool had_runtime = false;
};
