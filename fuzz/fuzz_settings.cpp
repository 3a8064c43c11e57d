// The settings readers over any file content (the line reader and the record),
// and the sound output rewrite on top of them. The input is the whole content
// of ondrel.conf.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/settings.h"
#include "playback/replaygain.h"
#include "playback/volume.h"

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

// Every value of the record fits on a line and has no blanks at either end.
void CheckRecordValue(const std::string& value, const std::string& content) {
  const std::string context = Printable(value) + " from " + Printable(content);
  Check(value.find('\n') == std::string::npos, "a setting holds a line break", context);
  if (value.empty()) return;
  const std::string blanks = " \t\r";
  Check(blanks.find(value.front()) == std::string::npos && blanks.find(value.back()) == std::string::npos,
        "a setting keeps blanks at an end", context);
}

bool SameRecord(const settingsstruct& a, const settingsstruct& b) {
  return a.touchscreen == b.touchscreen && a.musicdir == b.musicdir && a.audio == b.audio && a.volume == b.volume &&
         a.replaygain == b.replaygain && a.player == b.player;
}

// Rewriting the sound output keeps every other setting of the record, and the
// file written reads back as the same record: the three lines first, then each
// later setting that has a value.
void CheckAudioRewrite(const std::string& content, const std::string& file) {
  Check(ReadSettings(), "a settings file just written cannot be read", Printable(content));
  for (const std::string* value : {&settings.touchscreen, &settings.musicdir, &settings.audio, &settings.volume,
                                   &settings.replaygain, &settings.player})
    CheckRecordValue(*value, content);
  settingsstruct before = settings;
  const std::string audio = settings.volume;  // any value the reader can give
  writeconfaudio(audio);
  before.audio = audio;
  std::string written = fuzz::ReadWhole(file);
  std::string expected = "touchscreen=" + before.touchscreen + "\nmusicdir=" + before.musicdir + "\naudio=" + audio + "\n";
  Check(written.compare(0, expected.size(), expected) == 0, "the rewrite does not begin with the three lines",
        "from " + Printable(content) + " wrote " + Printable(written));
  Check(SameRecord(settings, before), "writeconfaudio changed another setting", Printable(written));
  Check(ReadSettings() && SameRecord(settings, before), "the rewritten settings read back differently",
        Printable(written));
}

// Whatever the volume and loudness lines hold, the player gets a level in range and a known mode.
void CheckVolumeAndReplayGain(const std::string& content) {
  const int level = VolumeFromSetting(settings.volume);
  Check(level >= 0 && level <= 100, "a volume out of range", Printable(settings.volume) + " from " + Printable(content));
  const enumreplaygain mode = ReplayGainFromSetting(settings.replaygain);
  Check(mode == REPLAYGAIN_ALBUM || mode == REPLAYGAIN_TRACK || mode == REPLAYGAIN_OFF, "an unknown loudness mode",
        Printable(settings.replaygain));
  Check(mode != REPLAYGAIN_OFF || settings.replaygain == "off", "loudness off without saying so",
        Printable(settings.replaygain));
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
  CheckVolumeAndReplayGain(content);
  return 0;
}
