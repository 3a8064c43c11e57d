// The text side of MPlayer's slave mode: the command line we start it with,
// how a file path is put into a command, and what its output lines mean.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player.h"

namespace mediaplayer {

// The argument list of the MPlayer child (argv[0] included). PLAYER_AO_AUTO
// passes no -ao, so MPlayer's own default and ~/.mplayer/config apply.
// It runs with software volume, started at `volume` (0 ... 100) with no gain.
std::vector<std::string> MplayerArgs(player_ao_t ao, int volume);

// The command that sets MPlayer's software volume for a listening level of
// 0 ... 100 with a gain in dB on top; the result is held to what MPlayer can
// give (+12 dB over the tracks as they are).
std::string VolumeCommand(int volume, double gain_db);

// The path as one double-quoted slave argument with `"` and `\` escaped.
// A relative path gets "./" in front so MPlayer never reads it as "-"
// (its standard input, our command channel) or as a protocol ("dvd://...").
// False for an empty path or one holding a line break, which would end the
// command early and let the rest of the path act as a command of its own.
bool QuotePath(const std::string& path, std::string& quoted);

enum class LineKind {
  Other,
  Playing,         // "Playing <path>." - MPlayer begins opening a loaded file
  Starting,        // "Starting playback..." - the file opened and plays
  Eof,             // "EOF code: N" - the file ended (1 end, 2 replaced, 4 stopped)
  TimePosition,    // "ANS_TIME_POSITION=<seconds>"
  Marker,          // the answer to MarkerCommand(id)
  NoAudioDevice    // "Could not open/initialize audio device -> no sound."
};

struct SlaveLine {
  LineKind kind = LineKind::Other;
  int eof_code = 0;     // for Eof
  double seconds = 0;   // for TimePosition
  uint64_t marker = 0;  // for Marker
};

// A query MPlayer answers in every state, playing, paused or idle, with a
// line naming `id`; it keeps a paused MPlayer paused. As MPlayer works
// through commands in order, its answer tells that everything sent before
// it has been dealt with. (MPlayer drops a queued command now and then, for
// one when a file fails to open, so answers are matched by name, not by order.)
std::string MarkerCommand(uint64_t id);

SlaveLine ClassifyLine(const std::string& line);

// A TimePosition answer in whole milliseconds, held to 0 ... 2,000,000,000;
// an answer that is no number ("nan") counts as 0.
int PositionMs(double seconds);

}  // namespace mediaplayer
