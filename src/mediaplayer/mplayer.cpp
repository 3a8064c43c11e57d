// The MPlayer back end: one MPlayer child process in slave mode plays the
// current track; its position is asked for and counted on by the clock.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

#include "mplayer.h"
#include "slave.h"

namespace mediaplayer {

namespace {

using std::chrono::milliseconds;

const milliseconds AnswerWait(200);    // longest Position waits for MPlayer
const milliseconds QueryRepeat(200);   // an unanswered position query is repeated after this
const milliseconds Extrapolate(1000);  // how long one answer serves, counted on by the clock

int ClampMs(long long ms) { return static_cast<int>(std::max(0LL, std::min<long long>(ms, INT_MAX))); }

long long MsSince(Clock::time_point then, Clock::time_point now) {
  return std::chrono::duration_cast<milliseconds>(now - then).count();
}

// Asks MPlayer for the position unless a query of this generation is on
// its way. pausing_keep_force keeps a paused MPlayer paused.
void RequestPosition(Mplayer* p, Clock::time_point now) {
  Child& c = p->child;
  bool asked = !c.time_queries.empty() && c.time_query_gen == p->pos_gen;
  if (asked && now - c.time_query_at < QueryRepeat) return;
  if (!SendLine(p, "pausing_keep_force get_time_pos\n")) return;
  if (c.time_queries.size() > 32) c.time_queries.clear();  // lost answers: start counting afresh
  c.time_queries.push_back(p->pos_gen);
  c.time_query_gen = p->pos_gen;
  c.time_query_at = now;
}

// MPlayer's latest answer still describes the position: always while
// paused, and for a while when playing, as the position moves with the clock.
bool PositionFresh(const Mplayer* p, Clock::time_point now) {
  return p->pos_valid && (p->paused || now - p->pos_at <= Extrapolate);
}

int PositionAt(const Mplayer* p, Clock::time_point now) {
  if (p->paused) return p->pos_ms;
  return ClampMs(p->pos_ms + MsSince(p->pos_at, now));
}

// Sends a seek to `target` ms of the track that plays. Lock held.
void SendSeek(Mplayer* p, const std::string& command, long long target) {
  if (!TrackActive(p) || !SendLine(p, command)) return;
  ResetPosition(p, target);
  p->seeked_paused = p->paused;
  p->child.heard_at = Clock::now();
}

}  // namespace

void ResetPosition(Mplayer* p, long long ms) {
  p->last_ms = ClampMs(ms);
  p->pos_valid = false;
  ++p->pos_gen;
}

std::unique_ptr<Backend> StartMplayer(const BackendConfig& config) {
  std::unique_ptr<Mplayer> p(new (std::nothrow) Mplayer(config));
  if (!p || !SpawnChild(p.get())) return nullptr;
  return p;
}

Mplayer::~Mplayer() { EndChild(this); }

bool Mplayer::Alive() {
  std::lock_guard<std::mutex> lock(mu);
  return child.running;
}

void Mplayer::Load(const std::string& path, uint64_t number) {
  std::lock_guard<std::mutex> lock(mu);
  load = number;
  stopped = done = paused = seeked_paused = lost = retrying = false;
  load_at = Clock::now();
  ResetPosition(this, 0);
  // A path with a line break has nothing to pass on: it ends when started,
  // like a file MPlayer cannot open (see SendLoad).
  quoted.clear();
  QuotePath(path, quoted);
  SendLoad(this, quoted);
}

void Mplayer::Stop() {
  std::lock_guard<std::mutex> lock(mu);
  SendLine(this, "stop\n");
  stopped = true;
  paused = seeked_paused = lost = retrying = false;
  ResetPosition(this, 0);
}

void Mplayer::Pause() {
  std::lock_guard<std::mutex> lock(mu);
  // A track held for its sound output is not playing: nothing to pause.
  if (!TrackActive(this) || lost || !SendLine(this, "pause\n")) return;
  paused = !paused;
  seeked_paused = false;
  child.heard_at = Clock::now();  // its output is watched afresh from here
  ResetPosition(this, last_ms);
}

void Mplayer::Seek(int value, player_pb_seek_t how) {
  std::lock_guard<std::mutex> lock(mu);
  if (how == PLAYER_PB_SEEK_ABSOLUTE) {
    SendSeek(this, "pausing_keep_force seek " + std::to_string(std::max(0, value)) + " 2\n", std::max(0, value) * 1000LL);
  } else if (how == PLAYER_PB_SEEK_RELATIVE) {
    SendSeek(this, "pausing_keep_force seek " + std::to_string(value) + " 0\n", last_ms + value * 1000LL);
  }
}

void Mplayer::SeekMs(int ms) {
  std::lock_guard<std::mutex> lock(mu);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%d.%03d", ms / 1000, ms % 1000);
  SendSeek(this, std::string("pausing_keep_force seek ") + seconds + " 2\n", ms);
}

// MPlayer sets its volume anew for every file and ignores one while no file
// is open: the level follows the loadfile command.
void Mplayer::SetLevel(int volume, double gain_db) {
  std::lock_guard<std::mutex> lock(mu);
  SendLine(this, VolumeCommand(volume, gain_db));
}

int Mplayer::Position() {
  std::unique_lock<std::mutex> lock(mu);
  if (!TrackStarted(this) || seeked_paused) return last_ms;
  Clock::time_point now = Clock::now();
  // A paused track's known position stands: MPlayer, perhaps resting, is not disturbed.
  if (paused && PositionFresh(this, now)) return last_ms = PositionAt(this, now);
  RequestPosition(this, now);
  if (!PositionFresh(this, now)) {
    cv.wait_for(lock, AnswerWait, [this] { return PositionFresh(this, Clock::now()) || !TrackStarted(this); });
    now = Clock::now();
  }
  if (PositionFresh(this, now) && TrackStarted(this)) last_ms = PositionAt(this, now);
  return last_ms;
}

}  // namespace mediaplayer
