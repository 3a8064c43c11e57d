// The album order: stringCompare must be a strict weak ordering, or
// std::sort may run off the ends of the album list. The input holds three
// strings a, b and c (each ended by a backslash and another byte, "\\" for a
// backslash itself) and, after them, lines to sort.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/settings.h"
#include "library/scan.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

bool Less(const std::string& x, const std::string& y) { return stringCompare(x, y); }
bool Same(const std::string& x, const std::string& y) { return !Less(x, y) && !Less(y, x); }

std::string Pair(const std::string& x, const std::string& y) { return Printable(x) + " " + Printable(y); }

std::string FlipAsciiCase(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isupper(u)) c = static_cast<char>(std::tolower(u));
    else if (std::islower(u)) c = static_cast<char>(std::toupper(u));
  }
  return text;
}

void CheckPair(const std::string& x, const std::string& y) {
  Check(!(Less(x, y) && Less(y, x)), "both orders hold", Pair(x, y));
  Check(Less(FlipAsciiCase(x), y) == Less(x, y), "the order depends on ASCII case", Pair(x, y));
  if (x.size() < y.size() && y.compare(0, x.size(), x) == 0) Check(Less(x, y), "a prefix does not come first", Pair(x, y));
}

void CheckTriple(const std::string& a, const std::string& b, const std::string& c) {
  const std::string context = Pair(a, b) + " " + Printable(c);
  if (Less(a, b) && Less(b, c)) Check(Less(a, c), "less is not transitive", context);
  if (Same(a, b) && Same(b, c)) Check(Same(a, c), "equivalence is not transitive", context);
}

// Sorting any list must keep its entries and leave no neighbours out of order.
void CheckSort(std::vector<std::string> list) {
  std::vector<std::string> sorted = list;
  std::sort(sorted.begin(), sorted.end(), stringCompare);
  for (size_t i = 1; i < sorted.size(); ++i) {
    Check(!Less(sorted[i], sorted[i - 1]), "std::sort left neighbours out of order", Pair(sorted[i - 1], sorted[i]));
  }
  std::sort(list.begin(), list.end());
  std::sort(sorted.begin(), sorted.end());
  Check(list == sorted, "std::sort lost or changed entries");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string a = input.ConsumeRandomLengthString();
  const std::string b = input.ConsumeRandomLengthString();
  const std::string c = input.ConsumeRandomLengthString();
  const std::string rest = input.ConsumeRemainingBytesAsString();
  const std::string* all[] = {&a, &b, &c};
  for (const std::string* x : all) {
    Check(!Less(*x, *x), "a string comes before itself", Printable(*x));
    for (const std::string* y : all) CheckPair(*x, *y);
    for (const std::string* y : all) {
      for (const std::string* z : all) CheckTriple(*x, *y, *z);
    }
  }
  std::vector<std::string> list = {a, b, c, FlipAsciiCase(a), FlipAsciiCase(b), FlipAsciiCase(c)};
  tokenize(rest, list, "\n");
  CheckSort(list);
  return 0;
}
