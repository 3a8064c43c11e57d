// The player layer against each real back end (MPlayer, libmpv), with the
// null sound output selected through a scratch HOME's ~/.mplayer/config and
// ~/.config/mpv/mpv.conf.
#include "player.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "testsupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The events the layer raised, in order; the callback runs on its thread.
EventJournal<player_event_t> g_events;

int RecordEvent(player_event_t e, void*) {
  g_events.Add(e);
  return 0;
}

void ClearEvents() { g_events.Clear(); }
std::vector<player_event_t> Events() { return g_events.Entries(); }
int Count(player_event_t e) { return g_events.Count(e); }

// Waits until e has been raised `count` times in all.
bool WaitForEvent(player_event_t e, int count, std::chrono::milliseconds timeout = 5000ms) {
  return g_events.WaitFor(e, count, timeout);
}

// A resource for path, or null (the arguments are then freed here, as a caller must).
mrl_t* NewMrl(player_t* player, const std::string& path) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup(path.c_str());
  mrl_t* mrl = mrl_new(player, MRL_RESOURCE_FILE, args);
  if (!mrl) {
    std::free(args->location);
    std::free(args);
  }
  return mrl;
}

// Makes path the only resource and plays it, replacing whatever plays.
void Play(player_t* player, const std::string& path) {
  mrl_t* mrl = NewMrl(player, path);
  ASSERT_NE(mrl, nullptr) << path;
  player_mrl_remove_all(player);
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
  player_playback_start(player);
}

// Appends path to the play list; while a track plays, the layer hands it over to follow it.
void Queue(player_t* player, const std::string& path) {
  mrl_t* mrl = NewMrl(player, path);
  ASSERT_NE(mrl, nullptr) << path;
  player_mrl_append(player, mrl, PLAYER_MRL_ADD_QUEUE);
}

struct ChildProcess {
  pid_t pid;
  char state;
  std::string name;
};

// This process's children, zombies included, from /proc.
std::vector<ChildProcess> Children() {
  std::vector<ChildProcess> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::string stat = ReadTextFile(std::string("/proc/") + entry->d_name + "/stat");
    size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
    char state = stat[close + 2];
    long ppid = std::strtol(stat.c_str() + close + 4, nullptr, 10);
    if (ppid == getpid()) found.push_back({std::atoi(entry->d_name), state, stat.substr(open + 1, close - open - 1)});
  }
  closedir(proc);
  return found;
}

// Whether a process still runs: a dead one that nobody has collected yet (init does not reap in every
// container) lingers as a zombie, which does not count.
bool Running(pid_t pid) {
  std::string stat = ReadTextFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return false;
  char state = stat[close + 2];
  return state != 'Z' && state != 'X';
}

pid_t OnlyMplayer() {
  std::vector<ChildProcess> children = Children();
  if (children.size() != 1 || children[0].name != "mplayer" || children[0].state == 'Z') return -1;
  return children[0].pid;
}

// The process that plays for the player under test: MPlayer, or this one for libmpv.
pid_t PlayingProcess(player_type_t type) {
  return type == PLAYER_TYPE_MPV ? getpid() : OnlyMplayer();
}

bool WaitUntilNoChildren(std::chrono::milliseconds timeout = 3000ms) {
  return WaitUntil([] { return Children().empty(); }, timeout);
}

int OpenFdCount() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dir && readdir(dir)) ++count;
  if (dir) closedir(dir);
  return count;
}

// Tracks and a HOME whose MPlayer and mpv configurations select the null sound output.
class PlayerTest : public testing::TestWithParam<player_type_t> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    WriteNullAudioMplayerConfig(Path("home"));
    WriteNullAudioMpvConfig(Path("home"));
    home_ = new ScopedHome(Path("home"));
    MakeTrack(Path("short.mp3"), "Short", "Artist", "Album", "1", 0.6);
    MakeTrack(Path("short.ogg"), "Short", "Artist", "Album", "2", 0.6);
    MakeTrack(Path("short.flac"), "Short", "Artist", "Album", "3", 0.6);
    MakeTrack(Path("mid.mp3"), "Mid", "Artist", "Album", "4", 1.5);
    MakeTrack(Path("tiny.flac"), "Tiny", "Artist", "Album", "7", 0.1);
    MakeTrack(Path("long.mp3"), "Long", "Artist", "Album", "5", 3);
    std::string garbage(6000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    WriteTextFile(Path("garbage.mp3"), garbage);
    WriteTextFile(Path("empty.mp3"), "");
    // Damaged real files: a FLAC cut off in the middle of its audio, and one whose audio after
    // its first frames was overwritten with noise.
    MakeTrack(Path("whole.flac"), "Whole", "Artist", "Album", "6", 1.5);
    const std::string whole = ReadTextFile(Path("whole.flac"));
    WriteTextFile(Path("cut.flac"), whole.substr(0, whole.size() / 2));
    std::string scrambled = whole;
    for (size_t i = scrambled.size() / 4; i < scrambled.size(); ++i) scrambled[i] = garbage[i % garbage.size()];
    WriteTextFile(Path("scrambled.flac"), scrambled);
  }
  static void TearDownTestSuite() {
    delete home_;
    delete dir_;
  }
  static std::string Path(const std::string& name) { return *dir_ / name; }

  void SetUp() override {
    ClearEvents();
    player_ = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, RecordEvent);
    ASSERT_NE(player_, nullptr);
    ASSERT_EQ(player_get_type(player_), GetParam());
  }
  void TearDown() override { player_uninit(player_); }

  static ScratchDir* dir_;
  static ScopedHome* home_;
  player_t* player_ = nullptr;
};

ScratchDir* PlayerTest::dir_ = nullptr;
ScopedHome* PlayerTest::home_ = nullptr;

TEST_P(PlayerTest, NaturalEndRaisesFinishedOnceForEachFormat) {
  const char* names[] = {"short.mp3", "short.ogg", "short.flac"};
  int n = 0;
  for (const char* name : names) {
    Play(player_, Path(name));
    ++n;
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, n)) << name;
  }
  std::this_thread::sleep_for(400ms);
  std::vector<player_event_t> expected;
  for (int i = 0; i < n; ++i) {
    expected.push_back(PLAYER_EVENT_PLAYBACK_START);
    expected.push_back(PLAYER_EVENT_PLAYBACK_FINISHED);
  }
  EXPECT_EQ(Events(), expected);
}

TEST_P(PlayerTest, StopRaisesNoFinished) {
  Play(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(300ms);
  player_playback_stop(player_);
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_STOP, 1));
  EXPECT_EQ(player_get_time_pos(player_), 0);
  std::this_thread::sleep_for(1600ms);  // past the track's natural end
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0);

  // Play again after a stop: the same resource from its start.
  player_playback_start(player_);
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
}

TEST_P(PlayerTest, ReplacedTrackRaisesNoFinished) {
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(300ms);
  Play(player_, Path("short.mp3"));  // no stop first: MPlayer ends the old one with "EOF code: 2"
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 2));
  auto replaced = Clock::now();
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_LT(Clock::now() - replaced, 2000ms) << "the finish belongs to the short track";
  std::this_thread::sleep_for(2800ms);  // past the long track's natural end
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 1);
}

TEST_P(PlayerTest, UnplayableFilesFinishInsteadOfStalling) {
  MakeDirs(Path("folder.mp3"));
  const char* names[] = {"garbage.mp3", "empty.mp3", "missing.mp3", "folder.mp3"};
  int n = 0;
  for (const char* name : names) {
    Play(player_, Path(name));
    ++n;
    // Well before the load timeout: the failure itself is noticed.
    EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, n, 3000ms)) << name;
    EXPECT_EQ(player_get_time_pos(player_), 0) << name;
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), n);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_START), 0);

  // A stop right after loading a bad file wins: nothing finishes.
  Play(player_, Path("garbage.mp3"));
  player_playback_stop(player_);
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), n);

  // MPlayer is still fine for the next good track.
  Play(player_, Path("short.mp3"));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, n + 1));
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_START), 1);
}

TEST_P(PlayerTest, PauseHoldsThePositionUntilResumed) {
  Play(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(500ms);
  player_playback_pause(player_);
  int held = player_get_time_pos(player_);
  EXPECT_GE(held, 300);
  EXPECT_LE(held, 1000);
  for (int i = 0; i < 4; ++i) {
    std::this_thread::sleep_for(400ms);  // 1.6 s paused in all: past the track's end if it ran on
    EXPECT_EQ(player_get_time_pos(player_), held);
  }
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0);

  player_playback_pause(player_);  // the same call resumes
  std::this_thread::sleep_for(300ms);
  int resumed = player_get_time_pos(player_);
  EXPECT_GT(resumed, held);
  EXPECT_LE(resumed, held + 1200) << "it ran on while paused";
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
}

TEST_P(PlayerTest, SeekLandsNearTheTarget) {
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(200ms);
  player_playback_seek(player_, 2, PLAYER_PB_SEEK_ABSOLUTE);
  auto seeked = Clock::now();
  std::this_thread::sleep_for(150ms);
  int pos = player_get_time_pos(player_);
  EXPECT_GE(pos, 1900);
  EXPECT_LE(pos, 2600);
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_LT(Clock::now() - seeked, 1800ms) << "played on from the target, not from 0.2 s";

  // Back to the start of a finished track? Nothing plays any more: no effect.
  player_playback_seek(player_, 0, PLAYER_PB_SEEK_ABSOLUTE);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_START), 1);
}

// A seek to a millisecond lands there, not on a whole second: the start of a track inside its file.
TEST_P(PlayerTest, SeekToAMillisecondLandsThere) {
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(200ms);
  const auto seeked = Clock::now();
  player_playback_seek_ms(player_, 1700);
  std::this_thread::sleep_for(150ms);
  const int pos = player_get_time_pos(player_);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - seeked).count();
  EXPECT_GE(pos, 1600);
  EXPECT_LE(pos, 1700 + took + 100);

  // Paused, the position is the target at once, and stays there.
  player_playback_pause(player_);
  player_playback_seek_ms(player_, 1250);
  EXPECT_EQ(player_get_time_pos(player_), 1250);
  std::this_thread::sleep_for(300ms);
  EXPECT_NEAR(player_get_time_pos(player_), 1250, 100);
}

// A seek while paused is where the track stands at once, and it stays paused there (MPlayer answers
// the pause point until it resumes); resumed, it plays on from the new place.
TEST_P(PlayerTest, SeekWhilePausedIsThePositionAtOnce) {
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  std::this_thread::sleep_for(300ms);
  player_playback_pause(player_);
  const int held = player_get_time_pos(player_);
  EXPECT_LT(held, 1000);
  player_playback_seek(player_, 2, PLAYER_PB_SEEK_ABSOLUTE);
  EXPECT_EQ(player_get_time_pos(player_), 2000);
  std::this_thread::sleep_for(1500ms);  // past the track's end if it ran on from 2 s
  EXPECT_EQ(player_get_time_pos(player_), 2000);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0);

  player_playback_pause(player_);
  auto resumed = Clock::now();
  std::this_thread::sleep_for(200ms);
  const int now = player_get_time_pos(player_);
  EXPECT_GE(now, 2000);
  EXPECT_LE(now, 2900);
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_LT(Clock::now() - resumed, 1800ms) << "played on from 2 s, not from the pause point";
}

// A resume point seeks right after the track is started, before the back end has opened the file:
// the track starts there, and the position says so from the moment of the seek.
TEST_P(PlayerTest, SeekBeforeTheTrackSoundsStartsItThere) {
  for (int relative : {0, 1}) {
    SCOPED_TRACE(relative ? "relative" : "absolute");
    ClearEvents();
    Play(player_, Path("long.mp3"));
    auto loaded = Clock::now();
    if (relative) {
      player_playback_seek(player_, 1, PLAYER_PB_SEEK_RELATIVE);
      player_playback_seek(player_, 1, PLAYER_PB_SEEK_RELATIVE);
    } else {
      player_playback_seek(player_, 2, PLAYER_PB_SEEK_ABSOLUTE);
    }
    EXPECT_EQ(player_get_time_pos(player_), 2000) << "the position is the target's before the track sounds";
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
    std::this_thread::sleep_for(100ms);
    int pos = player_get_time_pos(player_);
    EXPECT_GE(pos, 1900);
    EXPECT_LE(pos, 2700);
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
    EXPECT_LT(Clock::now() - loaded, 2600ms) << "the 3 s track played from its start";
  }
}

TEST_P(PlayerTest, PathsWithQuotesAndShellCharactersPlay) {
  std::string folder = Path("it's a \"dir\" $HOME");
  MakeDirs(folder);
  std::string track = folder + "/back\\slash `touch pwned`; $(touch pwned2) & run.mp3";
  MakeTrack(track, "Odd", "Artist", "Album", "1", 0.5);
  Play(player_, track);
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1)) << "MPlayer did not find the file";
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_FALSE(std::ifstream("pwned").good());
  EXPECT_FALSE(std::ifstream(folder + "/pwned").good());
}

TEST_P(PlayerTest, RelativePathNamedDashIsAFileNotTheCommandChannel) {
  // A second player whose MPlayer runs in the scratch folder, where "-" is a track.
  MakeTrack(Path("-.mp3"), "Dash", "Artist", "Album", "1", 0.5);
  ASSERT_EQ(rename(Path("-.mp3").c_str(), Path("-").c_str()), 0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_->path.c_str()), 0);
  player_t* here = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, RecordEvent);
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_NE(here, nullptr);
  Play(here, "-");
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  player_uninit(here);
}

// Whether process pid has path open.
static bool HasOpen(pid_t pid, const std::string& path) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    char target[4096];
    ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, n) == path) found = true;
  }
  closedir(dir);
  return found;
}

TEST_P(PlayerTest, MrlNewRefusesWhatIsNoFile) {
  auto* args = static_cast<mrl_resource_local_args_t*>(std::calloc(1, sizeof(mrl_resource_local_args_t)));
  args->location = strdup("");
  EXPECT_EQ(mrl_new(player_, MRL_RESOURCE_FILE, args), nullptr);
  EXPECT_STREQ(args->location, "") << "the arguments stay the caller's";
  std::free(args->location);
  std::free(args);
  mrl_resource_local_args_t none{nullptr, 0};
  EXPECT_EQ(mrl_new(player_, MRL_RESOURCE_FILE, &none), nullptr);
  EXPECT_EQ(mrl_new(player_, MRL_RESOURCE_FILE, nullptr), nullptr);
  char location[] = "/music/a.mp3";
  mrl_resource_local_args_t wrong{location, 0};
  EXPECT_EQ(mrl_new(player_, MRL_RESOURCE_UNKNOWN, &wrong), nullptr);
  EXPECT_EQ(mrl_new(nullptr, MRL_RESOURCE_FILE, &wrong), nullptr);
}

// A line break would end the slave command early and run the rest of the name as a command of
// its own. Such a track never reaches MPlayer: it ends at once like a file MPlayer cannot open,
// so an album moves on, and the track before it does not play on in its place.
TEST_P(PlayerTest, PathsWithLineBreaksEndLikeUnplayableFiles) {
  const std::string pwned = dir_->path + "/pwned";
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  ASSERT_TRUE(HasOpen(PlayingProcess(GetParam()), Path("long.mp3")));
  int n = 1;
  for (std::string path : {dir_->path + "/a\nb.mp3", dir_->path + "/a\rb.mp3",
                           dir_->path + "/x.mp3\nrun touch " + pwned}) {
    SCOPED_TRACE(path);
    Play(player_, path);
    EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, n++));
    EXPECT_FALSE(HasOpen(PlayingProcess(GetParam()), Path("long.mp3"))) << "the old track plays on";
  }
  EXPECT_NE(access(pwned.c_str(), F_OK), 0) << "the rest of the name ran as a command";
  // The next ordinary track plays as usual.
  Play(player_, Path("short.mp3"));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, n));
}

// mpv moves on to the queued track by itself: NEXT stands for the first track's end, and the
// queued one sounds and ends as the current track. MPlayer plays no further than the track started.
TEST_P(PlayerTest, QueuedTrackFollowsByItselfWithMpvOnly) {
  const bool gapless = GetParam() == PLAYER_TYPE_MPV;
  Play(player_, Path("short.flac"));
  Queue(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  auto started = Clock::now();
  if (gapless) {
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_NEXT, 1));
    EXPECT_LT(player_get_time_pos(player_), 1000) << "the position is the queued track's";
  }
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  // 2.1 s of sound in all; mpv reports each end as it has decoded it, its output buffer earlier.
  if (gapless) {
    EXPECT_GT(Clock::now() - started, 1600ms) << "a track was cut short";
  }
  std::this_thread::sleep_for(1800ms);  // past the queued track's end, had it been played
  std::vector<player_event_t> expected{PLAYER_EVENT_PLAYBACK_START, PLAYER_EVENT_PLAYBACK_FINISHED};
  if (gapless) {
    expected = {PLAYER_EVENT_PLAYBACK_START, PLAYER_EVENT_PLAYBACK_NEXT, PLAYER_EVENT_PLAYBACK_START,
                PLAYER_EVENT_PLAYBACK_FINISHED};
  }
  EXPECT_EQ(Events(), expected);
}

// A pause holds while a track that is over ends behind it: a tiny track fits whole in mpv's output
// buffer, so mpv ends it and moves on to the queued one while paused. The resume that follows plays
// on, whatever the player moved on to meanwhile, and the album reaches its end.
TEST_P(PlayerTest, ResumeAfterAPauseOverTheTrackEndPlaysOn) {
  const bool gapless = GetParam() == PLAYER_TYPE_MPV;
  Play(player_, Path("tiny.flac"));
  Queue(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  player_playback_pause(player_);
  std::this_thread::sleep_for(600ms);  // past the tiny track's end, had it played on
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0) << "a paused player finished";
  player_playback_pause(player_);
  if (gapless) {
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_NEXT, 1));
    const int resumed = player_get_time_pos(player_);
    EXPECT_TRUE(WaitUntil([&] { return player_get_time_pos(player_) >= resumed + 300; }, 2000ms))
        << "the queued track stayed paused after the resume";
  }
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1, 4000ms)) << "the album stalled";
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 1);
}

// A queued file that is damaged, or cannot be played at all, leaves the one playing alone: it
// plays to its end, and the damaged one then plays what it can and finishes like any unplayable
// file, so an album moves on.
TEST_P(PlayerTest, DamagedQueuedTrackNeverStopsTheOnePlaying) {
  const bool gapless = GetParam() == PLAYER_TYPE_MPV;
  for (const char* name : {"garbage.mp3", "missing.mp3", "empty.mp3", "cut.flac", "scrambled.flac"}) {
    SCOPED_TRACE(name);
    ClearEvents();
    Play(player_, Path("mid.mp3"));
    Queue(player_, Path(name));
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
    auto started = Clock::now();
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1, 8000ms));
    EXPECT_GT(Clock::now() - started, 1000ms) << "the playing track was cut short";
    std::this_thread::sleep_for(300ms);
    std::vector<player_event_t> events = Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], PLAYER_EVENT_PLAYBACK_START);
    EXPECT_EQ(events[1], gapless ? PLAYER_EVENT_PLAYBACK_NEXT : PLAYER_EVENT_PLAYBACK_FINISHED);
    EXPECT_EQ(events.back(), PLAYER_EVENT_PLAYBACK_FINISHED);
    EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 1) << "the damaged track finishes once";
    EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_STOP), 0);
  }
}

// A stop, or emptying the play list, takes back what was queued: nothing moves on.
TEST_P(PlayerTest, StopAndRemoveAllDropTheQueuedTrack) {
  Play(player_, Path("short.flac"));
  Queue(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  player_playback_stop(player_);
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_STOP, 1));
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_START), 1);

  ClearEvents();
  Play(player_, Path("short.flac"));
  Queue(player_, Path("mid.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  player_mrl_remove_all(player_);
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  std::this_thread::sleep_for(1800ms);
  EXPECT_EQ(Events(), (std::vector<player_event_t>{PLAYER_EVENT_PLAYBACK_START, PLAYER_EVENT_PLAYBACK_FINISHED}));
}

// What only the MPlayer back end has: a child process to lose.
class MplayerProcessTest : public PlayerTest {};

TEST_P(MplayerProcessTest, KilledMplayerIsHarmlessAndTheNextTrackPlays) {
  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  pid_t pid = OnlyMplayer();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // The cut-off track ends like a finished one, so an album goes on.
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1, 2000ms));
  EXPECT_TRUE(WaitUntilNoChildren()) << "the dead MPlayer is reaped";

  // Every call on the dead child is harmless (writes to it must not raise SIGPIPE).
  EXPECT_GE(player_get_time_pos(player_), 0);
  player_playback_pause(player_);
  player_playback_seek(player_, 1, PLAYER_PB_SEEK_ABSOLUTE);
  player_playback_stop(player_);
  player_mrl_remove_all(player_);
  EXPECT_GE(player_get_time_pos(player_), 0);

  Play(player_, Path("short.mp3"));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 2));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 2));
  pid_t fresh = OnlyMplayer();
  EXPECT_GT(fresh, 0);
  EXPECT_NE(fresh, pid);
}

// MPlayer's state letter in /proc: 'T' while it is stopped by a signal.
char StateOf(pid_t pid) {
  std::string stat = ReadTextFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// With nothing to play MPlayer would poll dozens of times a second: idle at start, paused and stopped
// it rests (stopped by a signal), and whatever is asked of it next is done as if it had never rested.
TEST_P(MplayerProcessTest, RestsWhileNothingPlaysAndWakesForTheNextCommand) {
  const pid_t pid = OnlyMplayer();
  ASSERT_GT(pid, 0);
  auto rests = [&] { return WaitUntil([&] { return StateOf(pid) == 'T'; }, 3000ms); };
  EXPECT_TRUE(rests()) << "idle before any track";

  Play(player_, Path("long.mp3"));
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1)) << "a load wakes it";
  std::this_thread::sleep_for(1500ms);
  EXPECT_NE(StateOf(pid), 'T') << "a playing MPlayer never rests";
  player_playback_pause(player_);
  const int held = player_get_time_pos(player_);
  EXPECT_TRUE(rests()) << "paused";
  EXPECT_EQ(player_get_time_pos(player_), held) << "the position of a resting MPlayer";
  player_playback_pause(player_);
  std::this_thread::sleep_for(500ms);
  EXPECT_GT(player_get_time_pos(player_), held + 300) << "a resume plays on";
  EXPECT_NE(StateOf(pid), 'T');

  player_playback_stop(player_);
  EXPECT_TRUE(rests()) << "stopped";
  Play(player_, Path("short.mp3"));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 2));
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));  // the first track was stopped
  EXPECT_EQ(OnlyMplayer(), pid) << "the same MPlayer played on";
  EXPECT_TRUE(rests()) << "after its track finished";
}

TEST_P(PlayerTest, SoundOutputChoicesFallBackAndPlay) {
  // No S/PDIF or Bluetooth device here: MPlayer falls back to another output.
  for (player_ao_t ao : {PLAYER_AO_SPDIF, PLAYER_AO_BLUETOOTH}) {
    ClearEvents();
    player_t* other = player_init(GetParam(), ao, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, RecordEvent);
    ASSERT_NE(other, nullptr) << ao;
    Play(other, Path("short.mp3"));
    EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1)) << ao;
    EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1)) << ao;
    player_uninit(other);
  }
}

TEST_P(PlayerTest, AppendNowPlaysThatResourceAtOnce) {
  mrl_t* queued = NewMrl(player_, Path("long.mp3"));
  mrl_t* now = NewMrl(player_, Path("short.mp3"));
  ASSERT_TRUE(queued && now);
  player_mrl_append(player_, queued, PLAYER_MRL_ADD_QUEUE);
  player_mrl_append(player_, now, PLAYER_MRL_ADD_NOW);
  ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 1));
  auto begun = Clock::now();
  // mpv moves on to the long track queued behind it by itself.
  player_event_t end = GetParam() == PLAYER_TYPE_MPV ? PLAYER_EVENT_PLAYBACK_NEXT : PLAYER_EVENT_PLAYBACK_FINISHED;
  ASSERT_TRUE(WaitForEvent(end, 1));
  EXPECT_LT(Clock::now() - begun, 2000ms) << "the short track played, not the queued long one";
}

TEST_P(PlayerTest, NoWorkingSoundOutputHoldsTheTrackInsteadOfFinishingIt) {
  // The file is fine but no output opens: that is no fault of the file, so it does not finish (an
  // album would race through its tracks); it is reported held at once, and only once while the
  // layer tries the output again.
  ScratchDir broken;
  MakeDirs(broken / ".mplayer");
  WriteTextFile(broken / ".mplayer/config", "ao=alsa:device=ondrel_no_such_device\n");
  MakeDirs(broken / ".config/mpv");
  WriteTextFile(broken / ".config/mpv/mpv.conf", "ao=alsa\naudio-device=alsa/ondrel_no_such_device\n");
  player_t* silent = nullptr;
  {
    ScopedHome brokenHome(broken.path);
    silent = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, RecordEvent);
  }
  ASSERT_NE(silent, nullptr);
  Play(silent, Path("mid.mp3"));
  auto loaded = Clock::now();
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_OUTPUT_LOST, 1, 3000ms));
  EXPECT_LT(Clock::now() - loaded, 1400ms) << "noticed at once";
  std::this_thread::sleep_for(2500ms);  // past the track's end, and two more tries of the output
  EXPECT_EQ(Events(), std::vector<player_event_t>{PLAYER_EVENT_OUTPUT_LOST});
  EXPECT_EQ(player_get_time_pos(silent), 0);
  // A stop ends the wait: nothing more is raised.
  player_playback_stop(silent);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(Events(), std::vector<player_event_t>{PLAYER_EVENT_OUTPUT_LOST});
  player_uninit(silent);
}

class BackendLifetime : public testing::TestWithParam<player_type_t> {};

int ThreadCount() {
  int count = 0;
  DIR* dir = opendir("/proc/self/task");
  while (dir && readdir(dir)) ++count;
  if (dir) closedir(dir);
  return count;
}

TEST_P(BackendLifetime, UninitWhilePlayingLeavesNoProcessNorDescriptor) {
  ScratchDir dir;
  WriteNullAudioMplayerConfig(dir / "home");
  WriteNullAudioMpvConfig(dir / "home");
  ScopedHome home(dir / "home");
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "1", 3);
  ClearEvents();
  int fds = OpenFdCount();
  int threads = ThreadCount();
  for (int round = 0; round < 2; ++round) {
    player_t* player = player_init(GetParam(), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, RecordEvent);
    ASSERT_NE(player, nullptr);
    Play(player, dir / "long.mp3");
    ASSERT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, round + 1));
    player_uninit(player);
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(OpenFdCount(), fds);
    EXPECT_EQ(ThreadCount(), threads);
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Count(PLAYER_EVENT_PLAYBACK_FINISHED), 0) << "no event at uninit";
}

// However the program dies - here SIGKILL, which no handler sees - its MPlayer goes with it.
TEST(PlayerLifetime, MplayerEndsWhenTheProgramIsKilled) {
  ScratchDir dir;
  WriteNullAudioMplayerConfig(dir / "home");
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "1", 30);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    setenv("HOME", (dir / "home").c_str(), 1);
    player_t* player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, nullptr);
    if (player) Play(player, dir / "long.mp3");
    // On a slow machine (an emulated processor) MPlayer may still be on its way in.
    pid_t mplayer = -1;
    WaitUntil([&] { return (mplayer = OnlyMplayer()) > 0; }, 20s);
    if (write(report[1], &mplayer, sizeof mplayer) != sizeof mplayer) _exit(1);
    pause();
    _exit(0);
  }
  close(report[1]);
  pid_t mplayer = -1;
  const ssize_t got = read(report[0], &mplayer, sizeof mplayer);
  close(report[0]);
  const bool mplayerRan = mplayer > 0 && kill(mplayer, 0) == 0;
  kill(program, SIGKILL);  // before any check can end the test and leave it waiting
  waitpid(program, nullptr, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof mplayer));
  ASSERT_TRUE(mplayerRan) << "the program had no MPlayer: " << mplayer;
  bool gone = false;
  for (auto end = Clock::now() + 2000ms; !gone && Clock::now() < end; std::this_thread::sleep_for(20ms))
    gone = !Running(mplayer);
  EXPECT_TRUE(gone) << "MPlayer " << mplayer << " outlived its program";
  if (!gone) kill(mplayer, SIGKILL);
}

// The program starts MPlayer on a thread of its own that ends once it has started: MPlayer must
// stay, tied to the program rather than to that thread.
TEST(PlayerLifetime, PlayerStartedOnAThreadThatEndsKeepsItsMplayer) {
  ScratchDir dir;
  WriteNullAudioMplayerConfig(dir / "home");
  ScopedHome home(dir / "home");
  MakeTrack(dir / "short.mp3", "Short", "Artist", "Album", "1", 0.6);
  ClearEvents();
  player_t* player = nullptr;
  std::thread([&player] {
    player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_WARNING, 0, RecordEvent);
  }).join();
  ASSERT_NE(player, nullptr);
  pid_t started = OnlyMplayer();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(OnlyMplayer(), started) << "MPlayer died with the thread that started it";
  Play(player, dir / "short.mp3");
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_EQ(OnlyMplayer(), started);
  player_uninit(player);
}

TEST(PlayerLifetime, NoMplayerOnPathGivesNull) {
  ScratchDir empty;
  int fds = OpenFdCount();
  player_t* player = nullptr;
  {
    ScopedEnv path("PATH", empty.path);
    player = player_init(PLAYER_TYPE_MPLAYER, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, RecordEvent);
  }
  EXPECT_EQ(player, nullptr);
  player_uninit(player);
  EXPECT_TRUE(WaitUntilNoChildren());
  EXPECT_EQ(OpenFdCount(), fds);
}

// The samples of a 16-bit WAV file mpv's pcm output wrote: what follows the header's "data" chunk,
// up to the file's end (a header left unfinished does not count). No channels for another format.
std::vector<int16_t> PcmSamples(const std::string& path, int& channels, int& rate) {
  const std::string wav = ReadTextFile(path);
  std::vector<int16_t> samples;
  channels = rate = 0;
  if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0) return samples;
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    uint32_t size;
    std::memcpy(&size, wav.data() + at + 4, 4);
    if (wav.compare(at, 4, "fmt ") == 0 && at + 24 <= wav.size()) {
      uint16_t ch, bits;
      uint32_t hz;
      std::memcpy(&ch, wav.data() + at + 10, 2);
      std::memcpy(&hz, wav.data() + at + 12, 4);
      std::memcpy(&bits, wav.data() + at + 22, 2);
      channels = bits == 16 ? ch : 0;
      rate = static_cast<int>(hz);
    }
    if (wav.compare(at, 4, "data") == 0) {
      samples.resize((wav.size() - at - 8) / 2);
      std::memcpy(samples.data(), wav.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size;
  }
  return samples;
}

// The files of a folder, by name.
std::vector<std::string> FolderListing(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// mpv's watch_later file name for a path: the MD5 of the path in capitals.
std::string WatchLaterName(const std::string& path) {
  std::string command = "printf %s '" + path + "' | md5sum";
  std::string digest;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[64] = {};
    if (fgets(buffer, sizeof buffer, out)) digest.assign(buffer, strnlen(buffer, 32));
    pclose(out);
  }
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return digest;
}

// A user's mpv.conf never silences the player (mute, a low volume, mpv's own ReplayGain and the
// level it gives untagged tracks, which mpv applies even with its ReplayGain off), never
// brings back the gap between the album's tracks, and mpv keeps no place of its own: a watch_later
// entry mpv left for a track is not read (the track would start at 1 s, paused), and none is written
// when the player ends in the middle of a track.
// The rest of mpv.conf applies: here the pcm file output that records what was played.
TEST(MpvConfiguration, UsersConfigurationCannotOverrideWhatThePlayerDependsOn) {
  ScratchDir dir;
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  MakeTrack(dir / "first.mp3", "First", "Artist", "Album", "1", 1.5);
  MakeTrack(dir / "second.mp3", "Second", "Artist", "Album", "2", 0.6);
  MakeTrack(dir / "long.mp3", "Long", "Artist", "Album", "3", 3);
  const std::string watch_later = dir / "watch_later";
  MakeDirs(watch_later);
  WriteTextFile(watch_later + "/" + WatchLaterName(dir / "first.mp3"), "start=1.000000\npause=yes\n");
  MakeDirs(dir / "home/.config/mpv");
  WriteTextFile(dir / "home/.config/mpv/mpv.conf",
                "ao=pcm\naudio-format=s16\nao-pcm-file=" + (dir / "out.wav") + "\nmute=yes\ngapless-audio=no\n"
                "volume=5\nreplaygain=track\nreplaygain-fallback=-30\n"
                "save-position-on-quit=yes\nwatch-later-directory=" + watch_later + "\n");
  const std::vector<std::string> entries = FolderListing(watch_later);
  setenv("HOME", (dir / "home").c_str(), 1);
  ClearEvents();
  player_t* player = player_init(PLAYER_TYPE_MPV, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, RecordEvent);
  setenv("HOME", saved_home.c_str(), 1);
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player_get_type(player), PLAYER_TYPE_MPV);
  Play(player, dir / "first.mp3");
  Queue(player, dir / "second.mp3");
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_NEXT, 1)) << "the first track did not play through";
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  player_uninit(player);

  int channels = 0, rate = 0;
  const std::vector<int16_t> samples = PcmSamples(dir / "out.wav", channels, rate);
  ASSERT_GT(channels, 0);
  ASSERT_GT(rate, 0);
  const double seconds = static_cast<double>(samples.size()) / channels / rate;
  // Both tracks in one output, from the first one's start: 2.1 s.
  EXPECT_GT(seconds, 2.0) << "the output was opened again for the second track, or the first began at 1 s";
  EXPECT_LT(seconds, 2.3);
  int loudest = 0;
  for (int16_t v : samples) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  EXPECT_GT(loudest, 3000) << "mpv played muted, or at a level of its own";

  // Ended in the middle of a track: mpv writes no place of its own.
  setenv("HOME", (dir / "home").c_str(), 1);
  player = player_init(PLAYER_TYPE_MPV, PLAYER_AO_NULL, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, RecordEvent);
  setenv("HOME", saved_home.c_str(), 1);
  ASSERT_NE(player, nullptr);
  Play(player, dir / "long.mp3");
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_START, 3));
  std::this_thread::sleep_for(500ms);
  player_uninit(player);
  EXPECT_EQ(FolderListing(watch_later), entries);
}

// mpv plays in this process: it needs no MPlayer.
TEST(MpvLifetime, PlaysWithoutMplayerOnPath) {
  ScratchDir dir;
  WriteNullAudioMpvConfig(dir / "home");
  MakeTrack(dir / "short.mp3", "Short", "Artist", "Album", "1", 0.5);
  ClearEvents();
  player_t* player = nullptr;
  {
    ScopedHome home(dir / "home");
    ScopedEnv path("PATH", dir / "home");
    player = player_init(PLAYER_TYPE_MPV, PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, RecordEvent);
  }
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player_get_type(player), PLAYER_TYPE_MPV);
  Play(player, dir / "short.mp3");
  EXPECT_TRUE(WaitForEvent(PLAYER_EVENT_PLAYBACK_FINISHED, 1));
  EXPECT_TRUE(Children().empty());
  player_uninit(player);
}

TEST(PlayerLifetime, NullPlayerIsHarmlessEverywhere) {
  player_uninit(nullptr);
  player_mrl_remove_all(nullptr);
  player_mrl_append(nullptr, nullptr, PLAYER_MRL_ADD_QUEUE);
  player_playback_start(nullptr);
  player_playback_stop(nullptr);
  player_playback_pause(nullptr);
  player_playback_seek(nullptr, 10, PLAYER_PB_SEEK_ABSOLUTE);
  EXPECT_EQ(player_get_time_pos(nullptr), 0);
  EXPECT_EQ(player_get_type(nullptr), PLAYER_TYPE_MPLAYER);
  EXPECT_EQ(player_init(static_cast<player_type_t>(7), PLAYER_AO_AUTO, PLAYER_VO_NULL, PLAYER_MSG_NONE, 0, nullptr),
            nullptr);
}

std::string BackendName(const testing::TestParamInfo<player_type_t>& info) {
  return info.param == PLAYER_TYPE_MPV ? "mpv" : "mplayer";
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerTest, testing::Values(PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BackendLifetime, testing::Values(PLAYER_TYPE_MPLAYER, PLAYER_TYPE_MPV),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(Mplayer, MplayerProcessTest, testing::Values(PLAYER_TYPE_MPLAYER), BackendName);

}  // namespace
