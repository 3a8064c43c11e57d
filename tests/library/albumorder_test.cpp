// The album order. Built into the library tests and once more with each sign of plain char
// (-fsigned-char as on x86, -funsigned-char as on the handheld's ARM): the answers must not differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/scan.h"

TEST(StringCompare, CaseInsensitivePathOrderShorterFirst) {
  struct Case {
    const char* left;
    const char* right;
    bool before;
  } cases[] = {
      {"/m/abc", "/m/ABD", true},   {"/m/ABD", "/m/abc", false},     {"/m/ab", "/m/abc", true},
      {"/m/abc", "/m/ab", false},   {"/m/abc", "/m/abc", false},     {"/m/ABC", "/m/abc", false},
      {"/m/abc", "/m/ABC", false},  {"/m/Rock - Live", "/m/Rock/Abba", true},
      {"/m/Rock/Abba", "/m/Rock - Live", false}, {"", "a", true},   {"", "", false},
      {"/m/a/z", "/m/B", true},     {"/m/_x", "/m/a", true},         {"/m/Z", "/m/_", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stringCompare(c.left, c.right), c.before) << '"' << c.left << "\" < \"" << c.right << '"';
  }
}

// Bytes above 0x7F compare by their unsigned value: after every ASCII character (DEL included),
// lower lead bytes first, and without folding of letter case.
TEST(StringCompare, BytesAboveAsciiComeAfterAsciiAsUnsigned) {
  struct Case {
    const char* left;
    const char* right;
    bool before;
  } cases[] = {
      {"/m/zoo", "/m/\xC3\xA9t\xC3\xA9", true},  {"/m/\xC3\xA9t\xC3\xA9", "/m/zoo", false},
      {"/m/\x7F", "/m/\x80", true},              {"/m/\x80", "/m/\x7F", false},
      {"/m/\xC9", "/m/\xE9", true},              {"/m/\xE9", "/m/\xC9", false},
      {"/m/\xFF", "/m/\xFE", false},             {"/m/~", "/m/\xC2\xA0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stringCompare(c.left, c.right), c.before) << '"' << c.left << "\" < \"" << c.right << '"';
  }
}

TEST(StringCompare, AlbumsInAnyScriptSortTheSameOnEveryProcessor) {
  std::vector<std::string> albums = {"/m/坂本龍一", "/m/ZZ Top", "/m/Сплин", "/m/abba", "/m/Ölfarben", "/m/ABBA/Gold"};
  std::sort(albums.begin(), albums.end(), stringCompare);
  const std::vector<std::string> expected = {"/m/abba", "/m/ABBA/Gold", "/m/ZZ Top", "/m/Ölfarben", "/m/Сплин",
                                             "/m/坂本龍一"};
  EXPECT_EQ(albums, expected);
}
