// The strip's album order: by folder path (the default, the walk's order), or newest first by the time
// each album folder was first seen ("order=added" in the settings, chosen on the help screen).
#pragma once

#include <string>
#include <vector>

#include "library/librarycache.h"

enum albumorder { ORDER_PATH = 0, ORDER_ADDED = 1 };

// "added" is newest first; anything else (no line, an unknown value) is the path order.
albumorder AlbumOrderFromSetting(const std::string& value);
// The settings value of an order: "path" or "added".
const char* AlbumOrderSetting(albumorder order);

// The order the strip is in. Set by the main thread, read by the library keeper as well.
albumorder CurrentAlbumOrder();
void SetAlbumOrder(albumorder order);

// The album folders of `albums` (in the walk's path order) in `order`: newest first by first-seen time,
// albums seen at the same time (all of them on a first start) in their path order among themselves.
std::vector<std::string> OrderedAlbums(const std::vector<cachedalbum>& albums, albumorder order);
