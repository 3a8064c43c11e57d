// Where playback stands, saved at exit and checked against the new scan at start-up.
#pragma once

#include <string>
#include <vector>

#include "library/tracks.h"

// Writes tracknum, albumplaying and albumname to confprefix + filename, or
// deletes the file when nothing is loaded or the status is STOPPED. Always 0.
int writeconfresume(std::string filename, const std::vector<trackstruct>& tracklist, int albumplaying);
// Start-up's check of the resume file against the scanned DirList; on success sets
// AlbumSelected, TrackNum and Playing = RESUMEPENDING.
void ResumeCheck();
