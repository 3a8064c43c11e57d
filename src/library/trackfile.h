// Which files are tracks, by name: the album scan, the cover lookup and the
// picture loading all ask here.
#pragma once

#include <string>

// Name ends in ".mp3", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".wav" or ".wv", in any letter case
// (the ending alone, such as ".mp3", counts). Only the name is looked at.
bool IsTrackFile(const std::string& name);
// The same for a name the scan reads from a folder entry, without a copy.
bool IsTrackName(const char* name);
