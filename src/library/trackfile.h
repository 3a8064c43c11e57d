// Which files are tracks. The album scan's own test of a track's name is to take
// this place; until then the cover lookup and the picture loading use this one.
#pragma once

#include <string>

// Name ends in .mp3 .ogg .oga .opus .flac .m4a .wav or .wv, in any letter case.
bool IsTrackFile(const std::string& name);
