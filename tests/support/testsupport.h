// Helpers shared by the tests: scratch folders, generated tracks, captured log,
// scoped changes of the environment and probe paths, waiting on a condition.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "journal.h"

// A fresh folder under /tmp, removed with everything in it when it goes out of scope.
struct ScratchDir {
  std::string path;
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // path + "/" + name
  std::string operator/(const std::string& name) const;
};

// The program's own artwork is what lies under gfx/ below its working folder:
// while one of these lives, the working folder is `folder` (which gets a gfx/),
// so that pictures written to Artwork(name) load as the program's artwork.
struct ArtworkFolder {
  explicit ArtworkFolder(const std::string& folder);
  ~ArtworkFolder();
  ArtworkFolder(const ArtworkFolder&) = delete;
  ArtworkFolder& operator=(const ArtworkFolder&) = delete;
  // "gfx/" + name, relative to `folder`.
  std::string Artwork(const std::string& name) const { return "gfx/" + name; }
  std::string previous;
};

// Sets an environment variable (or, with a null value, removes it) while it
// lives; its old value, or its absence, comes back however the scope ends (a
// failed ASSERT included). Scopes nest: the inner one restores what the outer set.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // Changes the value again; the destructor still restores the one before the scope.
  void Set(const char* value);
  void Set(const std::string& value) { Set(value.c_str()); }

 private:
  std::string name_, old_;
  bool had_;
};

// A HOME of its own while it lives.
struct ScopedHome : ScopedEnv {
  explicit ScopedHome(const std::string& home) : ScopedEnv("HOME", home) {}
};

// Points the handheld's probe path (PandoraProbePath) at `path` while it
// lives: a folder that exists there makes the host a Pandora.
class ScopedProbePath {
 public:
  explicit ScopedProbePath(const std::string& path);
  ~ScopedProbePath();
  ScopedProbePath(const ScopedProbePath&) = delete;
  ScopedProbePath& operator=(const ScopedProbePath&) = delete;

 private:
  std::string old_;
};

// Asks `done` every few milliseconds until it holds or `limit` has passed;
// true when it held. For conditions no journal (journal.h) announces.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

// Creates a folder and its missing parents.
void MakeDirs(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& content);
std::string ReadTextFile(const std::string& path);

// A short tagged audio file made by tools/make-track.sh (format by ending, in any case).
// An empty track or disc writes no such tag.
void MakeTrack(const std::string& path, const std::string& title, const std::string& artist,
               const std::string& album, const std::string& track, double seconds = 0.3, int freq = 440,
               const std::string& disc = "");

// A HOME whose MPlayer configuration selects the null audio output.
void WriteNullAudioMplayerConfig(const std::string& home);
// A HOME whose mpv configuration (~/.config/mpv/mpv.conf) selects the null audio output.
void WriteNullAudioMpvConfig(const std::string& home);

// Project folders, for fixtures and assets.
std::string SourceDir();
std::string BinaryDir();

// Log capture around a block of code: start, run, then take the text written to stdout.
void StartLogCapture();
std::string StopLogCapture();
// The lines of a captured log.
std::vector<std::string> LogLines(const std::string& log);
// Index of the first line equal to text (or starting with it when prefix is true), -1 when none.
int FindLine(const std::vector<std::string>& lines, const std::string& text, bool prefix = false);

// The program's window on SDL's dummy video driver: SDL video and SDL_ttf
// started, 800 x 458 x 32 set as the video mode and stored in `screen`.
// Later calls return the window already open. The one way a test opens it.
SDL_Surface* OpenTestWindow();

// One pixel's colour, whatever the surface's format.
struct RGB {
  int r, g, b;
  bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const RGB& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const RGB& c);
RGB PixelAt(SDL_Surface* surface, int x, int y);
// Equal within tolerance on each channel. SDL's alpha blits (scaled pictures
// carry an alpha channel) can be one step off the picture's own value.
bool CloseTo(const RGB& a, const RGB& b, int tolerance = 2);

// Display updates (SDL_Flip) made since the last ResetFlipCount. A test program
// that calls these gets a counting SDL_Flip that forwards to SDL's own.
int FlipCount();
void ResetFlipCount();
