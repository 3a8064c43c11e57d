// The resume check at start-up over any resume file. The input's first byte
// picks how many albums were scanned (byte % 6); the rest is resume.conf.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/state.h"
#include "fuzz_support.h"
#include "playback/resumepoint.h"
#include "host/settings.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

// Scanned album folders; one really named like the marker of a position outside the albums,
// one without a slash and one whose last component is empty.
const char* const kAlbums[] = {"/m/A/First", "/m/B/Second", "Loose", "/m/#Invalid#", "/m/C/"};

void ScanAlbums(size_t count) {
  DirList.assign(3, "stub");
  DirList.insert(DirList.end(), kAlbums, kAlbums + count);
  DirList.insert(DirList.end(), 3, "stub");
  AlbumCount = static_cast<int>(count);
  listsize = static_cast<unsigned int>(DirList.size());
}

std::string NameOf(const std::string& folder) {
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetGlobalState();
  confprefix = fuzz::ScratchFolder();
  ScanAlbums(data[0] % 6);
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::WriteWhole(confprefix + "resume.conf", content);
  ResumeCheck();
  if (Playing == RESUMEPENDING) {
    // Resumed: the album is one of the scanned ones and carries the remembered name.
    Check(AlbumSelected >= 1 && AlbumSelected <= static_cast<unsigned int>(AlbumCount) &&
              AlbumSelected + 2 < DirList.size(),
          "resumed outside the albums", Printable(content) + " at " + std::to_string(AlbumSelected));
    Check(NameOf(DirList[AlbumSelected + 2]) == getparam("resume.conf", "albumname"),
          "resumed an album of another name", Printable(content));
    // Any position line gives a second within what the player layer can seek to.
    Check(ResumeSeconds >= 0 && ResumeSeconds <= 2000000, "a resume position out of range",
          Printable(content) + " gave " + std::to_string(ResumeSeconds));
  } else {
    Check(Playing == STOPPED && AlbumSelected == 1 && TrackNum == 0 && ResumeSeconds == 0,
          "a failed check changed the state",
          Printable(content));
  }
  return 0;
}
