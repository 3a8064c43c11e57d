// The album scan: walks the music folder once and collects every folder that
// directly holds music files, in a case-insensitive path order.
#include "library/scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>

#include "host/log.h"

namespace {

// What one scan carries down the folder tree.
struct ScanWalk {
  std::vector<std::string>& DirList;
  // Device and inode of every folder entered: a folder reached a second time
  // (through a symbolic link followed by the stat fallback) is not walked again,
  // so link cycles cannot keep the scan going for ever.
  std::set<std::pair<dev_t, ino_t>> entered;
};

bool EndsWith(const char* name, size_t len, const char* ending) {
  size_t endlen = std::strlen(ending);
  return len >= endlen && std::memcmp(name + len - endlen, ending, endlen) == 0;
}

// False when the open folder was already walked in this scan.
bool EnterOnce(ScanWalk& walk, DIR* dir) {
  struct stat info;
  if (fstat(dirfd(dir), &info) != 0) return true;
  return walk.entered.insert({info.st_dev, info.st_ino}).second;
}

int WalkFolder(ScanWalk& walk, const std::string& folder);

// One entry of a folder being walked: enters and collects it when it is a folder.
void VisitEntry(ScanWalk& walk, const std::string& folder, const struct dirent& entry) {
  const std::string name = entry.d_name;
  bool isFolder = false;
  if (entry.d_type == DT_UNKNOWN) {
    Log("SeekDir: Readdir failed to return filetype, using stat()");
    isFolder = IsDirectory((folder + "/" + name).c_str());
  } else {
    isFolder = entry.d_type == DT_DIR;
  }
  if (!isFolder || name == "." || name == "..") return;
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
    walk.DirList.push_back(p);
  }
}

// Walks one folder: its subfolders are visited (and collected) in the order the
// file system gives them, and its own music files are counted on the way, so the
// folder is opened only once. Returns that count, or -1 when it cannot be opened.
int WalkFolder(ScanWalk& walk, const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    Log("SeekDir: Cannot open directory '", folder, "'");
    return -1;
  }
  int trackcount = 0;
  if (EnterOnce(walk, dir)) {
    while (const struct dirent* entry = readdir(dir)) {
      if (IsMusicFile(entry->d_name)) ++trackcount;
      VisitEntry(walk, folder, *entry);
    }
  } else {
    Log("SeekDir: Already scanned, skipping ", folder);
  }
  closedir(dir);
  return trackcount;
}

}  // namespace

bool IsMusicFile(const char* name) {
  size_t len = std::strlen(name);
  return EndsWith(name, len, ".mp3") || EndsWith(name, len, ".ogg") || EndsWith(name, len, ".flac");
}

int seekdir(std::vector<std::string>& DirList, std::string MusicDir) {
  ScanWalk walk{DirList, {}};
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
    if (IsMusicFile(entry->d_name)) ++trackcount;
  }
  closedir(dir);
  return trackcount;
}

bool IsDirectory(const char* target) {
  struct stat info;
  if (stat(target, &info) != 0) return false;
  bool isFolder = S_ISDIR(info.st_mode);
  if (isFolder) {
    Log("isDiretory PATH: ", target, " is FOLDER");
  } else {
    Log("isDirectory PATH: ", target, " is OTHER");
  }
  return isFolder;
}

bool stringCompare(const std::string& left, const std::string& right) {
  for (auto lit = left.begin(), rit = right.begin(); lit != left.end() && rit != right.end(); ++lit, ++rit) {
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(*lit)));
    char r = static_cast<char>(std::tolower(static_cast<unsigned char>(*rit)));
    if (l < r) return true;
    if (l > r) return false;
  }
  return left.size() < right.size();
}
