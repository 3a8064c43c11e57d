#include "library/desktopart.h"

#include <unistd.h>

#include <iterator>
#include <list>
#include <vector>

#include "host/filestamp.h"
#include "host/runtimefolder.h"
#include "library/coverart.h"
#include "library/embedded.h"
#include "library/picturecheck.h"
#include "library/trackfile.h"

namespace {

// A picture taken out of a track and the file it was written to (empty when it could not be).
struct writtenart {
  std::string track;
  FileStamp stamp;
  std::string file;
};

// The albums played lately: the desktop may still be showing the one before.
const size_t KeptMax = 4;

struct desktopartstruct {
  std::list<writtenart> kept;  // newest first
  unsigned long written = 0;   // numbers the files, so a changed picture never takes an old one's name
};
desktopartstruct art;

std::string WritePicture(const std::string& track) {
  std::vector<unsigned char> bytes;
  if (ReadEmbeddedPicture(track, bytes) != EMBEDDED_FOUND) return "";
  const std::string name = "cover-" + std::to_string(++art.written) + PictureEnding(bytes.data(), bytes.size());
  return WriteRuntimeFile(name, bytes);
}

void Forget(std::list<writtenart>::iterator it) {
  if (!it->file.empty()) RemoveRuntimeFile(it->file);
  art.kept.erase(it);
}

}  // namespace

std::string DesktopCoverFile(const std::string& albumdir) {
  const std::string cover = FindCover(albumdir);
  if (cover.empty() || !IsTrackFile(cover)) return cover;
  FileStamp stamp;
  if (!StampOf(cover, stamp)) return "";
  for (auto it = art.kept.begin(); it != art.kept.end(); ++it) {
    if (it->track != cover) continue;
    // A file removed behind the program's back (the folder gone with a quit) is written again.
    if (SameStamp(it->stamp, stamp) && (it->file.empty() || access(it->file.c_str(), F_OK) == 0)) {
      art.kept.splice(art.kept.begin(), art.kept, it);
      return it->file;
    }
    Forget(it);
    break;
  }
  art.kept.push_front(writtenart{cover, stamp, WritePicture(cover)});
  while (art.kept.size() > KeptMax) Forget(std::prev(art.kept.end()));
  return art.kept.front().file;
}
