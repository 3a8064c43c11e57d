// The album scan: every folder below the music folder that directly holds tracks.
#pragma once

#include <dirent.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "library/trackfile.h"  // IsTrackFile

// An entry of folder that is a track: a track name on a file, or on a link to a file.
bool IsTrackEntry(const std::string& folder, const struct dirent& entry);
// Appends the albums below MusicDir to DirList and sorts it. 1 when MusicDir cannot be opened.
// When found is given, it counts the albums found so far while the scan runs. When cancel is given
// and becomes true, the walk stops early (its list is then incomplete). When entered is given, it is
// called with each folder walked (the music folder too) once it is open and before its entries are
// read, so that a watch it sets misses nothing the walk does not see.
int seekdir(std::vector<std::string>& DirList, std::string MusicDir, std::atomic<int>* found = nullptr,
            const std::atomic<bool>* cancel = nullptr,
            const std::function<void(const std::string&)>& entered = nullptr);
// The same walk, each album handed to onalbum as it is found, in the file system's order, and kept
// nowhere: for a walk that holds what it finds against a list it already has.
int walkalbums(const std::string& MusicDir, const std::function<void(const std::string&)>& onalbum,
               const std::atomic<bool>* cancel = nullptr,
               const std::function<void(const std::string&)>& entered = nullptr);
// Number of tracks directly in TestDir; 0 when it cannot be opened.
int countdir(std::string TestDir);
// stat-based folder test (follows links).
bool IsDirectory(const char* target);
// Case-insensitive (ASCII) order of bytes as unsigned values, shorter prefix first.
bool stringCompare(const std::string& left, const std::string& right);
