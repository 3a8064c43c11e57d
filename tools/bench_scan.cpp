// Times the album scan on a large generated library against find over the same tree.
//
//   bench_scan [ARTISTS [ALBUMS [FILES [ROUNDS]]]] [--log FILE]
//
// Builds ARTISTS x ALBUMS album folders of FILES empty .mp3 files each (default
// 500 x 20 x 5) in a scratch folder under /tmp, then runs, ROUNDS times (default 3),
// `find MUSIC -name '*.mp3'` and the scan, each in a child process with its output
// going to /dev/null (or the scan's log to FILE), as at start-up. Reports the best
// time of each, their ratio, and the scan's peak memory (the growth of the child's
// maximum resident set while it scans). Exits 0 when the scan takes at most 1.0
// times find's time, 1 when it takes longer, 2 on a set-up error.
#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/scan.h"

namespace {

const double Goal = 1.0;

struct Options {
  int artists = 500;
  int albums = 20;
  int files = 5;
  int rounds = 3;
  std::string log = "/dev/null";
};

struct ScanFigures {
  double seconds = 0;  // measured inside the child, around the scan alone
  long albums = 0;
  long rss_growth_kib = 0;
  long rss_peak_kib = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  int* numbers[] = {&options.artists, &options.albums, &options.files, &options.rounds};
  size_t given = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      options.log = argv[++i];
    } else if (given < 4 && std::atoi(argv[i]) > 0) {
      *numbers[given++] = std::atoi(argv[i]);
    } else {
      return false;
    }
  }
  return true;
}

std::string Numbered(const char* word, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s %03d", word, n);
  return name;
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool MakeEmptyFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool MakeLibrary(const std::string& music, const Options& options) {
  if (!MakeFolder(music)) return false;
  for (int a = 1; a <= options.artists; ++a) {
    std::string artist = music + "/" + Numbered("Artist", a);
    if (!MakeFolder(artist)) return false;
    for (int b = 1; b <= options.albums; ++b) {
      std::string album = artist + "/" + Numbered("Album", b);
      if (!MakeFolder(album)) return false;
      for (int t = 1; t <= options.files; ++t) {
        if (!MakeEmptyFile(album + "/" + Numbered("Track", t) + ".mp3")) return false;
      }
    }
  }
  return true;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveTree(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SendOutputTo(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
}

// Wall time of find over the tree, from fork to exit, output discarded.
double TimeFind(const std::string& music) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    SendOutputTo("/dev/null");
    execlp("find", "find", music.c_str(), "-name", "*.mp3", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Since(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

long MaxRssKib() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The scan in a child process whose log goes to logpath; wall time from fork to exit.
double TimeScan(const std::string& music, const std::string& logpath, ScanFigures& figures) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  std::fflush(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    SendOutputTo(logpath);
    ScanFigures inside;
    long before = MaxRssKib();
    auto scanstart = std::chrono::steady_clock::now();
    std::vector<std::string> DirList;
    int result = seekdir(DirList, music);
    inside.seconds = Since(scanstart);
    inside.albums = static_cast<long>(DirList.size());
    inside.rss_peak_kib = MaxRssKib();
    inside.rss_growth_kib = inside.rss_peak_kib - before;
    ssize_t written = write(pipefd[1], &inside, sizeof inside);
    _exit(result == 0 && written == static_cast<ssize_t>(sizeof inside) ? 0 : 1);
  }
  close(pipefd[1]);
  ssize_t got = read(pipefd[0], &figures, sizeof figures);
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Since(start);
  bool ok = got == static_cast<ssize_t>(sizeof figures) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ok ? seconds : -1;
}

int RunBenchmark(const std::string& music, const Options& options) {
  long albums = static_cast<long>(options.artists) * options.albums;
  std::printf("library: %d artists x %d albums x %d files = %ld albums, %ld files\n", options.artists,
              options.albums, options.files, albums, albums * options.files);
  if (TimeFind(music) < 0) {  // also warms the caches for both
    std::fprintf(stderr, "bench_scan: find failed\n");
    return 2;
  }
  double best_find = 1e9, best_scan = 1e9;
  ScanFigures best{};
  for (int round = 1; round <= options.rounds; ++round) {
    double find = TimeFind(music);
    ScanFigures figures;
    double scan = TimeScan(music, options.log, figures);
    if (find < 0 || scan < 0 || figures.albums != albums) {
      std::fprintf(stderr, "bench_scan: round %d failed (scan found %ld albums)\n", round, figures.albums);
      return 2;
    }
    std::printf("round %d: find %.3f s, scan %.3f s (scan alone %.3f s), ratio %.2f\n", round, find, scan,
                figures.seconds, scan / find);
    best_find = std::min(best_find, find);
    if (scan < best_scan) {
      best_scan = scan;
      best = figures;
    }
  }
  double ratio = best_scan / best_find;
  std::printf("best: find %.3f s, scan %.3f s, ratio %.2f (goal %.1f): %s\n", best_find, best_scan, ratio, Goal,
              ratio <= Goal ? "met" : "NOT met");
  std::printf("scan memory: peak resident %ld KiB, growth during the scan %ld KiB\n", best.rss_peak_kib,
              best.rss_growth_kib);
  return ratio <= Goal ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: bench_scan [ARTISTS [ALBUMS [FILES [ROUNDS]]]] [--log FILE]\n");
    return 2;
  }
  char pattern[] = "/tmp/ondrel-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("bench_scan: mkdtemp");
    return 2;
  }
  std::string scratch = pattern;
  std::string music = scratch + "/Music";
  auto start = std::chrono::steady_clock::now();
  int status = 2;
  if (MakeLibrary(music, options)) {
    std::printf("generated in %.1f s under %s\n", Since(start), scratch.c_str());
    status = RunBenchmark(music, options);
  } else {
    std::perror("bench_scan: cannot build the library");
  }
  RemoveTree(scratch);
  return status;
}
