// Text: UTF-8 in one font, with the characters it lacks taken from an installed
// CJK font or shown as a replacement mark, cut to the width it has.
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "gui/draw.h"
#include "host/log.h"
#include "host/utf8.h"

namespace {
const char* const FontFile = "font/DejaVuSans-Bold.ttf";
// Fonts for the Chinese, Japanese and Korean characters the main font lacks;
// the first one installed is used. fonts-wqy-microhei is the one recommended.
const char* const FallbackFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};
const Uint16 REPLACEMENT = 0xFFFD;
const Uint16 ELLIPSIS = 0x2026;

int fontsize = 0;
TTF_Font* fallback = nullptr;
int fallbacksize = 0;

// The fallback font at the size of the main font, opened the first time a
// text needs it; null when none is installed.
TTF_Font* Fallback() {
  static const char* file = nullptr;
  static bool searched = false;
  if (!searched) {
    searched = true;
    for (const char* candidate : FallbackFonts) {
      if (access(candidate, R_OK) == 0) {
        file = candidate;
        break;
      }
    }
  }
  if (!file) return nullptr;
  if (fallback && fallbacksize == fontsize) return fallback;
  if (fallback) TTF_CloseFont(fallback);
  fallback = TTF_OpenFont(file, fontsize);
  fallbacksize = fontsize;
  if (!fallback) Log("Could not load font: ", file);
  return fallback;
}

// The next character of text at pos, which moves past it. A sequence cut
// short is one replacement character; so is every byte of one that encodes
// no character (too long a form, a surrogate, beyond the last code point).
Uint32 NextCharacter(const std::string& text, size_t& pos) {
  const Utf8Step step = Utf8At(text, pos);
  pos += step.length;
  return step.valid ? step.code : REPLACEMENT;
}

// A stretch of text drawn in one font, as the font library takes it (ends with 0).
struct runstruct {
  TTF_Font* face;
  std::vector<Uint16> chars;
};

// The font that draws code, and the character it draws for it.
TTF_Font* FaceFor(Uint32 code, Uint16& drawn) {
  drawn = static_cast<Uint16>(code);
  if (code <= 0xFFFF && TTF_GlyphIsProvided(font, drawn)) return font;
  TTF_Font* other = code <= 0xFFFF ? Fallback() : nullptr;
  if (other && TTF_GlyphIsProvided(other, drawn)) return other;
  drawn = REPLACEMENT;
  return font;
}

void Append(std::vector<runstruct>& runs, TTF_Font* face, Uint16 ch) {
  if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
  runs.back().chars.push_back(ch);
}

// The characters of text as they are drawn, each with its font.
void Characters(const std::string& text, std::vector<TTF_Font*>& faces, std::vector<Uint16>& chars) {
  for (size_t pos = 0; pos < text.size();) {
    Uint16 drawn;
    faces.push_back(FaceFor(NextCharacter(text, pos), drawn));
    chars.push_back(drawn);
  }
}

// The first count characters in runs of one font, "…" after them when asked.
std::vector<runstruct> Runs(const std::vector<TTF_Font*>& faces, const std::vector<Uint16>& chars, size_t count,
                            bool ellipsis) {
  std::vector<runstruct> runs;
  for (size_t i = 0; i < count; ++i) Append(runs, faces[i], chars[i]);
  if (ellipsis) Append(runs, font, ELLIPSIS);
  for (runstruct& run : runs) run.chars.push_back(0);
  return runs;
}

int RunsWidth(const std::vector<runstruct>& runs) {
  int total = 0;
  for (const runstruct& run : runs) {
    int w = 0, h = 0;
    if (TTF_SizeUNICODE(run.face, run.chars.data(), &w, &h) == 0) total += w;
  }
  return total;
}

int Advance(TTF_Font* face, Uint16 ch) {
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics(face, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

// The runs to draw in width: the whole text when it fits, else the longest
// beginning of it that fits with "…" after it. Only the glyphs up to the
// width are looked at, however long the text.
std::vector<runstruct> FittedRuns(const std::string& text, int width) {
  std::vector<TTF_Font*> faces;
  std::vector<Uint16> chars;
  Characters(text, faces, chars);
  const int room = width - Advance(font, ELLIPSIS);
  size_t keep = 0, count = chars.size();
  int advance = 0;
  size_t i = 0;
  for (; i < count && advance <= width; ++i) {
    advance += Advance(faces[i], chars[i]);
    if (advance <= room) keep = i + 1;
  }
  if (advance <= width) {
    std::vector<runstruct> whole = Runs(faces, chars, count, false);
    if (RunsWidth(whole) <= width) return whole;
  }
  std::vector<runstruct> cut = Runs(faces, chars, keep, true);
  while (keep > 0 && RunsWidth(cut) > width) cut = Runs(faces, chars, --keep, true);
  return cut;
}

// Draws the runs one after the other on the main font's baseline.
void DrawRuns(SDL_Surface* worksurf, const std::vector<runstruct>& runs, int x, int y, SDL_Color colour) {
  const int ascent = TTF_FontAscent(font);
  for (const runstruct& run : runs) {
    SDL_Surface* rendered = TTF_RenderUNICODE_Blended(run.face, run.chars.data(), colour);
    if (!rendered) continue;
    SDL_Rect dest = {static_cast<Sint16>(x), static_cast<Sint16>(y + ascent - TTF_FontAscent(run.face)), 0, 0};
    x += rendered->w;
    SDL_BlitSurface(rendered, nullptr, worksurf, &dest);
    SDL_FreeSurface(rendered);
  }
}
}  // namespace

void LoadFont(int size) {
  if (font) TTF_CloseFont(font);
  font = TTF_OpenFont(FontFile, size);
  fontsize = size;
  if (!font) Log("Could not load font: ", FontFile);
}

void DrawTextFitted(SDL_Surface* worksurf, const std::string& text, int x, int y, int width, int fr, int fg,
                    int fb) {
  if (!font || !worksurf || text.empty() || width <= 0) return;
  SDL_Color colour = {static_cast<Uint8>(fr), static_cast<Uint8>(fg), static_cast<Uint8>(fb), 0};
  // Nothing lands outside the area, whatever a glyph's overhang.
  SDL_Rect saved;
  SDL_GetClipRect(worksurf, &saved);
  SDL_Rect area = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                   static_cast<Uint16>(TTF_FontHeight(font))};
  SDL_SetClipRect(worksurf, &area);
  DrawRuns(worksurf, FittedRuns(text, width), x, y, colour);
  SDL_SetClipRect(worksurf, &saved);
}

int TextWidth(const std::string& text) {
  if (!font) return 0;
  std::vector<TTF_Font*> faces;
  std::vector<Uint16> chars;
  Characters(text, faces, chars);
  return RunsWidth(Runs(faces, chars, chars.size(), false));
}

void DrawText(SDL_Surface* worksurf, const char* text, int x, int y, int fr, int fg, int fb) {
  if (!text || !worksurf) return;
  DrawTextFitted(worksurf, text, x, y, worksurf->w - x, fr, fg, fb);
}
