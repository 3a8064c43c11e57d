// Inside the MPlayer back end: its record, the MPlayer child process and its
// reader thread. Everything under Mplayer::mu unless noted.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"

namespace mediaplayer {

using Clock = std::chrono::steady_clock;

// One MPlayer process and what it has told us so far. Loads are numbered
// from 1 per process; MPlayer handles them strictly in the order sent.
struct Child {
  pid_t pid = -1;
  int cmd_fd = -1;  // our end of its standard input: a socket, so a write after its death fails with EPIPE instead of raising SIGPIPE
  int out_fd = -1;  // our end of its standard output and standard error
  int wake_fd = -1; // an eventfd that interrupts the reader's wait (owned by the controlling thread)
  std::thread reader;

  bool spawning = false;  // the reader thread is starting the process
  int spawn_error = 0;    // why it could not (an errno value)
  bool running = false;   // the reader thread is watching the process
  bool reaped = false;    // waitpid has collected it (only the reader reaps)
  bool ready = false;     // it answered the first query
  bool quitting = false;  // we asked it to quit: nothing it does now raises an event
  Clock::time_point quit_at;

  uint64_t loads = 0;             // loadfile commands sent
  uint64_t opened = 0;            // loads MPlayer has begun ("Playing ..." lines)
  bool started = false;           // load `opened` reached "Starting playback..."
  bool ended = false;             // load `opened` printed its "EOF code"
  bool no_audio_device = false;   // load `opened` found no working sound output
  // The output's progress while load `opened` plays: the last position
  // MPlayer answered that differed from the one before, and when it came.
  int heard_ms = -1;
  Clock::time_point heard_at;

  // When we last asked whether MPlayer is done opening the current load
  // (MarkerCommand with the load's number; 0 is the readiness check).
  Clock::time_point marker_at;

  // Outstanding position queries, oldest first.
  std::deque<uint64_t> time_queries;      // the position generation each one was sent in
  uint64_t time_query_gen = 0;
  Clock::time_point time_query_at;
  Clock::time_point answer_at;  // when MPlayer last answered one

  // With nothing to do, MPlayer still wakes dozens of times a second (its
  // idle and pause loops poll): after RestAfter of quiet it is stopped
  // (SIGSTOP) with its file and sound output kept open, and the next command
  // continues it first. calm_at: when it was last given or said something.
  bool resting = false;
  Clock::time_point calm_at;
};

struct Mplayer final : Backend {
  explicit Mplayer(const BackendConfig& c) : config(c) {}
  ~Mplayer() override;
  bool Alive() override;
  void Load(const std::string& path, uint64_t load) override;
  void Stop() override;
  void Pause() override;
  void Seek(int value, player_pb_seek_t how) override;
  void SeekMs(int ms) override;
  int Position() override;
  void SetLevel(int volume, double gain_db) override;

  const BackendConfig config;
  std::mutex mu;
  std::condition_variable cv;  // signalled whenever the reader learnt something
  Child child;

  // The current track: the latest load sent to the child, known to the
  // player as load number `load`.
  uint64_t load = 0;
  bool stopped = false;  // stop was asked for it
  bool done = false;     // it is over: finished, failed, or cut off
  bool paused = false;
  // A seek made while paused: MPlayer goes there as it resumes and answers the pause point until
  // then, so last_ms (the target) is the position.
  bool seeked_paused = false;
  Clock::time_point load_at;
  std::string quoted;    // its path as a slave argument; empty when none could be made
  // Its sound output failed: it is held at last_ms and loaded again at
  // retry_at (retrying while that load is under way) until it sounds.
  bool lost = false;
  bool retrying = false;
  Clock::time_point retry_at;

  // Play position: last_ms is what Position answered last; pos_ms is
  // MPlayer's latest answer (taken at pos_at) in the current generation.
  // A seek, a pause toggle, a start or a stop begins a new generation.
  int last_ms = 0;
  uint64_t pos_gen = 0;
  bool pos_valid = false;
  int pos_ms = 0;
  Clock::time_point pos_at;
};

// Starts MPlayer and waits until it answers; false when it cannot be
// started or stays silent. The child must not be running.
bool SpawnChild(Mplayer* p);
// Ends the child in bounded time (quit, then SIGTERM, then SIGKILL), joins
// the reader and closes our descriptors. Harmless when nothing runs.
void EndChild(Mplayer* p);
// Interrupts the reader's wait, so it looks again at what is due. Lock held.
void WakeReader(Mplayer* p);
// Writes one command line; false when the child cannot take it. Lock held.
bool SendLine(Mplayer* p, const std::string& line);
// Sends `loadfile` for the quoted path as the next load, followed by its
// markers; an empty path is a load that cannot be played. Lock held.
void SendLoad(Mplayer* p, const std::string& quoted);

// Starts a new position generation at `ms`: answers to earlier queries no
// longer count. Lock held.
void ResetPosition(Mplayer* p, long long ms);

// The current track is loaded and not over yet. Lock held.
bool TrackActive(const Mplayer* p);
// ... and MPlayer is playing it (possibly paused). Lock held.
bool TrackStarted(const Mplayer* p);

// Stderr diagnostics, when the player's verbosity asks for them.
void Diagnose(const Mplayer* p, player_verbosity_level_t level, const std::string& text);

}  // namespace mediaplayer
