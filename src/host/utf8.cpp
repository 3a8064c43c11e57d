/*
 * Decodes one character per call without keeping state; length is at least 1 even for bad bytes,
 * so a caller stepping by it advances.
 */
#include "host/utf8.h"

Utf8Step Utf8At(const std::string& text, size_t pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  const size_t more = lead < 0xC2 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : 0;
  if (more == 0) return {0, 1, false};
  // Drops the length bits: 0xE2 has more = 2, mask 0x0F, leaving 2.
  uint32_t code = lead & (0x3F >> more);
  for (size_t i = 1; i <= more; ++i) {
    if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return {0, i, false};
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  // Indexed by more: E0 80 80 gives 0, below 0x800, so it is refused.
  const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 1, false};
  return {code, more + 1, true};
}
