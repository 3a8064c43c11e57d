// Reading UTF-8: the one decoder of the program (the text drawn, the text
// offered on the session bus).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One step through text at pos (pos < text.size()): a character and the bytes
// it takes, or where no character starts (valid false) the bytes to pass over as
// one unreadable piece: a sequence cut short by the end or by a byte that cannot
// continue it, lead and continuations together; any other byte alone (a stray
// continuation, a lead no character has, too long a form, a surrogate, beyond
// the last code point U+10FFFF).
struct Utf8Step {
  uint32_t code;
  size_t length;
  bool valid;
};
Utf8Step Utf8At(const std::string& text, size_t pos);
