// The now-playing part of the main screen: the cover, the information area and the progress bar.
#pragma once
#include <vector>

#include "gui/buttons.h"
#include "library/tracks.h"

// Artist and album of the current track, then the block of six tracks that holds it.
void DrawNowPlaying(const std::vector<trackstruct>& TrackList);
// The height of a track line: a drag on the list scrolls it a line each time the hand moves this far.
constexpr int TrackLineHeight = 19;
// The track list shows six lines: the block of six that holds the current track, or wherever the
// list was scrolled to. A new current track outside the lines shown brings the block back.
// Scrolls the list by `lines` (up when negative) within the album; true when it moved, false when
// no track list is shown or the album has no more tracks than lines.
bool ScrollTrackList(const std::vector<trackstruct>& TrackList, int lines);
// The current track changed: the list keeps its place while it shows that track, else follows it.
void FollowCurrentTrack();
// The track (its index in the list) whose line is shown at (x, y), or -1.
int TrackLineAt(int x, int y);
// Whether (x, y) lies on the track list while one is shown.
bool OnTrackList(int x, int y);
// The information area was cleared: no track line is shown.
void ForgetTrackLines();
// The now-playing button with the cover of the album started last.
void DrawNowPlayingCover(std::vector<buttonstruct>& PlayList);
// The bar as the last refresh left it.
void DrawBar();
// The sleep timer's label left of the bar, or the background there when the timer is off.
void DrawSleepLabel();
