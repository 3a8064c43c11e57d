#include "host/folderwatch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Each watch costs the kernel about a kilobyte: a few strips' worth of albums.
const size_t MaxWatched = 1024;

const uint32_t CHANGES = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                         IN_DELETE_SELF | IN_MOVE_SELF;

// File systems whose files can change without the kernel here knowing: NFS,
// SMB, CIFS and SMB2, FUSE (sshfs and the like), Coda, AFS, 9P, Ceph.
bool Remote(const std::string& folder) {
  struct statfs fs;
  if (statfs(folder.c_str(), &fs) != 0) return true;
  const unsigned long type = static_cast<unsigned long>(fs.f_type);
  for (unsigned long remote : {0x6969ul, 0x517Bul, 0xFF534D42ul, 0xFE534D42ul, 0x65735546ul, 0x73757245ul,
                               0x5346414Ful, 0x01021997ul, 0x00C36400ul}) {
    if (type == remote) return true;
  }
  return false;
}

void Note(std::vector<std::string>& changed, const std::string& folder) {
  if (std::find(changed.begin(), changed.end(), folder) == changed.end()) changed.push_back(folder);
}

}  // namespace

bool WatchFolder(folderwatch& w, const std::string& folder) {
  if (Remote(folder)) return false;
  if (w.folders.size() >= MaxWatched) {
    ForgetFolders(w);
    w.dropped = true;
  }
  if (w.fd < 0) w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (w.fd < 0) return false;
  const int wd = inotify_add_watch(w.fd, folder.c_str(), CHANGES | IN_ONLYDIR);
  if (wd < 0) return false;
  w.folders[wd] = folder;
  return true;
}

void TakeFolderChanges(folderwatch& w, std::vector<std::string>& changed, bool& all) {
  changed.clear();
  all = w.dropped;
  w.dropped = false;
  if (w.fd < 0) return;
  alignas(struct inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = read(w.fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) all = true;
      auto found = w.folders.find(event->wd);
      if (found == w.folders.end()) continue;
      Note(changed, found->second);
      // The folder is gone (or unmounted): its watch with it.
      if (event->mask & IN_IGNORED) w.folders.erase(found);
    }
  }
}

void ForgetFolders(folderwatch& w) {
  if (w.fd >= 0) close(w.fd);
  w.fd = -1;
  w.folders.clear();
}
