// One set of commands for keys, clicks and the desktop's media controls: each input is mapped to an
// action, and Perform carries it out and paints what it changed.
#pragma once
#include "app/state.h"

enum enumcommand {
  COMMAND_NONE,
  COMMAND_QUIT,
  COMMAND_PLAY_CENTRED,   // the album in the centre of the strip, from its first track
  COMMAND_PLAY_SLOT,      // value: the strip slot 0 ... 6 clicked
  COMMAND_PLAY,
  COMMAND_PAUSE_TOGGLE,
  COMMAND_STOP,
  COMMAND_NEXT,
  COMMAND_PREVIOUS,
  COMMAND_JUMP,           // value: the digit pressed
  COMMAND_SEEK_CLICK,     // value: x of the click on the bar
  COMMAND_SEEK_TO,        // value: the second of the current track, while one plays or is paused
  COMMAND_STRIP_LEFT,
  COMMAND_STRIP_RIGHT,
  COMMAND_STRIP_FIRST,
  COMMAND_STRIP_LAST,
  COMMAND_LETTER,         // value: the key code of a letter a ... z
  COMMAND_MINIMISE,
  COMMAND_OPEN_HELP,
  COMMAND_LEAVE_HELP,
  COMMAND_SOUND_OUTPUT,   // value: an enumsoundoutput
  COMMAND_PLAYER,         // value: a player_type_t
  COMMAND_WEB_PAGE,
  COMMAND_VOLUME_UP,
  COMMAND_VOLUME_DOWN,
  COMMAND_VOLUME_TO,      // value: the level 0 ... 100
  COMMAND_SLEEP_TIMER,    // the sleep timer's next choice
  COMMAND_NEXT_ALBUM,     // the next album (the drawn one when shuffling)
  COMMAND_SHUFFLE_TOGGLE,
  COMMAND_SHUFFLE_TO,     // value: 1 albums shuffled, 0 not
  COMMAND_ALBUM_START,    // value: 1 chosen albums start where they were left, 0 from their beginning
  COMMAND_ALBUM_ORDER,    // value: 1 the strip shows the newest albums first, 0 in folder order
  COMMAND_PLAY_TRACK      // value: the index of a track of the loaded album
};

// Where an action came from: some are logged in the words of their input.
enum enumsource { FROM_KEY, FROM_CLICK, FROM_DESKTOP };

enum enumsoundoutput { SOUND_DEFAULT = 0, SOUND_DIGITAL = 1, SOUND_BLUETOOTH = 2 };

struct action {
  enumcommand command = COMMAND_NONE;
  int value = 0;
  enumsource source = FROM_KEY;
};

void Perform(mainstruct& m, const action& a);
// Pauses a playing track or resumes a paused one, logged in the words of the action's input; then waits
// 200 ms, unless the desktop asked (a key or a tap must not bounce; a bus request cannot).
void PauseToggle(mainstruct& m, const action& a);
// Paints what the commands and the sequencer changed (main screen only).
void Repaint(mainstruct& m);
// The progress action for a click at x: logs, and seeks when a track plays on the main screen.
void SeekToClick(playerstruct& player, int x);
