/*
 * Keeps one process-wide album order and, separately, lists album folders in whichever order the
 * caller passes, so storing a new order re-sorts nothing by itself.
 */
#include "library/striporder.h"

#include <algorithm>
#include <atomic>

namespace {
// Relaxed access is enough because the value stands alone: no other data is published through it.
std::atomic<int> currentOrder{ORDER_PATH};
}  // namespace

albumorder AlbumOrderFromSetting(const std::string& value) { return value == "added" ? ORDER_ADDED : ORDER_PATH; }

const char* AlbumOrderSetting(albumorder order) { return order == ORDER_ADDED ? "added" : "path"; }

albumorder CurrentAlbumOrder() { return static_cast<albumorder>(currentOrder.load(std::memory_order_relaxed)); }

void SetAlbumOrder(albumorder order) { currentOrder.store(order, std::memory_order_relaxed); }

std::vector<std::string> OrderedAlbums(const std::vector<cachedalbum>& albums, albumorder order) {
  // Sorting pointers avoids copying records; they point into albums, which must stay unchanged
  // during the call.
  std::vector<const cachedalbum*> sorted;
  sorted.reserve(albums.size());
  for (const cachedalbum& album : albums) sorted.push_back(&album);
  // First-seen times 5, 9, 5 for a, b, c give b, a, c; ORDER_PATH keeps the input sequence without
  // checking it.
  if (order == ORDER_ADDED) {
    // Stable: equal times keep the path order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const cachedalbum* a, const cachedalbum* b) { return a->firstseen > b->firstseen; });
  }
  std::vector<std::string> folders;
  folders.reserve(sorted.size());
  for (const cachedalbum* album : sorted) folders.push_back(album->folder);
  return folders;
}
