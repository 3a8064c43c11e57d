#include "library/strip.h"

std::vector<std::string> DirList;
int AlbumCount = 0;
unsigned int listsize = 0;
unsigned int AlbumSelected = 1;
std::vector<coverslot> CoverSlots;

bool IsAlbumPosition(long position) {
  return position >= 1 && position <= AlbumCount && static_cast<size_t>(position) + 2 < DirList.size();
}
