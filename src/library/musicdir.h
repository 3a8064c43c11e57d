#pragma once
#include <string>

// Guesses the music folder: Music/music in the home folder, then on media mounted under /media/.
std::string FindMusicDir();
