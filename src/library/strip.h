// The album strip's model: the albums found and which one is centred. No drawing here.
#pragma once

#include <string>
#include <vector>

#include "library/covers.h"

// Album folders in scan order with three "stub" entries at each end:
// the strip position AlbumSelected centres DirList[AlbumSelected + 2].
extern std::vector<std::string> DirList;
extern int AlbumCount;
extern unsigned int listsize;
extern unsigned int AlbumSelected;
// What the seven slots show for AlbumSelected, as LoadCoverList last set them.
extern std::vector<coverslot> CoverSlots;

// Whether a strip position holds an album (1 ... AlbumCount) rather than a stub.
bool IsAlbumPosition(long position);
