// What each command does. Commands change state and ask for what must be painted; Perform paints it
// once they are done.
#include "app/commands.h"

#include <chrono>

#include "app/helpscreen.h"
#include "app/strip.h"
#include "gui/redraw.h"
#include "host/log.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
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
    PlayCentredAlbum(m, false);
  } else {
    player_playback_start(m.player);
    Playing = PLAYING;
  }
}

void Stop(mainstruct& m) {
  Playing = STOPPED;
  player_playback_stop(m.player);
  TrackPos(m.player, PROGRESS_ERASE);
}

// A stub slot shows no album: clicking it changes nothing.
void PlaySlot(mainstruct& m, int slot) {
  const int position = static_cast<int>(AlbumSelected) + slot - 3;
  const std::string& entry = DirList[AlbumSelected + slot - 1];
  if (entry != "stub" && static_cast<size_t>(slot) < CoverSlots.size()) {
    NowPlayingCover = CoverSlots[slot].picture;
    RequestRedraw(REDRAW_NOWCOVER);
  }
  PlayAlbum(m.TrackList, entry, position, m.player, false);
}

void Jump(mainstruct& m, int digit) {
  JumpToTrack(m.TrackList, m.player, digit);
  Log("New TrackNum:", TrackNum);
}

void SeekTo(mainstruct& m, int second) {
  if (Playing != PLAYING && Playing != PAUSED) return;
  SeekToSecond(m.player, second);
}

// The level is kept in the settings file, which then holds a volume line for good.
void ChangeVolume(mainstruct& m, int step) {
  StepVolume(m.player, step, std::chrono::steady_clock::now());
  Log("Volume: ", Volume);
  settings.volume = std::to_string(Volume);
  SaveSettings();
}

void Carry(mainstruct& m, const action& a) {
  switch (a.command) {
    case COMMAND_QUIT: m.running = 0; break;
    case COMMAND_PLAY_CENTRED: PlayCentredAlbum(m, false); break;
    case COMMAND_PLAY_SLOT: PlaySlot(m, a.value); break;
    case COMMAND_PLAY: Play(m, a); break;
    case COMMAND_PAUSE_TOGGLE: PauseToggle(m, a); break;
    case COMMAND_STOP: Stop(m); break;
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
    case COMMAND_NONE: break;
  }
}

}  // namespace

void PauseToggle(mainstruct& m, const action& a) {
  const bool key = a.source == FROM_KEY;
  if (Playing == PLAYING) {
    player_playback_pause(m.player);
    Log(key ? "pause" : "action: PAUSE");
    Playing = PAUSED;
    TrackPos(m.player, PROGRESS_NOW);
  } else if (Playing == PAUSED) {
    player_playback_pause(m.player);
    Log(key ? "un-pause" : "action: UN-PAUSE");
    Playing = PLAYING;
  }
  if (a.source != FROM_DESKTOP) SDL_Delay(200);
}

void Perform(mainstruct& m, const action& a) {
  Carry(m, a);
  Repaint(m);
}

void Repaint(mainstruct& m) { PaintChanges(m.TrackList, m.CoverList, m.NavList, m.PlayList); }

void PlayCentredAlbum(mainstruct& m, bool resume) {
  NowPlayingCover = CoverSlots.size() > 3 ? CoverSlots[3].picture : "";
  RequestRedraw(REDRAW_NOWCOVER);
  PlayAlbumAt(m.TrackList, static_cast<int>(AlbumSelected), m.player, resume);
}

void SeekToClick(player_t* player, int x) {
  Log("action: PROGRESS: ", x);
  if (Playing != PLAYING || activescreen != MAIN_SCREEN) return;
  SeekToShare(player, static_cast<float>(x - BarLeft) / BarWidth);
}
