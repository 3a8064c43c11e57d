// The shuffle deck: the albums still to be drawn in this round, in their drawn order.
#include "playback/shuffle.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "host/albumlists.h"
#include "host/keptfile.h"
#include "host/log.h"
#include "host/settings.h"
#include "library/strip.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> deck;  // drawn from the front
bool loaded = false;
keptfilestruct file{"deck.conf", "shuffle deck"};
std::mt19937 shuffler(std::random_device{}());

// The file's albums still in the music folder, in order; what is passed over is said in one line.
void Load() {
  if (loaded) return;
  loaded = true;
  std::string text;
  if (!ReadSettingsFolderFile(file.name, text)) return;
  albumlistread<std::string> read = ParseDeck(text);
  if (!read.recognised) {
    Log("Album shuffle: ", confprefix, file.name, " holds no shuffle deck, ignored");
    return;
  }
  std::unordered_set<std::string> albums;
  for (long p = 1; p <= AlbumCount; ++p) albums.insert(AlbumAt(p));
  size_t gone = 0;
  for (std::string& album : read.entries) {
    if (albums.count(album)) {
      deck.push_back(std::move(album));
    } else {
      ++gone;
    }
  }
  if (read.ignored > 0 || gone > 0) {
    Log("Album shuffle: ", read.ignored, " lines of ", file.name, " ignored, and ", gone,
        " albums no longer in the music folder");
  }
}

// Every album of the music folder in a new order; the one playing goes last, so it does not come twice
// in a row.
void NewRound(long playing) {
  deck.clear();
  for (long p = 1; p <= AlbumCount; ++p) deck.push_back(AlbumAt(p));
  std::shuffle(deck.begin(), deck.end(), shuffler);
  if (IsAlbumPosition(playing)) {
    auto at = std::find(deck.begin(), deck.end(), AlbumAt(playing));
    if (at != deck.end()) std::rotate(at, at + 1, deck.end());
  }
  Log("Album shuffle: a new round of ", deck.size(), " albums");
  MarkKeptFileChanged(file);
}

// The strip position of an album folder; 0 when the music folder no longer holds it.
long PositionOf(const std::string& album) {
  for (long p = 1; p <= AlbumCount; ++p) {
    if (AlbumAt(p) == album) return p;
  }
  return 0;
}

}  // namespace

bool ShufflingAlbums() { return settings.shuffle == "albums"; }

long DrawAlbum(long playing) {
  Load();
  for (int round = 0; round < 2; ++round) {
    while (!deck.empty()) {
      const std::string album = deck.front();
      deck.erase(deck.begin());
      MarkKeptFileChanged(file);
      const long position = PositionOf(album);
      if (position != 0 && (position != playing || AlbumCount == 1)) return position;
    }
    NewRound(playing);
  }
  return IsAlbumPosition(playing) ? playing : 1;
}

void AlbumDealt(const std::string& album) {
  if (!ShufflingAlbums()) return;
  Load();
  auto at = std::find(deck.begin(), deck.end(), album);
  if (at == deck.end()) return;
  deck.erase(at);
  MarkKeptFileChanged(file);
}

void KeepShuffleDeck(Clock::time_point now) {
  if (ShufflingAlbums() && KeptFileWriteDue(file, now)) WriteKeptFile(file, DeckText(deck), now);
}

Clock::time_point NextShuffleDeckDue() { return ShufflingAlbums() ? KeptFileDue(file) : Clock::time_point(); }

void SaveShuffleDeck() {
  if (ShufflingAlbums() && file.changed) WriteKeptFile(file, DeckText(deck), Clock::now());
}

void ResetShuffleDeck(std::mt19937::result_type seed) {
  deck.clear();
  loaded = false;
  file = keptfilestruct{"deck.conf", "shuffle deck"};
  shuffler.seed(seed);
}
