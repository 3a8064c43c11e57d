// Cue sheets: the tracks of a CD kept as one file, read with libcue. The text is made UTF-8 first
// (SheetText), then parsed; nothing here opens the files a sheet names.
#pragma once

#include <string>
#include <vector>

// One track of a sheet.
struct cuetrackstruct {
  std::string file;       // the FILE it lies in, as the sheet names it
  std::string title;      // empty when the sheet gives none
  std::string performer;  // the track's own, empty when the sheet gives none
  int number;             // its place among the sheet's tracks, from 1
  long long startms;      // INDEX 01 in milliseconds from the start of its file
};

struct cuesheetstruct {
  std::string title;      // the album's, from the header
  std::string performer;  // the album's, from the header
  std::vector<cuetrackstruct> tracks;
};

// The largest sheet read; anything longer is no sheet (a real one of 99 tracks with every comment
// is a few tens of KiB).
const size_t MaxCueSheetBytes = 256 * 1024;

// A sheet's bytes as UTF-8. UTF-8, with or without its byte order mark, is taken as it is. Other
// bytes are read as Windows-1252 when they look like Western text written in it: every run of bytes
// above 0x7F is at most two long and each of them is a letter or a common sign there. Anything else
// (Cyrillic, Greek or Japanese code pages, binary rubbish) keeps its ASCII and shows every byte that
// is not UTF-8 as U+FFFD: an honest mark instead of wrong letters.
std::string SheetText(const std::string& bytes);

// Reads a sheet. False, with why set to a short reason, when the bytes are no sheet: too long, not
// text, not understood by libcue, no tracks, or a track without its INDEX 01.
bool ReadCueSheet(const std::string& bytes, cuesheetstruct& sheet, std::string& why);
