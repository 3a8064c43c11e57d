#include "playback/sleeptimer.h"

#include <algorithm>

#include "host/log.h"
#include "playback/changes.h"
#include "playback/sequencer.h"
#include "playback/state.h"
#include "playback/volume.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const int Minutes[] = {15, 30, 45, 60, 90};
const int MinuteChoices = 5;
const int AlbumEndChoice = MinuteChoices + 1;  // 0 is off, 1 ... 5 the minutes
// The fade hands the player a new level this often: small steps, few wake-ups.
const milliseconds FadeStep{250};

int choice = 0;
Clock::time_point silentAt;      // the minutes' end, when the sound is gone
unsigned int albumEndsSeen = 0;  // AlbumEnds when the end of the album was picked
int levelGiven = -1;             // the level the fade handed the player last; -1: the listening level plays
Clock::time_point due;
std::string labelShown;

long long Ms(Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); }

// What plays from now on plays at the listening level.
void RestoreLevel(playerstruct& player) {
  if (levelGiven < 0) return;
  levelGiven = -1;
  SetPlayerLevel(player, Volume);
}

// The share of the listening level that msLeft of the fade leaves; silent one step before its end, so
// that nothing of the next track is heard should it start before the pause. Handed over at every step,
// also when it is the same: a volume key pressed meanwhile set the player's level anew.
void FadeTo(playerstruct& player, long long msLeft) {
  const long long span = Ms(SleepFade) - Ms(FadeStep);
  const long long left = std::clamp(msLeft - Ms(FadeStep), 0LL, span);
  const int level = static_cast<int>(Volume * left / span);
  levelGiven = level;
  SetPlayerLevel(player, level);
}

void MarkLabel(Clock::time_point now) {
  const std::string label = SleepTimerLabel(now);
  if (label == labelShown) return;
  labelShown = label;
  MarkPlayChanged(PLAYCHANGE_SLEEP);
}

// The time is up: a track that plays pauses where it stands, the level comes back, the timer is off.
void Sleep(playerstruct& player, Clock::time_point now) {
  if (Playing == PLAYING) {
    TogglePause(player);
    Log("Sleep timer: paused");
  } else {
    Log("Sleep timer: ended with nothing playing");
  }
  RestoreLevel(player);
  choice = 0;
  due = Clock::time_point();
  MarkLabel(now);
}

// The whole minutes still to go, counted up: 14 min 1 s shows as 15.
long long MinutesShown(long long msLeft) { return (msLeft + 59999) / 60000; }

void TickMinutes(playerstruct& player, Clock::time_point now) {
  const long long left = Ms(silentAt - now);
  if (left <= 0) {
    Sleep(player, now);
    return;
  }
  if (left <= Ms(SleepFade)) {
    FadeTo(player, left);
    due = std::min(now + FadeStep, silentAt);
    return;
  }
  const Clock::time_point minuteLess = silentAt - std::chrono::minutes(MinutesShown(left) - 1);
  due = std::min(silentAt - SleepFade, minuteLess);
}

// The album's last track fades by its position, so a pause or a seek holds or moves the fade with it.
void TickAlbumEnd(const std::vector<trackstruct>& TrackList, playerstruct& player, Clock::time_point now) {
  if (AlbumEnds != albumEndsSeen) {
    Sleep(player, now);
    return;
  }
  due = Clock::time_point();
  const enumPlayStatus status = Playing;
  if (status == PAUSED || status == NOOUTPUT) return;  // the fade stands where it stood
  const bool last = status == PLAYING && TrackNum == static_cast<int>(TrackList.size()) - 1 && TrackLength > 0;
  if (!last) {
    RestoreLevel(player);  // the listener moved on to another track: it plays at its level
    return;
  }
  const long long left = static_cast<long long>(TrackLength * 1000) - PlayerPosition(player);
  if (left > Ms(SleepFade)) {
    RestoreLevel(player);
    due = now + milliseconds(left - Ms(SleepFade));
    return;
  }
  FadeTo(player, left);
  due = now + FadeStep;
}

}  // namespace

void StepSleepTimer(playerstruct& player, Clock::time_point now) {
  RestoreLevel(player);
  choice = (choice + 1) % (AlbumEndChoice + 1);
  due = Clock::time_point();
  if (choice == 0) {
    Log("Sleep timer: off");
  } else if (choice == AlbumEndChoice) {
    albumEndsSeen = AlbumEnds;
    Log("Sleep timer: at the end of the album");
  } else {
    silentAt = now + std::chrono::minutes(Minutes[choice - 1]);
    Log("Sleep timer: ", Minutes[choice - 1], " min");
  }
  MarkLabel(now);
}

void TickSleepTimer(const std::vector<trackstruct>& TrackList, playerstruct& player, Clock::time_point now) {
  if (choice == 0) return;
  if (choice == AlbumEndChoice) {
    TickAlbumEnd(TrackList, player, now);
  } else {
    TickMinutes(player, now);
  }
  MarkLabel(now);
}

Clock::time_point SleepTimerDue() { return due; }

std::string SleepTimerLabel(Clock::time_point now) {
  if (choice == 0) return "";
  if (choice == AlbumEndChoice) return "Sleep at\nalbum end";
  return "Sleep in\n" + std::to_string(std::max(1LL, MinutesShown(Ms(silentAt - now)))) + " min";
}

void ResetSleepTimer() {
  choice = 0;
  levelGiven = -1;
  due = Clock::time_point();
  labelShown.clear();
}
