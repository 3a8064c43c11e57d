// Names as real music libraries have them, for the text drawing tests.
#pragma once

#include <string>
#include <vector>

struct namecase {
  const char* what;
  std::string text;
};

// Accented Latin, Greek, Cyrillic, Japanese, Korean, emoji, typography,
// invalid UTF-8 bytes and a 10 KB title.
const std::vector<namecase>& NamesInEveryScript();
