#include "library/trackfile.h"

#include <strings.h>

bool IsTrackFile(const std::string& name) {
  static const char* const endings[] = {".mp3", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".wav", ".wv"};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const char* ending = name.c_str() + dot;
  for (const char* known : endings) {
    if (strcasecmp(ending, known) == 0) return true;
  }
  return false;
}
