/*
 * Pending wake-ups add up in one eventfd counter: each raise adds 1, and a single read takes them
 * all, so three raises wake the loop once.
 */
#include "host/wake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {
std::atomic<int> wakeFd{-1};
}  // namespace

int WakeFd() {
  // A failed eventfd leaves -1, so the next call tries again.
  if (wakeFd < 0) wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return wakeFd;
}

void RaiseEventFd(int fd) {
  if (fd < 0) return;
  const uint64_t one = 1;
  ssize_t written = write(fd, &one, sizeof one);  // only fails when 2^64 - 2 wake-ups are pending
  (void)written;
}

void TakeEventFd(int fd) {
  uint64_t count;
  if (fd >= 0) {
    ssize_t got = read(fd, &count, sizeof count);  // EAGAIN when there were none
    (void)got;
  }
}

void WakeMainLoop() { RaiseEventFd(wakeFd); }

void ClearWakeUps() { TakeEventFd(wakeFd); }
