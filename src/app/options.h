// The command line. The player itself takes no options; these only print something and end the
// run before anything of the start-up happens (no window, no settings folder, no log).
#pragma once

#include <string>

// What the command line asks for: the player's start, or texts to print and an exit status.
struct optionsstruct {
  bool run = true;       // start the player
  int exitstatus = 0;    // the status to end with when not
  std::string out;       // for standard output
  std::string err;       // for standard error
};

// --help or -h: the usage, status 0; --version: the version, status 0; anything else: a note and
// the usage on standard error, status 2. Arguments are read in order; the first one decides.
optionsstruct ParseOptions(int argc, const char* const* argv);

// Parses, prints what there is to print, and says whether the run ends here (status in exitstatus).
bool OptionsEndTheRun(int argc, const char* const* argv, int& exitstatus);
