// The settings reader over any file content, and the sound output rewrite
// on top of it. The input is the whole content of ondrel.conf.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/state.h"
#include "fuzz_support.h"
#include "host/settings.h"

namespace {

using fuzz::Check;
using fuzz::Printable;

// The keys the program asks for, a key that is a prefix of one of them, and the empty key.
const char* const kKeys[] = {"touchscreen", "musicdir", "audio", "a", ""};

// The last line of content that begins with key; lines end at "\n", and a
// last line without one counts too. False when no line begins with key.
bool LastLineWithKey(const std::string& content, const std::string& key, std::string& found) {
  bool any = false;
  for (size_t begin = 0; begin < content.size();) {
    size_t end = content.find('\n', begin);
    if (end == std::string::npos) end = content.size();
    if (end - begin >= key.size() && content.compare(begin, key.size(), key) == 0) {
      found = content.substr(begin, end - begin);
      any = true;
    }
    begin = end + 1;
  }
  return any;
}

// The value is that line less the key and the one character after it;
// nothing when no line has the key, and a key alone reads as empty.
void CheckValue(const std::string& content, const std::string& key) {
  std::string value = getparam("ondrel.conf", key);
  std::string line;
  const std::string context = "key " + Printable(key) + " in " + Printable(content) + " read " + Printable(value);
  Check(value.find('\n') == std::string::npos, "a value holds a line break", context);
  if (!LastLineWithKey(content, key, line)) {
    Check(value.empty(), "a key on no line has a value", context);
  } else if (line.size() <= key.size() + 1) {
    Check(value.empty(), "a key with at most one character after it has a value", context);
  } else {
    Check(line.size() == key.size() + 1 + value.size() && line.compare(key.size() + 1, value.size(), value) == 0,
          "the value is not the rest of the last line with the key", context);
  }
}

// Rewriting the sound output keeps the other two settings as they read and
// leaves exactly the three lines.
void CheckAudioRewrite(const std::string& content, const std::string& file) {
  std::string touchscreen = getparam("ondrel.conf", "touchscreen");
  std::string musicdir = getparam("ondrel.conf", "musicdir");
  std::string audio = getparam("ondrel.conf", "a");  // any text without a line break
  writeconfaudio(audio);
  std::string written = fuzz::ReadWhole(file);
  std::string expected = "touchscreen=" + touchscreen + "\nmusicdir=" + musicdir + "\naudio=" + audio + "\n";
  Check(written == expected, "writeconfaudio wrote other lines",
        "from " + Printable(content) + " wrote " + Printable(written));
  Check(getparam("ondrel.conf", "touchscreen") == touchscreen && getparam("ondrel.conf", "musicdir") == musicdir &&
            getparam("ondrel.conf", "audio") == audio,
        "the rewritten settings read back differently", Printable(written));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  confprefix = fuzz::ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string file = confprefix + "ondrel.conf";
  fuzz::WriteWhole(file, content);
  for (const char* key : kKeys) CheckValue(content, key);
  CheckAudioRewrite(content, file);
  return 0;
}
