// Everything main does before its loop, in its fixed order.
#include "app/startup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/commands.h"
#include "app/earlyscan.h"
#include "app/ending.h"
#include "app/fatal.h"
#include "app/librarykeeper.h"
#include "app/window.h"
#include "gui/draw.h"
#include "host/home.h"
#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"
#include "library/striporder.h"
#include "library/covers.h"
#include "library/musicdir.h"
#include "playback/resumepoint.h"
#include "playback/playerchoice.h"
#include "playback/replaygain.h"
#include "playback/scrobble.h"
#include "playback/sequencer.h"
#include "playback/volume.h"
#include "screens/layout.h"
#include "screens/paint.h"
#include "screens/scanning.h"
#include "screens/strip.h"

namespace {

// The settings folder on a desktop: the home folder followed by "/.ondrel/", created when missing.
// The settings folder is the home folder's ".ondrel" (the environment's home, exactly); known before
// the shell is asked, so the scan of a known music folder need not wait for the shell.
void SetSettingsFolder() {
  const std::string home = HomeFolder();
  confprefix = home.empty() ? "" : home + "/.ondrel/";
}

// The shell's view of the home folder is logged, and the settings folder made.
void PrepareSettingsFolder() {
  HomeFromShell({"confprefix1: ", nullptr, "confprefix2: "});
  cmdresult = confprefix.empty() ? "" : "mkdir -p -- " + ShellQuote(confprefix);
  if (!cmdresult.empty()) std::system(cmdresult.c_str());
}

// First start, or a music folder that is gone: the folder is searched for and
// the settings written. When the settings folder cannot be written the
// program runs with the settings in memory.
void CreateSettings(mainstruct& m, bool hadfile) {
  m.MusicDir = FindMusicDir();
  m.TouchScreen = RunningOnPandora() ? "yes" : "no";
  if (hadfile && m.MusicDir.empty()) {
    Log("Keeping ondrel.conf: no other music folder found");
    return;
  }
  if (!hadfile || settings.touchscreen.empty()) settings.touchscreen = m.TouchScreen;
  if (!hadfile || settings.audio.empty()) settings.audio = "default";
  settings.musicdir = m.MusicDir;
  if (!SaveSettings()) Log("WriteConf: The settings cannot be saved, running with them in memory");
}

// The settings file is read once. A file whose music folder is gone (a card
// not yet mounted, a renamed folder) keeps its other settings and the resume
// file; only the folder is searched for again.
void LoadSettings(mainstruct& m) {
  bool hadfile = ReadSettings();
  if (hadfile && FileExists(ExpandHome(settings.musicdir))) return;
  if (hadfile) Log("Removing ondrel.conf - previous music folder not found");
  CreateSettings(m, hadfile);
}

void ShowMplayerMissing() {
  Log("Fatal: mplayer Not Found: ");
  DrawCredits(190, 20);
  std::vector<fataltextstruct> texts = {{"Sorry, 'mplayer' not found", 32, 160, 150}};
  if (RunningOnPandora()) {
    texts.push_back({"Please install the Community", 28, 170, 220});
    texts.push_back({"Codec Package (CodecPack.pnd)", 28, 150, 260});
  } else {
    texts.push_back({"Please install the 'mplayer'", 28, 200, 220});
    texts.push_back({"package for your distro", 28, 220, 260});
    texts.push_back({"Mandriva: urpmi mplayer", 14, 280, 310});
    texts.push_back({"Ubuntu:   apt-get install mplayer", 14, 280, 330});
    texts.push_back({"Fedora:   yum install mplayer", 14, 280, 350});
  }
  texts.push_back({"(quitting in 10 seconds)", 18, 280, 380});
  ShowFatalScreen(texts);
}

void ShowMusicFolderMissing(const std::string& MusicDir) {
  Log("Fatal: Music Directory Not Found: ", MusicDir);
  DrawCredits(190, 20);
  ShowFatalScreen({{"Sorry, Music folder not found", 32, 140, 180},
                   {MusicDir.c_str(), 32, 50, 360},
                   {"Set path in 'ondrel.conf' file", 32, 140, 230},
                   {"(quitting in 10 seconds)", 18, 280, 300}});
}

// No albums: the notice over the main screen; the player layer and SDL are released before the end.
void ShowNoAlbums(mainstruct& m) {
  LoadFont(32);
  DrawText(screen, "Sorry, No Albums Found", 165, 60, 250, 250, 250);
  LoadFont(18);
  DrawText(screen, "(quitting in 10 seconds)", 280, 100, 250, 250, 250);
  Log("Fatal: No Albums Found");
  SDL_Flip(screen);
  SDL_Delay(10000);
  EndPlayer(m.player);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_Quit();
}

// When the settings of an earlier run are there, the scan of their music folder (when it is there)
// and the start of their player with their sound output begin at once, to run while the window
// opens: the steps up to their own places neither change nor use those settings. MPlayer spends its
// start loading its libraries, the scan mostly waits on the file system.
void StartWithKnownSettings(EarlyScan& scan, PlayerStart& playerstart) {
  if (!ReadSettings()) return;  // read again, at its own place, by LoadSettings
  const std::string musicdir = ExpandHome(settings.musicdir);
  if (FileExists(musicdir)) StartEarlyScan(scan, musicdir);
  playerstruct known;
  ChooseSoundOutput(settings.audio, known);
  known.type = PlayerFromSetting(settings.player);
  BeginPlayerStart(playerstart, known);
}

// Otherwise (a first start, or settings changed meanwhile) the scan starts at its own place.
void StartScanOfMusicFolder(EarlyScan& scan, const std::string& MusicDir) {
  if (scan.folder != MusicDir) StartEarlyScan(scan, MusicDir);
}

// A scan still running half a second after its start shows the scanning notice over the strip's
// place, with the albums found so far, renewed a few times a second until the scan ends.
void WaitShowingProgress(EarlyScan& scan) {
  using namespace std::chrono_literals;
  if (WaitForScan(scan, scan.started + 500ms)) return;
  ScanningNotice notice;
  do {
    ShowScanningNotice(notice, screen, scan.found.load());
  } while (!WaitForScan(scan, std::chrono::steady_clock::now() + 250ms));
  RemoveScanningNotice(notice, screen);
}

// The scan's albums in the order chosen ("order=" of the settings): as they are in the path order.
std::vector<std::string> AlbumsInOrder(EarlyScan& scan) {
  SetAlbumOrder(AlbumOrderFromSetting(settings.order));
  if (CurrentAlbumOrder() == ORDER_PATH) return std::move(scan.albums);
  scan.albums = std::vector<std::string>();  // gone before the ordered list is made: one list at a time
  return OrderedAlbums(scan.cache.albums, CurrentAlbumOrder());
}

void ScanLibrary(mainstruct& m, EarlyScan& scan) {
  Log("SeekDir: Starting scan for music at ", m.MusicDir);
  WaitShowingProgress(scan);
  FinishEarlyScan(scan);
  LogWrite(scan.log);
  SetStripAlbums(AlbumsInOrder(scan));  // the list is empty before the scan
  Log("Album Count: ", AlbumCount);
}

// The outcome of the player's start (begun early when it has the settings' player and output),
// taken before anything is painted. A player that did not start ends the program with status 255.
bool PlayerStarted(mainstruct& m, PlayerStart& start, int& exitstatus) {
  const bool started = FinishPlayerStart(start, m.player);
  // The user's level and loudness choice, kept in the settings: MPlayer takes the level from its next track.
  ReplayGainMode = ReplayGainFromSetting(settings.replaygain);
  Volume = VolumeFromSetting(settings.volume);
  SetPlayerLevel(m.player, Volume);
  if (settings.scrobble == "yes") KeepScrobbleLog(std::string("Ondrel ") + version);
  if (started) return true;
  Log("Fatal: mplayer process could not be started");
  exitstatus = -1;
  return false;
}

void DrawFirstStrip(mainstruct& m) {
  Log("About to load coverlist");
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  SetCoverButtons(CoverSlots, m.CoverList);
  Log("About to draw album covers");
  DrawCovers(m.CoverList);
  Log("About to draw control arrows");
  SetArrows(m.NavList, static_cast<int>(AlbumSelected), static_cast<int>(listsize));
  DrawButtons(screen, m.NavList, false);
  DrawCredits(280, 220);
}

void StartResumedAlbum(mainstruct& m) {
  if (PlayResumedAlbum(m.TrackList, m.player)) Repaint(m);
}

}  // namespace

bool Startup(mainstruct& m, int& exitstatus) {
  GuardStandardStreams();
  Log("Debug Mode: Active");
  const bool desktop = !RunningOnPandora();
  if (desktop) SetSettingsFolder();
  EarlyScan scan;  // on every way out of here its thread has ended
  PlayerStart playerstart;  // likewise
  StartWithKnownSettings(scan, playerstart);
  if (desktop) PrepareSettingsFolder();
  Log("confprefix3: ", cmdresult);
  exitstatus = BringUpWindow();
  if (exitstatus != 0) return false;
  LoadSettings(m);
  SDL_ShowCursor(settings.touchscreen == "yes" ? SDL_DISABLE : SDL_ENABLE);

  exitstatus = 1;
  if (std::system("which mplayer") != 0) {
    ShowMplayerMissing();
    return false;
  }
  m.MusicDir = ExpandHome(settings.musicdir);
  if (!FileExists(m.MusicDir)) {
    ShowMusicFolderMissing(m.MusicDir);
    return false;
  }
  ChooseSoundOutput(settings.audio, m.player);
  Log("Audio output set to ", m.player.aotext);
  // "player=mpv" plays albums without gaps; MPlayer otherwise, and the line is there only once chosen.
  m.player.type = PlayerFromSetting(settings.player);
  if (m.player.type == PLAYER_TYPE_MPV) Log("Player set to mpv");
  StartScanOfMusicFolder(scan, m.MusicDir);
  if (!PlayerStarted(m, playerstart, exitstatus)) return false;
  BuildLists(m.CheckboxList, m.PlayList, m.CoverList, m.ButtonList, m.NavList, m.ProgressList);
  DrawScreen(activescreen, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);

  ScanLibrary(m, scan);
  if (AlbumCount == 0) {
    ShowNoAlbums(m);
    return false;
  }
  ResumeCheck();
  DrawFirstStrip(m);
  StartResumedAlbum(m);
  StartLibraryKeeper(std::move(scan.cache), scan.fromcache);
  WatchForEnding(m);
  exitstatus = 0;
  return true;
}
