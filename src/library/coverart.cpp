#include "library/coverart.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "host/filestamp.h"
#include "host/log.h"
#include "library/embedded.h"
#include "library/picturecheck.h"
#include "library/trackfile.h"
#include "library/tracks.h"

namespace {

// One lookup's answer and everything it was read from.
struct Lookup {
  std::string cover;
  std::vector<std::pair<std::string, FileStamp>> seen;
};

struct LookupCache {
  std::mutex lock;
  std::map<std::string, Lookup> answers;
  CoverLookupStats stats{};
};

LookupCache& Cache() {
  static LookupCache cache;
  return cache;
}

// Stamps `path` into the lookup's sources; false when it is not there.
bool Note(Lookup& lookup, const std::string& path) {
  FileStamp stamp;
  if (!StampOf(path, stamp)) return false;
  lookup.seen.emplace_back(path, stamp);
  return true;
}

bool StillSame(const Lookup& lookup) {
  for (const auto& source : lookup.seen) {
    FileStamp now;
    if (!StampOf(source.first, now) || !SameStamp(now, source.second)) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const char* ending) {
  const size_t n = std::char_traits<char>::length(ending);
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

bool Seen(const Lookup& lookup, const std::string& path) {
  for (const auto& source : lookup.seen) {
    if (source.first == path) return true;
  }
  return false;
}

// A file of the folder that can be shown as a picture; one that cannot is logged.
// A file tried before in this lookup is not tried again.
bool Showable(Lookup& lookup, const std::string& path) {
  if (Seen(lookup, path) || !Note(lookup, path)) return false;
  PictureSize size;
  const enumPictureCheck verdict = CheckPictureFile(path, size);
  if (verdict == PICTURE_OK) return true;
  Log("FindCover: Passing over ", path, ": ", PictureCheckText(verdict));
  return false;
}

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Step 2's patterns over lower-case names, in their order.
bool NamedCover(const std::string& lower, int pattern) {
  static const char* const names[] = {"cover.png", "cover.jpg", "cover.jpeg", "folder.jpg", "folder.jpeg",
                                      "folder.png", "front.jpg", "front.jpeg", "front.png"};
  const int named = static_cast<int>(sizeof names / sizeof names[0]);
  if (pattern < named) return lower == names[pattern];
  const bool albumart = lower.rfind("albumart", 0) == 0 && EndsWith(lower, ".jpg");
  if (pattern == named) return albumart && lower.find("large", 8) != std::string::npos;
  return albumart;
}
const int NAMED_PATTERNS = 11;

bool HasPictureEnding(const std::string& lower) {
  for (const char* ending : {".jpg", ".jpeg", ".png", ".gif", ".bmp"}) {
    if (EndsWith(lower, ending)) return true;
  }
  return false;
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Step 2.
bool NamedPicture(Lookup& lookup, const std::string& folder, const std::vector<std::string>& names) {
  for (int pattern = 0; pattern < NAMED_PATTERNS; ++pattern) {
    for (const std::string& name : names) {
      if (!NamedCover(Lower(name), pattern)) continue;
      if (Showable(lookup, folder + "/" + name)) {
        lookup.cover = folder + "/" + name;
        return true;
      }
    }
  }
  std::vector<std::string> pictures;
  for (const std::string& name : names) {
    if (HasPictureEnding(Lower(name)) && IsPlainFile(folder + "/" + name)) pictures.push_back(folder + "/" + name);
  }
  if (pictures.size() == 1 && Showable(lookup, pictures.front())) {
    lookup.cover = pictures.front();
    return true;
  }
  return false;
}

// Step 3: the tracks in the order they play; the first whose picture can be shown.
// The tracks of the folder in playing order, each stamped into the lookup's sources.
std::vector<trackstruct> TracksInOrder(Lookup& lookup, const std::string& folder,
                                       const std::vector<std::string>& names) {
  std::vector<trackstruct> tracks;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (!IsTrackFile(name) || !IsPlainFile(path) || !Note(lookup, path)) continue;
    tracks.emplace_back(path, "Unknown", "Unknown", "Unknown", 0, 0);
    ReadTag(tracks.back());
  }
  std::sort(tracks.begin(), tracks.end(), TrackListCompare);
  return tracks;
}

bool PictureInTracks(Lookup& lookup, const std::string& folder, const std::vector<std::string>& names) {
  const std::vector<trackstruct> tracks = TracksInOrder(lookup, folder, names);
  if (tracks.empty()) return false;
  {
    std::lock_guard<std::mutex> hold(Cache().lock);
    ++Cache().stats.trackLooks;
  }
  std::vector<unsigned char> bytes;
  for (const trackstruct& track : tracks) {
    const enumEmbeddedPicture found = ReadEmbeddedPicture(track.path, bytes);
    if (found == EMBEDDED_NONE) continue;
    PictureSize size;
    const enumPictureCheck verdict =
        found == EMBEDDED_FOUND ? CheckPicture(bytes.data(), bytes.size(), size) : PICTURE_TOO_LARGE;
    if (verdict == PICTURE_OK) {
      lookup.cover = track.path;
      return true;
    }
    Log("FindCover: Passing over the picture inside ", track.path, ": ", PictureCheckText(verdict));
  }
  return false;
}

// Steps 1 to 3 in one folder; false when the folder cannot be looked at.
bool FolderCover(Lookup& lookup, const std::string& folder) {
  if (!Note(lookup, folder)) return false;
  for (const char* name : {"/cover.png", "/cover.jpg"}) {
    if (Showable(lookup, folder + name)) {
      lookup.cover = folder + name;
      return true;
    }
  }
  const std::vector<std::string> names = FolderNames(folder);
  return NamedPicture(lookup, folder, names) || PictureInTracks(lookup, folder, names);
}

std::string Parent(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string() : folder.substr(0, slash);
}

Lookup LookUp(const std::string& albumdir) {
  Lookup lookup;
  if (FolderCover(lookup, albumdir) || lookup.seen.empty()) return lookup;
  const std::string parent = Parent(albumdir);
  if (!parent.empty() && IsDiscFolder(AlbumName(albumdir))) FolderCover(lookup, parent);
  return lookup;
}

}  // namespace

std::string FindCover(const std::string& albumdir) {
  LookupCache& cache = Cache();
  Lookup kept;
  bool have = false;
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    auto found = cache.answers.find(albumdir);
    if (found != cache.answers.end()) {
      kept = found->second;
      have = true;
    }
  }
  if (have && StillSame(kept)) {
    std::lock_guard<std::mutex> hold(cache.lock);
    ++cache.stats.kept;
    return kept.cover;
  }
  Lookup fresh = LookUp(albumdir);
  std::lock_guard<std::mutex> hold(cache.lock);
  ++cache.stats.lookups;
  // A folder that cannot be looked at is looked for again at the next call.
  if (fresh.seen.empty()) {
    cache.answers.erase(albumdir);
  } else {
    cache.answers[albumdir] = fresh;
  }
  return fresh.cover;
}

bool IsDiscFolder(const std::string& name) {
  const std::string lower = Lower(name);
  size_t pos = 0;
  for (const char* word : {"disc", "disk", "cd"}) {
    if (lower.rfind(word, 0) == 0) {
      pos = std::char_traits<char>::length(word);
      break;
    }
  }
  if (pos == 0) return false;
  while (pos < lower.size() && (lower[pos] == ' ' || lower[pos] == '-' || lower[pos] == '_' || lower[pos] == '.')) {
    ++pos;
  }
  if (pos == lower.size()) return false;
  for (; pos < lower.size(); ++pos) {
    if (!std::isdigit(static_cast<unsigned char>(lower[pos]))) return false;
  }
  return true;
}

void ClearCoverLookups() {
  std::lock_guard<std::mutex> hold(Cache().lock);
  Cache().answers.clear();
  Cache().stats = CoverLookupStats{};
}

CoverLookupStats GetCoverLookupStats() {
  std::lock_guard<std::mutex> hold(Cache().lock);
  return Cache().stats;
}
