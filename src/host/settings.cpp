// The settings file ondrel.conf: its line reader, its writers, and the string
// helpers used on shell output.
#include "host/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/log.h"

settingsstruct settings;

namespace {

// The keys of the settings file in the order they are written.
struct keystruct {
  const char* key;
  std::string settingsstruct::*value;
  bool always;  // written even when empty
};
const keystruct SettingsKeys[] = {
    {"touchscreen", &settingsstruct::touchscreen, true}, {"musicdir", &settingsstruct::musicdir, true},
    {"audio", &settingsstruct::audio, true},             {"volume", &settingsstruct::volume, false},
    {"replaygain", &settingsstruct::replaygain, false},  {"player", &settingsstruct::player, false},
    {"scrobble", &settingsstruct::scrobble, false},
    {"albumstart", &settingsstruct::albumstart, false},  {"shuffle", &settingsstruct::shuffle, false},
    {"order", &settingsstruct::order, false},
};

const char* const Blanks = " \t";
const char* const BlanksAndCr = " \t\r";

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(BlanksAndCr);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(BlanksAndCr);
  return text.substr(first, last - first + 1);
}

// The value of key when line holds it. As in getparam the line begins with the
// key and the one character after it is skipped, but blanks before the key and
// around "=", and a carriage return at the end, do not count.
bool ValueOnLine(const std::string& line, const std::string& key, std::string& value) {
  size_t start = line.find_first_not_of(Blanks);
  if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return false;
  size_t rest = start + key.size();
  size_t sign = line.find_first_not_of(Blanks, rest);
  rest = (sign != std::string::npos && line[sign] == '=') ? sign + 1 : std::min(rest + 1, line.size());
  value = Trim(line.substr(rest));
  return true;
}

// Writes lines to confprefix + filename with the log lines of writeconf.
bool WriteConfLines(const std::string& filename, const std::vector<std::string>& lines) {
  std::string path = confprefix + filename;
  std::string logged, content;
  for (const std::string& line : lines) {
    logged += "|" + line;
    content += line + "\n";
  }
  Log("WriteConf: About to write conf file: ", path, logged);
  if (!WriteFileAtomically(path, content)) {
    Log("WriteConf: Unable to create ", path, " file");
    return false;
  }
  Log("WriteConf: Write Successful");
  return true;
}

// A symbolic link is written through, so the link itself stays in place.
std::string ResolveTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Opens a fresh temporary file beside target; the mode follows the umask, or
// the old file's mode when there is one.
int OpenTemporary(const std::string& target, std::string& tempname) {
  tempname = target + ".tmp" + std::to_string(getpid());
  int fd = open(tempname.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Left behind by an earlier run that ended mid-write.
    unlink(tempname.c_str());
    fd = open(tempname.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  struct stat old;
  if (fd >= 0 && stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  return fd;
}

bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Index of the first single quote as a signed number (-1 when none); logged,
// and removed unless it is the first character.
void RemoveOneQuote(std::string& text) {
  size_t pos = text.find('\'');
  int index = (pos == std::string::npos) ? -1 : static_cast<int>(pos);
  Log("RemoveQuotes: Found quote at: ", index);
  if (index > 0) text.erase(static_cast<size_t>(index), 1);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content) {
  std::string target = ResolveTarget(path);
  std::string tempname;
  int fd = OpenTemporary(target, tempname);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok) ok = std::rename(tempname.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tempname.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

std::string getparam(std::string filename, std::string paramname) {
  std::string path = confprefix + filename;
  std::string result;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return result;
  const size_t n = paramname.size();
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < n || line.compare(0, n, paramname) != 0) continue;
    // The one character after the key is skipped unseen; a key alone reads as empty.
    result = line.size() > n ? line.substr(n + 1) : std::string();
  }
  return result;
}

int writeconf(std::string filename, std::string param1, std::string param2, std::string param3) {
  WriteConfLines(filename, {param1, param2, param3});
  return 0;
}

void writeconfaudio(std::string audio) {
  settings.audio = audio;
  SaveSettings();
}

settingsstruct ParseSettings(const std::string& text) {
  settingsstruct parsed;
  std::string line, value;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = std::min(text.find('\n', begin), text.size());
    line.assign(text, begin, end - begin);
    for (const keystruct& k : SettingsKeys) {
      if (ValueOnLine(line, k.key, value)) parsed.*k.value = value;
    }
    begin = end + 1;
  }
  return parsed;
}

bool ReadSettings() {
  std::ifstream in(confprefix + "ondrel.conf", std::ios::binary);
  if (!in.is_open()) {
    settings = settingsstruct();
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  settings = ParseSettings(text);
  return true;
}

bool SaveSettings() {
  std::vector<std::string> lines;
  for (const keystruct& k : SettingsKeys) {
    const std::string& value = settings.*k.value;
    if (k.always || !value.empty()) lines.push_back(std::string(k.key) + "=" + value);
  }
  return WriteConfLines("ondrel.conf", lines);
}

std::string RemoveQuotes(std::string StrInput) {
  RemoveOneQuote(StrInput);
  RemoveOneQuote(StrInput);
  return StrInput;
}

void tokenize(const std::string& str, std::vector<std::string>& tokens, const std::string& delimiters) {
  size_t start = str.find_first_not_of(delimiters);
  size_t end = str.find_first_of(delimiters, start);
  while (start != std::string::npos) {
    tokens.push_back(str.substr(start, end - start));
    start = str.find_first_not_of(delimiters, end);
    end = str.find_first_of(delimiters, start);
  }
}

std::string confprefix;
