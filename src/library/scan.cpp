// The album scan: walks the music folder once and collects every folder that
// directly holds tracks, in a case-insensitive path order.
#include "library/scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "host/log.h"
#include "library/trackfile.h"

namespace {

// What one scan carries down the folder tree.
struct ScanWalk {
  const std::function<void(const std::string&)>& onalbum;  // given each album as it is found
  std::atomic<int>* found;  // albums found so far, for whoever shows the scan's progress
  const std::atomic<bool>* cancel;  // set by another thread: the walk stops
  const std::function<void(const std::string&)>& onfolder;  // told of each folder walked
  // Device and inode of every folder entered: a folder reached a second time
  // (through a symbolic link followed by the stat fallback) is not walked again,
  // so link cycles cannot keep the scan going for ever.
  std::set<std::pair<dev_t, ino_t>> entered;
};

// What tolower gives in the C locale, which the program keeps: only A to Z change. Inline, as the
// album sort calls it for every character it compares.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The mode stat gives path (links followed), 0 when stat fails.
mode_t StatMode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// What the entry's type says of it: a file, a folder, a link (not followed), or 0 when unknown.
mode_t TypeMode(unsigned char type) {
  switch (type) {
    case DT_REG: return S_IFREG;
    case DT_DIR: return S_IFDIR;
    case DT_LNK: return S_IFLNK;
    case DT_UNKNOWN: return 0;
    default: return S_IFIFO;  // devices, pipes, sockets: never tracks nor folders
  }
}

// A track name on a file. mode is the entry's own (S_IFLNK for a link) or 0 when not known;
// then, and for links, stat tells whether a file is behind the name.
bool IsTrack(const std::string& folder, const char* name, mode_t mode) {
  if (!IsTrackName(name)) return false;
  if (S_ISREG(mode)) return true;
  if (mode != 0 && !S_ISLNK(mode)) return false;
  return S_ISREG(StatMode(folder + "/" + name));
}

// The line IsDirectory writes for a path stat found, of the given mode.
void LogStatResult(const char* target, mode_t mode) {
  if (S_ISDIR(mode)) {
    Log("isDiretory PATH: ", target, " is FOLDER");
  } else {
    Log("isDirectory PATH: ", target, " is OTHER");
  }
}

// The entry's mode for the walk: from its type, or, on file systems that give none, from stat
// (links followed), with the fallback's log lines. 0 when neither tells.
mode_t WalkedMode(const std::string& folder, const struct dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return TypeMode(entry.d_type);
  Log("SeekDir: Readdir failed to return filetype, using stat()");
  const std::string path = folder + "/" + entry.d_name;
  mode_t mode = StatMode(path);
  if (mode != 0) LogStatResult(path.c_str(), mode);
  return mode;
}

// False when the open folder was already walked in this scan.
bool EnterOnce(ScanWalk& walk, DIR* dir) {
  struct stat info;
  if (fstat(dirfd(dir), &info) != 0) return true;
  return walk.entered.insert({info.st_dev, info.st_ino}).second;
}

int WalkFolder(ScanWalk& walk, const std::string& folder);

// A subfolder of a folder being walked: entered, and collected when it holds tracks.
void VisitFolder(ScanWalk& walk, const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return;
  if (name[0] == '.') {
    Log("SeekDir: Ignoring ", name);
    return;
  }
  const std::string p = folder + "/" + name;
  Log("SeekDir: Scanning ", p);
  int trackcount = WalkFolder(walk, p);
  // An unreadable folder gets countdir's own line right after the walk's.
  if (trackcount < 0) trackcount = countdir(p);
  if (trackcount > 0) {
    Log("SeekDir: Found Music in ", p);
    walk.onalbum(p);
    if (walk.found) walk.found->fetch_add(1, std::memory_order_relaxed);
  }
}

// Walks one folder: its subfolders are visited (and collected) in the order the
// file system gives them, and its own tracks are counted on the way, so the
// folder is opened only once. Returns that count, or -1 when it cannot be opened.
int WalkFolder(ScanWalk& walk, const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    Log("SeekDir: Cannot open directory '", folder, "'");
    return -1;
  }
  int trackcount = 0;
  if (EnterOnce(walk, dir)) {
    if (walk.onfolder) walk.onfolder(folder);
    while (const struct dirent* entry = readdir(dir)) {
      if (walk.cancel && walk.cancel->load(std::memory_order_relaxed)) break;
      mode_t mode = WalkedMode(folder, *entry);
      if (S_ISDIR(mode)) {
        VisitFolder(walk, folder, entry->d_name);
      } else if (IsTrack(folder, entry->d_name, mode)) {
        ++trackcount;
      }
    }
  } else {
    Log("SeekDir: Already scanned, skipping ", folder);
  }
  closedir(dir);
  return trackcount;
}

}  // namespace

bool IsTrackEntry(const std::string& folder, const struct dirent& entry) {
  return IsTrack(folder, entry.d_name, TypeMode(entry.d_type));
}

int walkalbums(const std::string& MusicDir, const std::function<void(const std::string&)>& onalbum,
               const std::atomic<bool>* cancel, const std::function<void(const std::string&)>& entered) {
  ScanWalk walk{onalbum, nullptr, cancel, entered, {}};
  return WalkFolder(walk, MusicDir) < 0 ? 1 : 0;
}

int seekdir(std::vector<std::string>& DirList, std::string MusicDir, std::atomic<int>* found,
            const std::atomic<bool>* cancel, const std::function<void(const std::string&)>& entered) {
  const std::function<void(const std::string&)> collect = [&DirList](const std::string& album) {
    DirList.push_back(album);
  };
  ScanWalk walk{collect, found, cancel, entered, {}};
  if (WalkFolder(walk, MusicDir) < 0) return 1;
  // Only the order of the whole list matters, so it is sorted once, at the end.
  std::sort(DirList.begin(), DirList.end(), stringCompare);
  return 0;
}

int countdir(std::string TestDir) {
  DIR* dir = opendir(TestDir.c_str());
  if (!dir) {
    Log("Cannot open directory for count '", TestDir, "'");
    return 0;
  }
  int trackcount = 0;
  while (const struct dirent* entry = readdir(dir)) {
    if (IsTrackEntry(TestDir, *entry)) ++trackcount;
  }
  closedir(dir);
  return trackcount;
}

bool IsDirectory(const char* target) {
  mode_t mode = StatMode(target);
  if (mode == 0) return false;
  LogStatResult(target, mode);
  return S_ISDIR(mode);
}

// Bytes compare by their unsigned value, whatever the sign of the compiler's plain char: a name that
// begins outside ASCII orders after every ASCII name on every processor.
bool stringCompare(const std::string& left, const std::string& right) {
  for (auto lit = left.begin(), rit = right.begin(); lit != left.end() && rit != right.end(); ++lit, ++rit) {
    const auto l = static_cast<unsigned char>(AsciiLower(*lit));
    const auto r = static_cast<unsigned char>(AsciiLower(*rit));
    if (l < r) return true;
    if (l > r) return false;
  }
  return left.size() < right.size();
}
