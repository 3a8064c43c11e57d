/*
 * Adds one line per track heard to a log that is only ever appended to. AppendScrobble takes the
 * file's size first, since that decides whether the header is needed and where to cut if the
 * single write falls short.
 */
#include "host/scrobblelog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/log.h"
#include "host/settings.h"

namespace {

std::string Field(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Tabs and line breaks separate fields and records, so one inside a tag would shift what
    // follows.
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// Writes text at the end of fd in one write; a short write is taken back to size.
bool WriteWhole(int fd, off_t size, const std::string& text) {
  const ssize_t n = write(fd, text.data(), text.size());
  if (n == static_cast<ssize_t>(text.size())) return true;
  // A short write sets no errno, so it is reported as a full disk.
  const int error = n < 0 ? errno : ENOSPC;
  if (n > 0 && ftruncate(fd, size) != 0) Log("Scrobble log: could not cut off a part line: ", std::strerror(errno));
  errno = error;
  return false;
}

}  // namespace

std::string ScrobbleHeader(const std::string& client) {
  return "#AUDIOSCROBBLER/1.1\n#TZ/UTC\n#CLIENT/" + Field(client) + "\n";
}

std::string ScrobbleLine(const scrobblestruct& s) {
  // An unknown number leaves its field empty, but the tabs around it stay and later fields keep
  // their places.
  const std::string number = s.track > 0 ? std::to_string(s.track) : "";
  return Field(s.artist) + "\t" + Field(s.album) + "\t" + Field(s.title) + "\t" + number + "\t" +
         std::to_string(s.length) + "\tL\t" + std::to_string(s.started) + "\t" + Field(s.mbid) + "\n";
}

bool AppendScrobble(const scrobblestruct& s, const std::string& client) {
  const std::string path = confprefix + ".scrobbler.log";
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  struct stat info {};
  bool ok = fd >= 0 && fstat(fd, &info) == 0;
  if (ok) {
    // Header and first line share one write; when that is cut back to size 0, the next call writes
    // the header again.
    const std::string text = (info.st_size == 0 ? ScrobbleHeader(client) : "") + ScrobbleLine(s);
    ok = WriteWhole(fd, info.st_size, text);
  }
  // Saved before close, which may change errno.
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!ok) Log("Scrobble log: could not write to ", path, ": ", std::strerror(error));
  return ok;
}
