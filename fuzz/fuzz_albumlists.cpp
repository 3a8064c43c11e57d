// The places file and the shuffle deck file as the program reads them at their first use. The
// input's first byte picks the file (bit 0: places or deck) and how many albums were scanned (the
// rest % 5); the remaining bytes are the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/state.h"
#include "fuzz_support.h"
#include "host/albumlists.h"
#include "host/settings.h"
#include "playback/places.h"
#include "playback/shuffle.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

// A count of n scans the first n of these, so the name with the tab needs at least 3 albums and
// the last one needs all 4.
const char* const kAlbums[] = {"/m/A", "/m/B b", "/m/C\tc", "/m/#Invalid#"};

// Compares the number of entries, not their contents; any ignored line in text the writer itself
// produced also fails.
template <class Entry>
void CheckRoundTrip(const albumlistread<Entry>& read, const std::string& again, const std::string& content,
                    const albumlistread<Entry>& reread) {
  Check(reread.recognised && reread.ignored == 0 && reread.entries.size() == read.entries.size(),
        "what was read does not read back the same", Printable(content) + " wrote " + Printable(again));
}

void Places(const std::string& content, int albums) {
  const albumlistread<albumplacestruct> read = ParsePlaces(content, MaxAlbumPlaces);
  if (read.recognised) {
    const std::string again = PlacesText(read.entries);
    CheckRoundTrip(read, again, content, ParsePlaces(again, MaxAlbumPlaces));
  }
  for (int i = 0; i < albums; ++i) {
    albumplacestruct place;
    // Starts outside 0 ... 1, so a call that reports success without setting it fails the check
    // below.
    float share = -1;
    if (!FindAlbumPlace(kAlbums[i], place)) continue;
    // Tracks count from 0 here, so track < tracks also rules out a place with no tracks.
    Check(place.album == kAlbums[i] && place.track >= 0 && place.track < place.tracks && place.second >= 0 &&
              place.second <= 2000000 && place.length >= 0,
          "a place out of range", Printable(content));
    Check(AlbumPlaceShare(kAlbums[i], share) && share >= 0 && share <= 1, "a share outside 0 ... 1",
          Printable(content) + " gave " + std::to_string(share));
  }
}

void Deck(const std::string& content, int albums) {
  const albumlistread<std::string> read = ParseDeck(content);
  if (read.recognised) {
    const std::string again = DeckText(read.entries);
    CheckRoundTrip(read, again, content, ParseDeck(again));
  }
  long playing = 1;
  // With 4 albums this draws 9 times, so some album must come up again; with none nothing is
  // drawn.
  for (int i = 0; i < 2 * albums + 1 && albums > 0; ++i) {
    const long drawn = DrawAlbum(playing);
    Check(drawn >= 1 && drawn <= albums, "drew outside the albums", Printable(content));
    // A single album can only follow itself, so the repeat is allowed there.
    Check(albums == 1 || drawn != playing, "drew the album playing", Printable(content));
    AlbumDealt(AlbumAt(drawn));
    playing = drawn;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // libFuzzer runs many inputs in one process, so state left by the last one must go before
  // anything is set here.
  ResetGlobalState();
  confprefix = fuzz::ScratchFolder();
  settings.albumstart = "lastplace";
  settings.shuffle = "albums";
  const bool places = (data[0] & 1) == 0;
  // Byte 7 picks the deck and 7 >> 1 = 3 albums; byte 6 picks the places with the same 3.
  const int albums = (data[0] >> 1) % 5;
  SetStripAlbums(std::vector<std::string>(kAlbums, kAlbums + albums));
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Must be written before the first lookup or draw, which are handed no content themselves.
  fuzz::WriteWhole(confprefix + (places ? "places.conf" : "deck.conf"), content);
  if (places) {
    Places(content, albums);
  } else {
    Deck(content, albums);
  }
  return 0;
}
