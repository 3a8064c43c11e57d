// A walk of the music folder held against the albums already known, as it goes: each folder found
// is looked up among the known ones and ticked off, and only folders that were not known are kept.
// A walk that finds what was known (the usual case) then costs no second list of every album.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/librarycache.h"

struct foldertally {
  const std::vector<cachedalbum>* known = nullptr;
  std::vector<uint32_t> slots;     // open addressing: a known album's index + 1, 0 for none
  std::vector<bool> ticked;        // by known album: found by this walk
  size_t tickedCount = 0;
  std::vector<std::string> added;  // found, not known, in the order found
};

// Starts a tally against `known` (which must outlive it and stay as it is meanwhile).
void StartFolderTally(foldertally& tally, const std::vector<cachedalbum>& known);
// One album folder found by the walk.
void TallyFolder(foldertally& tally, const std::string& folder);
// Whether the walk found no album at all.
bool TalliedNone(const foldertally& tally);
// Whether the walk found exactly the known albums.
bool TalliedSame(const foldertally& tally);
// Every album the walk found, in the strip's order (the known ones found and the added ones).
// The added ones are moved out.
std::vector<std::string> TalliedFolders(foldertally& tally);
