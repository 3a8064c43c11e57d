#include "library/trackfile.h"

#include <cstring>

namespace {

const char* const TrackEndings[] = {".mp3", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".wav", ".wv"};

// What tolower gives in the C locale, which the program keeps: only A to Z change.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsTrackName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot) return false;
  char ending[6] = {};  // the longest ending, ".flac" or ".opus", and its end
  for (size_t i = 0; dot[i] != '\0'; ++i) {
    if (i + 1 >= sizeof ending) return false;
    ending[i] = AsciiLower(dot[i]);
  }
  for (const char* known : TrackEndings) {
    if (std::strcmp(ending, known) == 0) return true;
  }
  return false;
}

bool IsTrackFile(const std::string& name) { return IsTrackName(name.c_str()); }
