// What the player (player.cpp) asks of the program that actually plays: a
// back end. The player keeps the play list, numbers the loads and decides
// which events reach the program; a back end plays one file at a time and
// reports what happened to each load. Back ends live in files of their own
// (mplayer.cpp with child.cpp: an MPlayer process in slave mode; mpv.cpp:
// libmpv in this process, which can play the next track without a gap).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "player.h"

namespace mediaplayer {

// Where a back end reports an event of load `load`: called on the back end's
// own thread, with none of the back end's locks held. The player drops what
// no longer belongs to the current load.
struct EventSink {
  void (*raise)(void* owner, player_event_t e, uint64_t load) = nullptr;
  void* owner = nullptr;
};

struct BackendConfig {
  player_ao_t ao = PLAYER_AO_AUTO;
  player_verbosity_level_t verbosity = PLAYER_MSG_WARNING;
  int volume = 100;  // the listening level a fresh back end starts at
  EventSink sink;
};

// Every call comes from the player's controlling thread. Destroying a back end
// ends it in bounded time; it raises nothing after that.
class Backend {
 public:
  virtual ~Backend() = default;
  // False once it can play no more (its process died): the player then
  // replaces it with a fresh one before the next load.
  virtual bool Alive() = 0;
  // Plays `path` from its start as load number `load` (growing with every
  // call), replacing whatever plays. A file that cannot be played, and a
  // track cut off by the back end's death, end with PLAYBACK_FINISHED; a
  // track whose sound output fails raises OUTPUT_LOST, is held and loaded
  // again every OutputRetry until it sounds (OUTPUT_BACK).
  virtual void Load(const std::string& path, uint64_t load) = 0;
  // Hands over `path` to follow the current track without a gap, as load
  // `load` played with a gain of `gain_db` in place of the current one,
  // replacing whatever was queued before. A back end that plays ahead then
  // raises PLAYBACK_NEXT for `load` where the current track would have
  // raised PLAYBACK_FINISHED; one that cannot ignores it, and the current
  // track finishes as usual. An empty path only drops what was queued, as
  // Load and Stop do.
  virtual void Queue(const std::string& path, uint64_t load, double gain_db) {
    (void)path;
    (void)load;
    (void)gain_db;
  }
  virtual void Stop() = 0;
  // Toggles the pause of a track that plays; nothing otherwise.
  virtual void Pause() = 0;
  virtual void Seek(int value, player_pb_seek_t how) = 0;
  // To `ms` (at least 0) from the track's start, to the millisecond.
  virtual void SeekMs(int ms) = 0;
  // As player_get_time_pos.
  virtual int Position() = 0;
  // The listening level (0 ... 100) with a gain in dB on top, for the current
  // track; the player sets it again after every load.
  virtual void SetLevel(int volume, double gain_db) = 0;
};

// How often a back end whose sound output failed opens it again for the held
// track (PLAYER_EVENT_OUTPUT_LOST until it sounds again).
const std::chrono::milliseconds OutputRetry(1000);

// An MPlayer child process in slave mode; null when it cannot be started.
std::unique_ptr<Backend> StartMplayer(const BackendConfig& config);
// libmpv with gapless audio; null when libmpv cannot start.
std::unique_ptr<Backend> StartMpv(const BackendConfig& config);

}  // namespace mediaplayer
