// The texts the desktop's media controls carry: bus strings must be valid UTF-8 and file URLs plain
// ASCII, whatever bytes the tags and the folder names hold.
#include "app/mpris.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {
// One text as given, the form expected back, and a label printed when they differ.
struct TextCase {
  std::string in;
  std::string out;
  const char* what;
};
}  // namespace

// Well-formed UTF-8 passes unchanged; a byte that is not part of it becomes the two-byte form of
// the Latin-1 character. 0xE9 gives 0xC3 (0xC0 plus its top two bits) and 0xA9 (0x80 plus its low
// six).
TEST(MprisTextTest, BusTextKeepsUtf8AndReadsOtherBytesAsLatin1) {
  const std::vector<TextCase> cases = {
      {"", "", "empty"},
      {"Plain title 09", "Plain title 09", "ASCII"},
      {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "2-, 3- and 4-byte UTF-8"},
      {"Caf\xE9", "Caf\xC3\xA9", "Latin-1 e acute"},
      {"\xFF\x80", "\xC3\xBF\xC2\x80", "bytes that never start UTF-8"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF", "overlong slash"},
      {"\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF", "overlong three bytes"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", "UTF-16 surrogate"},
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", "above U+10FFFF"},
      {"ab\xE2\x82", "ab\xC3\xA2\xC2\x82", "sequence cut at the end"},
      {"\xE2(\xA1", "\xC3\xA2(\xC2\xA1", "sequence broken in the middle"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(BusText(c.in), c.out) << c.what;
}

// Encoding goes byte by byte, with upper-case hex digits, and the slashes stay. Bytes are not
// converted as BusText does: a lone 0xE9 becomes %E9, so the URL still names the same file.
TEST(MprisTextTest, FileUrlsAreAbsoluteAndPercentEncoded) {
  // With a null buffer getcwd allocates the text itself, so it is copied and then freed.
  char* here = getcwd(nullptr, 0);
  const std::string cwd = here;
  free(here);
  const std::vector<TextCase> cases = {
      {"/music/a/01.mp3", "file:///music/a/01.mp3", "plain"},
      {"/m/Band - Live (1999)/cover.png", "file:///m/Band%20-%20Live%20%281999%29/cover.png", "spaces, brackets"},
      {"/m/100%/#1?.mp3", "file:///m/100%25/%231%3F.mp3", "percent, hash, question mark"},
      {"/m/Caf\xC3\xA9/\xE9.ogg", "file:///m/Caf%C3%A9/%E9.ogg", "UTF-8 and a Latin-1 byte"},
      {"/m/line\nbreak.mp3", "file:///m/line%0Abreak.mp3", "line break"},
      {"/m/a_b.c~d", "file:///m/a_b.c~d", "unreserved marks"},
      {"Music/x.mp3", "file://" + cwd + "/Music/x.mp3", "relative to the working folder"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(FileUrl(c.in), c.out) << c.what;
}
