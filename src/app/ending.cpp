#include "app/ending.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/librarykeeper.h"
#include "host/log.h"
#include "host/wake.h"
#include "playback/places.h"
#include "playback/resumepoint.h"
#include "playback/scrobble.h"
#include "playback/shuffle.h"

namespace {

volatile sig_atomic_t endRequested = 0;
// The program's state for the X error handler, which is given none; null
// once the exit sequence is under way.
mainstruct* watched = nullptr;
XIOErrorHandler previousXioHandler = nullptr;

void OnEndSignal(int) {
  endRequested = 1;
  WakeMainLoop();
}

// Xlib calls this when the display is gone, and exits after it.
int OnLostDisplay(Display* display) {
  Log("X connection lost: saving the resume file and ending mplayer");
  if (watched) SavePlaceAndEndPlayer(*watched);
  StopLibraryKeeper();
  // The handler before ours (SDL's, then Xlib's own) reports the loss and exits.
  if (previousXioHandler) return previousXioHandler(display);
  std::exit(1);
}

bool VideoDriverIs(const char* name) {
  char driver[32];
  return SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, name) == 0;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void GuardStandardStreams() {
  // open takes the lowest free number, which is the closed stream's.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  }
  Handle(SIGPIPE, SIG_IGN);
}

void WatchForEnding(mainstruct& m) {
  watched = &m;
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) Handle(sig, OnEndSignal);
  if (VideoDriverIs("x11")) previousXioHandler = XSetIOErrorHandler(OnLostDisplay);
}

bool EndRequested() { return endRequested != 0; }

void SavePlaceAndEndPlayer(mainstruct& m) {
  watched = nullptr;
  Log("Exit Status: ", static_cast<int>(Playing.load()));
  const int position = Playing == STOPPED ? 0 : PlayerPosition(m.player) / 1000;
  writeconfresume("resume.conf", m.TrackList, static_cast<int>(AlbumPlaying), position);
  LeavePlayedTrack(std::chrono::steady_clock::now());
  SaveAlbumPlaces(m.TrackList, m.player);
  SaveShuffleDeck();
  Log("Unloading mplayer process");
  EndPlayer(m.player);
}
