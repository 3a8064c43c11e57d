#include "host/runtimefolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/log.h"

namespace {

struct runtimefolderstruct {
  std::string path;           // empty until made
  bool exitHandler = false;   // removal at exit registered
};
runtimefolderstruct runtime;

bool OwnFolder(const char* path) {
  struct stat st;
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// Where the folder is made: the user's runtime folder when it is a folder of the user's own, else the
// temporary folder.
std::string Base() {
  const char* runtimedir = std::getenv("XDG_RUNTIME_DIR");
  if (OwnFolder(runtimedir)) return runtimedir;
  const char* tmpdir = std::getenv("TMPDIR");
  struct stat st;
  if (tmpdir && tmpdir[0] == '/' && stat(tmpdir, &st) == 0 && S_ISDIR(st.st_mode)) return tmpdir;
  return "/tmp";
}

// The folder, made now when there is none; mkdtemp gives it a name nobody could have taken before
// and mode 0700, so nothing another user placed in a shared temporary folder is ever written through.
bool MakeFolder() {
  if (!runtime.path.empty()) return true;
  std::string pattern = Base() + "/ondrel-XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    Log("Runtime folder: cannot make ", pattern, " (", std::strerror(errno), ")");
    return false;
  }
  runtime.path = pattern;
  // A run that ends through exit (the X connection lost) removes it too.
  if (!runtime.exitHandler) runtime.exitHandler = std::atexit(RemoveRuntimeFolder) == 0;
  return true;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string WriteRuntimeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  if (!MakeFolder()) return "";
  const std::string path = runtime.path + "/" + name;
  const std::string part = path + ".part";
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool written = fd >= 0 && WriteAll(fd, bytes);
  if (fd >= 0 && close(fd) != 0) written = false;
  if (written && rename(part.c_str(), path.c_str()) == 0) return path;
  Log("Runtime folder: cannot write ", path, " (", std::strerror(errno), ")");
  unlink(part.c_str());
  return "";
}

void RemoveRuntimeFile(const std::string& path) { unlink(path.c_str()); }

void RemoveRuntimeFolder() {
  if (runtime.path.empty()) return;
  // Only this run writes in the folder, so everything in it goes.
  if (DIR* dir = opendir(runtime.path.c_str())) {
    while (const struct dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        unlinkat(dirfd(dir), entry->d_name, 0);
      }
    }
    closedir(dir);
  }
  rmdir(runtime.path.c_str());
  runtime.path.clear();
}
