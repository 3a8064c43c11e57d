// The cue sheet reader over any bytes, and the tracks an album gets from them. The input's first two
// bytes give the length of the file the sheet lies in (in tenths of a second); the rest is the sheet,
// read as the sheet inside that file and as the text shown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/utf8.h"
#include "library/cuealbum.h"
#include "library/cuesheet.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const Utf8Step step = Utf8At(text, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

const char* const kFolder = "/album";

trackstruct File(const std::string& name, long long lengthms) {
  trackstruct file(std::string(kFolder) + "/" + name, "Tag", "Tag", "Tag", 1, static_cast<int>(lengthms / 1000));
  file.lengthms = lengthms;
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const long long lengthms = (data[0] << 8 | data[1]) * 100LL;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::string text = SheetText(bytes);
  Check(ValidUtf8(text), "the text of a sheet is not UTF-8", Printable(bytes) + " gave " + Printable(text));

  cuesheetstruct sheet;
  std::string why;
  if (ReadCueSheet(bytes, sheet, why)) {
    Check(!sheet.tracks.empty(), "a sheet read without tracks", Printable(bytes));
    for (const cuetrackstruct& track : sheet.tracks) {
      Check(track.startms >= 0, "a track before its file's start", Printable(bytes));
      Check(ValidUtf8(track.title) && ValidUtf8(track.performer) && ValidUtf8(track.file), "text that is not UTF-8",
            Printable(bytes));
    }
  } else {
    Check(!why.empty() && sheet.tracks.empty(), "a sheet passed over without a reason", Printable(bytes));
  }

  // The sheet inside the first of two files: whatever it says, the album holds those files alone, and
  // the stretches of a file follow each other inside it.
  std::vector<trackstruct> files = {File("Album.flac", lengthms), File("other.mp3", 3000)};
  ApplyCueSheets(kFolder, files, {}, {bytes, ""});
  long long end = 0;
  for (const trackstruct& track : files) {
    const bool known = track.path == std::string(kFolder) + "/Album.flac" || track.path == std::string(kFolder) + "/other.mp3";
    Check(known, "a track of a file outside the album", Printable(bytes) + " gave " + Printable(track.path));
    if (!track.cuesplit) continue;
    Check(track.startms >= end && track.lengthms > 0 && track.startms + track.lengthms <= lengthms,
          "stretches of a file that overlap or leave it", Printable(bytes));
    end = track.startms + track.lengthms;
  }
  return 0;
}
