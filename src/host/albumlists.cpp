// The places file and the deck file: their lines, written and read.
#include "host/albumlists.h"

#include <fstream>
#include <iterator>
#include <set>

#include "host/settings.h"

namespace {

const char PlacesHeading[] = "# Ondrel album places";
const char DeckHeading[] = "# Ondrel album deck";

// The place numbers are held to what a track list and the player can reach.
const long MaxTrackCount = 100000;
const long MaxSeconds = 2000000;

// A whole line of the text from `begin`: false at the end, or for a last line without its newline
// (a file cut short).
bool NextLine(const std::string& text, size_t& begin, std::string& line, bool& cut) {
  cut = false;
  if (begin >= text.size()) return false;
  const size_t end = text.find('\n', begin);
  if (end == std::string::npos) {
    cut = true;
    begin = text.size();
    return false;
  }
  line.assign(text, begin, end - begin);
  begin = end + 1;
  return true;
}

// A number of plain digits from `pos` up to the next tab, at most `most`; pos then follows the tab.
bool Field(const std::string& line, size_t& pos, long most, int& value) {
  const size_t tab = line.find('\t', pos);
  if (tab == std::string::npos || tab == pos || tab - pos > 9) return false;
  long number = 0;
  for (size_t i = pos; i < tab; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    number = number * 10 + (line[i] - '0');
  }
  if (number > most) return false;
  value = static_cast<int>(number);
  pos = tab + 1;
  return true;
}

bool ParsePlace(const std::string& line, albumplacestruct& place) {
  size_t pos = 0;
  if (!Field(line, pos, MaxTrackCount, place.track) || !Field(line, pos, MaxSeconds, place.second) ||
      !Field(line, pos, MaxTrackCount, place.tracks) || !Field(line, pos, MaxSeconds, place.length)) {
    return false;
  }
  place.album = line.substr(pos);
  return !place.album.empty() && place.tracks > 0 && place.track < place.tracks;
}

// The lines after the heading, each made an entry by `parse`; an album named twice keeps its first line.
template <class Entry, class Parse>
albumlistread<Entry> ParseList(const std::string& text, const char* heading, size_t limit, Parse parse,
                               const std::string& (*album)(const Entry&)) {
  albumlistread<Entry> read;
  read.found = true;
  size_t begin = 0;
  std::string line;
  bool cut = false;
  if (!NextLine(text, begin, line, cut) || line != heading) return read;
  read.recognised = true;
  std::set<std::string> seen;
  Entry entry;
  while (NextLine(text, begin, line, cut)) {
    if (read.entries.size() < limit && parse(line, entry) && seen.insert(album(entry)).second) {
      read.entries.push_back(entry);
    } else {
      ++read.ignored;
    }
  }
  if (cut) ++read.ignored;
  return read;
}

const std::string& PlaceAlbum(const albumplacestruct& place) { return place.album; }
const std::string& DeckAlbum(const std::string& album) { return album; }

// An album whose name cannot stand on one line is not kept.
bool OneLine(const std::string& album) { return !album.empty() && album.find('\n') == std::string::npos; }

}  // namespace

std::string PlacesText(const std::vector<albumplacestruct>& places) {
  std::string text = std::string(PlacesHeading) + "\n";
  for (const albumplacestruct& p : places) {
    if (!OneLine(p.album)) continue;
    text += std::to_string(p.track) + "\t" + std::to_string(p.second) + "\t" + std::to_string(p.tracks) + "\t" +
            std::to_string(p.length) + "\t" + p.album + "\n";
  }
  return text;
}

albumlistread<albumplacestruct> ParsePlaces(const std::string& text, size_t limit) {
  return ParseList<albumplacestruct>(text, PlacesHeading, limit, ParsePlace, PlaceAlbum);
}

std::string DeckText(const std::vector<std::string>& albums) {
  std::string text = std::string(DeckHeading) + "\n";
  for (const std::string& album : albums) {
    if (OneLine(album)) text += album + "\n";
  }
  return text;
}

albumlistread<std::string> ParseDeck(const std::string& text) {
  auto parse = [](const std::string& line, std::string& album) {
    album = line;
    return !album.empty();
  };
  return ParseList<std::string>(text, DeckHeading, static_cast<size_t>(-1), parse, DeckAlbum);
}

bool ReadSettingsFolderFile(const std::string& name, std::string& text) {
  std::ifstream in(confprefix + name, std::ios::binary);
  if (!in.is_open()) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
