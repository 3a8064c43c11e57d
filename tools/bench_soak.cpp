// Soak: plays TRACKS short tracks through the program's sequencer and playback
// layer, with jumps, seeks, pauses, previous tracks and a switch between
// MPlayer and mpv every SWITCH tracks, the way keys and the help screen make
// them. Its memory (RSS), open files, threads and child processes after the
// first hundred tracks of each player's first stretch are set against the
// same at its last one, and what is left after the player is ended against
// what there was before it started. Memory is the highest reading of the
// hundred tracks before each point: mpv holds a 10 MiB buffer while it opens a
// file, and a single reading may fall on one.
//   bench_soak ALBUM-FOLDER [TRACKS [SWITCH]]   (run by tools/bench-soak.sh)
// The program's log goes to standard output; the figures to standard error.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"
#include "playback/playerdoor.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
#include "playback/state.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Usage {
  long rss_kib = 0;
  int fds = 0, threads = 0, children = 0;
};

int CountEntries(const char* folder) {
  int n = 0;
  if (DIR* dir = opendir(folder)) {
    while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Living (not zombie) processes whose parent is this one.
int Children() {
  int n = 0;
  DIR* proc = opendir("/proc");
  while (dirent* e = proc ? readdir(proc) : nullptr) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    const std::string stat = ReadFile(std::string("/proc/") + e->d_name + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    const char state = stat[close + 2];
    if (std::strtol(stat.c_str() + close + 4, nullptr, 10) == getpid() && state != 'Z') ++n;
  }
  if (proc) closedir(proc);
  return n;
}

long RssKib() {
  const std::string status = ReadFile("/proc/self/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

Usage Measure() {
  Usage u;
  u.rss_kib = RssKib();
  u.fds = CountEntries("/proc/self/fd");
  u.threads = CountEntries("/proc/self/task");
  u.children = Children();
  return u;
}

void Report(const char* what, const Usage& u) {
  std::fprintf(stderr, "%-34s RSS %6.1f MiB, %3d open files, %2d threads, %d child processes\n", what,
               u.rss_kib / 1024.0, u.fds, u.threads, u.children);
}

// Waits until the playing track ends (or the player moved on by itself) and lets the sequencer
// act as the main loop does; false when nothing ended within 10 s.
bool PlayOut(std::vector<trackstruct>& tracks, playerstruct& player, std::vector<buttonstruct>& none) {
  for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
    const int track = TrackNum;
    ActOnPlayerEvents(tracks, player);
    if (TrackNum != track) return true;
    if (Playing == TRACKFINISHED) {
      NextTrack(tracks, player, none, none);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::fprintf(stderr, "stalled: %s, track %d, status %d, position %d ms\n",
               player.type == PLAYER_TYPE_MPV ? "mpv" : "MPlayer", TrackNum, static_cast<int>(Playing.load()),
               PlayerPosition(player));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_soak ALBUM-FOLDER [TRACKS [SWITCH]]\n");
    return 2;
  }
  const std::string album = argv[1];
  const int total = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int every = argc > 3 ? std::atoi(argv[3]) : 1000;
  std::vector<trackstruct> tracks;
  std::vector<buttonstruct> none;
  // One album; the strip never moves: at the album's end it starts over.
  const Usage before = Measure();
  player_type_t type = PLAYER_TYPE_MPLAYER;
  playerstruct player;
  player.type = type;
  player.verbosity = PLAYER_MSG_NONE;
  if (!StartPlayer(player)) return 1;
  PlayAlbum(tracks, album, 1, player, false);
  if (tracks.size() < 12) return 1;
  // Each stretch of one player: its figures after its first hundred tracks and at its last one.
  struct Stretch {
    player_type_t type;
    Usage first, last;
  };
  std::vector<Stretch> stretches{{type, {}, {}}};
  const char* stalled_by[] = {"a play-through", "a seek", "a pause"};
  int stalls_of[3] = {0, 0, 0};
  unsigned seed = 12345;
  int stalls = 0;
  const int warm = std::min(100, every / 2);  // the tracks after which a player's figures are first taken
  // The memory readings of the stretch's last `warm` tracks; each point reports their highest.
  std::deque<long> recent;
  auto measured = [&recent] {
    Usage u = Measure();
    u.rss_kib = *std::max_element(recent.begin(), recent.end());
    return u;
  };
  const auto began = Clock::now();
  for (int n = 1, k = 1; n <= total; ++n, ++k) {
    recent.push_back(RssKib());
    if (static_cast<int>(recent.size()) > warm) recent.pop_front();
    if (k == warm) stretches.back().first = measured();
    if (n % every == 0 || n == total) stretches.back().last = measured();
    if (n % every == 0 && n < total) {
      k = 0;
      recent.clear();
      // A player switch, as OK on the help screen makes it: the album plays on from its track.
      StopPlayer(player);
      EndPlayer(player);
      type = type == PLAYER_TYPE_MPV ? PLAYER_TYPE_MPLAYER : PLAYER_TYPE_MPV;
      player.type = type;
      if (!StartPlayer(player) || player.type != type) return 1;
      stretches.push_back({type, {}, {}});
      Playing = STOPPED;
      PlayAlbum(tracks, album, 1, player, true);
      continue;
    }
    seed = seed * 1103515245u + 12345u;
    const unsigned roll = (seed >> 16) % 100;
    if (TrackNum >= static_cast<int>(tracks.size()) - 1) {
      Playing = STOPPED;
      PlayAlbum(tracks, album, 1, player, false);  // the album from its start again
    } else if (roll < 15) {
      JumpToTrack(tracks, player, 1 + static_cast<int>(roll % 9));
    } else if (roll < 22) {
      PreviousTrack(tracks, player);
    } else if (roll < 32) {
      SeekPlayer(player, 0);
      stalls_of[1] += !PlayOut(tracks, player, none);
    } else if (roll < 42) {
      PausePlayer(player);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      PausePlayer(player);
      stalls_of[2] += !PlayOut(tracks, player, none);
    } else {
      stalls_of[0] += !PlayOut(tracks, player, none);
    }
    PlayerPosition(player);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  StopPlayer(player);
  EndPlayer(player);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Usage after = Measure();
  for (int i = 0; i < 3; ++i) stalls += stalls_of[i];
  std::fprintf(stderr, "%d tracks in %.0f s, a player switch every %d; %d stalls (no end within 10 s)\n", total,
               seconds, every, stalls);
  for (int i = 0; i < 3; ++i) {
    if (stalls_of[i]) std::fprintf(stderr, "  %d after %s\n", stalls_of[i], stalled_by[i]);
  }
  for (size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& st = stretches[i];
    const std::string name = std::string(st.type == PLAYER_TYPE_MPV ? "mpv" : "MPlayer") + " " + std::to_string(i + 1);
    Report((name + ", its first " + std::to_string(warm) + ":").c_str(), st.first);
    Report((name + ", its last " + std::to_string(warm) + ":").c_str(), st.last);
  }
  // The whole run from its first hundred tracks with both players loaded (libmpv, opened when mpv
  // is first chosen, stays mapped: a one-time cost) to its end, each player against itself.
  for (player_type_t t : {PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV}) {
    const Stretch* from = nullptr;
    const Stretch* to = nullptr;
    for (size_t i = 1; i < stretches.size(); ++i) {
      if (stretches[i].type != t) continue;
      if (!from) from = &stretches[i];
      to = &stretches[i];
    }
    if (!from) continue;
    std::fprintf(stderr, "%s, last stretch against its first after libmpv was loaded: RSS ratio %.3f, files %+d, threads %+d, children %+d\n",
                 t == PLAYER_TYPE_MPV ? "mpv" : "MPlayer", static_cast<double>(to->last.rss_kib) / from->first.rss_kib,
                 to->last.fds - from->first.fds, to->last.threads - from->first.threads,
                 to->last.children - from->first.children);
  }
  Report("before the first player:", before);
  Report("after the last one ended:", after);
  const bool clean = after.children == 0 && after.threads == before.threads && after.fds == before.fds;
  std::fprintf(stderr, "left behind at quit: %s\n", clean ? "nothing" : "SOMETHING");
  return clean && stalls == 0 ? 0 : 1;
}
