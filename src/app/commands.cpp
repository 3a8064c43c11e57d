// What each command does. Commands ask the sequencer and the strip for changes (they set no play state
// themselves); Perform paints what changed once they are done.
#include "app/commands.h"

#include <chrono>

#include "app/helpscreen.h"
#include "app/strip.h"
#include "gui/redraw.h"
#include "host/log.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
#include "playback/sleeptimer.h"
#include "playback/shuffle.h"
#include "playback/volume.h"
#include "screens/paint.h"

namespace {

void Play(mainstruct& m, const action& a) {
  // A track waiting for its sound output plays on by itself once the output is back.
  if (Playing == PLAYING || Playing == NOOUTPUT) return;
  Log("action: PLAY");
  // A paused track goes on where it stands; with nothing loaded the centred album starts, as Return does.
  if (Playing == PAUSED) {
    PauseToggle(m, a);
  } else if (m.TrackList.empty()) {
    PlayCentredAlbum(m.TrackList, m.player, false);
  } else {
    PlayLoadedTrack(m.player);
  }
}

void Jump(mainstruct& m, int digit) {
  JumpToTrack(m.TrackList, m.player, digit);
  Log("New TrackNum:", TrackNum);
}

void SeekTo(mainstruct& m, int second) {
  if (Playing != PLAYING && Playing != PAUSED) return;
  SeekToSecond(m.player, second);
}

// A new level is kept in the settings file, which then holds a volume line for good; a step that
// changes nothing (+ at 100, - at 0) shows the level and writes nothing.
void ChangeVolume(mainstruct& m, int step) {
  const bool changed = StepVolume(m.player, step, std::chrono::steady_clock::now());
  Log("Volume: ", Volume);
  if (!changed) return;
  settings.volume = std::to_string(Volume);
  SaveSettings();
}

// Album shuffle on or off, kept in the settings file and shown on the main screen.
void SetShuffle(bool on) {
  if (ShufflingAlbums() == on) return;
  settings.shuffle = on ? "albums" : "off";
  Log("Album shuffle: ", on ? "on" : "off");
  SaveSettings();
  RequestRedraw(REDRAW_MODES);
}

void Carry(mainstruct& m, const action& a) {
  switch (a.command) {
    case COMMAND_QUIT: m.running = 0; break;
    case COMMAND_PLAY_CENTRED: PlayCentredAlbum(m.TrackList, m.player, false); break;
    case COMMAND_PLAY_SLOT: PlaySlotAlbum(m.TrackList, m.player, a.value); break;
    case COMMAND_PLAY: Play(m, a); break;
    case COMMAND_PAUSE_TOGGLE: PauseToggle(m, a); break;
    case COMMAND_STOP: StopPlayback(m.TrackList, m.player); break;
    case COMMAND_NEXT: NextTrack(m.TrackList, m.player, m.CoverList, m.PlayList); break;
    case COMMAND_PREVIOUS: PreviousTrack(m.TrackList, m.player); break;
    case COMMAND_JUMP: Jump(m, a.value); break;
    case COMMAND_SEEK_CLICK: SeekToClick(m.player, a.value); break;
    case COMMAND_SEEK_TO: SeekTo(m, a.value); break;
    case COMMAND_STRIP_LEFT: StepLeft(m); break;
    case COMMAND_STRIP_RIGHT: StepRight(m); break;
    case COMMAND_STRIP_FIRST: StripFirst(m); break;
    case COMMAND_STRIP_LAST: StripLast(m); break;
    case COMMAND_LETTER: LetterSearch(m, a.value); break;
    case COMMAND_MINIMISE: SDL_WM_IconifyWindow(); break;
    case COMMAND_OPEN_HELP: OpenHelp(m); break;
    case COMMAND_LEAVE_HELP: LeaveHelp(m); break;
    case COMMAND_SOUND_OUTPUT: ChooseOutput(m, static_cast<enumsoundoutput>(a.value)); break;
    case COMMAND_PLAYER: ChoosePlayer(m, static_cast<player_type_t>(a.value)); break;
    case COMMAND_WEB_PAGE: OpenWebPage(); break;
    case COMMAND_VOLUME_UP: ChangeVolume(m, VolumeStep); break;
    case COMMAND_VOLUME_DOWN: ChangeVolume(m, -VolumeStep); break;
    case COMMAND_VOLUME_TO: ChangeVolume(m, a.value - Volume); break;
    case COMMAND_SLEEP_TIMER: StepSleepTimer(m.player, std::chrono::steady_clock::now()); break;
    case COMMAND_NEXT_ALBUM: SkipToNextAlbum(m.TrackList, m.player); break;
    case COMMAND_SHUFFLE_TOGGLE: SetShuffle(!ShufflingAlbums()); break;
    case COMMAND_SHUFFLE_TO: SetShuffle(a.value != 0); break;
    case COMMAND_ALBUM_START: ChooseAlbumStart(m, a.value != 0); break;
    case COMMAND_ALBUM_ORDER: ChooseAlbumOrder(m, a.value != 0); break;
    case COMMAND_PLAY_TRACK: PlayTrackAt(m.TrackList, m.player, a.value); break;
    case COMMAND_NONE: break;
  }
}

}  // namespace

void PauseToggle(mainstruct& m, const action& a) {
  const bool key = a.source == FROM_KEY;
  const bool pausing = Playing == PLAYING;
  if (TogglePause(m.player)) Log(pausing ? (key ? "pause" : "action: PAUSE") : (key ? "un-pause" : "action: UN-PAUSE"));
  if (a.source != FROM_DESKTOP) SDL_Delay(200);
}

void Perform(mainstruct& m, const action& a) {
  Carry(m, a);
  Repaint(m);
}

void Repaint(mainstruct& m) { PaintChanges(m.TrackList, m.CoverList, m.NavList, m.PlayList); }

void SeekToClick(playerstruct& player, int x) {
  Log("action: PROGRESS: ", x);
  // A paused track is moved too, and stays paused.
  if ((Playing != PLAYING && Playing != PAUSED) || activescreen != MAIN_SCREEN) return;
  SeekToShare(player, static_cast<float>(x - BarLeft) / BarWidth);
}
