// The string helpers applied to shell output: RemoveQuotes and tokenize.
// The input's first byte picks the delimiters: an even byte takes the
// program's own line delimiters "\n\r"; an odd byte b takes the next
// (b / 2) % 5 bytes ("7 ,..." splits at blanks and commas). The rest is the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/settings.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

size_t Quotes(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\'')); }

std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
  return text;
}

// Up to two quotes go, the first ones, and none when the text begins with one.
void CheckRemoveQuotes(const std::string& text) {
  const std::string result = RemoveQuotes(text);
  const std::string context = Printable(text) + " gave " + Printable(result);
  const bool leading = !text.empty() && text[0] == '\'';
  const size_t removed = leading ? 0 : std::min<size_t>(2, Quotes(text));
  Check(WithoutQuotes(result) == WithoutQuotes(text), "RemoveQuotes changed more than quotes", context);
  Check(Quotes(text) - Quotes(result) == removed, "RemoveQuotes removed the wrong number of quotes", context);
  if (removed == 2) {
    // Whatever follows the second quote stays as it was.
    size_t second = text.find('\'', text.find('\'') + 1);
    Check(result.compare(second - 1, std::string::npos, text, second + 1, std::string::npos) == 0,
          "RemoveQuotes removed a later quote", context);
  }
}

// The new entries are the maximal runs of non-delimiters, in order, behind the old ones.
void CheckTokenize(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> tokens = {"earlier entry"};
  tokenize(text, tokens, delimiters);
  const std::string context = Printable(text) + " split at " + Printable(delimiters);
  Check(!tokens.empty() && tokens[0] == "earlier entry", "tokenize touched an earlier entry", context);
  size_t pos = 0;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    Check(!token.empty(), "tokenize gave an empty entry", context);
    Check(token.find_first_of(delimiters) == std::string::npos, "an entry holds a delimiter", context);
    pos = text.find_first_not_of(delimiters, pos);
    Check(pos != std::string::npos && text.compare(pos, token.size(), token) == 0,
          "entry " + std::to_string(i) + " is not the next run", context + " entry " + Printable(token));
    pos += token.size();
    Check(pos == text.size() || delimiters.find(text[pos]) != std::string::npos,
          "entry " + std::to_string(i) + " stops inside a run", context);
  }
  Check(text.find_first_not_of(delimiters, pos) == std::string::npos, "tokenize left out a run", context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t count = data[0] % 2 == 0 ? 0 : std::min<size_t>((data[0] / 2) % 5, rest.size());
  const std::string delimiters = data[0] % 2 == 0 ? std::string("\n\r") : rest.substr(0, count);
  const std::string text = rest.substr(count);
  CheckRemoveQuotes(text);
  CheckTokenize(text, delimiters);
  return 0;
}
