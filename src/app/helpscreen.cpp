/*
 * Opens and leaves the help screen and stores the choices made on it. A choice saves its setting,
 * moves its tick and repaints the boxes, but leaves the running player alone. OpenHelp keeps the
 * output and player set at that moment in m.preaudio and m.preplayer, and LeaveHelp restarts
 * playback when the settings differ from them, so OpenHelp has to come first. The album order is
 * handed to the library keeper without waiting for OK.
 */
#include "app/helpscreen.h"

#include <cstdlib>

#include "app/librarykeeper.h"
#include "host/browser.h"
#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"
#include "library/striporder.h"
#include "playback/playerchoice.h"
#include "playback/sequencer.h"
#include "screens/helpscreen.h"
#include "screens/paint.h"
#include "screens/strip.h"

namespace {

// A new sound output or player: the player is started afresh with the choices of the settings, and the
// album that was playing plays on from its current track.
void RestartPlayback(mainstruct& m, bool newaudio, bool newplayer) {
  const std::string audio = settings.audio;
  const player_type_t type = PlayerFromSetting(settings.player);
  if (newaudio) Log("Audio Selection Changed: ", audio);
  if (newplayer) Log("Player Selection Changed: ", PlayerSetting(type));
  // One restart serves both changes; the album can play on only after it.
  RestartPlayer(m.player, audio, newaudio, type);
  PlayAlbumOnAfterRestart(m.TrackList, m.player);
}

}  // namespace

void OpenHelp(mainstruct& m) {
  Log("action: help");
  Log("playing ACTIONHELP: ", static_cast<int>(Playing.load()));
  activescreen = HELP_SCREEN;
  // The ticks start from what the player holds, not from the settings; a choice then replaces
  // them.
  TickedOutput = m.player.aotext;
  TickedPlayer = PlayerSetting(m.player.type);
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawHelp();
  // What LeaveHelp compares with: "default" changed to "digital" and back again causes no restart.
  m.preaudio = settings.audio;
  m.preplayer = PlayerFromSetting(settings.player);
}

void ChooseOutput(mainstruct& m, enumsoundoutput output) {
  // Both tables are indexed by enumsoundoutput, so their rows must keep the order of its values.
  static const char* const lines[] = {"action: DEFAULT", "action: SPDIF", "action: BLUETOOTH"};
  static const char* const names[] = {"default", "digital", "bluetooth"};
  Log(lines[output]);
  // Refused before anything is written: the setting and the tick stay as they were.
  if (output == SOUND_DIGITAL && RunningOnPandora()) return;
  writeconfaudio(names[output]);
  TickedOutput = names[output];
  PaintHelpBoxes(m.CheckboxList);
}

void ChoosePlayer(mainstruct& m, player_type_t type) {
  Log("action: PLAYER ", PlayerSetting(type));
  settings.player = PlayerSetting(type);
  SaveSettings();
  TickedPlayer = settings.player;
  PaintHelpBoxes(m.CheckboxList);
}

void ChooseAlbumStart(mainstruct& m, bool whereleft) {
  settings.albumstart = whereleft ? "lastplace" : "beginning";
  Log("action: ALBUMSTART ", settings.albumstart);
  SaveSettings();
  PaintHelpBoxes(m.CheckboxList);
}

void ChooseAlbumOrder(mainstruct& m, bool newestfirst) {
  const albumorder order = newestfirst ? ORDER_ADDED : ORDER_PATH;
  settings.order = AlbumOrderSetting(order);
  Log("action: ORDER ", settings.order);
  SaveSettings();
  // SetAlbumOrder comes first, because the keeper's thread reads CurrentAlbumOrder once
  // ReorderLibrary wakes it.
  if (order != CurrentAlbumOrder()) {
    SetAlbumOrder(order);
    ReorderLibrary();
  }
  PaintHelpBoxes(m.CheckboxList);
}

void LeaveHelp(mainstruct& m) {
  Log("action: OK");
  Log("playing ACTIONCHECK1: ", static_cast<int>(Playing.load()));
  activescreen = MAIN_SCREEN;
  Repaint(m);  // the strip's buttons catch up with what changed while the help screen showed
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  DrawCovers(m.CoverList);
  SDL_Flip(screen);
  const bool newaudio = settings.audio != m.preaudio;
  // Compared as types, so two spellings of one player in the settings are no change.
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
