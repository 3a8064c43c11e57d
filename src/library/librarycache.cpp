// The library cache file: its text, its checks, and its reading and writing in the settings folder.
#include "library/librarycache.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "host/log.h"
#include "host/settings.h"
#include "library/scan.h"

namespace {

const char* const FormatLine = "ondrel albums 1";
const char* const FileName = "albums.cache";
// Free space the cache never takes: the settings and the resume point are worth more than it.
const unsigned long long ReserveBytes = 4ull << 20;
// A file larger than this is no cache of ours (a million albums of long names fit).
const std::streamoff MaxFileBytes = 256ll << 20;

bool refusalLogged = false;

uint64_t Checksum(const std::string& text, size_t length) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Escaped(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// False for a lone backslash, an unknown escape or a bare carriage return (the writer escapes it).
bool Unescaped(const std::string& text, std::string& name) {
  name.clear();
  name.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') return false;
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': name += '\\'; break;
      case 'n': name += '\n'; break;
      case 'r': name += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// A folder the walk could have found below the music folder: a relative path of non-empty names,
// none of them starting with "." (the walk passes those over).
bool WalkablePath(const std::string& relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (end == start || relative[start] == '.' || relative[start] == '\0') return false;
    start = end + 1;
  }
  return relative.find('\0') == std::string::npos;
}

// Splits off the next line (without its "\n"); false when no whole line is left.
bool NextLine(const std::string& text, size_t& at, std::string& line) {
  const size_t end = text.find('\n', at);
  if (end == std::string::npos) return false;
  line.assign(text, at, end - at);
  at = end + 1;
  return true;
}

// "<seconds> <escaped folder>" below musicdir.
bool ParseAlbumLine(const std::string& line, const std::string& musicdir, cachedalbum& album) {
  const size_t space = line.find(' ');
  // Digits as the writer writes them: no leading zero, at most 18 (no overflow).
  if (space == std::string::npos || space == 0 || space > 18 || (space > 1 && line[0] == '0')) return false;
  long long seconds = 0;
  for (size_t i = 0; i < space; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    seconds = seconds * 10 + (line[i] - '0');
  }
  std::string relative;
  if (!Unescaped(line.substr(space + 1), relative) || !WalkablePath(relative)) return false;
  album = {musicdir + "/" + relative, seconds};
  return true;
}

// "end <count> <checksum>" for the text before it.
bool EndLineFits(const std::string& line, size_t count, uint64_t sum) {
  char expected[80];
  std::snprintf(expected, sizeof expected, "end %zu %016" PRIx64, count, sum);
  return line == expected;
}

std::string Parse(const std::string& text, const std::string& musicdir, librarycache& cache) {
  size_t at = 0;
  std::string line;
  if (!NextLine(text, at, line) || line != FormatLine) {
    return line.rfind("ondrel albums ", 0) == 0 ? "of another format" : "not a cache";
  }
  std::string folder;
  if (!NextLine(text, at, line) || line.rfind("folder ", 0) != 0 || !Unescaped(line.substr(7), folder)) {
    return "damaged";
  }
  if (folder != musicdir) return "of another music folder";
  cache.musicdir = folder;
  while (true) {
    const size_t linestart = at;
    if (!NextLine(text, at, line)) return "cut short";
    if (line.rfind("end ", 0) == 0) {
      if (at != text.size() || !EndLineFits(line, cache.albums.size(), Checksum(text, linestart))) return "damaged";
      break;
    }
    cachedalbum album;
    if (!ParseAlbumLine(line, musicdir, album)) return "damaged";
    // In the walk's order, each folder once: anything else was not written by us. The order ignores
    // letter case, so the same folder can only be among the run of folders equal to it but for case.
    if (!cache.albums.empty() && stringCompare(album.folder, cache.albums.back().folder)) return "damaged";
    for (auto before = cache.albums.rbegin(); before != cache.albums.rend(); ++before) {
      if (stringCompare(before->folder, album.folder)) break;
      if (before->folder == album.folder) return "damaged";
    }
    cache.albums.push_back(std::move(album));
  }
  if (cache.albums.empty()) return "empty";
  return "";
}

// The music folder named on the file's second line, read before the rest is looked at.
bool CachedFolder(const std::string& text, std::string& folder) {
  size_t at = 0;
  std::string line;
  if (!NextLine(text, at, line) || line != FormatLine) return false;
  return NextLine(text, at, line) && line.rfind("folder ", 0) == 0 && Unescaped(line.substr(7), folder);
}

std::string LastName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole file's text; empty when it was read, otherwise why not.
std::string ReadCacheText(std::string& text) {
  std::ifstream file(LibraryCachePath(), std::ios::binary);
  if (!file) return "none yet";
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0);
  if (size < 0 || size > MaxFileBytes) return "not a cache";
  text.assign(static_cast<size_t>(size), '\0');
  file.read(&text[0], size);
  return file.gcount() == size ? "" : "cut short";
}

void LogRefusalOnce(const std::string& why) {
  if (refusalLogged) return;
  refusalLogged = true;
  Log("Library cache not written: ", why);
}

// Whether the file system of the settings folder has room for `bytes` more and the reserve.
std::string RoomFor(size_t bytes) {
  struct statvfs fs;
  const std::string folder = confprefix.empty() ? "." : confprefix;
  if (statvfs(folder.c_str(), &fs) != 0) return "";  // no answer: the write itself will tell
  if (fs.f_flag & ST_RDONLY) return "the settings folder is read-only";
  const unsigned long long available = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  if (available < ReserveBytes + 2ull * bytes) return "too little free space";
  return "";
}

}  // namespace

std::string LibraryCacheText(const librarycache& cache) {
  std::string text = std::string(FormatLine) + "\nfolder " + Escaped(cache.musicdir) + "\n";
  const size_t prefix = cache.musicdir.size() + 1;
  for (const cachedalbum& album : cache.albums) {
    text += std::to_string(album.firstseen < 0 ? 0 : album.firstseen);
    text += ' ';
    text += Escaped(album.folder.size() > prefix ? album.folder.substr(prefix) : album.folder);
    text += '\n';
  }
  char end[80];
  std::snprintf(end, sizeof end, "end %zu %016" PRIx64 "\n", cache.albums.size(), Checksum(text, text.size()));
  return text + end;
}

std::string ParseLibraryCache(const std::string& text, const std::string& musicdir, librarycache& cache) {
  cache = librarycache();
  std::string why = Parse(text, musicdir, cache);
  if (!why.empty()) cache = librarycache();
  return why;
}

std::string LibraryCachePath() { return confprefix + FileName; }

bool ReadLibraryCache(const std::string& musicdir, librarycache& cache) {
  cache = librarycache();
  std::string text;
  std::string why = ReadCacheText(text);
  if (why.empty()) why = ParseLibraryCache(text, musicdir, cache);
  if (why.empty()) {
    Log("Library cache: ", cache.albums.size(), " albums of ", musicdir);
    return true;
  }
  Log("Library cache ignored (", why, "), scanning the music folder");
  return false;
}

bool ReadMovedLibraryCache(const std::string& musicdir, librarycache& cache) {
  cache = librarycache();
  std::string text, folder;
  if (!ReadCacheText(text).empty() || !CachedFolder(text, folder)) return false;
  const std::string name = LastName(musicdir);
  if (folder == musicdir || name.empty() || LastName(folder) != name) return false;
  if (!ParseLibraryCache(text, folder, cache).empty()) return false;
  for (cachedalbum& album : cache.albums) album.folder = musicdir + album.folder.substr(folder.size());
  return true;
}

size_t KeepFirstSeenTimes(librarycache& cache, const librarycache& earlier) {
  std::unordered_map<std::string_view, long long> seen;
  seen.reserve(earlier.albums.size());
  for (const cachedalbum& album : earlier.albums) seen.emplace(album.folder, album.firstseen);
  size_t kept = 0;
  for (cachedalbum& album : cache.albums) {
    auto found = seen.find(album.folder);
    if (found == seen.end()) continue;
    album.firstseen = found->second;
    ++kept;
  }
  return kept;
}

bool WriteLibraryCache(const librarycache& cache) {
  const std::string text = LibraryCacheText(cache);
  const std::string noroom = RoomFor(text.size());
  if (!noroom.empty()) {
    LogRefusalOnce(noroom);
    return false;
  }
  if (!WriteFileAtomically(LibraryCachePath(), text)) {
    LogRefusalOnce("unable to write " + LibraryCachePath());
    return false;
  }
  return true;
}

void ResetLibraryCacheLog() { refusalLogged = false; }
