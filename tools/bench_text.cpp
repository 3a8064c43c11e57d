// Times the drawing of the now-playing text: the UTF-8 text call with its
// font fallback and width fitting, against the font library's plain rendering
// of the same bytes (what text drawing was before), in the same run.
//
//   bench_text [ROUNDS]
//
// Run from the project root (it loads font/). Headless. Each round draws the
// two headings (22 px) and six track lines (16 px) of one album, as the display
// does on every track change, both ways, for four kinds of album: short Latin
// names, Cyrillic, Japanese (with a CJK font installed) and 10 KB titles. Prints
// the median time of a round each way and their ratio.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/draw.h"

namespace {

using Clock = std::chrono::steady_clock;

struct albumcase {
  const char* what;
  std::string artist, album, title;
};

// The text as SDL_ttf drew it before: its bytes as Latin-1, no fitting.
void DrawPlain(const std::string& text, int x, int y) {
  SDL_Surface* rendered = TTF_RenderText_Blended(font, text.c_str(), SDL_Color{150, 150, 250, 0});
  if (!rendered) return;
  SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(rendered, nullptr, screen, &at);
  SDL_FreeSurface(rendered);
}

void DrawFitted(const std::string& text, int x, int y) { DrawTextFitted(screen, text, x, y, 580, 150, 150, 250); }

template <class Draw>
double RoundMs(const albumcase& a, Draw draw) {
  Clock::time_point start = Clock::now();
  LoadFont(22);
  draw(a.artist, 220, 175);
  draw(a.album, 220, 200);
  LoadFont(16);
  for (int i = 0; i < 6; ++i) draw(" " + std::to_string(i + 1) + ". " + a.title, 220, 230 + 19 * i);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 2;
  screen = SDL_SetVideoMode(800, 458, 32, 0);
  LoadFont(16);
  if (!screen || !font) {
    std::fprintf(stderr, "bench_text: run from the project root (font/ is needed)\n");
    return 2;
  }
  const albumcase cases[] = {
      {"short Latin", "Bj\xC3\xB6rk", "D\xC3\xA9" "but", "Human Behaviour"},
      {"Cyrillic", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 \xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8",
       "\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0 \xD0\xBF\xD0\xBE \xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB8 \xD0\xA1\xD0\xBE\xD0\xBB\xD0\xBD\xD1\x86\xD0\xB5"},
      {"Japanese", "\xE5\x9D\x82\xE6\x9C\xAC\xE9\xBE\x8D\xE4\xB8\x80", "\xE6\x88\xA6\xE5\xA0\xB4\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xAA\xE3\x83\xBC",
       "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C"},
      {"10 KB titles", "Band", std::string(10240, 'W'), std::string(10240, 'W')},
  };
  std::printf("%-14s %12s %12s %8s\n", "album", "plain ms", "UTF-8 ms", "ratio");
  for (const albumcase& a : cases) {
    std::vector<double> plain, fitted;
    for (int r = 0; r < 20; ++r) RoundMs(a, DrawPlain), RoundMs(a, DrawFitted);  // caches warm
    for (int r = 0; r < rounds; ++r) {
      plain.push_back(RoundMs(a, DrawPlain));
      fitted.push_back(RoundMs(a, DrawFitted));
    }
    const double p = Median(plain), f = Median(fitted);
    std::printf("%-14s %12.3f %12.3f %8.2f\n", a.what, p, f, f / p);
  }
  TTF_Quit();
  SDL_Quit();
  return 0;
}
