#include "host/log.h"

#include <chrono>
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
thread_local std::chrono::steady_clock::time_point batchBegun;
// At most one pipe buffer's atomic piece, so a reader never waits long behind one write.
const size_t BatchBytes = 4096;
// A line waits no longer than this for the rest of its piece while the walk goes on, so a reader of
// the log (or someone watching a slow card) sees where it has got to.
const std::chrono::milliseconds BatchWait(100);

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
  const auto now = std::chrono::steady_clock::now();
  if (!batch.empty() && (batch.size() + text.size() > BatchBytes || now - batchBegun >= BatchWait)) {
    WriteOut(batch);
    batch.clear();
  }
  if (batch.empty()) batchBegun = now;
  batch.append(text);
}
