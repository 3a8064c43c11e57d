// The decode-ahead worker: one thread, two queues. Covers draws are waiting for
// come first; then the covers of the albums just beyond the strip, which each
// strip move replaces, so the worker never spends itself on positions left
// behind. Its state is never freed: the picture cache stops it on the way out,
// whatever order the program's statics go in.
#include "library/decodeahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "library/coverart.h"
#include "library/strip.h"

namespace {

// Albums decoded ahead past the end the strip moves towards, and past the
// other end. Holding a key moves 25 albums a second; one cover is decoded in
// 3 ms (JPEG) to 50 ms (PNG) here, ten times that on the handheld, so six
// ahead cover a quarter of a second of travel even there.
const int Ahead = 6;
const int Behind = 2;

struct Job {
  std::string albumdir;  // its cover is looked up on the worker
  std::string file;      // or the picture itself
  std::vector<CoverSize> sizes;
  bool looked = false;   // the album's cover has been looked up
};

struct Worker {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Job> soon, ahead;
  std::vector<CoverSize> stripSizes;
  CoverDecoder decoder{nullptr, nullptr};
  bool stop = false;
  std::thread thread;
};

Worker& TheWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

// Which cover an album shows: the lookup LoadCoverList makes (a track file for
// the picture inside it).
std::string CoverOf(const std::string& albumdir) { return FindCover(albumdir); }

// The next job and the decoder to give it to, taken under the lock.
bool NextJob(Worker& w, Job& job, CoverDecoder& decoder) {
  std::unique_lock<std::mutex> held(w.lock);
  w.wake.wait(held, [&w] { return w.stop || !w.soon.empty() || !w.ahead.empty(); });
  if (w.stop) return false;
  decoder = w.decoder;
  // The lookups of the albums ahead come before their decodes: the strip needs
  // an album's answer to draw even its placeholder (and waits for a lookup this
  // thread is making), while a cover not decoded yet only shows the placeholder
  // for a moment. A lookup costs little for a picture file, a few milliseconds
  // for the tracks of an album.
  if (w.soon.empty()) {
    for (Job& queued : w.ahead) {
      if (queued.looked || queued.albumdir.empty()) continue;
      queued.looked = true;
      job = Job{queued.albumdir, "", {}, false};
      return true;
    }
  }
  std::deque<Job>& queue = w.soon.empty() ? w.ahead : w.soon;
  job = std::move(queue.front());
  queue.pop_front();
  return true;
}

void Work(Worker& w) {
  Job job;
  CoverDecoder decoder{nullptr, nullptr};
  while (NextJob(w, job, decoder)) {
    const std::string file = job.file.empty() ? CoverOf(job.albumdir) : job.file;
    if (decoder.decode && !file.empty() && !job.sizes.empty()) decoder.decode(file, job.sizes);
  }
}

// Held under the worker's lock.
void StartLocked(Worker& w) {
  if (w.thread.joinable()) return;
  if (w.decoder.prepare) w.decoder.prepare();
  w.stop = false;
  w.thread = std::thread(Work, std::ref(w));
}

void AddSize(std::vector<CoverSize>& sizes, int w, int h) {
  if (std::find(sizes.begin(), sizes.end(), CoverSize{w, h}) == sizes.end()) sizes.push_back(CoverSize{w, h});
}

}  // namespace

CoverDecoder SetCoverDecoder(CoverDecoder decoder) {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> held(w.lock);
  std::swap(w.decoder, decoder);
  return decoder;
}

void PrefetchCovers(const std::vector<std::string>& albumdirs, const std::vector<CoverSize>& sizes) {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> held(w.lock);
  w.ahead.clear();
  for (const std::string& dir : albumdirs) w.ahead.push_back(Job{dir, "", sizes});
  w.stripSizes = sizes;
  StartLocked(w);
  w.wake.notify_one();
}

std::vector<std::string> AlbumsAhead(const std::vector<std::string>& dirlist, int current, int direction) {
  const long right = PositionOfSlot(current, StripSlots - 1) + 1, left = PositionOfSlot(current, 0) - 1;
  // The i-th strip position past the right end (side > 0) or the left end.
  auto beyond = [right, left](int side, int i) { return side > 0 ? right + i : left - i; };
  std::vector<std::string> albums;
  auto add = [&](long position) {
    const std::string& entry = EntryAt(dirlist, position);
    if (!IsStub(entry)) albums.push_back(entry);
  };
  if (direction == 0) {
    for (int i = 0; i < (Ahead + Behind) / 2; ++i) {
      add(beyond(1, i));
      add(beyond(-1, i));
    }
    return albums;
  }
  const int near = direction > 0 ? 1 : -1;
  for (int i = 0; i < Ahead; ++i) add(beyond(near, i));
  for (int i = 0; i < Behind; ++i) add(beyond(-near, i));
  return albums;
}

void PrefetchStrip(const std::vector<std::string>& dirlist, int current, int direction,
                   const std::vector<CoverSize>& sizes) {
  PrefetchCovers(AlbumsAhead(dirlist, current, direction), sizes);
}

void DecodeSoon(const std::string& file, int w, int h) {
  Worker& worker = TheWorker();
  std::lock_guard<std::mutex> held(worker.lock);
  std::vector<CoverSize> sizes = worker.stripSizes;
  AddSize(sizes, w, h);
  worker.soon.push_back(Job{"", file, sizes});
  StartLocked(worker);
  worker.wake.notify_one();
}

bool DecodeAheadRunning() {
  Worker& w = TheWorker();
  std::lock_guard<std::mutex> held(w.lock);
  return w.thread.joinable() && !w.stop;
}

void StopDecodeAhead() {
  Worker& w = TheWorker();
  {
    std::lock_guard<std::mutex> held(w.lock);
    w.stop = true;
    w.soon.clear();
    w.ahead.clear();
    w.wake.notify_all();
  }
  if (w.thread.joinable()) w.thread.join();
}
