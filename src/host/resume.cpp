// The resume file: four key=value lines (six in the newest-first order) in the settings folder, replaced whole.
#include "host/resume.h"

#include <cstdio>

#include "host/probes.h"
#include "host/settings.h"

bool WriteResumeFile(const std::string& filename, const resumestruct& point) {
  // The folder line depends on the order line: with order empty, a filled albumpath is not
  // written.
  const std::string content = "tracknum=" + point.tracknum + "\nalbumplaying=" + point.albumplaying +
                              "\nalbumname=" + point.albumname +
                              "\nposition=" + point.position + "\n" +
                              (point.order.empty() ? "" : "order=" + point.order + "\n") +
                              (point.order.empty() || point.albumpath.empty() ? "" : "albumpath=" + point.albumpath + "\n");
  // The rename comes last, so a failed write leaves the earlier resume point readable.
  return WriteFileAtomically(confprefix + filename, content);
}

void RemoveResumeFile(const std::string& filename) { std::remove((confprefix + filename).c_str()); }

bool ReadResumeFile(const std::string& filename, resumestruct& point) {
  // getparam gives an empty string for a missing file as for a missing key, so absence is tested
  // here.
  if (!FileExists(confprefix + filename)) return false;
  // getparam compares only the start of a line, so no key may be the beginning of another.
  point.albumname = getparam(filename, "albumname");
  point.tracknum = getparam(filename, "tracknum");
  point.albumplaying = getparam(filename, "albumplaying");
  point.position = getparam(filename, "position");
  // A file without this line reads as empty, which means path order.
  point.order = getparam(filename, "order");
  point.albumpath = getparam(filename, "albumpath");
  return true;
}
