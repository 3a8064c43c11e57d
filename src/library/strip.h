// The album strip's model: the albums found and which one is centred. No drawing here.
//
// Every rule of the strip's list lives here: the albums are numbered by strip position 1 ...
// AlbumCount, and the list carries three stubs (entries that hold no album) at each end so that the
// seven slots around any position always name an entry. Other files ask with the operations below
// and never index DirList themselves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "library/covers.h"

// Album folders in scan order, padded with the stubs; AlbumSelected is the centred strip position.
extern std::vector<std::string> DirList;
extern int AlbumCount;
extern unsigned int listsize;
extern unsigned int AlbumSelected;
// What the seven slots show for AlbumSelected, as LoadCoverList last set them.
extern std::vector<coverslot> CoverSlots;
// While the strip is pushed by hand it rests between two albums: it is drawn this many albums past
// AlbumSelected (-0.5 ... 0.5); 0 at rest. Every other move of the centre sets it back to 0.
extern double StripShift;

// The strip shows this many slots; the centre one is slot StripCentreSlot.
constexpr int StripSlots = 7;
constexpr int StripCentreSlot = 3;

// The strip's list from the scanned album folders, in their order: DirList padded with its stubs,
// AlbumCount and listsize. The centre is left where it stands.
void SetStripAlbums(std::vector<std::string> albums);
// Puts `albums` in place of the strip's list while the program runs, keeping the centred album
// centred at its new position; when it is gone, the first album after it that is still there (or
// else the last album) is centred. Returns the new position of the album that stood at `follow`,
// 0 when it is gone or `follow` held none. An empty list changes nothing.
long FollowStripAlbums(std::vector<std::string> albums, long follow);
// No albums and the centre at the first position, as before a scan.
void ClearStrip();
// The list of `albums` padded as the strip keeps it (for a list of the caller's own).
std::vector<std::string> PaddedAlbumList(std::vector<std::string> albums);

// Whether an entry of the list is a stub rather than an album folder.
bool IsStub(const std::string& entry);
// Whether a strip position holds an album (1 ... AlbumCount) rather than a stub.
bool IsAlbumPosition(long position);
// The folder of the album at a strip position; a stub where the position holds no album.
const std::string& AlbumAt(long position);
// The strip position slot 0 ... 6 shows when `centre` is centred.
long PositionOfSlot(long centre, int slot);
// The entry at a strip position of `list` (padded as DirList is); a stub beyond its ends.
const std::string& EntryAt(const std::vector<std::string>& list, long position);
// The entry slot 0 ... 6 of `list` shows when `centre` is centred.
const std::string& SlotEntry(const std::vector<std::string>& list, long centre, int slot);

// Whether the centre can move one album left or right.
bool CanStepLeft(long centre);
bool CanStepRight(long centre);
// Where Home and End centre the strip: with more albums than slots, so that the strip is full.
long FirstCentre();
long LastCentre();

// The one writer of AlbumSelected: moves the centre to a position.
void CentreStripAt(long position);
// The strip drawn at a fractional position, clamped to 1 ... AlbumCount: the nearest album is
// centred and the rest is StripShift. True when the centred album changed.
bool MoveStripTo(double position);
// Where the strip stands, StripShift included.
double StripPosition();
// Moves the centre one album in `direction` (-1 or 1); false, and nothing moves, at an end.
bool StepStrip(int direction);
// The letter search below musicdir for the key a ... z: when the centred album starts with the letter
// the strip steps on by one; otherwise the first album starting with it lands left of the centre (the
// last album, which cannot, is centred). In the newest-first order the albums of a letter are not side
// by side: the next album after the centred one that starts with it is centred, from the first again
// after the last. False, and nothing moves, when no album starts with it.
bool SearchStripByLetter(const std::string& musicdir, char lower, char upper);
