// The log of tracks played for the listener's scrobbler: .scrobbler.log in the settings folder, in the
// Audioscrobbler portable-player format 1.1 that upload tools read (tab-separated, UTF-8, times in UTC).
#pragma once

#include <string>

// One track heard.
struct scrobblestruct {
  std::string artist, album, title;
  int track = 0;          // its number on the album; 0: unknown, an empty field
  int length = 0;         // whole seconds
  long long started = 0;  // when it started playing, Unix seconds
  std::string mbid;       // its MusicBrainz track id; empty when the tags carry none
};

// The three header lines a new log starts with; client names the program ("Ondrel 0.31").
std::string ScrobbleHeader(const std::string& client);
// The track's line, newline included: artist, album, title, number, length, "L" (listened to),
// start time, MusicBrainz id, separated by tabs. Tabs and line breaks in the fields are left out.
std::string ScrobbleLine(const scrobblestruct& s);
// Appends the track's line to confprefix + ".scrobbler.log" in one write, with the header in front
// when the file is new or empty. A write that fails (a full disk, a read-only file) is logged and
// what it left of a line is cut off again, so the lines before stay whole; false then.
bool AppendScrobble(const scrobblestruct& s, const std::string& client);
