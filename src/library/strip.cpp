#include "library/strip.h"

#include "library/striporder.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

std::vector<std::string> DirList;
int AlbumCount = 0;
unsigned int listsize = 0;
unsigned int AlbumSelected = 1;
std::vector<coverslot> CoverSlots;
double StripShift = 0;

namespace {

// The entry that stands for "no album here"; also the name start-up logs for it.
const std::string Stub = "stub";
// Stubs at each end of the list, so that the three slots either side of any album name an entry.
constexpr int Padding = 3;
// The list index of strip position 0 (the last stub before the first album).
constexpr long PositionZero = Padding - 1;

// The first character of the path below the music folder is the letter, in either case. The stubs at
// either end hold no album and never match, however short the music folder's path.
bool StartsWithLetter(const std::string& entry, size_t prefix, char lower, char upper) {
  if (IsStub(entry)) return false;
  return entry.length() > prefix && (entry[prefix] == lower || entry[prefix] == upper);
}

}  // namespace

std::vector<std::string> PaddedAlbumList(std::vector<std::string> albums) {
  albums.insert(albums.begin(), Padding, Stub);
  albums.insert(albums.end(), Padding, Stub);
  return albums;
}

void SetStripAlbums(std::vector<std::string> albums) {
  AlbumCount = static_cast<int>(albums.size());
  DirList = PaddedAlbumList(std::move(albums));
  listsize = static_cast<unsigned int>(DirList.size());
}

long FollowStripAlbums(std::vector<std::string> albums, long follow) {
  if (albums.empty()) return 0;
  std::unordered_map<std::string_view, long> positions;  // views of `albums`, dropped before it moves
  positions.reserve(albums.size());
  for (size_t i = 0; i < albums.size(); ++i) positions.emplace(albums[i], static_cast<long>(i) + 1);
  auto newPosition = [&positions](long old) -> long {
    if (!IsAlbumPosition(old)) return 0;
    auto found = positions.find(AlbumAt(old));
    return found == positions.end() ? 0 : found->second;
  };
  long centre = 0;
  for (long old = AlbumSelected; old <= AlbumCount && centre == 0; ++old) centre = newPosition(old);
  const long followed = newPosition(follow);
  positions.clear();
  SetStripAlbums(std::move(albums));
  CentreStripAt(centre > 0 ? centre : AlbumCount);
  return followed;
}

void ClearStrip() {
  DirList.clear();
  AlbumCount = 0;
  listsize = 0;
  AlbumSelected = 1;
  StripShift = 0;
}

bool IsStub(const std::string& entry) { return entry == Stub; }

bool IsAlbumPosition(long position) {
  return position >= 1 && position <= AlbumCount && static_cast<size_t>(position + PositionZero) < DirList.size();
}

const std::string& AlbumAt(long position) {
  return IsAlbumPosition(position) ? EntryAt(DirList, position) : Stub;
}

long PositionOfSlot(long centre, int slot) { return centre + slot - StripCentreSlot; }

const std::string& EntryAt(const std::vector<std::string>& list, long position) {
  const long index = position + PositionZero;
  if (index < 0 || index >= static_cast<long>(list.size())) return Stub;
  return list[static_cast<size_t>(index)];
}

const std::string& SlotEntry(const std::vector<std::string>& list, long centre, int slot) {
  return EntryAt(list, PositionOfSlot(centre, slot));
}

bool CanStepLeft(long centre) { return centre >= 2; }

bool CanStepRight(long centre) { return centre < static_cast<long>(listsize) - 2 * Padding; }

long FirstCentre() { return AlbumCount <= StripSlots ? 1 : Padding + 1; }

long LastCentre() { return AlbumCount <= StripSlots ? AlbumCount : static_cast<long>(listsize) - 3 * Padding; }

void CentreStripAt(long position) {
  AlbumSelected = static_cast<unsigned int>(position);
  StripShift = 0;
}

bool MoveStripTo(double position) {
  if (AlbumCount < 1) return false;
  position = std::max(1.0, std::min(static_cast<double>(AlbumCount), position));
  const long nearest = std::lround(position);
  const bool moved = nearest != static_cast<long>(AlbumSelected);
  CentreStripAt(nearest);
  StripShift = position - static_cast<double>(nearest);
  return moved;
}

double StripPosition() { return static_cast<double>(AlbumSelected) + StripShift; }

bool StepStrip(int direction) {
  const long centre = static_cast<long>(AlbumSelected);
  if (direction < 0 ? !CanStepLeft(centre) : !CanStepRight(centre)) return false;
  CentreStripAt(centre + (direction < 0 ? -1 : 1));
  return true;
}

namespace {

// Newest first, the albums of a letter lie apart: each press centres the next of them after the centred
// album, from the first again after the last.
bool SearchNextByLetter(size_t prefix, char lower, char upper) {
  const long centre = static_cast<long>(AlbumSelected);
  for (long step = 1; step <= AlbumCount; ++step) {
    const long position = (centre - 1 + step) % AlbumCount + 1;
    if (!StartsWithLetter(AlbumAt(position), prefix, lower, upper)) continue;
    CentreStripAt(position);
    return true;
  }
  return false;
}

}  // namespace

bool SearchStripByLetter(const std::string& musicdir, char lower, char upper) {
  const size_t prefix = musicdir.length() + 1;
  if (CurrentAlbumOrder() == ORDER_ADDED) return SearchNextByLetter(prefix, lower, upper);
  const long centre = static_cast<long>(AlbumSelected);
  if (static_cast<size_t>(centre) + StripSlots < DirList.size() &&
      StartsWithLetter(AlbumAt(centre), prefix, lower, upper)) {
    CentreStripAt(centre + 1);
    return true;
  }
  for (long position = 1; position <= AlbumCount; ++position) {
    if (!StartsWithLetter(AlbumAt(position), prefix, lower, upper)) continue;
    // The match lands left of the centre; the last album cannot, so it is centred instead.
    CentreStripAt(std::min<long>(position + 1, AlbumCount));
    return true;
  }
  return false;
}
