#include "host/keptfile.h"

#include "host/log.h"
#include "host/settings.h"

namespace {
using Clock = std::chrono::steady_clock;
// Twice a minute at most: a card or a flash chip is not worn by a player left running for months.
const Clock::duration WriteEvery = std::chrono::seconds(30);
}  // namespace

void MarkKeptFileChanged(keptfilestruct& file) { file.changed = true; }

Clock::time_point KeptFileDue(const keptfilestruct& file) {
  if (!file.changed) return Clock::time_point();
  return file.written ? file.writtenAt + WriteEvery : Clock::time_point() + Clock::duration(1);
}

bool KeptFileWriteDue(const keptfilestruct& file, Clock::time_point now) {
  return file.changed && now >= KeptFileDue(file);
}

void WriteKeptFile(keptfilestruct& file, const std::string& content, Clock::time_point now) {
  file.written = true;
  file.writtenAt = now;
  if (!WriteFileAtomically(confprefix + file.name, content)) {
    if (!file.failing) Log("Unable to keep the ", file.what, " in ", confprefix, file.name);
    file.failing = true;
    return;
  }
  file.changed = false;
  if (file.failing) Log("Kept the ", file.what, " in ", confprefix, file.name, " again");
  file.failing = false;
}
