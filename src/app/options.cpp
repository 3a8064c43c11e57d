/*
 * Turns the first command-line argument into texts and an exit status; ParseOptions only fills the
 * struct, and OptionsEndTheRun does the printing and passes the status on.
 */
#include "app/options.h"

#include <cstdio>

#include "screens/layout.h"

namespace {
std::string Usage() {
  return "Usage: ondrel [--help | --version]\n"
         "A full-screen album player: a strip of album covers, whole albums played in track order.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "Without options it opens its window and plays the albums of the music folder named in\n"
         "~/.ondrel/ondrel.conf (looked for on the first start). It reads its pictures from the\n"
         "working folder; the installed 'ondrel' command starts it from there.\n"
         "Web page: " + std::string(ProjectWebPage) + "\n";
}

void Print(std::FILE* stream, const std::string& text) {
  // With --help, err stays empty, so standard error is not touched.
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}
}  // namespace

optionsstruct ParseOptions(int argc, const char* const* argv) {
  optionsstruct result;
  // Without an argument the defaults stand, run stays true, and argv[1] is not read.
  if (argc < 2) return result;
  std::string first = argv[1];
  // Set before the comparisons, so an unknown word ends the run too; later arguments are ignored:
  // "--version --help" prints just the version.
  result.run = false;
  if (first == "--help" || first == "-h") {
    result.out = Usage();
  } else if (first == "--version") {
    result.out = std::string("Ondrel ") + version + "\n";
  } else {
    result.exitstatus = 2;
    result.err = "ondrel: unknown option '" + first + "'\n" + Usage();
  }
  return result;
}

bool OptionsEndTheRun(int argc, const char* const* argv, int& exitstatus) {
  optionsstruct options = ParseOptions(argc, argv);
  // exitstatus keeps the caller's value when the player is to run.
  if (options.run) return false;
  Print(stdout, options.out);
  Print(stderr, options.err);
  exitstatus = options.exitstatus;
  return true;
}
