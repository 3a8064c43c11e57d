#pragma once
#include <string>

// Guesses the music folder: Music/music in the home folder, then on media mounted under /media/.
std::string FindMusicDir();
// The folder a medium is looked for at, from one line of the mount listing:
// "/media/" + the text after the line's first "[" less its last character
// (the closing "]"). Without a "[" the whole line stands in for the label.
std::string MediaPathFromMountLine(const std::string& line);
