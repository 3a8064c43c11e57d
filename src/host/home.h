// The user's home folder.
#pragma once

#include <string>

// The home folder exactly as the environment's HOME holds it (any character
// works); when HOME is unset or empty, the user database's entry; else empty.
std::string HomeFolder();

// Labels of the log lines written about the shell's HOME line: after its raw
// output, after the line end is cut (none: not logged) and after its quotes
// are taken out.
struct homelogstruct {
  const char* raw;
  const char* cut;
  const char* unquoted;
};

// Asks the shell for its HOME line and logs it under the given labels, as
// start-up and the music folder search always have; the folder itself comes
// from HomeFolder(), because the shell's quoting cannot be undone for every path.
std::string HomeFromShell(const homelogstruct& labels);

// A path from the settings: "~" alone or "~/" at its start stands for the home folder.
std::string ExpandHome(const std::string& path);
