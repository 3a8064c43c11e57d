/*
 * Keeps the listening level within 0 to 100, and the moment until which it stays on show. A step
 * sets both and tells the player of a new level. The clock is never read here: callers pass the
 * time in, and have to call ExpireVolumeShow from VolumeShowEnds on for the level to be marked for
 * painting away.
 */
#include "playback/volume.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "host/log.h"
#include "playback/changes.h"

int Volume = 100;

namespace {
using Clock = std::chrono::steady_clock;
const Clock::duration ShowFor = std::chrono::seconds(2);
Clock::time_point showEnds;  // epoch: nothing on show
}  // namespace

int VolumeFromSetting(const std::string& value) {
  if (value.empty()) return 100;
  // strtol sets errno only on failure, so an older ERANGE would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // The whole text must be a number: "50%" gives 100, not 50.
  if (end == value.c_str() || *end || errno == ERANGE) {
    Log("Volume: ignoring setting [", value, "]");
    return 100;
  }
  // Clamped while still a long, so the cast to int cannot cut a huge number.
  const int level = static_cast<int>(std::clamp(number, 0L, 100L));
  if (level != number) Log("Volume: setting [", value, "] held to ", level);
  return level;
}

bool StepVolume(playerstruct& player, int step, Clock::time_point now) {
  const int level = std::clamp(Volume + step, 0, 100);
  const bool changed = level != Volume;
  Volume = level;
  // At 100 a step of +5 changes nothing and the player is not called, yet the show time below
  // starts again.
  if (changed) SetPlayerLevel(player, Volume);
  showEnds = now + ShowFor;
  MarkPlayChanged(PLAYCHANGE_VOLUME);
  return changed;
}

bool VolumeOnShow(Clock::time_point now) { return showEnds != Clock::time_point() && now < showEnds; }

Clock::time_point VolumeShowEnds() { return showEnds; }

void ExpireVolumeShow(Clock::time_point now) {
  if (showEnds == Clock::time_point() || now < showEnds) return;
  // Back to the epoch, so later calls return early and the change is marked once.
  showEnds = Clock::time_point();
  MarkPlayChanged(PLAYCHANGE_VOLUME);
}
