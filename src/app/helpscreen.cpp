#include "app/helpscreen.h"

#include <cstdlib>

#include "app/playerstart.h"
#include "app/soundoutput.h"
#include "host/browser.h"
#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"
#include "playback/bridge.h"
#include "playback/playerchoice.h"
#include "playback/volume.h"
#include "playback/sequencer.h"
#include "screens/paint.h"

namespace {

// The album that was playing restarts at its current track with the new output; nothing starts when
// nothing was playing.
void RestartPlayingAlbum(mainstruct& m) {
  const enumPlayStatus before = Playing;
  const bool loaded = !m.TrackList.empty() && IsAlbumPosition(static_cast<long>(AlbumPlaying));
  if (!loaded || before == STOPPED || before == RESUMEPENDING) return;
  Playing = STOPPED;
  PlayAlbum(m.TrackList, DirList[AlbumPlaying + 2], static_cast<int>(AlbumPlaying), m.player, true);
}

// A new sound output or player: the player is started afresh with m's choices and the album that was
// playing resumes. When the output cannot be started, the default output is tried for this run (the
// settings keep the choice, to be tried again at the next start); failing that, the program goes on
// without playback. When libmpv cannot start, MPlayer plays.
void RestartPlayback(mainstruct& m, bool newaudio, bool newplayer) {
  const std::string audio = settings.audio;
  const player_type_t type = PlayerFromSetting(settings.player);
  if (newaudio) Log("Audio Selection Changed: ", audio);
  if (newplayer) Log("Player Selection Changed: ", PlayerSetting(type));
  if (Playing == PLAYING) player_playback_stop(m.player);
  player_uninit(m.player);
  if (newaudio) {
    ChooseSoundOutput(audio, m.ao, m.aotext);
    Log("Audio output set to ", m.aotext);
  }
  m.type = type;
  m.player = player_init(m.type, m.ao, m.vo, m.verbosity, 0, event_cb);
  if (!m.player && m.ao != PLAYER_AO_AUTO) {
    Log("Audio output ", m.aotext, " could not be started, trying default");
    m.ao = PLAYER_AO_AUTO;
    m.aotext = "default";
    m.player = player_init(m.type, m.ao, m.vo, m.verbosity, 0, event_cb);
    if (m.player) Log("Audio output set to default for this run; ", audio, " stays chosen for the next start");
  }
  NotePlayerFallback(m);
  if (!m.player) Log("Audio: mplayer process could not be started, playback unavailable");
  player_set_volume(m.player, Volume);
  RestartPlayingAlbum(m);
}

}  // namespace

void OpenHelp(mainstruct& m) {
  Log("action: help");
  Log("playing ACTIONHELP: ", static_cast<int>(Playing.load()));
  activescreen = HELP_SCREEN;
  TickedOutput = m.aotext;
  TickedPlayer = PlayerSetting(m.type);
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawHelp();
  m.preaudio = settings.audio;
  m.preplayer = PlayerFromSetting(settings.player);
}

void ChooseOutput(mainstruct& m, enumsoundoutput output) {
  static const char* const lines[] = {"action: DEFAULT", "action: SPDIF", "action: BLUETOOTH"};
  static const char* const names[] = {"default", "digital", "bluetooth"};
  Log(lines[output]);
  if (output == SOUND_DIGITAL && RunningOnPandora()) return;
  writeconfaudio(names[output]);
  TickedOutput = names[output];
  SetCheckBoxes(m.CheckboxList);
  DrawButtons(screen, m.CheckboxList, false);
}

void ChoosePlayer(mainstruct& m, player_type_t type) {
  Log("action: PLAYER ", PlayerSetting(type));
  settings.player = PlayerSetting(type);
  SaveSettings();
  TickedPlayer = settings.player;
  SetCheckBoxes(m.CheckboxList);
  DrawButtons(screen, m.CheckboxList, false);
}

void LeaveHelp(mainstruct& m) {
  Log("action: OK");
  Log("playing ACTIONCHECK1: ", static_cast<int>(Playing.load()));
  activescreen = MAIN_SCREEN;
  Repaint(m);  // the strip's buttons catch up with what changed while the help screen showed
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawButtons(screen, m.CoverList, true);
  const bool newaudio = settings.audio != m.preaudio;
  const bool newplayer = PlayerFromSetting(settings.player) != m.preplayer;
  if (newaudio || newplayer) RestartPlayback(m, newaudio, newplayer);
  SDL_Delay(300);
  if (Playing == PLAYING) PlayTrack(m.TrackList, m.player);
}

// One browser after the other until one starts, off the main thread.
void OpenWebPage() {
  Log("action: browser1");
  OpenInBrowser(ProjectWebPage);
}
