/*
 * Checks the folders a walk finds against the known albums through a hash table of indexes, so
 * that only new folders are stored. StartFolderTally has to come first, because the lookups need
 * its table. TallyFolder then takes each folder, and the Tallied functions answer from the ticks
 * and the added list.
 */
#include "library/foldertally.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "library/scan.h"

namespace {

size_t SlotOf(const foldertally& tally, std::string_view folder) {
  return std::hash<std::string_view>()(folder) & (tally.slots.size() - 1);
}

// The known album's index, or -1 when the folder is not known.
long KnownIndex(const foldertally& tally, const std::string& folder) {
  // Linear probing that wraps at the table's end; the empty slots guarantee that it stops.
  for (size_t slot = SlotOf(tally, folder);; slot = (slot + 1) & (tally.slots.size() - 1)) {
    const uint32_t entry = tally.slots[slot];
    if (entry == 0) return -1;
    if ((*tally.known)[entry - 1].folder == folder) return static_cast<long>(entry - 1);
  }
}

}  // namespace

void StartFolderTally(foldertally& tally, const std::vector<cachedalbum>& known) {
  tally = foldertally();
  tally.known = &known;
  // At most half full, so a lookup of a folder not known meets an empty slot soon.
  size_t size = 16;
  while (size < 2 * known.size()) size *= 2;
  // Nine known albums get 32 slots, as 16 is less than 18. SlotOf's mask needs the power of two.
  tally.slots.assign(size, 0);
  tally.ticked.assign(known.size(), false);
  for (size_t i = 0; i < known.size(); ++i) {
    size_t slot = SlotOf(tally, known[i].folder);
    while (tally.slots[slot] != 0) slot = (slot + 1) & (size - 1);
    tally.slots[slot] = static_cast<uint32_t>(i + 1);
  }
}

void TallyFolder(foldertally& tally, const std::string& folder) {
  const long index = KnownIndex(tally, folder);
  if (index < 0) {
    tally.added.push_back(folder);
    return;
  }
  // Counting a repeated folder again could bring tickedCount to the known total with an album
  // still missing.
  if (tally.ticked[static_cast<size_t>(index)]) return;
  tally.ticked[static_cast<size_t>(index)] = true;
  ++tally.tickedCount;
}

bool TalliedNone(const foldertally& tally) { return tally.tickedCount == 0 && tally.added.empty(); }

bool TalliedSame(const foldertally& tally) {
  return tally.added.empty() && tally.known && tally.tickedCount == tally.known->size();
}

std::vector<std::string> TalliedFolders(foldertally& tally) {
  std::vector<std::string> found;
  found.reserve(tally.tickedCount + tally.added.size());
  for (size_t i = 0; i < tally.ticked.size(); ++i) {
    if (tally.ticked[i]) found.push_back((*tally.known)[i].folder);
  }
  for (std::string& folder : tally.added) found.push_back(std::move(folder));
  // From here TalliedNone and TalliedSame no longer see the additions, so ask them earlier.
  tally.added.clear();
  std::sort(found.begin(), found.end(), stringCompare);
  return found;
}
