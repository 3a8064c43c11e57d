// An album folder's tracks as its cue sheets tell them.
#include "library/cuealbum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "host/log.h"
#include "library/cuesheet.h"
#include "library/trackfile.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LastComponent(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string BaseName(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A sheet's bytes, read only from a regular file and no further than a sheet may reach; false when
// it cannot be read.
bool ReadSheetFile(const std::string& path, std::string& bytes) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[16384];
  ssize_t got;
  while (bytes.size() <= MaxCueSheetBytes && (got = read(fd, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

// One sheet to apply: where it came from, what it says, and which file each of its tracks lies in.
struct sheetuse {
  std::string name;  // for the log
  cuesheetstruct sheet;
  std::map<size_t, std::vector<size_t>> byfile;  // index into files -> its tracks' places in the sheet
};

// A file's tracks of a sheet, in the sheet's order.
std::vector<const cuetrackstruct*> TracksOf(const sheetuse& use, const std::vector<size_t>& places) {
  std::vector<const cuetrackstruct*> tracks;
  for (size_t place : places) tracks.push_back(&use.sheet.tracks[place]);
  return tracks;
}

// The file of the folder a sheet's FILE names: looked up by its last component only, so no name
// reaches outside the folder; exactly, else the one track with the same base name. -1 when none.
long FileNamed(const std::vector<trackstruct>& files, const std::string& named) {
  const std::string name = LastComponent(named);
  if (name.empty() || name == "." || name == "..") return -1;
  long base = -1;
  int bases = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string file = LastComponent(files[i].path);
    if (file == name) return static_cast<long>(i);
    if (BaseName(file) == BaseName(name)) {
      base = static_cast<long>(i);
      ++bases;
    }
  }
  return bases == 1 ? base : -1;
}

// Whether the tracks fit their file: times rising from one track to the next, and each one before
// the file's end (a file of one track starting at its start fits whatever its length).
bool FitsFile(const trackstruct& file, const std::vector<const cuetrackstruct*>& tracks, std::string& why) {
  const std::string name = LastComponent(file.path);
  for (size_t i = 1; i < tracks.size(); ++i) {
    if (tracks[i]->startms <= tracks[i - 1]->startms) {
      why = "track " + std::to_string(tracks[i]->number) + " does not start after the one before it";
      return false;
    }
  }
  if (tracks.size() == 1 && tracks.front()->startms == 0) return true;
  if (file.lengthms <= 0) {
    why = "the length of " + name + " is not known";
    return false;
  }
  if (tracks.back()->startms >= file.lengthms) {
    why = "track " + std::to_string(tracks.back()->number) + " starts beyond the end of " + name;
    return false;
  }
  return true;
}

bool Fits(const std::vector<trackstruct>& files, const sheetuse& use, std::string& why) {
  for (const auto& [index, places] : use.byfile) {
    if (!FitsFile(files[index], TracksOf(use, places), why)) return false;
  }
  return true;
}

// Groups a .cue file's tracks by the files they name; false when one names no file of the folder.
bool GroupByFile(const std::vector<trackstruct>& files, sheetuse& use, std::string& why) {
  for (size_t place = 0; place < use.sheet.tracks.size(); ++place) {
    const cuetrackstruct& track = use.sheet.tracks[place];
    const long index = FileNamed(files, track.file);
    if (index < 0) {
      why = "it names " + (track.file.empty() ? std::string("no file") : track.file) + ", which is not in the folder";
      return false;
    }
    use.byfile[static_cast<size_t>(index)].push_back(place);
  }
  return true;
}

void PassOver(const std::string& name, const std::string& why) {
  Log("LoadTracks: Passing over cue sheet ", name, ": ", why);
}

// The text a sheet gives, else what the file had.
const std::string& Either(const std::string& sheet, const std::string& file) { return sheet.empty() ? file : sheet; }

// A file the sheet gives a single track from its start: the file keeps playing whole, with the
// sheet's title, performer, number and album.
void NameFile(trackstruct& file, const cuesheetstruct& sheet, const cuetrackstruct& track) {
  file.title = Either(track.title, file.title);
  file.artist = Either(track.performer, Either(sheet.performer, file.artist));
  file.album = Either(sheet.title, file.album);
  file.track = track.number;
}

// The tracks a sheet makes of one file, each a stretch of it up to the next one's start.
std::vector<trackstruct> SplitFile(const trackstruct& file, const cuesheetstruct& sheet,
                                   const std::vector<const cuetrackstruct*>& tracks) {
  std::vector<trackstruct> split;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const cuetrackstruct& track = *tracks[i];
    const long long end = i + 1 < tracks.size() ? tracks[i + 1]->startms : file.lengthms;
    trackstruct part = file;
    NameFile(part, sheet, track);
    // Untitled stretches of one file would all show the file's name.
    if (track.title.empty()) part.title = "Track " + std::to_string(track.number);
    part.cuesplit = true;
    part.startms = track.startms;
    part.lengthms = end - track.startms;
    part.length = static_cast<int>(part.lengthms / 1000);
    split.push_back(part);
  }
  return split;
}

// The sheets that apply, in the order of their names: .cue files first, then the sheets inside files
// no .cue file gave tracks to. Each file takes tracks from one sheet only.
std::vector<sheetuse> ChooseSheets(const std::string& AlbumDir, const std::vector<trackstruct>& files,
                                   std::vector<std::string> cuenames, const std::vector<std::string>& embedded) {
  std::sort(cuenames.begin(), cuenames.end(), FileNameCompare);
  std::set<std::string> bases;
  for (const trackstruct& file : files) bases.insert(BaseName(LastComponent(file.path)));
  std::vector<sheetuse> uses;
  std::set<size_t> claimed;
  auto take = [&](sheetuse&& use) {
    std::string why;
    for (const auto& entry : use.byfile) {
      if (claimed.count(entry.first)) {
        PassOver(use.name, LastComponent(files[entry.first].path) + " has a sheet already");
        return;
      }
    }
    if (!Fits(files, use, why)) {
      PassOver(use.name, why);
      return;
    }
    for (const auto& entry : use.byfile) claimed.insert(entry.first);
    uses.push_back(std::move(use));
  };
  for (const std::string& cuename : cuenames) {
    if (cuenames.size() > 1 && !bases.count(BaseName(cuename))) continue;
    sheetuse use;
    use.name = cuename;
    std::string bytes, why;
    if (!ReadSheetFile(AlbumDir + "/" + cuename, bytes)) {
      PassOver(cuename, "it cannot be read");
    } else if (!ReadCueSheet(bytes, use.sheet, why) || !GroupByFile(files, use, why)) {
      PassOver(cuename, why);
    } else {
      take(std::move(use));
    }
  }
  for (size_t i = 0; i < files.size() && i < embedded.size(); ++i) {
    if (embedded[i].empty() || claimed.count(i)) continue;
    sheetuse use;
    use.name = LastComponent(files[i].path) + " (inside)";
    std::string why;
    if (!ReadCueSheet(embedded[i], use.sheet, why)) {
      PassOver(use.name, why);
      continue;
    }
    // A sheet inside a file speaks of that file, whatever name it was made for.
    for (size_t place = 0; place < use.sheet.tracks.size(); ++place) use.byfile[i].push_back(place);
    take(std::move(use));
  }
  return uses;
}

// True when a file becomes several tracks (or one that starts after the file's start).
bool Splits(const std::vector<const cuetrackstruct*>& tracks) {
  return tracks.size() > 1 || tracks.front()->startms > 0;
}

}  // namespace

bool IsCueSheetName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(), AsciiLower);
  return ending == ".cue";
}

bool InOneFile(const std::vector<trackstruct>& tracks, int a, int b) {
  const int count = static_cast<int>(tracks.size());
  if (a < 0 || b < 0 || a >= count || b >= count) return false;
  return tracks[a].cuesplit && tracks[b].cuesplit && tracks[a].path == tracks[b].path;
}

int LastTrackInFile(const std::vector<trackstruct>& tracks, int index) {
  while (InOneFile(tracks, index, index + 1)) ++index;
  return index;
}

void ApplyCueSheets(const std::string& AlbumDir, std::vector<trackstruct>& files,
                    const std::vector<std::string>& cuenames, const std::vector<std::string>& embedded) {
  const std::vector<sheetuse> uses = ChooseSheets(AlbumDir, files, cuenames, embedded);
  // The stretches of each split file, by its path; the file itself sorts among the others as its
  // first track (with no title, so files that tie on it keep the order of their names).
  std::map<std::string, std::vector<trackstruct>> splits;
  for (const sheetuse& use : uses) {
    for (const auto& [index, places] : use.byfile) {
      const std::vector<const cuetrackstruct*> tracks = TracksOf(use, places);
      trackstruct& file = files[index];
      if (!Splits(tracks)) {
        NameFile(file, use.sheet, *tracks.front());
        continue;
      }
      Log("LoadTracks: Cue sheet ", use.name, ": ", tracks.size(), " tracks in ", LastComponent(file.path));
      splits[file.path] = SplitFile(file, use.sheet, tracks);
      file.track = tracks.front()->number;
      file.title.clear();
    }
  }
  std::sort(files.begin(), files.end(), TrackListCompare);
  if (splits.empty()) return;
  std::vector<trackstruct> played;
  for (trackstruct& file : files) {
    auto split = splits.find(file.path);
    if (split == splits.end()) {
      played.push_back(std::move(file));
    } else {
      played.insert(played.end(), split->second.begin(), split->second.end());
    }
  }
  files = std::move(played);
}
