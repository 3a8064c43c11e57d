// Cue sheets read with libcue, after their text has been made UTF-8.
#include "library/cuesheet.h"

#include <libcue.h>

#include <cstdint>

#include "host/utf8.h"

namespace {

const char Bom[] = "\xEF\xBB\xBF";
const char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool High(unsigned char c) { return c >= 0x80; }

// Windows-1252's characters at 0x80 ... 0x9F; 0 where it has none. From 0xA0 on it is Latin-1.
const uint16_t Cp1252Upper[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t Cp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? Cp1252Upper[c - 0x80] : c; }

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const Utf8Step step = Utf8At(text, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// Western text in Windows-1252: its bytes above 0x7F are accented letters and signs standing alone
// or in pairs between ASCII ("Café", "ação"), and every one of them is a character there. Words of
// other code pages are runs of such bytes.
bool LooksLikeCp1252(const std::string& text) {
  size_t run = 0;
  for (unsigned char c : text) {
    if (!High(c)) {
      run = 0;
      continue;
    }
    if (++run > 2 || Cp1252(c) == 0) return false;
  }
  return true;
}

std::string FromCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (unsigned char c : text) AppendUtf8(out, Cp1252(c));
  return out;
}

// The UTF-8 in text kept, every piece that is not UTF-8 shown as U+FFFD.
std::string MarkingUnreadable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Step step = Utf8At(text, i);
    if (step.valid) {
      out.append(text, i, step.length);
    } else {
      out += Replacement;
    }
    i += step.length;
  }
  return out;
}

// Text a sheet may hold: no NUL and no control characters but tab, line ends and form feed. Binary
// files are turned away before libcue sees them.
bool PlainText(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
    if (c == 0x7F) return false;
  }
  return true;
}

std::string Field(const char* text) { return text ? text : ""; }

std::string CdText(Cdtext* cdtext, Pti what) { return cdtext ? Field(cdtext_get(what, cdtext)) : ""; }

// CD frames (75 a second) in milliseconds.
long long FramesToMs(long frames) { return static_cast<long long>(frames) * 1000 / 75; }

// Owns what libcue parsed.
struct ParsedCd {
  Cd* cd;
  explicit ParsedCd(Cd* parsed) : cd(parsed) {}
  ~ParsedCd() {
    if (cd) cd_delete(cd);
  }
  ParsedCd(const ParsedCd&) = delete;
  ParsedCd& operator=(const ParsedCd&) = delete;
};

bool TakeTracks(const Cd* cd, cuesheetstruct& sheet, std::string& why) {
  const int count = cd_get_ntrack(cd);
  if (count <= 0) {
    why = "no tracks";
    return false;
  }
  for (int i = 1; i <= count; ++i) {
    const Track* track = cd_get_track(cd, i);
    if (!track) {
      why = "track " + std::to_string(i) + " is missing";
      return false;
    }
    const long start = track_get_index(track, 1);
    if (start < 0) {
      why = "track " + std::to_string(i) + " has no INDEX 01";
      return false;
    }
    Cdtext* cdtext = track_get_cdtext(track);
    sheet.tracks.push_back({Field(track_get_filename(track)), CdText(cdtext, PTI_TITLE), CdText(cdtext, PTI_PERFORMER),
                            i, FramesToMs(start)});
  }
  return true;
}

}  // namespace

std::string SheetText(const std::string& bytes) {
  const bool bom = bytes.compare(0, 3, Bom) == 0;
  const std::string text = bom ? bytes.substr(3) : bytes;
  if (ValidUtf8(text)) return text;
  if (!bom && LooksLikeCp1252(text)) return FromCp1252(text);
  return MarkingUnreadable(text);
}

bool ReadCueSheet(const std::string& bytes, cuesheetstruct& sheet, std::string& why) {
  sheet = cuesheetstruct();
  if (bytes.size() > MaxCueSheetBytes) {
    why = "larger than " + std::to_string(MaxCueSheetBytes / 1024) + " KiB";
    return false;
  }
  const std::string text = SheetText(bytes);
  if (!PlainText(text)) {
    why = "not text";
    return false;
  }
  // libcue writes a line to standard error for every character it cannot read: text without a track
  // and its index (libcue's words are upper case) is no sheet, and is not handed to it.
  if (text.find("TRACK") == std::string::npos || text.find("INDEX") == std::string::npos) {
    why = "not a cue sheet";
    return false;
  }
  ParsedCd parsed(cue_parse_string(text.c_str()));
  if (!parsed.cd) {
    why = "not a cue sheet";
    return false;
  }
  Cdtext* cdtext = cd_get_cdtext(parsed.cd);
  sheet.title = CdText(cdtext, PTI_TITLE);
  sheet.performer = CdText(cdtext, PTI_PERFORMER);
  if (!TakeTracks(parsed.cd, sheet, why)) {
    sheet = cuesheetstruct();
    return false;
  }
  return true;
}
