// What a left click (or a tap) on a button does.
#include "app/actions.h"

#include <cstdlib>

#include "app/soundoutput.h"
#include "app/strip.h"
#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"
#include "playback/bridge.h"
#include "playback/progress.h"
#include "playback/sequencer.h"
#include "screens/paint.h"

// Result of the last std::system call in OpenWebPage; 0 until a browser command fails.
int browserflag = 0;

namespace {

// The progress bar is tried first on either screen. After it, screen 0 searches its four lists in
// order and the first hit wins, while any other screen searches only the checkboxes. A click that
// hits nothing gives ACTIONNONE.
enumbuttonaction HitTest(mainstruct& m, int x, int y) {
  enumbuttonaction buttonaction = CheckButtons(m.ProgressList, x, y);
  if (activescreen == 0) {
    std::vector<buttonstruct>* lists[] = {&m.ButtonList, &m.NavList, &m.CoverList, &m.PlayList};
    for (std::vector<buttonstruct>* list : lists) {
      if (buttonaction != ACTIONNONE) break;
      buttonaction = CheckButtons(*list, x, y);
    }
  } else if (buttonaction == ACTIONNONE) {
    buttonaction = CheckButtons(m.CheckboxList, x, y);
  }
  if (buttonaction == ACTIONNONE) Log("ButtonEvent: ", 0);
  return buttonaction;
}

void Play(mainstruct& m) {
  if (Playing == PLAYING) return;
  Log("action: PLAY");
  player_playback_start(m.player);
  Playing = PLAYING;
  SDL_Flip(screen);
}

void Stop(mainstruct& m) {
  Log("action: STOP");
  Playing = STOPPED;
  player_playback_stop(m.player);
  TrackPos(m.player, 1);
}

void PlayCover(mainstruct& m, int slot) {
  Log("action: COVERCLICK");
  ShowNowPlayingCover(m, slot);
  // Slot 3 is the centred album, so the position is counted from there and the folder sits at
  // DirList[position + 2]. With AlbumSelected 5, slot 0 gives position 2 and DirList[4]; slot 3
  // gives 5 and DirList[7]. The cast to int matters near the start of the list: AlbumSelected 1
  // and slot 0 give -2.
  int position = static_cast<int>(AlbumSelected) + slot - 3;
  PlayAlbum(m.TrackList, DirList[AlbumSelected + slot - 1], position, m.player, false);
}

void OpenHelp(mainstruct& m) {
  Log("action: help");
  Log("playing ACTIONHELP: ", static_cast<int>(Playing.load()));
  activescreen = 1;
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawHelp();
  // LeaveHelp compares this with the setting it finds on the way out, to decide whether the player
  // needs a restart.
  m.preaudio = getparam("ondrel.conf", "audio");
}

// A tick only rewrites the setting and redraws the boxes; the running player keeps its output
// until LeaveHelp. Digital is refused on a Pandora before anything is written, so the earlier
// choice stands.
void TickSoundOutput(mainstruct& m, const char* logline, const char* audio) {
  Log(logline);
  if (std::string(audio) == "digital" && RunningOnPandora()) return;
  writeconfaudio(audio);
  SetCheckBoxes(m.CheckboxList);
  DrawButtons(screen, m.CheckboxList, false);
}

// A new sound output: MPlayer is restarted with it and the centred album resumes.
// When the new output cannot be started, the default output is tried; failing that,
// the program goes on without playback.
void RestartPlayback(mainstruct& m, const std::string& audio) {
  Log("Audio Selection Changed: ", audio);
  if (Playing == PLAYING) {
    player_playback_stop(m.player);
    Playing = STOPPED;
  }
  // The old player is shut down before its replacement is started, and m.player is overwritten
  // below, so the old handle must not be used after this.
  player_uninit(m.player);
  ChooseSoundOutput(audio, m.ao, m.aotext);
  Log("Audio output set to ", m.aotext);
  m.player = player_init(m.type, m.ao, m.vo, m.verbosity, 0, event_cb);
  // If the first attempt already used PLAYER_AO_AUTO, a second one would only repeat it, so it is
  // skipped.
  if (!m.player && m.ao != PLAYER_AO_AUTO) {
    Log("Audio output ", m.aotext, " could not be started, trying default");
    m.ao = PLAYER_AO_AUTO;
    m.aotext = "default";
    m.player = player_init(m.type, m.ao, m.vo, m.verbosity, 0, event_cb);
  }
  if (!m.player) Log("Audio: mplayer process could not be started, playback unavailable");
  // Reached even when both starts failed, so PlayAlbum must accept a null player. The index is the
  // one PlayCover uses for slot 3.
  PlayAlbum(m.TrackList, DirList[AlbumSelected + 2], static_cast<int>(AlbumSelected), m.player, true);
}

// activescreen returns to 0 so that HitTest searches the main lists again. Only a net change of
// the audio setting restarts the player: ticking another output and then the first one again
// leaves it running.
void LeaveHelp(mainstruct& m) {
  Log("action: OK");
  Log("playing ACTIONCHECK1: ", static_cast<int>(Playing.load()));
  activescreen = 0;
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawButtons(screen, m.CoverList, true);
  std::string audio = getparam("ondrel.conf", "audio");
  if (audio != m.preaudio) RestartPlayback(m, audio);
  SDL_Delay(300);
  if (Playing == PLAYING) PlayTrack(m.TrackList, m.player);
}

// One browser after the other until one starts.
void OpenWebPage() {
  Log("action: browser1");
  const char* browsers[] = {"xdg-open", "/usr/bin/midori", "/usr/bin/arora"};
  const char* names[] = {"xdg-open", "midori", "arora"};
  for (int i = 0; i < 3; ++i) {
    std::string command = std::string(browsers[i]) + " " + ShellQuote(ProjectWebPage);
    // std::system waits for the command to return. Any result but 0 moves on to the next browser;
    // on Linux a command the shell cannot find exits with 127, which arrives here as 32512.
    browserflag = std::system(command.c_str());
    if (browserflag == 0) return;
    Log("BrowserAction: Failed to open browser using ", names[i]);
  }
}

}  // namespace

// Neither index is checked: PlayList needs at least one entry, and slot must lie within CoverList.
void ShowNowPlayingCover(mainstruct& m, int slot) {
  m.PlayList[0].imageup = m.CoverList[slot].imageup;
  DrawButtons(screen, m.PlayList, true);
}

// The same player call both pauses and resumes, so Playing decides which of the two it is and must
// stay in step with the player. In any other state nothing is toggled, but the 200 ms wait still
// applies.
void PauseToggle(mainstruct& m, const char* pauseline, const char* unpauseline) {
  if (Playing == PLAYING) {
    player_playback_pause(m.player);
    Log(pauseline);
    Playing = PAUSED;
    TrackPos(m.player, 2);
  } else if (Playing == PAUSED) {
    player_playback_pause(m.player);
    Log(unpauseline);
    Playing = PLAYING;
  }
  SDL_Delay(200);
}

// The switch has no default, so a new action does nothing until it gets a case here.
void HandleClick(mainstruct& m, int x, int y) {
  enumbuttonaction buttonaction = HitTest(m, x, y);
  switch (buttonaction) {
    case ACTIONEJECT: Log("action: EJECT"); m.running = 0; break;
    case ACTIONSTOP: Stop(m); break;
    case ACTIONPAUSE: PauseToggle(m, "action: PAUSE", "action: UN-PAUSE"); break;
    case ACTIONPLAY: Play(m); break;
    case ACTIONPREVIOUS: Log("action: PREVIOUS"); PreviousTrack(m.TrackList, m.player); break;
    case ACTIONNEXT: Log("action: NEXT"); NextTrack(m.TrackList, m.player, m.CoverList, m.PlayList); break;
    case ACTIONLEFT: Log("action: LEFTALBUM"); StepLeft(m); break;
    case ACTIONRIGHT: Log("action: RIGHTALBUM"); StepRight(m); break;
    case ACTIONMINIMISE: SDL_WM_IconifyWindow(); break;
    case ACTIONHELP: OpenHelp(m); break;
    case ACTIONPROGRESS: SeekToClick(m.player, x); break;
    case ACTIONCOVER1: case ACTIONCOVER2: case ACTIONCOVER3: case ACTIONCOVER4:
    case ACTIONCOVER5: case ACTIONCOVER6: case ACTIONCOVER7:
      // Relies on the seven cover actions having consecutive values: ACTIONCOVER1 gives slot 0 and
      // ACTIONCOVER4 gives 3, the centre.
      PlayCover(m, buttonaction - ACTIONCOVER1);
      break;
    case ACTIONCHECK1: LeaveHelp(m); break;
    case ACTIONCHECKDEFAULT: TickSoundOutput(m, "action: DEFAULT", "default"); break;
    case ACTIONCHECKSPDIF: TickSoundOutput(m, "action: SPDIF", "digital"); break;
    case ACTIONCHECKBLUETOOTH: TickSoundOutput(m, "action: BLUETOOTH", "bluetooth"); break;
    case BROWSER1: OpenWebPage(); break;
    case ACTIONNONE: case ACTIONPLAYING: Log("action: UNKNOWN"); break;
  }
}
