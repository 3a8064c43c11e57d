// What the main loop waits on, under SDL's dummy driver (which has no window-system descriptor).
#include "app/waiting.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "app_fixture.h"
#include "host/wake.h"
#include "playback/playerdoor.h"

namespace {

int sourceFd = -1;
int sourceTimeout = -1;
int dispatched = 0;

int SourceFd() { return sourceFd; }
short SourceEvents() { return POLLIN; }
int SourceTimeout() { return sourceTimeout; }
void SourceDispatch(mainstruct&) { ++dispatched; }

class Waiting : public AppTest {
 protected:
  int pipefd[2] = {-1, -1};
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(pipe2(pipefd, O_CLOEXEC), 0);
    sourceFd = pipefd[0];
    sourceTimeout = -1;
    dispatched = 0;
    AddWaitSource({SourceFd, SourceEvents, SourceTimeout, SourceDispatch});
    while (SDL_PollEvent(&m.event)) {
    }
  }
  void TearDown() override {
    RemoveWaitSources();
    close(pipefd[0]);
    close(pipefd[1]);
    AppTest::TearDown();
  }
};

// A registered source is served when its descriptor is ready or its own time limit is up, and only then.
TEST_F(Waiting, SourceIsDispatchedWhenReadyOrDueAndNotOtherwise) {
  WaitForWork(m, 0);
  EXPECT_EQ(dispatched, 0) << "nothing ready, nothing due";
  ASSERT_EQ(write(pipefd[1], "x", 1), 1);
  WaitForWork(m, -1);
  EXPECT_EQ(dispatched, 1) << "its descriptor was ready";
  char c;
  ASSERT_EQ(read(pipefd[0], &c, 1), 1);
  sourceTimeout = 0;
  WaitForWork(m, -1);
  EXPECT_EQ(dispatched, 2) << "its time was up";
}

// A wake-up from another thread (a playback event) is taken, so the next wait is not cut short by it.
TEST_F(Waiting, WakeUpFromAnotherThreadIsTakenByTheWait) {
  const int fd = WakeFd();
  ASSERT_GE(fd, 0);
  std::thread([] { WakeMainLoop(); }).join();
  pollfd ready{fd, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 0), 1);
  WaitForWork(m, -1);
  EXPECT_EQ(poll(&ready, 1, 0), 0) << "the wake-up is still pending after the wait";
}

// The playback events the loop must act on wake it, from the layer's thread, whichever player
// raised them: a track finished (MPlayer, or mpv with nothing queued) and a move to the queued
// track (mpv). A start or a stop leaves it asleep.
TEST_F(Waiting, PlaybackEventsThatNeedTheLoopWakeIt) {
  const struct {
    player_event_t event;
    bool wakes;
  } cases[] = {{PLAYER_EVENT_PLAYBACK_FINISHED, true},
               {PLAYER_EVENT_PLAYBACK_NEXT, true},
               {PLAYER_EVENT_PLAYBACK_START, false},
               {PLAYER_EVENT_PLAYBACK_STOP, false}};
  const int fd = WakeFd();
  ASSERT_GE(fd, 0);
  pollfd ready{fd, POLLIN, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    WaitForWork(m, 0);  // takes any wake-up left over
    ASSERT_EQ(poll(&ready, 1, 0), 0);
    std::thread([&c] { event_cb(c.event, nullptr); }).join();
    EXPECT_EQ(poll(&ready, 1, 0), c.wakes ? 1 : 0);
  }
}

// An SDL event already queued ends the wait at once, before the sources are looked at.
TEST_F(Waiting, QueuedEventEndsTheWaitAtOnce) {
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&user), 0);
  sourceTimeout = 0;
  WaitForWork(m, -1);
  EXPECT_EQ(dispatched, 0);
  SDL_Event got;
  EXPECT_EQ(SDL_PollEvent(&got), 1);
}

}  // namespace
