/*
 * Gives the fuzz targets one flat scratch folder per process, whole-file reading and writing, and
 * a way to stop on a failed check. The first ScratchFolder call makes the folder, keeps its path
 * in g_scratch and registers RemoveScratch for exit; later calls return the same path. Fail
 * reports on stderr because SilenceLog has sent stdout to /dev/null.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fuzz {

namespace {

std::string g_scratch;

// unlink takes no folders and rmdir needs an empty one, so targets may put only plain files
// directly in the scratch folder.
void RemoveScratch() {
  if (g_scratch.empty()) return;
  if (DIR* dir = opendir(g_scratch.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((g_scratch + name).c_str());
    }
    closedir(dir);
  }
  rmdir(g_scratch.c_str());
}

std::string ScratchBase() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir) return tmpdir;
  // Writers flush to disk; on a memory file system that costs nothing.
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return "/tmp";
}

}  // namespace

void SilenceLog() {
  if (!std::freopen("/dev/null", "w", stdout)) Fail("cannot send standard output to /dev/null");
}

std::string ScratchFolder() {
  if (!g_scratch.empty()) return g_scratch;
  std::string pattern = ScratchBase() + "/ondrel-fuzz-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(&pattern[0])) Fail("cannot make a scratch folder", pattern);
  g_scratch = pattern + "/";
  std::atexit(RemoveScratch);
  return g_scratch;
}

void WriteWhole(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes, so the test below also catches a write that fails only then.
  out.close();
  if (!out) Fail("cannot write", path);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Printable(const std::string& text) {
  std::string shown = "\"";
  // As unsigned char, byte 0xff prints as \xff and is not sign-extended.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown + "\"";
}

void Fail(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
