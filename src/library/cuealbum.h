// An album folder's tracks as its cue sheets tell them: a file with a sheet becomes the sheet's
// tracks, each a stretch of the file; a sheet that names one file per track gives those files their
// titles. Used by LoadTracks.
#pragma once

#include <string>
#include <vector>

#include "library/tracks.h"

// True for a name ending in ".cue", in any letter case.
bool IsCueSheetName(const std::string& name);

// files: the folder's tracks as read from their tags, one per file, in any order; cuenames: the names
// of the folder's .cue files; embedded[i]: the sheet inside files[i] (its CUESHEET tag), empty when it
// has none. Leaves files in playing order with each sheet's tracks in place of its file.
//
// Which sheet: a .cue file with the base name of one of the folder's tracks, or the folder's only
// .cue file, gives tracks to the files it names (a name is looked up in the album folder alone, by its
// last component: exactly, else by its base name with any track ending, as a sheet made for
// "Album.wav" names "Album.flac"); a file no .cue file names takes the sheet inside it. A sheet that
// does not fit (a file that is not there, a time beyond its file's end, times not rising, no tracks,
// not a sheet at all) is passed over with one log line and its files play as they are.
void ApplyCueSheets(const std::string& AlbumDir, std::vector<trackstruct>& files,
                    const std::vector<std::string>& cuenames, const std::vector<std::string>& embedded);

// Whether the tracks at a and b of a list are stretches of one file.
bool InOneFile(const std::vector<trackstruct>& tracks, int a, int b);
// The last of the tracks from index on that lie in index's file; index itself for a whole file.
int LastTrackInFile(const std::vector<trackstruct>& tracks, int index);
