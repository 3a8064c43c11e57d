#include "testsupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/ondrel-test-XXXXXX";
  char* made = mkdtemp(pattern);
  if (!made) ADD_FAILURE() << "mkdtemp failed";
  path = made ? made : "/tmp";
}

ScratchDir::~ScratchDir() {
  std::string cmd = "chmod -R u+rwx '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
}

std::string ScratchDir::operator/(const std::string& name) const { return path + "/" + name; }

namespace {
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
               const std::string& album, const std::string& track, double seconds, int freq) {
  std::ostringstream cmd;
  cmd << Quote(SourceDir() + "/tools/make-track.sh") << ' ' << Quote(path) << ' ' << Quote(title) << ' '
      << Quote(artist) << ' ' << Quote(album) << ' ' << Quote(track) << ' ' << seconds << ' ' << freq;
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
}

void WriteNullAudioMplayerConfig(const std::string& home) {
  MakeDirs(home + "/.mplayer");
  WriteTextFile(home + "/.mplayer/config", "ao=null\n");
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

int FindLine(const std::vector<std::string>& lines, const std::string& text, bool prefix) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (prefix ? lines[i].rfind(text, 0) == 0 : lines[i] == text) return static_cast<int>(i);
  }
  return -1;
}
