#include "host/log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex& LogLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

void LogWrite(const std::string& text) {
  std::lock_guard<std::mutex> hold(LogLock());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
