/*
 * Finds the home folder from HOME, else from the user database, and puts it in place of a leading
 * ~ in paths. HomeFromShell uses the shell's answer for the log alone.
 */
#include "host/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/log.h"
#include "host/probes.h"
#include "host/settings.h"

namespace {

std::string HomeFromUserDatabase() {
  const passwd* entry = getpwuid(getuid());
  return (entry && entry->pw_dir) ? entry->pw_dir : "";
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return HomeFromUserDatabase();
}

std::string HomeFromShell(const homelogstruct& labels) {
  std::string line = systemcmd("set | grep ^HOME=");
  Log(labels.raw, line);
  // Cuts the newline that ends the output; on an empty string size() - 1 would wrap round.
  if (!line.empty()) line.erase(line.size() - 1);
  if (labels.cut) Log(labels.cut, line);
  line = RemoveQuotes(line);
  Log(labels.unquoted, line);
  return HomeFolder();
}

std::string ExpandHome(const std::string& path) {
  if (path != "~" && path.compare(0, 2, "~/") != 0) return path;
  std::string home = HomeFolder();
  // substr(1) keeps the slash: with home /home/user, ~/Music becomes /home/user/Music.
  return home.empty() ? path : home + path.substr(1);
}
