/*
 * Sets up and drives the cover strip outside the main program, working on the program's own
 * globals. StartBench comes first, since it silences the log and brings up the window that the
 * drawing needs. SetAlbums fills DirList, from which DrawPosition loads CoverSlots, and these then
 * pass through the cover buttons to the screen.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/state.h"
#include "app/window.h"
#include "gui/imagecache.h"
#include "library/covers.h"
#include "library/decodeahead.h"
#include "screens/layout.h"
#include "screens/strip.h"

namespace bench {

void BuildStripLists(Lists& lists) {
  BuildLists(lists.CheckboxList, lists.PlayList, lists.CoverList, lists.ButtonList, lists.NavList,
             lists.ProgressList);
}

bool Run(const std::vector<const char*>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    // Reached only when execvp fails; _exit skips the stdio flush, so output buffered before the
    // fork isn't written twice.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return false;
  // A program killed by a signal counts as failed too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) { return Run({"cp", from.c_str(), to.c_str(), nullptr}); }

std::string MakeAlbumFolder(const std::string& music, int number, int digits) {
  char artist[32];
  // With digits 3, number 7 gives "/Artist 007".
  std::snprintf(artist, sizeof artist, "/Artist %0*d", digits, number);
  const std::string folder = music + artist + "/Album";
  // mkdir makes one level at a time, so the artist folder must come before the album.
  mkdir((music + artist).c_str(), 0755);
  mkdir(folder.c_str(), 0755);
  return folder;
}

void SetAlbums(const std::vector<std::string>& folders) {
  DirList = folders;
  // Taken before the stubs go in: 10 folders give an AlbumCount of 10 but a listsize of 16.
  AlbumCount = static_cast<int>(folders.size());
  DirList.insert(DirList.begin(), 3, "stub");
  DirList.insert(DirList.end(), 3, "stub");
  listsize = static_cast<unsigned int>(DirList.size());
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void DrawPosition(Lists& lists, unsigned int position) {
  AlbumSelected = position;
  LoadCoverList(CoverSlots, DirList, static_cast<int>(AlbumSelected));
  SetCoverButtons(CoverSlots, lists.CoverList);
  DrawButtons(screen, lists.CoverList, true);
}

void StripStep(Lists& lists, unsigned int position, bool first) {
  DrawPosition(lists, position);
  PrefetchStrip(DirList, static_cast<int>(position), first ? 0 : 1, CoverSizes(lists.CoverList));
  if (TakeArrivedCovers()) DrawPosition(lists, position);
}

namespace {

// The program's log goes to /dev/null; the report to the original standard output.
FILE* SilenceLog() {
  // Text still buffered must leave before descriptor 1 changes, or it would end up in /dev/null.
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (saved < 0 || null < 0) return nullptr;
  dup2(null, STDOUT_FILENO);
  close(null);
  return fdopen(saved, "w");
}

// A nonzero result from remove stops the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

FILE* StartBench(const char* name) {
  if (access("gfx/nocover.png", R_OK) != 0 || access("font/DejaVuSans-Bold.ttf", R_OK) != 0) {
    std::fprintf(stderr, "%s: run it from the source folder (gfx/ and font/ needed)\n", name);
    return nullptr;
  }
  // The 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  FILE* out = SilenceLog();
  if (!out) {
    std::fprintf(stderr, "%s: cannot redirect the log: ", name);
    std::perror(nullptr);
    return nullptr;
  }
  if (BringUpWindow() != 0) {
    std::fprintf(out, "%s: no window (SDL_VIDEODRIVER=%s)\n", name, getenv("SDL_VIDEODRIVER"));
    return nullptr;
  }
  return out;
}

// FTW_DEPTH visits a folder after its contents, so it is empty when removed; FTW_PHYS removes
// symbolic links without following them.
void RemoveTree(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace bench
