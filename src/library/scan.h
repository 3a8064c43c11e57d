// The album scan: every folder below the music folder that directly holds music files.
#pragma once

#include <string>
#include <vector>

// Name ends in ".mp3" or ".ogg" (4+ chars) or ".flac" (5+ chars), exact case.
bool IsMusicFile(const char* name);
// Appends the albums below MusicDir to DirList and sorts it. 1 when MusicDir cannot be opened.
int seekdir(std::vector<std::string>& DirList, std::string MusicDir);
// Number of music files directly in TestDir; 0 when it cannot be opened.
int countdir(std::string TestDir);
// stat-based folder test (follows links).
bool IsDirectory(const char* target);
// Case-insensitive (ASCII) order, shorter prefix first.
bool stringCompare(const std::string& left, const std::string& right);
