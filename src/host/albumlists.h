// The album lists kept between runs in the settings folder: each album's place (places.conf) and the
// shuffle deck (deck.conf). Each file is a heading line, then one album a line, and is replaced whole.
#pragma once

#include <string>
#include <vector>

// Where the listener left an album: its track (from 0) and whole seconds into it, with the album's
// number of tracks and the length of that track in seconds (for showing how far it got).
struct albumplacestruct {
  std::string album;  // the album folder, as the scan names it
  int track = 0;
  int second = 0;
  int tracks = 1;
  int length = 0;
};

// A list file as read: whether it was there and was such a list at all, its entries in order, and how
// many lines were passed over (not an entry, a repeated album, or cut short at the end).
template <class Entry>
struct albumlistread {
  bool found = false;
  bool recognised = false;
  std::vector<Entry> entries;
  int ignored = 0;
};

// The text of a places file and back. At most `limit` places are taken, the first ones.
std::string PlacesText(const std::vector<albumplacestruct>& places);
albumlistread<albumplacestruct> ParsePlaces(const std::string& text, size_t limit);
// The text of a deck file (albums in the order they are drawn) and back.
std::string DeckText(const std::vector<std::string>& albums);
albumlistread<std::string> ParseDeck(const std::string& text);

// confprefix + name read whole; false when it cannot be read.
bool ReadSettingsFolderFile(const std::string& name, std::string& text);
