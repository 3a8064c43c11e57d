#include "host/log.h"

#include <cstdio>
#include <mutex>

namespace {
// Never destroyed: a detached thread (the browser's) may still log while the program exits.
std::mutex& LogLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

thread_local std::string* heldLines = nullptr;
}  // namespace

void HoldLogLines(std::string* sink) { heldLines = sink; }

void LogWrite(const std::string& text) {
  if (heldLines) {
    heldLines->append(text);
    return;
  }
  std::lock_guard<std::mutex> hold(LogLock());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
