// The sleep timer: after the time the listener picked, or at the end of the album, the sound fades out
// and playback pauses where it stands (its place kept like any pause); the level then comes back for
// the next play. It lives for this run only. The clock is handed in, so the tests drive it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "library/tracks.h"
#include "playback/playerdoor.h"

// How long the sound takes to fade out.
const std::chrono::seconds SleepFade{10};

// Moves the timer on to its next choice: off, 15, 30, 45, 60, 90 minutes from now, the end of the
// album, off again. A fade under way is called off and the level comes back at once. Logged, and the
// label marked changed.
void StepSleepTimer(playerstruct& player, std::chrono::steady_clock::time_point now);
// The timer's work at now, once per main-loop pass after the sequencer's: fades the level over the
// last SleepFade (of the time picked, or of the album's last track by its position), then pauses and
// hands the player the listening level again. An album end pauses the album the sequencer moved on to,
// before it is heard. Marks the label changed when the minutes shown change.
void TickSleepTimer(const std::vector<trackstruct>& TrackList, playerstruct& player,
                    std::chrono::steady_clock::time_point now);
// When TickSleepTimer next has work (a minute less to show, the fade's start or its next step); the
// clock's epoch when nothing is due by the clock.
std::chrono::steady_clock::time_point SleepTimerDue();
// What the main screen shows of the timer: "" when it is off, else "Sleep in|15 min" or
// "Sleep at|album end" (two lines, split at the bar).
std::string SleepTimerLabel(std::chrono::steady_clock::time_point now);
// Off, with nothing faded (for tests).
void ResetSleepTimer();
