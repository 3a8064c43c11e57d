/*
 * Answers questions about the machine through stat, SDL and the shell, and prepares text for
 * display and command lines. Nothing is cached, so a repeated probe looks, and where it logs, logs
 * again.
 */
#include "host/probes.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "host/log.h"

std::string PandoraProbePath = "/pandora/appdata";

namespace {
const int MAX_BUFFER = 256;
}

std::string systemcmd(std::string cmd) {
  std::string data;
  char buffer[MAX_BUFFER];
  cmd.append(" 2>&1");
  FILE* stream = popen(cmd.c_str(), "r");
  if (!stream) std::exit(1);
  while (!std::feof(stream) && !std::ferror(stream)) {
    // fgets stops after 255 characters or a newline; a longer line comes in pieces that append
    // joins again.
    if (std::fgets(buffer, MAX_BUFFER, stream) != nullptr) data.append(buffer);
  }
  pclose(stream);
  return data;
}

bool FileExists(std::string Filename) {
  struct stat stFileInfo;
  // stat follows links: a dangling link counts as absent, a folder as present.
  int intStat = stat(Filename.c_str(), &stFileInfo);
  bool blnReturn = (intStat == 0);
  return blnReturn;
}

bool RunningOnPandora() {
  bool Pandora = false;
  if (FileExists(PandoraProbePath)) {
    Log("RunningOnPandora: Yes");
    Pandora = true;
  } else {
    Log("RunningOnPandora: No");
  }
  return Pandora;
}

bool SmallScreen() {
  bool small = false;
  const SDL_VideoInfo* VideoInfoPointer = SDL_GetVideoInfo();
  // Without video information both sizes are 0, so an unknown screen passes as small.
  int nativewidth = VideoInfoPointer ? VideoInfoPointer->current_w : 0;
  int nativeheight = VideoInfoPointer ? VideoInfoPointer->current_h : 0;
  Log("Detected Screen Width:", nativewidth);
  Log("Detected Screen Height:", nativeheight);
  if (nativewidth <= 800 && nativeheight <= 480) small = true;
  return small;
}

std::string IntToString(int number) {
  std::ostringstream text;
  // setw pads but never cuts: 7 gives " 7", 123 stays "123".
  text << std::setw(2) << number;
  return text.str();
}

bool EndsWith(const std::string& text, const char* ending) {
  const size_t n = std::char_traits<char>::length(ending);
  // The length test comes first, or the subtraction would wrap around for a short text.
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Inside single quotes nothing can be escaped, so the quoting is closed, an escaped quote
    // added and the quoting reopened.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}

std::string cmdresult;
