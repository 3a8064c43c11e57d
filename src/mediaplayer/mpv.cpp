// The mpv back end: libmpv in this process, with gapless audio. The current
// track and the one queued after it are entries of mpv's play list; a thread
// of ours waits for mpv's events and turns them into the player's.
#include <dlfcn.h>
#include <malloc.h>
#include <mpv/client.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"

namespace mediaplayer {

namespace {

// libmpv is opened only when mpv is chosen, with its own symbols bound
// first: it brings SDL 2, whose names are those of the program's SDL 1.2.
struct MpvLib {
  bool loaded = false;
  decltype(&mpv_command_ret) command_ret = nullptr;
  decltype(&mpv_command) command = nullptr;
  decltype(&mpv_create) create = nullptr;
  decltype(&mpv_free_node_contents) free_node_contents = nullptr;
  decltype(&mpv_get_property) get_property = nullptr;
  decltype(&mpv_initialize) initialize = nullptr;
  decltype(&mpv_request_log_messages) request_log_messages = nullptr;
  decltype(&mpv_set_option_string) set_option_string = nullptr;
  decltype(&mpv_set_property) set_property = nullptr;
  decltype(&mpv_set_property_string) set_property_string = nullptr;
  decltype(&mpv_terminate_destroy) terminate_destroy = nullptr;
  decltype(&mpv_wait_event) wait_event = nullptr;
  decltype(&mpv_wakeup) wakeup = nullptr;
};

MpvLib OpenLib() {
  MpvLib api;
  int flags = RTLD_NOW | RTLD_LOCAL;
#if !defined(__SANITIZE_ADDRESS__)
  flags |= RTLD_DEEPBIND;  // not with AddressSanitizer, which refuses it
#endif
  void* lib = dlopen("libmpv.so.2", flags);
  if (!lib) return api;
  api.command_ret = reinterpret_cast<decltype(&mpv_command_ret)>(dlsym(lib, "mpv_command_ret"));
  api.command = reinterpret_cast<decltype(&mpv_command)>(dlsym(lib, "mpv_command"));
  api.create = reinterpret_cast<decltype(&mpv_create)>(dlsym(lib, "mpv_create"));
  api.free_node_contents = reinterpret_cast<decltype(&mpv_free_node_contents)>(dlsym(lib, "mpv_free_node_contents"));
  api.get_property = reinterpret_cast<decltype(&mpv_get_property)>(dlsym(lib, "mpv_get_property"));
  api.initialize = reinterpret_cast<decltype(&mpv_initialize)>(dlsym(lib, "mpv_initialize"));
  api.request_log_messages = reinterpret_cast<decltype(&mpv_request_log_messages)>(dlsym(lib, "mpv_request_log_messages"));
  api.set_option_string = reinterpret_cast<decltype(&mpv_set_option_string)>(dlsym(lib, "mpv_set_option_string"));
  api.set_property = reinterpret_cast<decltype(&mpv_set_property)>(dlsym(lib, "mpv_set_property"));
  api.set_property_string = reinterpret_cast<decltype(&mpv_set_property_string)>(dlsym(lib, "mpv_set_property_string"));
  api.terminate_destroy = reinterpret_cast<decltype(&mpv_terminate_destroy)>(dlsym(lib, "mpv_terminate_destroy"));
  api.wait_event = reinterpret_cast<decltype(&mpv_wait_event)>(dlsym(lib, "mpv_wait_event"));
  api.wakeup = reinterpret_cast<decltype(&mpv_wakeup)>(dlsym(lib, "mpv_wakeup"));
  api.loaded = api.command_ret && api.command && api.create && api.free_node_contents && api.get_property && api.initialize && api.request_log_messages && api.set_option_string && api.set_property &&
               api.set_property_string && api.terminate_destroy && api.wait_event && api.wakeup;
  return api;
}

const MpvLib& Lib() {
  static const MpvLib api = OpenLib();
  return api;
}

struct Event {
  player_event_t what;
  uint64_t load;
};

struct Mpv final : Backend {
  explicit Mpv(const BackendConfig& c) : config(c) {}
  ~Mpv() override;
  bool Alive() override { return true; }
  void Load(const std::string& path, uint64_t load) override;
  void Queue(const std::string& path, uint64_t load, double gain_db) override;
  void Stop() override;
  void Pause() override;
  void Seek(int value, player_pb_seek_t how) override;
  void SeekMs(int ms) override;
  int Position() override;
  void SetLevel(int volume, double gain_db) override;

  const BackendConfig config;
  std::string folder;  // relative paths start here
  mpv_handle* handle = nullptr;
  std::thread waiter;

  // Everything below under mu. mpv's play list entries are known by the ids
  // loadfile returns; 0 is none.
  std::mutex mu;
  bool quitting = false;
  uint64_t load = 0;         // the current track's load
  int64_t entry = 0;         // its entry
  uint64_t queued_load = 0;  // the track mpv moves on to by itself, if any
  int64_t queued_entry = 0;
  int level = 100;           // the listening level, 0 ... 100
  double queued_gain = 0;    // dB on top of it for the queued track, set when mpv moves on to it
  // The current track ended (or failed) with mpv free to move on: whether
  // it starts the queued entry or goes idle decides between NEXT and FINISHED.
  bool ending = false;
  bool started = false;   // the current track has begun (its first playback restart came)
  bool sounding = false;  // ... and mpv has an output for it
  bool stopped = false;
  bool done = false;     // it is over
  bool paused = false;
  bool opening = false;  // mpv began the current track's entry
  bool loaded = false;   // ... and has opened its file: it takes seeks from then on
  int pending_ms = -1;   // a position asked for before that, sought once it has
  int last_ms = 0;
  std::string path;         // the current track's file
  std::string queued_path;  // the queued one's, while one is queued
  // The sound output failed under the current track: it is held at
  // pending_ms and loaded again at retry_at (entry 0 until then) until it
  // sounds; `announce` reports the loss again (resumed while still away).
  bool lost = false;
  bool announce = false;
  std::chrono::steady_clock::time_point retry_at;
};

int ClampMs(double seconds) {
  double ms = seconds * 1000.0;
  if (!(ms > 0)) return 0;
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// mpv's software volume scales the amplitude by the cube of volume / 100;
// this leaves room for a gain of up to +12 dB at the full level.
const double VolumeMax = 160;

// mpv's volume (0 ... VolumeMax) for a level of 0 ... 100 with a gain in dB on top.
double MpvVolume(int volume, double gain_db) {
  const double gain = std::isnan(gain_db) ? 1.0 : std::pow(10.0, gain_db / 20.0);
  const double amplitude = std::clamp(volume, 0, 100) / 100.0 * gain;
  if (!(amplitude > 0)) return 0;
  return std::min(100.0 * std::cbrt(amplitude), VolumeMax);
}

void SetVolume(mpv_handle* h, double volume) {
  Lib().set_property(h, "volume", MPV_FORMAT_DOUBLE, &volume);
}

// mpv moved on to the queued track: its gain plays from now on. Lock held.
void TakeQueuedGain(Mpv* m) {
  SetVolume(m->handle, MpvVolume(m->level, m->queued_gain));
}

// mpv reads names with a protocol ("http://", "av://") or "-" as something
// other than a file: a relative path is anchored to the working folder the
// player started in, as MPlayer's are.
std::string FilePath(const std::string& folder, const std::string& path) {
  return path.empty() || path[0] == '/' ? path : folder + "/" + path;
}

std::string WorkingFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// Runs an mpv command from an argument array (never a command string).
int Command(mpv_handle* h, std::vector<const char*> args) {
  args.push_back(nullptr);
  return Lib().command(h, args.data());
}

// loadfile with `mode` ("replace", "append"); the new entry's id, or 0.
int64_t LoadFile(const Mpv* m, const std::string& path, const char* mode) {
  std::string file = FilePath(m->folder, path);
  const char* args[] = {"loadfile", file.c_str(), mode, nullptr};
  mpv_node result;
  if (Lib().command_ret(m->handle, args, &result) < 0) return 0;
  int64_t id = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      const mpv_node& value = result.u.list->values[i];
      if (std::string(result.u.list->keys[i]) == "playlist_entry_id" && value.format == MPV_FORMAT_INT64)
        id = value.u.int64;
    }
  }
  Lib().free_node_contents(&result);
  return id;
}

bool TrackActive(const Mpv* m) { return m->load != 0 && !m->stopped && !m->done; }

// A new current track: nothing of the previous one's state carries over.
void BeginTrack(Mpv* m, uint64_t load, int64_t entry) {
  m->load = load;
  m->entry = entry;
  m->ending = m->started = m->stopped = m->done = m->paused = m->opening = m->loaded = false;
  m->lost = m->announce = m->sounding = false;
  m->pending_ms = -1;
  m->last_ms = 0;
}

// The current track is over: FINISHED, unless mpv moved on to the queued one.
void EndTrack(Mpv* m, std::vector<Event>& out) {
  m->ending = false;
  m->done = true;
  out.push_back({PLAYER_EVENT_PLAYBACK_FINISHED, m->load});
}

void OnStartFile(Mpv* m, const mpv_event_start_file* start, std::vector<Event>& out) {
  if (m->entry != 0 && start->playlist_entry_id == m->entry) m->opening = true;
  if (!m->ending) return;
  if (start->playlist_entry_id != m->queued_entry || m->queued_load == 0) {
    EndTrack(m, out);
    return;
  }
  // mpv's pause is its own, not the entry's: a track paused over its end (a short one ends as soon
  // as it fits in the output buffer) leaves the queued one paused, until the resume of that pause.
  const bool paused = m->paused;
  BeginTrack(m, m->queued_load, m->queued_entry);
  m->paused = paused;
  m->opening = true;
  TakeQueuedGain(m);
  m->queued_load = 0;
  m->queued_entry = 0;
  out.push_back({PLAYER_EVENT_PLAYBACK_NEXT, m->load});
}

// The sound output failed (mpv reopens it at once when it breaks, and ends
// the file when that fails): no fault of the file, which is held where it
// stood (the position last read while it played) and loaded again after a
// while. mpv is stopped, as it would go on to the queued entry; that one is
// handed over again with the held track. Raised once per loss.
void LoseOutput(Mpv* m, std::vector<Event>& out) {
  Command(m->handle, {"stop"});
  m->entry = 0;
  m->queued_entry = 0;
  m->opening = m->loaded = m->started = m->sounding = false;
  if (m->pending_ms < 0) m->pending_ms = m->last_ms;
  m->last_ms = m->pending_ms;
  m->retry_at = std::chrono::steady_clock::now() + OutputRetry;
  if (m->lost && !m->announce) return;
  if (!m->lost && m->config.verbosity >= PLAYER_MSG_WARNING)
    std::fprintf(stderr, "mediaplayer: the sound output is lost; the track is held until it comes back\n");
  m->lost = true;
  m->announce = false;
  out.push_back({PLAYER_EVENT_OUTPUT_LOST, m->load});
}

// The held track is loaded again, paused if it was, once its time has come.
void RetryOutput(Mpv* m) {
  if (!m->lost || m->entry != 0 || !TrackActive(m) || std::chrono::steady_clock::now() < m->retry_at) return;
  Lib().set_property_string(m->handle, "pause", m->paused ? "yes" : "no");
  m->entry = LoadFile(m, m->path, "replace");
  if (m->entry == 0) {
    m->retry_at = std::chrono::steady_clock::now() + OutputRetry;
    return;
  }
  if (m->queued_load != 0 && !m->queued_path.empty()) m->queued_entry = LoadFile(m, m->queued_path, "append");
}

void OnEndFile(Mpv* m, const mpv_event_end_file* end, std::vector<Event>& out) {
  if (end->playlist_entry_id != m->entry || m->done) return;
  switch (end->reason) {
    case MPV_END_FILE_REASON_ERROR:
      if (end->error == MPV_ERROR_AO_INIT_FAILED) {
        LoseOutput(m, out);
        break;
      }
      m->ending = true;
      break;
    case MPV_END_FILE_REASON_EOF:
      // A file mpv cannot open, or no sound output for it, ends like a played one.
      m->ending = true;
      break;
    case MPV_END_FILE_REASON_REDIRECT:
      // A play list or a folder: its entries are not ours to play.
      Command(m->handle, {"stop"});
      m->queued_load = 0;
      m->queued_entry = 0;
      EndTrack(m, out);
      break;
    default:
      m->done = true;
      if (m->stopped) out.push_back({PLAYER_EVENT_PLAYBACK_STOP, m->load});
  }
}

void SeekTo(Mpv* m, int ms) {
  char target[32];
  std::snprintf(target, sizeof target, "%d.%03d", ms / 1000, ms % 1000);
  Command(m->handle, {"seek", target, "absolute"});
}

// mpv refuses a seek until the file is open: one asked for before then is made now.
void OnFileLoaded(Mpv* m) {
  if (!TrackActive(m) || !m->opening || m->loaded) return;
  m->loaded = true;
  if (m->pending_ms >= 0) SeekTo(m, m->pending_ms);
  m->pending_ms = -1;
}

// mpv's position moves on for a moment after a pause (its output drains):
// the position at the pause holds until the track resumes.
void ReadPosition(Mpv* m) {
  double seconds = 0;
  if (m->started && Lib().get_property(m->handle, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0)
    m->last_ms = ClampMs(seconds);
}

// One event of mpv's; false once the back end is ending. Lock held.
bool Handle(Mpv* m, const mpv_event* e, std::vector<Event>& out) {
  switch (e->event_id) {
    case MPV_EVENT_START_FILE:
      OnStartFile(m, static_cast<const mpv_event_start_file*>(e->data), out);
      break;
    case MPV_EVENT_END_FILE:
      OnEndFile(m, static_cast<const mpv_event_end_file*>(e->data), out);
      break;
    case MPV_EVENT_FILE_LOADED:
      OnFileLoaded(m);
      break;
    case MPV_EVENT_PLAYBACK_RESTART:  // also after each seek: only the first counts
      if (TrackActive(m) && m->opening) m->started = true;
      break;
    case MPV_EVENT_IDLE:
      if (m->ending) EndTrack(m, out);
      break;
    case MPV_EVENT_LOG_MESSAGE: {
      auto* msg = static_cast<const mpv_event_log_message*>(e->data);
      std::fprintf(stderr, "mediaplayer: mpv: %s: %s", msg->prefix, msg->text);
      break;
    }
    case MPV_EVENT_SHUTDOWN:
      return false;
    default:
      break;
  }
  return !m->quitting;
}

// mpv opens the output only after the track has begun: the track sounds (a
// held one is back) once it has one. When it cannot, the file ends.
void ConfirmOutput(Mpv* m, std::vector<Event>& out) {
  if (!m->started || m->sounding || !TrackActive(m)) return;
  mpv_node ao;
  if (Lib().get_property(m->handle, "current-ao", MPV_FORMAT_NODE, &ao) < 0) return;
  const bool open = ao.format == MPV_FORMAT_STRING && ao.u.string && *ao.u.string;
  Lib().free_node_contents(&ao);
  if (!open) return;
  m->sounding = true;
  out.push_back({m->lost ? PLAYER_EVENT_OUTPUT_BACK : PLAYER_EVENT_PLAYBACK_START, m->load});
  m->lost = m->announce = false;
}

const double ConfirmEvery = 0.05;  // seconds

// A track that sounds: its position is read now and then, as the one to
// hold should its output fail (once mpv ends the file it has none).
bool Sounding(const Mpv* m) { return TrackActive(m) && m->sounding && !m->paused && !m->ending && !m->lost; }

const double PositionEvery = 0.5;  // seconds

// How long the waiting thread may sleep: until a held track is due to be
// loaded again, a while when one sounds, without limit otherwise. Lock held.
double WaitSeconds(const Mpv* m) {
  if (m->quitting) return -1;
  if (m->lost && m->entry == 0 && TrackActive(m)) {
    auto due = m->retry_at - std::chrono::steady_clock::now();
    return std::max(0.0, std::chrono::duration<double>(due).count());
  }
  if (m->started && !m->sounding && TrackActive(m)) return ConfirmEvery;
  return Sounding(m) ? PositionEvery : -1;
}

// The waiting thread: sleeps in mpv_wait_event until mpv has something, a
// held track is due or the destructor (or a resume) wakes it; raises outside
// the lock, in mpv's order.
void WaitForEvents(Mpv* m) {
  double wait = -1;
  for (bool running = true; running;) {
    mpv_event* e = Lib().wait_event(m->handle, wait);
    std::vector<Event> out;
    {
      std::lock_guard<std::mutex> lock(m->mu);
      if (Sounding(m)) ReadPosition(m);
      running = Handle(m, e, out);
      ConfirmOutput(m, out);
      RetryOutput(m);
      wait = WaitSeconds(m);
    }
    for (const Event& ev : out) {
      if (m->config.sink.raise) m->config.sink.raise(m->config.sink.owner, ev.what, ev.load);
    }
  }
}

const char* LogLevel(player_verbosity_level_t verbosity) {
  switch (verbosity) {
    case PLAYER_MSG_NONE: return "no";
    case PLAYER_MSG_ERROR: return "error";
    case PLAYER_MSG_WARNING: return "warn";
    case PLAYER_MSG_INFO: return "info";
  }
  return "warn";
}

// The mpv device of a named ALSA output ("alsa/spdif"), when mpv lists it;
// empty otherwise, so mpv's own choice plays instead, as MPlayer falls back.
std::string ListedDevice(mpv_handle* h, const std::string& alsa_name) {
  const std::string wanted = "alsa/" + alsa_name;
  mpv_node list;
  if (Lib().get_property(h, "audio-device-list", MPV_FORMAT_NODE, &list) < 0) return "";
  std::string found;
  if (list.format == MPV_FORMAT_NODE_ARRAY) {
    for (int i = 0; i < list.u.list->num && found.empty(); ++i) {
      const mpv_node& device = list.u.list->values[i];
      if (device.format != MPV_FORMAT_NODE_MAP) continue;
      for (int k = 0; k < device.u.list->num; ++k) {
        const mpv_node& v = device.u.list->values[k];
        if (std::string(device.u.list->keys[k]) != "name" || v.format != MPV_FORMAT_STRING) continue;
        std::string name = v.u.string;
        if (name == wanted || name.rfind(wanted + ":", 0) == 0) found = name;
      }
    }
  }
  Lib().free_node_contents(&list);
  return found;
}

// The sound output chosen in the program; AUTO leaves it to mpv's configuration.
void SelectOutput(Mpv* m) {
  const char* alsa_name = nullptr;
  switch (m->config.ao) {
    case PLAYER_AO_NULL: Lib().set_property_string(m->handle, "ao", "null"); return;
    case PLAYER_AO_SPDIF: alsa_name = "spdif"; break;
    case PLAYER_AO_BLUETOOTH: alsa_name = "bluetooth"; break;
    case PLAYER_AO_AUTO: return;
  }
  std::string device = ListedDevice(m->handle, alsa_name);
  if (!device.empty()) {
    Lib().set_property_string(m->handle, "audio-device", device.c_str());
  } else if (m->config.verbosity >= PLAYER_MSG_WARNING) {
    std::fprintf(stderr, "mediaplayer: no ALSA device %s for mpv, using its default output\n", alsa_name);
  }
}

// The user's mpv.conf is read by mpv_initialize. Scripts and youtube-dl are
// off and the sound server's buffer longer unless it says otherwise; what the layer depends on is set after it was
// read, so no line there overrides it: an idle mpv that ends each file,
// plays the album's tracks without a gap, shows no video, is never muted,
// keeps no place of its own (watch_later: the program's place is the only
// one) and whose level is ours alone (the gain of the tags comes with SetLevel).
bool Configure(Mpv* m) {
  mpv_handle* h = m->handle;
  const char* home = std::getenv("HOME");
  std::string dir = std::string(home ? home : "") + "/.config/mpv";
  Lib().set_option_string(h, "config-dir", dir.c_str());
  Lib().set_option_string(h, "config", "yes");
  Lib().set_option_string(h, "load-scripts", "no");
  Lib().set_option_string(h, "ytdl", "no");
  // A sound-server buffer of 0.5 s instead of the 0.1 s mpv gets by default
  // lets its threads sleep between refills: the tree wakes under half as
  // often while playing (tools/bench-wakeups.sh), and a level change is
  // heard up to 0.4 s later. The user's mpv.conf may set its own.
  Lib().set_option_string(h, "pulse-buffer", "500");
  if (Lib().initialize(h) < 0) return false;
  const char* fixed[][2] = {{"idle", "yes"},          {"vid", "no"},
                            {"keep-open", "no"},      {"loop-file", "no"},
                            {"loop-playlist", "no"},  {"pause", "no"},
                            {"gapless-audio", "yes"}, {"mute", "no"},
                            {"resume-playback", "no"}, {"save-position-on-quit", "no"},
                            {"audio-fallback-to-null", "no"}, {"replaygain", "no"},
                            {"replaygain-fallback", "0"}};
  for (auto& option : fixed) Lib().set_property_string(h, option[0], option[1]);
  double volume_max = VolumeMax;
  Lib().set_property(h, "volume-max", MPV_FORMAT_DOUBLE, &volume_max);
  m->level = m->config.volume;
  SetVolume(h, MpvVolume(m->level, 0));
  SelectOutput(m);
  Lib().request_log_messages(h, LogLevel(m->config.verbosity));
  return true;
}

Mpv::~Mpv() {
  if (waiter.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mu);
      quitting = true;
    }
    Lib().wakeup(handle);
    waiter.join();
  }
  if (handle) Lib().terminate_destroy(handle);
}

void Mpv::Load(const std::string& path, uint64_t number) {
  std::lock_guard<std::mutex> lock(mu);
  queued_load = 0;
  queued_entry = 0;
  Lib().set_property_string(handle, "pause", "no");
  // Begun under the lock, so the waiting thread sees the entry's events
  // only once it knows the entry.
  BeginTrack(this, number, 0);
  this->path = path;
  entry = LoadFile(this, path, "replace");
  if (entry == 0) {
    done = true;
    if (config.verbosity >= PLAYER_MSG_WARNING) std::fprintf(stderr, "mediaplayer: mpv refused a track\n");
  }
}

void Mpv::Queue(const std::string& path, uint64_t number, double gain_db) {
  std::lock_guard<std::mutex> lock(mu);
  queued_gain = gain_db;
  // Whatever was queued goes; the current entry stays.
  Command(handle, {"playlist-clear"});
  queued_load = 0;
  queued_entry = path.empty() ? 0 : LoadFile(this, path, "append");
  queued_path = path;
  if (queued_entry != 0) queued_load = number;
}

void Mpv::Stop() {
  std::lock_guard<std::mutex> lock(mu);
  stopped = true;
  paused = lost = false;
  last_ms = 0;
  queued_load = 0;
  queued_entry = 0;
  Command(handle, {"stop"});
  Lib().set_property_string(handle, "pause", "no");
}

// Also while the track ends (mpv has decoded all of it, and the rest still sounds): the pause holds
// the queued track mpv may move on to, and the sequencer's state stays mpv's.
void Mpv::Pause() {
  std::lock_guard<std::mutex> lock(mu);
  if (!TrackActive(this)) return;
  if (!paused && !ending) ReadPosition(this);
  paused = !paused;
  Lib().set_property_string(handle, "pause", paused ? "yes" : "no");
  if (lost && !paused) {
    // Resumed while the output is away: it is tried at once, and a failure reported again.
    announce = true;
    retry_at = std::chrono::steady_clock::now();
    Lib().wakeup(handle);
  }
}

void Mpv::Seek(int value, player_pb_seek_t how) {
  std::lock_guard<std::mutex> lock(mu);
  if (!TrackActive(this) || ending) return;
  if (how != PLAYER_PB_SEEK_ABSOLUTE && how != PLAYER_PB_SEEK_RELATIVE) return;
  const bool absolute = how == PLAYER_PB_SEEK_ABSOLUTE;
  if (!loaded) {
    // Kept for the moment mpv has opened the file; until then the position is the target's.
    const long long base = pending_ms >= 0 ? pending_ms : last_ms;
    const long long target = absolute ? value * 1000LL : base + value * 1000LL;
    pending_ms = static_cast<int>(std::clamp(target, 0LL, static_cast<long long>(INT_MAX)));
    last_ms = pending_ms;
    return;
  }
  std::string target = std::to_string(absolute ? std::max(0, value) : value);
  Command(handle, {"seek", target.c_str(), absolute ? "absolute" : "relative"});
  // Paused, the position is the one held (see ReadPosition): it moves with the seek.
  if (paused) last_ms = ClampMs(absolute ? std::max(0, value) : last_ms / 1000.0 + value);
}

void Mpv::SeekMs(int ms) {
  std::lock_guard<std::mutex> lock(mu);
  if (!TrackActive(this) || ending) return;
  if (!loaded) {
    pending_ms = last_ms = ms;  // made once mpv has opened the file
    return;
  }
  SeekTo(this, ms);
  if (paused) last_ms = ms;
}

int Mpv::Position() {
  std::lock_guard<std::mutex> lock(mu);
  if (stopped) return 0;
  if (!paused && !done && !ending) ReadPosition(this);
  return last_ms;
}

void Mpv::SetLevel(int volume, double gain_db) {
  std::lock_guard<std::mutex> lock(mu);
  level = volume;
  SetVolume(handle, MpvVolume(level, gain_db));
}

}  // namespace

namespace {

// mpv opens each file on a thread of its own with a 10 MiB probe buffer. glibc's malloc raises its
// trim threshold to twice the largest block freed (to 20 MiB here), so each thread arena such a
// thread used keeps the buffer's pages once it is freed; a new mpv's threads land on other arenas
// of the process, and every start of mpv kept about 20 MiB more. With the threshold fixed at the
// allocator's own starting value the freed top of an arena goes back at once; set before the first
// mpv starts, for the life of the process.
void GiveBackFreedArenaTops() {
#if defined(__GLIBC__)
  static const bool fixed = mallopt(M_TRIM_THRESHOLD, 128 * 1024) == 1;
  (void)fixed;
#endif
}

}  // namespace

std::unique_ptr<Backend> StartMpv(const BackendConfig& config) {
  std::unique_ptr<Mpv> m(new (std::nothrow) Mpv(config));
  if (!m || !Lib().loaded) return nullptr;
  GiveBackFreedArenaTops();
  m->folder = WorkingFolder();
  m->handle = Lib().create();
  if (!m->handle || !Configure(m.get())) return nullptr;
  m->waiter = std::thread(WaitForEvents, m.get());
  return m;
}

}  // namespace mediaplayer
