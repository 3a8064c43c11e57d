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
thread_local bool batching = false;
thread_local std::string batch;
// At most one pipe buffer's atomic piece, so a reader never waits long behind one write.
const size_t BatchBytes = 4096;

void WriteOut(const std::string& text) {
  std::lock_guard<std::mutex> hold(LogLock());
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
}  // namespace

void HoldLogLines(std::string* sink) { heldLines = sink; }

void BeginLogBatch() {
  batching = true;
  batch.reserve(BatchBytes);
}

void EndLogBatch() {
  batching = false;
  if (!batch.empty()) WriteOut(batch);
  batch.clear();
}

void LogWrite(const std::string& text) {
  if (heldLines) {
    heldLines->append(text);
    return;
  }
  if (!batching) {
    WriteOut(text);
    return;
  }
  if (batch.size() + text.size() > BatchBytes && !batch.empty()) {
    WriteOut(batch);
    batch.clear();
  }
  batch.append(text);
}
