// What handing a cover inside the tracks to the desktop costs the main thread, side by side with
// the work the album's start does there at the same moment anyway (reading its track list).
//
//   bench_desktopart [ROUNDS [TRACKS]]
//
// Run from the project root: makes an album of TRACKS MP3 files (default 12) that each carry the
// same 1000 x 1000 JPEG cover (made with ImageMagick, written by lame) in a scratch folder under
// /tmp, with XDG_RUNTIME_DIR pointed there. Each of ROUNDS rounds (default 5) looks the cover up
// as the strip does before the album plays, then times LoadTracks, the first DesktopCoverFile (which
// reads the picture and writes it to the runtime folder) and, over 100 calls, the kept answer that
// every later request for the desktop's metadata gets. Prints each round, the medians and the ratio
// of the first call to LoadTracks. Exits 0, or 2 on a set-up error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/runtimefolder.h"
#include "library/coverart.h"
#include "library/desktopart.h"
#include "library/tracks.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

bool MakeAlbum(const std::string& scratch, int tracks) {
  const std::string album = scratch + "/Album";
  if (!Run("mkdir -p '" + album + "'") ||
      !Run("convert -size 1000x1000 plasma:fractal -quality 90 '" + scratch + "/cover.jpg' 2>/dev/null") ||
      !Run("sox -q -n -r 44100 -c 2 -b 16 '" + scratch + "/tone.wav' synth 3 sine 440 vol 0.3")) {
    return false;
  }
  for (int n = 1; n <= tracks; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.mp3", n);
    if (!Run("lame --quiet -b 128 --tt 'Track " + std::to_string(n) + "' --tn " + std::to_string(n) + " --ti '" +
             scratch + "/cover.jpg' '" + scratch + "/tone.wav' '" + album + "/" + name + "'")) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int tracks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
  char pattern[] = "/tmp/bench-desktopart-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string scratch = pattern;
  setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
  if (!MakeAlbum(scratch, tracks)) {
    std::fprintf(stderr, "bench_desktopart: could not make the album in %s\n", scratch.c_str());
    return 2;
  }
  const std::string album = scratch + "/Album";
  std::vector<double> loads, firsts, kepts;
  for (int round = 0; round < rounds; ++round) {
    ClearCoverLookups();
    FindCover(album);  // the strip looked the album up before it plays
    Clock::time_point start = Clock::now();
    std::vector<trackstruct> list;
    LoadTracks(list, album);
    loads.push_back(MsSince(start));
    start = Clock::now();
    const std::string file = DesktopCoverFile(album);
    firsts.push_back(MsSince(start));
    if (file.empty()) {
      std::fprintf(stderr, "bench_desktopart: no cover file for the desktop\n");
      return 2;
    }
    start = Clock::now();
    for (int i = 0; i < 100; ++i) DesktopCoverFile(album);
    kepts.push_back(MsSince(start) / 100);
    std::printf("round %d: LoadTracks %7.2f ms   first cover file %6.2f ms   kept %6.3f ms\n", round + 1,
                loads.back(), firsts.back(), kepts.back());
    RemoveRuntimeFolder();
  }
  std::printf("median of %d rounds, %d tracks: LoadTracks %.2f ms, first cover file %.2f ms (ratio %.2f), kept %.3f ms\n",
              rounds, tracks, Median(loads), Median(firsts), Median(firsts) / Median(loads), Median(kepts));
  Run("rm -rf '" + scratch + "'");
  return 0;
}
