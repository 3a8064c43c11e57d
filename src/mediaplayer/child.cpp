// The MPlayer child process: starting it, reading its output on a thread of
// our own, turning that output into events, and ending it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mplayer.h"
#include "slave.h"

extern char** environ;

namespace mediaplayer {

namespace {

using std::chrono::milliseconds;

const milliseconds ReadyWait(5000);          // MPlayer's start-up, generous for a slow handheld
const milliseconds LoadTimeout(10000);       // a load that neither starts nor fails ends anyway
const milliseconds TermAfter(1000);          // after quit (or closed output): SIGTERM ...
const milliseconds KillAfter(2000);          // ... then SIGKILL ...
const milliseconds GiveUpAfter(7000);        // ... and stop waiting for a process that will not die
const milliseconds MarkerRepeat(1000);       // a load still unresolved is asked about again
const milliseconds PositionAskedEvery(500);  // how often a playing track's position is asked for
const milliseconds Stalled(2500);            // a position that stands still this long: the output is lost
const milliseconds RestAfter(1000);          // quiet this long with nothing to do: MPlayer rests

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool IsCurrent(const Child& c) { return c.loads > 0 && c.opened == c.loads; }

// An event and the load it belongs to.
struct Event {
  player_event_t what;
  uint64_t load;
};
// The events of one batch of output, raised after the lock is let go (the
// player checks them again against what is current by then).
using Events = std::vector<Event>;

void Raise(Mplayer* p, const Events& events) {
  const EventSink& sink = p->config.sink;
  for (const Event& e : events) {
    if (sink.raise) sink.raise(sink.owner, e.what, e.load);
  }
}

// An event of the current track, unless we are quitting.
void Note(Mplayer* p, player_event_t what, Events& events) {
  if (!p->child.quitting) events.push_back(Event{what, p->load});
}

// The current track is over; a natural end (or one standing for it) raises
// PLAYBACK_FINISHED, unless a stop was asked for.
void EndTrack(Mplayer* p, bool finished, Events& events) {
  p->done = true;
  if (finished && !p->stopped) Note(p, PLAYER_EVENT_PLAYBACK_FINISHED, events);
}

void OnEof(Mplayer* p, int code, Events& events) {
  Child& c = p->child;
  c.ended = true;
  c.time_queries.clear();  // a file's answers all come before its end
  // An older file, replaced meanwhile, or the one stopped when its output failed.
  if (!IsCurrent(c) || p->done || p->lost) return;
  if (code == 4 && p->stopped) Note(p, PLAYER_EVENT_PLAYBACK_STOP, events);
  EndTrack(p, code == 1, events);
}

// The sound output failed under the current track, or did not open for it:
// MPlayer is stopped and the track held where it stands (MPlayer's last
// answer while it played: the position stands still once the output takes
// nothing), to be loaded again there at retry_at. Raised once per loss.
void LoseOutput(Mplayer* p, Events& events) {
  if (TrackStarted(p) && p->pos_valid) p->last_ms = p->pos_ms;
  SendLine(p, "stop\n");
  ResetPosition(p, p->last_ms);
  p->retrying = false;
  p->retry_at = Clock::now() + OutputRetry;
  if (p->lost) return;
  p->lost = true;
  Diagnose(p, PLAYER_MSG_WARNING, "the sound output is lost; the track is held until it comes back");
  Note(p, PLAYER_EVENT_OUTPUT_LOST, events);
}

// MPlayer is done opening load `load`: everything sent before the marker
// has been dealt with. A current load it never started could not be
// played: it ends like a finished one so an album moves on. One for which
// no sound output opened is held instead: the file is not at fault.
void OnMarker(Mplayer* p, uint64_t load, Events& events) {
  Child& c = p->child;
  if (load == 0) {
    c.ready = true;
    return;
  }
  if (load != c.loads || p->done) return;
  if (c.opened < load) c.opened = load;  // keeps the count right should a "Playing" line go missing
  if (c.started) return;
  if (c.no_audio_device) {
    LoseOutput(p, events);
    return;
  }
  EndTrack(p, true, events);
}

// The held track is loaded again where it stood, once its time has come.
void RetryOutput(Mplayer* p, Clock::time_point now) {
  if (!p->lost || p->retrying || !TrackActive(p) || now < p->retry_at) return;
  p->retrying = true;
  p->load_at = now;
  const int ms = p->last_ms;
  SendLoad(p, p->quoted);
  if (ms > 0) {
    SendLine(p, "pausing_keep_force seek " + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " 2\n");
  }
}

// A track that plays, whose output is watched.
bool Watched(const Mplayer* p) { return TrackStarted(p) && !p->paused && !p->lost; }

// While a track plays MPlayer is asked for its position every PositionAskedEvery, so a
// stalled output shows however often the program asks.
void Heartbeat(Mplayer* p, Clock::time_point now) {
  Child& c = p->child;
  if (!Watched(p) || now - c.time_query_at < PositionAskedEvery) return;
  if (!SendLine(p, "pausing_keep_force get_time_pos\n")) return;
  if (c.time_queries.size() > 32) c.time_queries.clear();
  c.time_queries.push_back(p->pos_gen);
  c.time_query_gen = p->pos_gen;
  c.time_query_at = now;
}

// A position that stands still for Stalled while the track plays is an
// output that takes no more sound (a sound server that went away): MPlayer
// either goes on answering the same position, or hangs in its output and
// answers nothing - then it is killed, and a fresh one loads the track.
void WatchOutput(Mplayer* p, Clock::time_point now, Events& events) {
  Child& c = p->child;
  if (!Watched(p) || now - c.heard_at < Stalled) return;
  const bool hung = !c.time_queries.empty() && now - c.answer_at >= Stalled;
  if (c.heard_ms >= 0) {
    p->pos_ms = c.heard_ms;
    p->pos_valid = true;
  }
  LoseOutput(p, events);
  if (hung) {
    Diagnose(p, PLAYER_MSG_WARNING, "mplayer hangs in its sound output; it is ended");
    kill(c.pid, SIGKILL);
  }
}

void OnTimePosition(Mplayer* p, double seconds) {
  Child& c = p->child;
  if (c.time_queries.empty()) return;
  uint64_t gen = c.time_queries.front();
  c.time_queries.pop_front();
  const int ms = PositionMs(seconds);
  c.answer_at = Clock::now();
  if (ms != c.heard_ms) {
    c.heard_ms = ms;
    c.heard_at = c.answer_at;
  }
  if (gen != p->pos_gen || !TrackStarted(p)) return;
  p->pos_ms = PositionMs(seconds);
  p->pos_at = Clock::now();
  p->pos_valid = true;
}

void HandleLine(Mplayer* p, const std::string& line, Events& events) {
  Child& c = p->child;
  Diagnose(p, PLAYER_MSG_INFO, "mplayer: " + line);
  SlaveLine parsed = ClassifyLine(line);
  switch (parsed.kind) {
    case LineKind::Playing:
      ++c.opened;
      c.started = c.ended = c.no_audio_device = false;
      c.time_queries.clear();
      break;
    case LineKind::Starting:
      c.started = true;
      c.heard_ms = -1;
      c.heard_at = c.answer_at = Clock::now();
      if (IsCurrent(c) && !p->done && !p->stopped) {
        Note(p, p->lost ? PLAYER_EVENT_OUTPUT_BACK : PLAYER_EVENT_PLAYBACK_START, events);
        p->lost = p->retrying = false;
      }
      break;
    case LineKind::Eof: OnEof(p, parsed.eof_code, events); break;
    case LineKind::Marker: OnMarker(p, parsed.marker, events); break;
    case LineKind::TimePosition: OnTimePosition(p, parsed.seconds); break;
    case LineKind::NoAudioDevice: c.no_audio_device = true; break;
    case LineKind::Other: break;
  }
}

// Hands every whole line of text to HandleLine and keeps the rest.
void HandleText(Mplayer* p, std::string& text, Events& events) {
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    HandleLine(p, line, events);
  }
  text.erase(0, begin);
  if (text.size() > 65536) text.clear();  // no line end in sight: not a line we need
}

// Collects the process when it has ended, and hurries it along when it was
// told to quit (or closed its output) and takes too long.
void Supervise(Mplayer* p, bool eof, Clock::time_point eof_at, Clock::time_point now) {
  Child& c = p->child;
  if (c.reaped) return;
  int status = 0;
  pid_t r = waitpid(c.pid, &status, WNOHANG);
  if (r == c.pid || (r < 0 && errno == ECHILD)) {
    c.reaped = true;
    return;
  }
  if (!c.quitting && !eof) return;
  auto waited = now - (c.quitting ? c.quit_at : eof_at);
  if (waited >= KillAfter) {
    kill(c.pid, SIGKILL);
  } else if (waited >= TermAfter) {
    kill(c.pid, SIGTERM);
  }
}

// A load MPlayer has not resolved yet is asked about again now and then,
// as MPlayer may have dropped the marker; and one that hangs still ends, once.
void CheckLoad(Mplayer* p, Clock::time_point now, Events& events) {
  Child& c = p->child;
  if (!TrackActive(p) || (IsCurrent(c) && c.started) || (p->lost && !p->retrying)) return;
  if (now - p->load_at >= LoadTimeout) {
    Diagnose(p, PLAYER_MSG_WARNING, "mplayer did not start the track in time");
    EndTrack(p, true, events);
  } else if (now - c.marker_at >= MarkerRepeat && SendLine(p, MarkerCommand(c.loads))) {
    c.marker_at = now;
  }
}

// How long the reader may sleep when MPlayer says nothing: until a load
// still unresolved is due to be asked about again (or to time out), in short
// steps while MPlayer is being ended, and without limit otherwise. Lock held.
int ReaderWaitMs(const Mplayer* p, Clock::time_point now) {
  const Child& c = p->child;
  if (c.quitting) return 50;
  if (TrackActive(p) && p->lost && !p->retrying) {
    return static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<milliseconds>(p->retry_at - now).count()));
  }
  if (Watched(p)) return static_cast<int>(PositionAskedEvery.count());
  if (!TrackActive(p) || (IsCurrent(c) && c.started)) return -1;
  Clock::time_point due = std::min(c.marker_at + MarkerRepeat, p->load_at + LoadTimeout);
  return static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<milliseconds>(due - now).count()));
}

// MPlayer has nothing to do: no track plays (none, stopped, finished or
// paused), no load waits for its answer and no answer is due. A seek made
// while paused is not done yet (MPlayer makes it as it resumes) and would be
// lost in a rest taken soon after it: MPlayer stays awake until it is done.
bool NothingToDo(const Mplayer* p, int wait_ms) {
  const Child& c = p->child;
  return wait_ms < 0 && c.running && c.ready && !c.reaped && !c.quitting && c.time_queries.empty() &&
         !p->seeked_paused;
}

// Stops MPlayer once it has had nothing to do for RestAfter; otherwise how
// long the reader may wait before looking again. Lock held.
int RestOrWait(Mplayer* p, Clock::time_point now, int wait_ms) {
  Child& c = p->child;
  if (c.resting || !NothingToDo(p, wait_ms)) return wait_ms;
  if (now - c.calm_at < RestAfter) {
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(c.calm_at + RestAfter - now).count()) + 1;
  }
  if (kill(c.pid, SIGSTOP) == 0) c.resting = true;
  return -1;
}

// Waits up to wait_ms (-1: no limit) for output, or for a wake-up from the
// controlling thread, and appends the output to text; false at its end.
bool ReadSome(int fd, int wake_fd, int wait_ms, std::string& text) {
  pollfd pfd[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  int ready = poll(pfd, 2, wait_ms);
  if (ready <= 0) return ready == 0 || errno == EINTR;
  uint64_t wakeups;
  if (pfd[1].revents & POLLIN) {
    ssize_t got = read(wake_fd, &wakeups, sizeof wakeups);
    (void)got;
  }
  if (!(pfd[0].revents & (POLLIN | POLLHUP | POLLERR))) return true;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) text.append(buf, static_cast<size_t>(n));
  return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

int Spawn(Mplayer* p, int in_fd, int out_fd, pid_t& pid);
void KeepAboveStandardStreams(int& fd);

// MPlayer's two channels: a socket pair for its commands (in) and a pipe for its output (out), all
// four ends above the standard streams. False, with nothing left open, when any of it fails.
bool OpenChannels(int in[2], int out[2]) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    CloseFd(in[0]);
    CloseFd(in[1]);
    return false;
  }
  for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) KeepAboveStandardStreams(*fd);
  if (in[0] >= 0 && in[1] >= 0 && out[0] >= 0 && out[1] >= 0) return true;
  for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) CloseFd(*fd);
  return false;
}

// MPlayer died (or was ended, hanging in its output) while its track was held
// for the sound output: a fresh one, started by this thread, which stays its
// parent, loads the track when it is due. False when none could be started.
// Lock held.
bool Respawn(Mplayer* p, int& fd) {
  Child& c = p->child;
  int in[2], out[2];
  if (!OpenChannels(in, out)) return false;
  pid_t pid = -1;
  const int err = Spawn(p, in[1], out[1], pid);
  CloseFd(in[1]);
  CloseFd(out[1]);
  if (err != 0) {
    CloseFd(in[0]);
    CloseFd(out[0]);
    return false;
  }
  CloseFd(c.cmd_fd);
  CloseFd(c.out_fd);
  c.cmd_fd = in[0];
  c.out_fd = fd = out[0];
  c.pid = pid;
  c.reaped = c.ready = c.started = c.ended = c.no_audio_device = c.resting = false;
  c.loads = c.opened = 0;
  c.time_queries.clear();
  p->retrying = false;
  p->retry_at = Clock::now() + OutputRetry;
  return true;
}

// Starts MPlayer, then watches it. This thread is MPlayer's parent: the
// kernel's parent-death signal is tied to the thread that forked, so the one
// that lives exactly as long as MPlayer (it collects it) must be the one.
void ReaderMain(Mplayer* p, int in_fd, int out_fd) {
  pid_t pid = -1;
  int err = Spawn(p, in_fd, out_fd, pid);
  close(in_fd);
  close(out_fd);
  int fd, wake_fd;
  {
    std::lock_guard<std::mutex> lock(p->mu);
    Child& c = p->child;
    c.pid = pid;
    c.spawn_error = err;
    c.spawning = false;
    if (err != 0) c.running = false;
    fd = c.out_fd;
    wake_fd = c.wake_fd;
  }
  p->cv.notify_all();
  if (err != 0) return;
  std::string text;
  bool eof = false;
  Clock::time_point eof_at;
  int wait_ms = -1;
  for (;;) {
    size_t before = text.size();
    if (!eof) {
      eof = !ReadSome(fd, wake_fd, wait_ms, text);
      if (eof) eof_at = Clock::now();
    } else {
      std::this_thread::sleep_for(milliseconds(10));
    }
    bool quiet = text.size() == before;
    Events events;
    bool leave;
    {
      std::lock_guard<std::mutex> lock(p->mu);
      Clock::time_point now = Clock::now();
      if (!quiet) p->child.calm_at = now;
      HandleText(p, text, events);
      Supervise(p, eof, eof_at, now);
      CheckLoad(p, now, events);
      Heartbeat(p, now);
      WatchOutput(p, now, events);
      RetryOutput(p, now);
      Child& c = p->child;
      auto since = now - (c.quitting ? c.quit_at : eof_at);
      // Done once the process is collected and its output drained (or held
      // open by someone else), or when a process refuses to die.
      leave = (c.reaped && (eof || quiet)) || ((c.quitting || eof) && since >= GiveUpAfter);
      if (leave && c.reaped && !c.quitting && p->lost && TrackActive(p) && Respawn(p, fd)) {
        leave = eof = false;
        text.clear();
      }
      if (leave) {
        if (!c.reaped) Diagnose(p, PLAYER_MSG_ERROR, "mplayer does not end; left behind");
        if (!c.quitting) Diagnose(p, PLAYER_MSG_WARNING, "mplayer ended unexpectedly");
        // A track cut off by MPlayer's death ends like a finished one, so
        // the next track (with a fresh MPlayer) follows.
        if (TrackActive(p)) EndTrack(p, true, events);
        c.running = false;
        c.time_queries.clear();
      }
      wait_ms = RestOrWait(p, Clock::now(), ReaderWaitMs(p, Clock::now()));
    }
    p->cv.notify_all();
    Raise(p, events);
    if (leave) return;
  }
}

// Where `name` lives on PATH, as the shell would find it; empty when nowhere.
std::string FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t begin = 0;;) {
    size_t end = dirs.find(':', begin);
    std::string dir = dirs.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (end == std::string::npos) return "";
    begin = end + 1;
  }
}

// The forked child until exec: system calls only, as the parent has other threads.
[[noreturn]] void ExecChild(const char* file, char* const* argv, int in_fd, int out_fd, pid_t parent) {
  // MPlayer must not outlive us, however we end: the kernel kills it when the
  // thread that started it dies. Had we died before this took effect, we have
  // a new parent by now, and MPlayer does not start at all.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  // Both descriptors are above 2 (KeepAboveStandardStreams).
  dup2(in_fd, 0);
  dup2(out_fd, 1);
  dup2(out_fd, 2);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  closefrom(3);
#else
  for (int fd = 3; fd < 1024; ++fd) close(fd);
#endif
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(sig, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(file, argv, environ);
  _exit(127);
}

// Starts MPlayer with its standard streams on our socket and pipe, every
// other descriptor closed and default signal handling; no shell. 0 or an errno.
int Spawn(Mplayer* p, int in_fd, int out_fd, pid_t& pid) {
  std::vector<std::string> args = MplayerArgs(p->config.ao, p->config.volume);
  std::string file = FindOnPath(args[0]);
  if (file.empty()) return ENOENT;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid = fork();
  if (pid < 0) return errno;
  if (pid == 0) ExecChild(file.c_str(), argv.data(), in_fd, out_fd, parent);
  return 0;
}

// Moves a descriptor above the standard streams (should one of them have
// been closed, a new descriptor would take its number).
void KeepAboveStandardStreams(int& fd) {
  if (fd > 2) return;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  fd = moved;
}

}  // namespace

void Diagnose(const Mplayer* p, player_verbosity_level_t level, const std::string& text) {
  if (p->config.verbosity >= level) std::fprintf(stderr, "mediaplayer: %s\n", text.c_str());
}

bool TrackActive(const Mplayer* p) {
  const Child& c = p->child;
  return c.running && c.loads > 0 && !p->stopped && !p->done;
}

bool TrackStarted(const Mplayer* p) {
  const Child& c = p->child;
  return TrackActive(p) && IsCurrent(c) && c.started && !c.ended;
}

void WakeReader(Mplayer* p) {
  const uint64_t one = 1;
  if (p->child.wake_fd < 0) return;
  ssize_t written = write(p->child.wake_fd, &one, sizeof one);
  (void)written;
}

bool SendLine(Mplayer* p, const std::string& line) {
  Child& c = p->child;
  if (!c.running || c.quitting || c.cmd_fd < 0) return false;
  c.calm_at = Clock::now();
  if (c.resting) {
    kill(c.pid, SIGCONT);
    c.resting = false;
    WakeReader(p);  // it counts the quiet afresh
  }
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = send(c.cmd_fd, data, left, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // dead (EPIPE) or not reading at all (EAGAIN)
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void SendLoad(Mplayer* p, const std::string& quoted) {
  Child& c = p->child;
  ++c.loads;
  c.marker_at = Clock::now();
  std::string load = "loadfile " + quoted + "\n";
  if (quoted.empty()) {
    // A path the command channel cannot carry: only the marker goes, and the
    // load ends at its answer like a file MPlayer could not open.
    Diagnose(p, PLAYER_MSG_WARNING, "a path with a line break cannot be passed to mplayer; the track does not play");
    c.started = false;
    load = "stop\n";
  }
  // Twice: MPlayer drops the first command after a file it cannot open.
  if (SendLine(p, load)) {
    SendLine(p, MarkerCommand(c.loads));
    SendLine(p, MarkerCommand(c.loads));
  }
  WakeReader(p);  // it keeps time for the load from now on
}

bool SpawnChild(Mplayer* p) {
  int in[2], out[2];
  if (!OpenChannels(in, out)) return false;
  int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0) {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) CloseFd(*fd);
    return false;
  }
  std::unique_lock<std::mutex> lock(p->mu);
  p->child = Child();
  Child& c = p->child;
  c.cmd_fd = in[0];
  c.out_fd = out[0];
  c.wake_fd = wake_fd;
  c.running = c.spawning = true;
  c.reader = std::thread(ReaderMain, p, in[1], out[1]);
  p->cv.wait(lock, [&] { return !c.spawning; });
  if (c.spawn_error != 0) {
    lock.unlock();
    Diagnose(p, PLAYER_MSG_ERROR, std::string("cannot start mplayer: ") + std::strerror(c.spawn_error));
    c.reader.join();
    CloseFd(c.cmd_fd);
    CloseFd(c.out_fd);
    CloseFd(c.wake_fd);
    return false;
  }
  SendLine(p, MarkerCommand(0));
  p->cv.wait_for(lock, ReadyWait, [&] { return c.ready || !c.running; });
  bool ready = c.ready && c.running;
  lock.unlock();
  if (!ready) {
    Diagnose(p, PLAYER_MSG_ERROR, "mplayer did not answer");
    EndChild(p);
  }
  return ready;
}

void EndChild(Mplayer* p) {
  Child& c = p->child;
  {
    std::lock_guard<std::mutex> lock(p->mu);
    if (c.running && !c.quitting) {
      SendLine(p, "quit\n");
      c.quitting = true;
      c.quit_at = Clock::now();
      shutdown(c.cmd_fd, SHUT_WR);
      WakeReader(p);  // it supervises the ending from now on
    }
  }
  if (c.reader.joinable()) c.reader.join();
  CloseFd(c.cmd_fd);
  CloseFd(c.out_fd);
  CloseFd(c.wake_fd);
}

}  // namespace mediaplayer
