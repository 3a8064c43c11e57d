#include "library/coverart.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "host/filestamp.h"
#include "host/folderwatch.h"
#include "host/log.h"
#include "host/probes.h"
#include "library/embedded.h"
#include "library/picturecheck.h"
#include "library/trackfile.h"
#include "library/tracks.h"

namespace {

// One lookup's answer and everything it was read from, the album folder first.
struct Lookup {
  std::string cover;
  std::vector<std::pair<std::string, FileStamp>> seen;
  bool linked = false;   // a source is a link: its file may lie in a folder not watched
  bool watched = false;  // no change reported since it was found true: the folder's stamp vouches for the rest
};

// A strip step asks for the covers of seven albums. Checking every file an
// answer was read from (a folder of ten tracks: eleven stats) cost more than
// the rest of the step; while the album's folders are watched and report no
// change, the album folder's own stamp is checked (an ancestor renamed, or the
// folder replaced).
struct LookupCache {
  std::mutex lock;
  std::map<std::string, Lookup> answers;
  CoverLookupStats stats{};
  folderwatch watch;
  unsigned long changes = 0;  // reports taken: an answer found true before one is not vouched for
  // Albums being looked up: a second thread asking for one waits for that answer
  // instead of reading the same tracks again (the strip and the decode-ahead worker).
  std::set<std::string> looking;
  std::condition_variable found;
};

LookupCache& Cache() {
  static LookupCache cache;
  return cache;
}

// Stamps `path` into the lookup's sources; false when it is not there.
bool Note(Lookup& lookup, const std::string& path) {
  FileStamp stamp;
  if (!StampOf(path, stamp)) return false;
  struct stat link;
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) lookup.linked = true;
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

// The stamp `path` was noted with in this lookup, or null.
const FileStamp* Noted(const Lookup& lookup, const std::string& path) {
  for (const auto& source : lookup.seen) {
    if (source.first == path) return &source.second;
  }
  return nullptr;
}

bool Seen(const Lookup& lookup, const std::string& path) { return Noted(lookup, path) != nullptr; }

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
const int NamedPatterns = 11;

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
  for (int pattern = 0; pattern < NamedPatterns; ++pattern) {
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

// A track as step 3 reads it: its place in the playing order and its picture.
struct Inside {
  trackstruct track;
  enumEmbeddedPicture found;
  enumPictureCheck verdict;
};

// The folder's tracks, each read once for its place in the playing order and
// its picture, and stamped into the lookup's sources. `best` takes the picture
// of the earliest in that order whose picture can be shown, of `bestPath`.
std::vector<Inside> ReadTracks(Lookup& lookup, const std::string& folder, const std::vector<std::string>& names,
                               std::vector<unsigned char>& best, std::string& bestPath) {
  std::vector<Inside> tracks;
  std::vector<unsigned char> bytes;
  size_t bestAt = 0;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (!IsTrackFile(name) || !IsPlainFile(path) || !Note(lookup, path)) continue;
    Inside in{trackstruct(path, "Unknown", "Unknown", "Unknown", 0, 0), EMBEDDED_NONE, PICTURE_OK};
    in.found = ReadOrderAndPicture(in.track, bytes);
    PictureSize size;
    in.verdict = in.found == EMBEDDED_FOUND ? CheckPicture(bytes.data(), bytes.size(), size) : PICTURE_TOO_LARGE;
    const bool earlier = bestPath.empty() || TrackListCompare(in.track, tracks[bestAt].track);
    if (in.found == EMBEDDED_FOUND && in.verdict == PICTURE_OK && earlier) {
      best.swap(bytes);
      bestPath = path;
      bestAt = tracks.size();
    }
    tracks.push_back(std::move(in));
  }
  return tracks;
}

// Step 3: the first track in playing order whose picture can be shown; those
// before it with a picture that cannot be are logged. The winner's picture is
// kept for the decode that follows (library/embedded.h).
bool PictureInTracks(Lookup& lookup, const std::string& folder, const std::vector<std::string>& names) {
  std::vector<unsigned char> best;
  std::string bestPath;
  std::vector<Inside> tracks = ReadTracks(lookup, folder, names, best, bestPath);
  if (tracks.empty()) return false;
  {
    std::lock_guard<std::mutex> hold(Cache().lock);
    ++Cache().stats.trackLooks;
  }
  std::sort(tracks.begin(), tracks.end(),
            [](const Inside& a, const Inside& b) { return TrackListCompare(a.track, b.track); });
  for (const Inside& in : tracks) {
    if (in.found == EMBEDDED_NONE) continue;
    if (in.verdict == PICTURE_OK) {
      lookup.cover = in.track.path;
      // Tracks that sort alike may come in either order: the bytes kept are those of this one only.
      const FileStamp* stamp = Noted(lookup, bestPath);
      if (in.track.path == bestPath && stamp) KeepFoundPicture(bestPath, *stamp, best);
      return true;
    }
    Log("FindCover: Passing over the picture inside ", in.track.path, ": ", PictureCheckText(in.verdict));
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

// Takes the changes reported: the answers of a changed folder, and of the
// folders below it (a disc folder's answer may come from its parent), are
// checked file by file at their next use. Lock held.
void TakeChangesLocked(LookupCache& cache) {
  std::vector<std::string> changed;
  bool all = false;
  TakeFolderChanges(cache.watch, changed, all);
  if (!all && changed.empty()) return;
  ++cache.changes;
  for (auto it = cache.answers.begin(); all && it != cache.answers.end(); ++it) it->second.watched = false;
  for (const std::string& folder : changed) {
    const std::string below = folder + "/";
    for (auto it = cache.answers.lower_bound(folder);
         it != cache.answers.end() && (it->first == folder || it->first.compare(0, below.size(), below) == 0);
         ++it) {
      it->second.watched = false;
    }
  }
}

// Watches the folders an album's lookup reads: the album folder, and a disc
// folder's parent. Lock held.
bool WatchLocked(LookupCache& cache, const std::string& albumdir) {
  if (!WatchFolder(cache.watch, albumdir)) return false;
  const std::string parent = Parent(albumdir);
  return parent.empty() || !IsDiscFolder(AlbumName(albumdir)) || WatchFolder(cache.watch, parent);
}

bool FolderStillSame(const std::string& albumdir, const FileStamp& was) {
  FileStamp now;
  return StampOf(albumdir, now) && SameStamp(now, was);
}

// An answer checked true, file by file or freshly found, after its folders were
// watched: vouched for from now on unless a change came in between. Lock held.
void VouchLocked(LookupCache& cache, Lookup& lookup, bool watching, unsigned long changes) {
  TakeChangesLocked(cache);
  lookup.watched = watching && !lookup.linked && cache.changes == changes;
}

}  // namespace

std::string FindCover(const std::string& albumdir) {
  LookupCache& cache = Cache();
  std::unique_lock<std::mutex> hold(cache.lock);
  // One thread at a time looks at an album's files; the others take its answer.
  cache.found.wait(hold, [&cache, &albumdir] { return cache.looking.count(albumdir) == 0; });
  TakeChangesLocked(cache);
  const unsigned long changes = cache.changes;
  auto found = cache.answers.find(albumdir);
  const bool have = found != cache.answers.end();
  if (have && found->second.watched && FolderStillSame(albumdir, found->second.seen.front().second)) {
    ++cache.stats.kept;
    return found->second.cover;
  }
  const Lookup kept = have ? found->second : Lookup();
  // Watched before anything is read, so that a change from now on is reported.
  const bool watching = WatchLocked(cache, albumdir);
  cache.looking.insert(albumdir);
  hold.unlock();
  const bool same = have && StillSame(kept);
  Lookup fresh = same ? kept : LookUp(albumdir);
  hold.lock();
  cache.looking.erase(albumdir);
  cache.found.notify_all();
  ++(same ? cache.stats.kept : cache.stats.lookups);
  // A folder that cannot be looked at is looked for again at the next call.
  if (fresh.seen.empty()) {
    cache.answers.erase(albumdir);
  } else {
    VouchLocked(cache, fresh, watching, changes);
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
  ForgetFolders(Cache().watch);
  Cache().stats = CoverLookupStats{};
}

CoverLookupStats GetCoverLookupStats() {
  std::lock_guard<std::mutex> hold(Cache().lock);
  return Cache().stats;
}
