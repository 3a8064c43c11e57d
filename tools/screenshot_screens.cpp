// Paints the main and help screens off-screen (SDL's dummy video driver) and
// saves them as pictures, for looking at the artwork and layout.
//
// Run from the project folder (the pictures and the font are read from gfx/ and font/):
//   build-*/screenshot_screens [output folder, default /tmp/ondrel-screens]
// Writes main.png (strip of generated covers, centre slot without cover, an album
// playing), main-idle.png (first start: nothing playing, first album centred) and
// help.png; BMP files when ImageMagick's convert is not there.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/state.h"
#include "gui/draw.h"
#include "gui/thumbnails.h"
#include "screens/helpscreen.h"
#include "screens/layout.h"
#include "screens/paint.h"

namespace {
struct Lists {
  std::vector<buttonstruct> CheckboxList, PlayList, CoverList, ButtonList, NavList, ProgressList;
};

// A cover picture: a two-colour field with bands, different for every seed.
std::string MakeCover(const std::string& folder, int seed) {
  static const Uint8 palette[][3] = {{200, 80, 60},  {60, 140, 200}, {230, 190, 70}, {90, 170, 110},
                                     {150, 90, 190}, {220, 120, 160}, {70, 70, 90},  {240, 240, 230}};
  const Uint8* a = palette[seed % 8];
  const Uint8* b = palette[(seed * 3 + 2) % 8];
  SDL_Surface* cover = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 300, 32, 0xff0000, 0xff00, 0xff, 0);
  DrawHorizLine(cover, 0, 300, 0, a[0], a[1], a[2], 300);
  for (int band = 0; band < 5; ++band) {
    DrawHorizLine(cover, 0, 300, 40 + band * 50 + seed * 3, b[0], b[1], b[2], 12 + band * 4);
  }
  DrawVertLine(cover, 0, 300, 60 + seed * 20, b[0] / 2, b[1] / 2, b[2] / 2, 30);
  LoadFont(40);
  DrawText(cover, ("Album " + std::to_string(seed + 1)).c_str(), 30, 230, 255, 255, 255);
  const std::string path = folder + "/cover" + std::to_string(seed) + ".bmp";
  SDL_SaveBMP(cover, path.c_str());
  SDL_FreeSurface(cover);
  return path;
}

// What the now-playing display shows while an album plays.
void DrawSampleTrackList() {
  ClearInfoArea();
  LoadFont(22);
  DrawText(screen, "The Sample Band", 220, 175, 150, 150, 250);
  DrawText(screen, "Songs for Long Drives", 220, 200, 150, 150, 250);
  LoadFont(16);
  static const char* const titles[] = {"Ignition", "Motorway at Dawn", "Service Station Coffee",
                                       "Roundabouts", "Headlights", "Almost Home"};
  for (int i = 0; i < 6; ++i) {
    const std::string line = " " + std::to_string(i + 1) + ". " + titles[i];
    const bool current = i == 2;
    DrawText(screen, line.c_str(), 220, 230 + 19 * i, current ? 50 : 120, current ? 250 : 120,
             current ? 50 : 200);
  }
  DrawHorizLine(screen, BarLeft, BarLeft + BarWidth * 2 / 5, ProgressY, 0, 200, 0, 7);
  SDL_Flip(screen);
}

void Save(const std::string& outdir, const std::string& name) {
  const std::string bmp = outdir + "/" + name + ".bmp";
  SDL_SaveBMP(screen, bmp.c_str());
  const std::string cmd = "convert '" + bmp + "' '" + outdir + "/" + name + ".png' 2>/dev/null && rm -f '" +
                          bmp + "'";
  if (std::system(cmd.c_str()) != 0) std::printf("kept %s\n", bmp.c_str());
  std::printf("wrote %s/%s\n", outdir.c_str(), name.c_str());
}

void PaintMain(Lists& l, const std::vector<std::string>& covers, bool playing) {
  activescreen = MAIN_SCREEN;
  for (int i = 0; i < 7; ++i) {
    const bool stub = !playing && i < 3;
    const bool missing = playing && i == 3;
    l.CoverList[i].imageup = (stub || missing) ? "gfx/nocover.png" : covers[i];
    l.CoverList[i].imagedown = stub ? "stub" : "/music/The Sample Band/Songs for Long Drives";
  }
  l.PlayList[0].imageup = playing ? covers[1] : "gfx/noselection.png";
  SetArrows(l.NavList, playing ? 5 : 1, 14);
  DrawScreen(MAIN_SCREEN, l.CheckboxList, l.PlayList, l.ButtonList, l.NavList);
  DrawButtons(screen, l.CoverList, true);
  if (playing) DrawSampleTrackList();
}

void PaintHelp(Lists& l) {
  activescreen = HELP_SCREEN;
  DrawScreen(HELP_SCREEN, l.CheckboxList, l.PlayList, l.ButtonList, l.NavList);
  DrawHelp();
}
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SetThumbnailFolder("");  // nothing written into the cache folder of whoever makes the pictures
  const std::string outdir = argc > 1 ? argv[1] : "/tmp/ondrel-screens";
  mkdir(outdir.c_str(), 0755);
  if (SDL_Init(SDL_INIT_VIDEO) < 0 || TTF_Init() == -1) return 1;
  screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0);
  if (!screen) return 1;
  char tmpl[] = "/tmp/ondrel-shots-XXXXXX";
  const std::string scratch = mkdtemp(tmpl) ? tmpl : "/tmp";
  std::vector<std::string> covers;
  for (int i = 0; i < 7; ++i) covers.push_back(MakeCover(scratch, i));
  confprefix = scratch + "/";
  Lists l;
  BuildLists(l.CheckboxList, l.PlayList, l.CoverList, l.ButtonList, l.NavList, l.ProgressList);
  PaintMain(l, covers, false);
  Save(outdir, "main-idle");
  PaintMain(l, covers, true);
  Save(outdir, "main");
  PaintHelp(l);
  Save(outdir, "help");
  std::system(("rm -rf '" + scratch + "'").c_str());
  SDL_Quit();
  return 0;
}
