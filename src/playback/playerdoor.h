// The one door to the player layer: the handle with the settings it was started with, and every call
// the program makes of the layer. The layer's events, raised on its own thread, wait in a mailbox
// until the main loop takes them (TakePlayerEvents); that thread touches nothing else of the program.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "player.h"

struct playerstruct {
  player_t* handle = nullptr;  // null before the start, after the end, or when no player could start
  player_type_t type = PLAYER_TYPE_MPLAYER;
  player_ao_t ao = PLAYER_AO_AUTO;
  player_vo_t vo = PLAYER_VO_NULL;
  player_verbosity_level_t verbosity = PLAYER_MSG_WARNING;
  std::string aotext;  // the "audio" setting ao was chosen from: "default", "digital", "bluetooth" or empty
  // Where the current track starts in its file, in milliseconds: 0 for a track that is a whole file;
  // a cue sheet's track starts inside it. Positions and seeks of the track count from there.
  long long trackstartms = 0;

  playerstruct() = default;
  playerstruct(const playerstruct&) = delete;
  playerstruct& operator=(const playerstruct&) = delete;
  ~playerstruct();  // ends a player still running
};

// ---- start and end

// Maps the "audio" setting to the layer's output and its label. A value other than "default",
// "digital" and "bluetooth" leaves both as they were.
void ChooseSoundOutput(const std::string& audio, playerstruct& player);
// Starts the player with its settings; false when none started. When mpv was chosen and libmpv could
// not start, MPlayer plays: logged, and player.type says so.
bool StartPlayer(playerstruct& player);

// The player's start on a thread of its own: MPlayer loads its libraries while the window opens and
// the scan runs; the main thread takes the outcome before it paints anything.
struct PlayerStart {
  player_t* started = nullptr;  // set by the worker; null when no player started
  player_type_t type = PLAYER_TYPE_MPLAYER;  // what it was begun with
  player_ao_t ao = PLAYER_AO_AUTO;
  std::thread worker;

  PlayerStart() = default;
  PlayerStart(const PlayerStart&) = delete;
  PlayerStart& operator=(const PlayerStart&) = delete;
  ~PlayerStart();  // waits for the worker and ends a player nobody took
};
// Starts the layer with player's settings on the worker.
void BeginPlayerStart(PlayerStart& start, const playerstruct& player);
// Waits for the start to end and hands its player to player (with the fallback noted as by StartPlayer).
// A start not begun, or begun with another type or output than player's, is begun anew with player's.
bool FinishPlayerStart(PlayerStart& start, playerstruct& player);

// A new sound output (newaudio: the "audio" setting audio) or player type: the player is started afresh
// at the listening level. When the output cannot be started, the default output is tried for this run
// (the setting stays, to be tried again at the next start); failing that, the program goes on without
// playback. When libmpv cannot start, MPlayer plays.
void RestartPlayer(playerstruct& player, const std::string& audio, bool newaudio, player_type_t type);
// Ends the player (nothing without one); no event of it is taken any more.
void EndPlayer(playerstruct& player);

// ---- playing

// Makes path the only entry of the play list at gain dB, and plays it from its start.
void PlayFile(playerstruct& player, const std::string& path, double gain);
// Puts path at gain dB after the current track, for a player that plays ahead to follow it.
void QueueFile(playerstruct& player, const std::string& path, double gain);
// Whether the player follows the current track with a queued one by itself (mpv).
bool PlaysAhead(const playerstruct& player);
// Plays the first entry of the play list again from the current track's start.
void PlayLoaded(playerstruct& player);
// Stops what plays; no event of the stopped track is taken any more.
void StopPlayer(playerstruct& player);
// Pauses what plays, or plays on what is paused.
void PausePlayer(playerstruct& player);
// Plays on from a whole second of the current track.
void SeekPlayer(playerstruct& player, int second);
// The current track starts startms into its file (0: it is the whole file); PlayFile sets it back to 0.
void PlaceTrackInFile(playerstruct& player, long long startms);
// Plays on from a millisecond of the file that plays, counted from the file's start.
void SeekPlayerInFile(playerstruct& player, long long ms);
// How far the file that plays has played, in milliseconds from its start.
int PlayerFilePosition(const playerstruct& player);
// The listening level, 0 ... 100.
void SetPlayerLevel(playerstruct& player, int level);
// How far the current track has played, in milliseconds (0 while its file plays before the track's
// start).
int PlayerPosition(const playerstruct& player);

// ---- the layer's events

// What the layer raised since the last take: the tracks it moved on to by itself (a player that plays
// ahead), whether the current track then finished, and the sound output lost and back again
// (PLAYER_EVENT_OUTPUT_LOST, PLAYER_EVENT_OUTPUT_BACK) in the order they came.
struct playereventsstruct {
  int movedon = 0;
  bool finished = false;
  std::vector<player_event_t> output;
};
// The layer's callback, run on its thread: logs the event and posts it.
int event_cb(player_event_t e, void* data);
// Takes the events posted so far; the mailbox is empty after it.
playereventsstruct TakePlayerEvents();

// The play list at the layer's level, under the names the rest of the program knows: load_track
// makes file the only entry, stopping what plays; queue_track appends file.
void load_track(player_t* player, std::string file);
void queue_track(player_t* player, const std::string& file);
