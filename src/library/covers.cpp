// The pictures of the seven cover slots of the album strip.
#include "library/covers.h"

#include "host/log.h"
#include "library/coverart.h"
#include "library/strip.h"

namespace {

const int CoverMax = 7;

// The album shown in slot x around position Current; slots beyond either end of
// the list are shown as stubs.
std::string SlotEntry(const std::vector<std::string>& DirList, int Current, int x) {
  long index = static_cast<long>(Current) + x - 1;
  if (index < 0 || index >= static_cast<long>(DirList.size())) return "stub";
  return DirList[index];
}

void LoadCoverSlot(coverslot& slot, const std::string& entry, int x) {
  // A stub is never looked up on disk: it shows nothing, whatever the working folder holds.
  if (entry == "stub") {
    Log("LoadCoverList: ", x, " | Stub");
    slot = {"none", ""};
    return;
  }
  // A track file here names the picture inside that track.
  std::string coverfilename = FindCover(entry);
  if (!coverfilename.empty()) {
    Log("LoadCoverList: ", x, " | coverfilename=", coverfilename);
    slot = {coverfilename, ""};
  } else {
    Log("LoadCoverList: ", x, " | No Cover");
    slot = {"gfx/nocover.png", entry};
  }
}

}  // namespace

void LoadCoverList(std::vector<coverslot>& thislist, std::vector<std::string>& DirList, int Current) {
  Log("LoadCoverList:");
  Log("  DirList Size: ", DirList.size());
  Log("  CoverMax: ", CoverMax);
  Log("  Current: ", Current);
  Log("  AlbumCount: ", AlbumCount);
  thislist.resize(CoverMax);
  for (int x = 0; x < CoverMax; x++) {
    LoadCoverSlot(thislist[x], SlotEntry(DirList, Current, x), x);
  }
}
