// Second start from a cold disk, with the cover thumbnails and without.
//
//   bench_thumbs [ALBUMS [FOLDER]]       (run from the source folder)
//
// Makes ALBUMS (default 200) album folders under FOLDER (default a new folder in
// /var/tmp; it must be on a real disk, not tmpfs, for eviction to mean
// anything), each with a cover.jpg of 3000 x 3000 (eight different ImageMagick
// plasmas, copied: every album's cover is a file of its own). Then, for each
// mode in turn in the same run, thumbnails off and on (a scratch thumbnail folder):
//
// 1. the first start: the picture cache and the cover lookups empty, the
//    strip walked from the first to the last album as a held key does (a step
//    every 40 ms, each followed by the strip's PrefetchStrip call), then the
//    thumbnail writer waited for;
// 2. the pages of every cover file and thumbnail evicted from the page cache
//    (fdatasync, then posix_fadvise POSIX_FADV_DONTNEED, as vmtouch -e does);
// 3. the second start: caches empty again, the same walk, timed on the main
//    thread step by step; then the pages of the cover files the kernel holds
//    again (mincore), which is what was read from them, readahead included.
//
// Goal, thumbnails on: bytes read from the cover files at most 5% of their
// size, and no step over 50 ms. Exits 0 when met, 1 when not, 2 on a set-up
// error. The program's log goes to /dev/null. SDL_VIDEODRIVER defaults to dummy.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/state.h"
#include "bench_support.h"
#include "gui/imagecache.h"
#include "gui/thumbnails.h"
#include "library/coverart.h"
#include "library/covers.h"
#include "library/decodeahead.h"

namespace {

using namespace bench;

const int Pictures = 8;
const int Side = 3000;
const double StepGap = 40;  // ms between steps: a key held at 25 steps a second
const double ReadGoal = 0.05;
const double StepGoal = 50;  // ms
const long TMPFS = 0x01021994;

struct Start {
  double first = 0;                 // ms for the first position
  double median = 0, worst = 0;     // ms per step
};

struct Mode {
  const char* name;
  bool thumbnails;
  Start first, second;
  unsigned long written = 0, read = 0;
  double coverBytes = 0, coverRead = 0, thumbBytes = 0, thumbRead = 0;
};

// A plasma drawn at a third of the size and enlarged: decoding and file size as
// a photograph's (about 1.7 MB at quality 90), made in a fraction of the time.
bool MakePictures(const std::string& folder) {
  const std::string side = std::to_string(Side) + "x" + std::to_string(Side);
  for (int n = 0; n < Pictures; ++n) {
    const std::string seed = std::to_string(n + 1), jpg = folder + "/picture" + seed + ".jpg";
    if (!Run({"convert", "-seed", seed.c_str(), "-size", "1000x1000", "plasma:fractal", "-resize", side.c_str(),
              "-quality", "90", jpg.c_str(), nullptr})) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> MakeLibrary(const std::string& scratch, int albums, std::vector<std::string>& covers) {
  std::vector<std::string> folders;
  const std::string music = scratch + "/Music";
  mkdir(music.c_str(), 0755);
  for (int a = 0; a < albums; ++a) {
    const std::string folder = MakeAlbumFolder(music, a + 1, 3);
    const std::string picture = scratch + "/picture" + std::to_string(a % Pictures + 1) + ".jpg";
    const std::string cover = folder + "/cover.jpg";
    if (!CopyFile(picture, cover)) return {};
    folders.push_back(folder);
    covers.push_back(cover);
  }
  return folders;
}

// A start: caches empty, the first position drawn, then a step every StepGap
// ms to the last position that shows seven covers, as a held key moves it.
Start Walk(Lists& lists, int albums) {
  StopDecodeAhead();
  ClearImageCache();
  ClearCoverLookups();
  const unsigned int first = 4, last = static_cast<unsigned int>(albums) - 3;
  Start s;
  std::vector<double> steps;
  for (unsigned int p = first; p <= last; ++p) {
    auto start = std::chrono::steady_clock::now();
    StripStep(lists, p, p == first);
    const double ms = Since(start);
    if (p == first) s.first = ms;
    if (p > first) steps.push_back(ms);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(0.0, StepGap - ms)));
  }
  StopDecodeAhead();
  std::sort(steps.begin(), steps.end());
  if (!steps.empty()) {
    s.median = steps[steps.size() / 2];
    s.worst = steps.back();
  }
  return s;
}

// Writes out and drops a file's pages from the page cache.
bool Evict(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  close(fd);
  return ok;
}

// Bytes of the file's pages in the page cache; its size into `size`.
double Resident(const std::string& path, double& size) {
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  size += static_cast<double>(st.st_size);
  const long page = sysconf(_SC_PAGESIZE);
  const size_t pages = (static_cast<size_t>(st.st_size) + page - 1) / page;
  void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return 0;
  std::vector<unsigned char> in(pages);
  double bytes = 0;
  if (mincore(map, static_cast<size_t>(st.st_size), in.data()) == 0) {
    for (unsigned char v : in) bytes += (v & 1) ? page : 0;
  }
  munmap(map, static_cast<size_t>(st.st_size));
  return std::min(bytes, static_cast<double>(st.st_size));
}

std::vector<std::string> ThumbnailFiles(const std::vector<std::string>& covers) {
  std::vector<std::string> files;
  const std::string folder = ThumbnailFolder();
  if (folder.empty()) return files;
  for (const std::string& cover : covers) files.push_back(ThumbnailPath(folder, cover));
  return files;
}

bool EvictAll(const std::vector<std::string>& files) {
  bool ok = true;
  for (const std::string& f : files) ok = (Evict(f) || access(f.c_str(), F_OK) != 0) && ok;
  return ok;
}

double ResidentAll(const std::vector<std::string>& files, double& size) {
  double bytes = 0;
  for (const std::string& f : files) bytes += Resident(f, size);
  return bytes;
}

bool BenchMode(Lists& lists, Mode& m, const std::string& scratch, const std::vector<std::string>& covers,
               int albums) {
  SetThumbnailFolder(m.thumbnails ? scratch + "/thumbnails" : "");
  m.first = Walk(lists, albums);
  FlushThumbnails();
  m.written = GetThumbnailStats().written;
  const std::vector<std::string> thumbs = ThumbnailFiles(covers);
  if (!EvictAll(covers) || !EvictAll(thumbs)) return false;
  double size = 0;
  const double left = ResidentAll(covers, size);
  if (left > 0.001 * size) {
    std::fprintf(stderr, "bench_thumbs: %.0f of %.0f bytes stay in the page cache after eviction\n", left, size);
    return false;
  }
  const unsigned long readBefore = GetThumbnailStats().read;
  m.second = Walk(lists, albums);
  FlushThumbnails();
  m.read = GetThumbnailStats().read - readBefore;
  m.coverRead = ResidentAll(covers, m.coverBytes);
  m.thumbRead = ResidentAll(thumbs, m.thumbBytes);
  return true;
}

double LoadAverage() {
  double load = 0;
  FILE* in = std::fopen("/proc/loadavg", "r");
  if (in) {
    if (std::fscanf(in, "%lf", &load) != 1) load = 0;
    std::fclose(in);
  }
  return load;
}

void Report(FILE* out, const Mode& m) {
  std::fprintf(out,
               "%s: first start: first position %.1f ms, steps median %.2f ms, worst %.1f ms; thumbnails "
               "written %lu\n",
               m.name, m.first.first, m.first.median, m.first.worst, m.written);
  std::fprintf(out,
               "%s: second start, cold: first position %.1f ms, steps median %.2f ms, worst %.1f ms; read from "
               "covers %.2f of %.1f MB (%.2f%%); thumbnails used %lu, read %.2f of %.2f MB\n",
               m.name, m.second.first, m.second.median, m.second.worst, m.coverRead / 1e6, m.coverBytes / 1e6,
               m.coverBytes > 0 ? 100 * m.coverRead / m.coverBytes : 0, m.read, m.thumbRead / 1e6,
               m.thumbBytes / 1e6);
}

int Bench(FILE* out, const std::string& scratch, int albums) {
  struct statfs fs;
  if (statfs(scratch.c_str(), &fs) != 0 || fs.f_type == TMPFS) {
    std::fprintf(stderr, "bench_thumbs: %s is on tmpfs (or unreadable): eviction means nothing there\n",
                 scratch.c_str());
    return 2;
  }
  std::fprintf(out, "making %d albums of %d x %d JPEG covers under %s\n", albums, Side, Side, scratch.c_str());
  std::fflush(out);
  std::vector<std::string> covers;
  if (!MakePictures(scratch)) {
    std::fprintf(stderr, "bench_thumbs: convert failed (ImageMagick needed)\n");
    return 2;
  }
  const std::vector<std::string> folders = MakeLibrary(scratch, albums, covers);
  if (folders.empty()) {
    std::fprintf(stderr, "bench_thumbs: cannot build the library\n");
    return 2;
  }
  Lists lists;
  BuildStripLists(lists);
  SetAlbums(folders);
  Mode modes[] = {{"thumbnails off", false, {}, {}}, {"thumbnails on", true, {}, {}}};
  const double loadBefore = LoadAverage();
  for (Mode& m : modes) {
    if (!BenchMode(lists, m, scratch, covers, albums)) {
      std::fprintf(stderr, "bench_thumbs: cannot evict the covers' pages\n");
      return 2;
    }
    Report(out, m);
  }
  const Mode &off = modes[0], &on = modes[1];
  const double share = on.coverBytes > 0 ? on.coverRead / on.coverBytes : 1;
  const double offShare = off.coverBytes > 0 ? off.coverRead / off.coverBytes : 1;
  std::fprintf(out, "cover bytes read on/off: %.4f; worst step on/off: %.1f / %.1f ms (load average %.2f, %.2f)\n",
               offShare > 0 ? share / offShare : 0, on.second.worst, off.second.worst, loadBefore, LoadAverage());
  const bool met = share <= ReadGoal && on.second.worst <= StepGoal;
  std::fprintf(out, "goal (covers read <= %.0f%%, no step over %.0f ms): %s\n", ReadGoal * 100, StepGoal,
               met ? "met" : "NOT met");
  SetThumbnailFolder("");
  ClearImageCache();
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int albums = argc > 1 ? std::atoi(argv[1]) : 200;
  if (argc > 3 || albums < 8) {
    std::fprintf(stderr, "usage: bench_thumbs [ALBUMS (8 or more) [FOLDER]]\n");
    return 2;
  }
  FILE* out = StartBench("bench_thumbs");
  if (!out) return 2;
  std::string pattern = std::string(argc > 2 ? argv[2] : "/var/tmp") + "/ondrel-thumbs-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::perror("bench_thumbs: mkdtemp");
    return 2;
  }
  const int status = Bench(out, name.data(), albums);
  RemoveTree(name.data());
  SDL_Quit();
  return status;
}
