// The pictures of the seven cover slots of the album strip.
#include "library/covers.h"

#include "host/log.h"
#include "library/coverart.h"
#include "library/strip.h"

namespace {

const int CoverMax = StripSlots;

void LoadCoverSlot(coverslot& slot, const std::string& entry, int x) {
  // A stub is never looked up on disk: it shows nothing, whatever the working folder holds.
  if (IsStub(entry)) {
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

coverslot CoverSlotOf(const std::string& entry) {
  if (IsStub(entry)) return {"none", ""};
  std::string coverfilename = FindCover(entry);
  if (coverfilename.empty()) return {"gfx/nocover.png", entry};
  return {coverfilename, ""};
}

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
