/*
 * Gives tests their surroundings and the means to inspect results: scratch folders, files and
 * tracks made through shell commands, captured standard output, and a window whose pixels can be
 * read back. The scoped types change state of the whole process (working folder, environment,
 * PandoraProbePath), saving the old value on construction and restoring it on destruction, so
 * overlapping ones must end in reverse order. An ASSERT here ends just the helper it stands in;
 * the calling test runs on with the failure recorded.
 */
#include "testsupport.h"

#include <SDL_ttf.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/state.h"
#include "gui/thumbnails.h"
#include "host/probes.h"

namespace {
// No test keeps cover thumbnails in the cache folder of whoever runs it; the
// thumbnail tests give them a scratch folder of their own.
const bool thumbnailsOff = (SetThumbnailFolder(""), true);
}  // namespace

ScratchDir::ScratchDir() {
  // A writable array, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/ondrel-test-XXXXXX";
  char* made = mkdtemp(pattern);
  if (!made) ADD_FAILURE() << "mkdtemp failed";
  path = made ? made : "/tmp";
}

ScratchDir::~ScratchDir() {
  // Permissions come back first, since rm cannot empty a folder a test has made unwritable. After
  // the semicolon, the status checked is that of rm alone.
  std::string cmd = "chmod -R u+rwx '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
}

std::string ScratchDir::operator/(const std::string& name) const { return path + "/" + name; }

ArtworkFolder::ArtworkFolder(const std::string& folder) {
  char* here = getcwd(nullptr, 0);
  previous = here ? here : ".";
  free(here);
  // Made before chdir, so a relative folder is resolved against the old working folder.
  MakeDirs(folder + "/gfx");
  if (chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
}

ArtworkFolder::~ArtworkFolder() {
  if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous;
}

namespace {
// Makes one shell word of any text: a single quote closes the quoting, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
}  // namespace

void MakeDirs(const std::string& path) {
  std::string cmd = "mkdir -p -- " + Quote(path);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void WriteTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.good()) << "cannot write " << path;
  out << content;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void MakeTrack(const std::string& path, const std::string& title, const std::string& artist,
               const std::string& album, const std::string& track, double seconds, int freq,
               const std::string& disc) {
  std::ostringstream cmd;
  // Empty values still go out as '', which keeps the later arguments in their positions.
  cmd << Quote(SourceDir() + "/tools/make-track.sh") << ' ' << Quote(path) << ' ' << Quote(title) << ' '
      << Quote(artist) << ' ' << Quote(album) << ' ' << Quote(track) << ' ' << seconds << ' ' << freq << ' '
      << Quote(disc);
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
}

void WriteNullAudioMplayerConfig(const std::string& home) {
  MakeDirs(home + "/.mplayer");
  WriteTextFile(home + "/.mplayer/config", "ao=null\n");
}

void WriteNullAudioMpvConfig(const std::string& home) {
  MakeDirs(home + "/.config/mpv");
  WriteTextFile(home + "/.config/mpv/mpv.conf", "ao=null\n");
}

std::string SourceDir() { return ONDREL_SOURCE_DIR; }
std::string BinaryDir() { return ONDREL_BINARY_DIR; }

void StartLogCapture() { testing::internal::CaptureStdout(); }
std::string StopLogCapture() { return testing::internal::GetCapturedStdout(); }

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Searching backwards from position 0 can match only at the start of the line, so text further in
// does not count.
int FindLine(const std::vector<std::string>& lines, const std::string& text, bool prefix) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (prefix ? lines[i].rfind(text, 0) == 0 : lines[i] == text) return static_cast<int>(i);
  }
  return -1;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  // Copied before Set, as setenv may invalidate the pointer from getenv. had_ keeps a variable
  // that was empty apart from one that was unset.
  if (had_) old_ = old;
  Set(value);
}

ScopedEnv::~ScopedEnv() { Set(had_ ? old_.c_str() : nullptr); }

void ScopedEnv::Set(const char* value) {
  if (value) {
    setenv(name_.c_str(), value, 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedProbePath::ScopedProbePath(const std::string& path) : old_(PandoraProbePath) { PandoraProbePath = path; }
ScopedProbePath::~ScopedProbePath() { PandoraProbePath = old_; }

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look after the deadline catches a condition met during the final sleep; a zero limit
  // still asks once.
  return done();
}

SDL_Surface* OpenTestWindow() {
  if (screen) return screen;
  // Must precede SDL_Init, which reads it; the 0 leaves a driver already chosen in the environment
  // in force.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
  if (!TTF_WasInit() && TTF_Init() == -1) ADD_FAILURE() << "TTF_Init: " << TTF_GetError();
  screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0);
  if (!screen) ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
  return screen;
}

std::ostream& operator<<(std::ostream& out, const RGB& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// x and y must lie inside the surface, as nothing checks them. Rows are stepped by pitch, which
// may exceed width times pixel size.
RGB PixelAt(SDL_Surface* surface, int x, int y) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                   x * surface->format->BytesPerPixel;
  Uint32 value = 0;
  switch (surface->format->BytesPerPixel) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    // Lowest byte first: bytes 11 22 33 (hex) give 0x332211.
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: value = *reinterpret_cast<const Uint32*>(p); break;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return {r, g, b};
}

// The tolerance is inclusive: with 2, 100 matches 102 but not 103.
bool CloseTo(const RGB& a, const RGB& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
