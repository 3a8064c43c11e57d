// What each of the seven slots of the album strip shows.
#pragma once
#include <string>
#include <vector>

struct coverslot {
  std::string picture;  // the cover picture, the placeholder "gfx/nocover.png", or "none" for a stub
  std::string album;    // the album folder when the placeholder shows (its captions), else empty
};

// What a slot showing this entry of the strip's list shows (as LoadCoverList sets it, unlogged: the
// strip pushed by hand asks for the covers it passes).
coverslot CoverSlotOf(const std::string& entry);
// Sets what the seven slots around position Current show.
void LoadCoverList(std::vector<coverslot>& thislist, std::vector<std::string>& DirList, int Current);
