// The library cache reader over any file. The input's first byte picks whether the file is taken as
// it comes (even) or sealed first with the end line the writer would give its text (odd), so that
// the reading of the album lines is reached, not only the checksum's refusal.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "fuzz_support.h"
#include "library/librarycache.h"
#include "library/scan.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

const std::string MusicDir = "/m";

// The writer's end line for `body`: the count of its album lines and the FNV-1a sum of it.
std::string Sealed(const std::string& body) {
  size_t lines = 0;
  for (char c : body) lines += c == '\n';
  uint64_t hash = 14695981039346656037ull;
  for (char c : body) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char end[80];
  std::snprintf(end, sizeof end, "end %zu %016" PRIx64 "\n", lines >= 2 ? lines - 2 : 0, hash);
  return body + end;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) text = Sealed(text);
  librarycache cache;
  const std::string why = ParseLibraryCache(text, MusicDir, cache);
  if (!why.empty()) {
    Check(cache.albums.empty() && cache.musicdir.empty(), "a refused cache left albums", Printable(text));
    return 0;
  }
  // Taken: albums the walk could have found, in its order, each once, and the file is exactly what
  // the writer gives for them (so nothing in it went unread).
  Check(!cache.albums.empty(), "an empty cache taken", Printable(text));
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < cache.albums.size(); ++i) {
    const std::string& folder = cache.albums[i].folder;
    Check(folder.rfind(MusicDir + "/", 0) == 0 && folder.size() > MusicDir.size() + 1,
          "an album outside the music folder", Printable(folder));
    Check(folder.find("/.") == std::string::npos && folder.find("//") == std::string::npos &&
              folder.back() != '/',
          "an album the walk cannot find", Printable(folder));
    Check(seen.insert(folder).second, "an album twice", Printable(folder));
    Check(i == 0 || !stringCompare(folder, cache.albums[i - 1].folder), "albums out of order", Printable(text));
    Check(cache.albums[i].firstseen >= 0, "a first-seen time before the epoch", Printable(text));
  }
  Check(LibraryCacheText(cache) == text, "a cache taken that the writer would write otherwise", Printable(text));
  return 0;
}
