// The media search's reading of the mount listing: split into lines, each
// line turned into the folder "/media/" + its label. The input is the listing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/settings.h"
#include "library/musicdir.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

// "/media/" + the text after the first "[" (all of it without one), less its last character.
void CheckLine(const std::string& line) {
  const std::string path = MediaPathFromMountLine(line);
  const std::string context = Printable(line) + " gave " + Printable(path);
  Check(path.compare(0, 7, "/media/") == 0, "the path is not under /media/", context);
  const size_t bracket = line.find('[');
  const std::string rest = bracket == std::string::npos ? line : line.substr(bracket + 1);
  const std::string label = path.substr(7);
  Check(label.size() == (rest.empty() ? 0 : rest.size() - 1) && rest.compare(0, label.size(), label) == 0,
        "the label is not what follows the bracket less one character", context);
  if (bracket != std::string::npos && line.back() == ']' && line.find('[', bracket + 1) == std::string::npos) {
    Check(line.compare(bracket, std::string::npos, "[" + label + "]") == 0, "the label lost its brackets badly",
          context);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string listing(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  tokenize(listing, lines, "\n\r");
  for (const std::string& line : lines) CheckLine(line);
  CheckLine(listing);  // a listing that never got split: any bytes at all
  return 0;
}
