// The program's one UTF-8 decoder: what each step reads, and how far it moves
// over bytes that are not UTF-8 (the text drawn shows one replacement mark for
// each such step; the session bus reads the bytes as Latin-1).
#include "host/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8At, CharactersAndTheBytesPassedOverWhereNoneStarts) {
  struct Case {
    const char* what;
    std::string text;
    bool valid;
    uint32_t code;
    size_t length;
  } cases[] = {
      {"ASCII", "A", true, 'A', 1},
      {"two bytes", "\xC3\xA9", true, 0xE9, 2},
      {"three bytes", "\xE2\x82\xAC", true, 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x8E\xB5", true, 0x1F3B5, 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"a stray continuation", "\x80", false, 0, 1},
      {"Latin-1 e acute before ASCII", "\xE9t", false, 0, 1},
      {"a lead no character has", "\xF5\x80\x80\x80", false, 0, 1},
      {"too long a form of '/'", "\xC0\xAF", false, 0, 1},
      {"too long a form, three bytes", "\xE0\x80\xAF", false, 0, 1},
      {"a surrogate", "\xED\xA0\x80", false, 0, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 0, 1},
      {"cut short by the end", "\xE2\x82", false, 0, 2},
      {"cut short by ASCII", "\xF0\x9F\x8Ex", false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Step step = Utf8At(c.text, 0);
    EXPECT_EQ(step.valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(step.code, c.code);
    }
    EXPECT_EQ(step.length, c.length);
  }
}

}  // namespace
