#include "app/waiting.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "app/window.h"
#include "host/wake.h"

namespace {

using Clock = std::chrono::steady_clock;

const int FallbackStepMs = 20;  // how often SDL's queue is looked at without a window-system descriptor
const size_t MaxSources = 6;

std::vector<waitsource> sources;
int windowFd = -2;  // -2: not looked up yet

// The X connection under SDL's window; -1 for drivers without one.
int WindowSystemFd() {
  if (windowFd != -2) return windowFd;
  SDL_SysWMinfo info;
  windowFd = XWindowInfo(info) ? ConnectionNumber(info.info.x11.display) : -1;
  return windowFd;
}

// Reads what the window system has sent into SDL's queue; true when an event waits there.
bool EventsQueued() {
  SDL_PumpEvents();
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The shorter of two limits, -1 standing for none.
int Shorter(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

}  // namespace

void AddWaitSource(const waitsource& source) {
  if (sources.size() < MaxSources) sources.push_back(source);
}

void RemoveWaitSources() { sources.clear(); }

void WaitForWork(mainstruct& m, int timeout_ms) {
  if (EventsQueued()) return;
  std::array<pollfd, MaxSources + 2> fds;
  std::array<int, MaxSources> due;
  size_t count = 0;
  fds[count++] = pollfd{WakeFd(), POLLIN, 0};
  const int window = WindowSystemFd();
  if (window >= 0) {
    fds[count++] = pollfd{window, POLLIN, 0};
  } else {
    timeout_ms = Shorter(timeout_ms, FallbackStepMs);
  }
  const size_t first = count;
  for (size_t i = 0; i < sources.size(); ++i) {
    due[i] = sources[i].timeout();
    timeout_ms = Shorter(timeout_ms, due[i]);
    const int fd = sources[i].fd();
    fds[count++] = pollfd{fd, static_cast<short>(fd >= 0 ? sources[i].events() : 0), 0};
  }
  const Clock::time_point start = Clock::now();
  poll(fds.data(), count, timeout_ms);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  ClearWakeUps();
  for (size_t i = 0; i < sources.size(); ++i) {
    if (fds[first + i].revents != 0 || (due[i] >= 0 && waited >= due[i])) sources[i].dispatch(m);
  }
}
