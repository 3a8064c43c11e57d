// The first guess at the music folder, made when there is no settings file.
#include "library/musicdir.h"

#include <vector>

#include "host/home.h"
#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"

namespace {

// Folder + "/Music", then folder + "/music": a later hit replaces an earlier one.
void TryMusicFolders(const std::string& folder, std::string& MusicDir) {
  if (FileExists(folder + "/Music")) MusicDir = folder + "/Music";
  if (FileExists(folder + "/music")) MusicDir = folder + "/music";
}

// The home folder candidates.
void SearchHome(std::string& MusicDir) {
  std::string home = HomeFromShell({"FindMusicDir1: ", "FindMusicDir2: ", "FindMusicDir3: "});
  if (!home.empty()) TryMusicFolders(home, MusicDir);
  Log("FindMusicDir3: ", MusicDir);
}

// Media mounted at "/media/" + volume label; the label ends each line in square brackets.
void SearchMedia(std::string& MusicDir) {
  cmdresult = systemcmd("mount -l | grep media | grep dev");
  std::vector<std::string> medialines;
  tokenize(cmdresult, medialines, "\n\r");
  for (size_t x = 0; x < medialines.size(); ++x) {
    cmdresult = MediaPathFromMountLine(medialines[x]);
    TryMusicFolders(cmdresult, MusicDir);
  }
}

}  // namespace

std::string MediaPathFromMountLine(const std::string& line) {
  std::string label = line;
  size_t found = label.find('[');
  if (found != std::string::npos) label.erase(0, found + 1);
  if (!label.empty()) label.erase(label.size() - 1);
  return "/media/" + label;
}

std::string FindMusicDir() {
  std::string MusicDir;
  if (!RunningOnPandora()) SearchHome(MusicDir);
  if (MusicDir.empty()) SearchMedia(MusicDir);
  return MusicDir;
}
