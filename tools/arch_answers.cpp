// What the readers make of a fixed set of inputs, one line per answer, so that builds for different
// processors can be compared line by line (tools/cross-compare.sh): a signed or unsigned plain char,
// a 32-bit long, size_t, time_t or off_t shows up as a line that differs.
//
//   arch_answers SOURCE-FOLDER > answers       (the program's own log goes to /dev/null)
//
// The inputs: the album order of a scanned library with names in many scripts and of every single
// byte; the settings and resume readers over the fuzz seeds of fuzz/corpus/; the picture check over
// the picture seeds, every prefix of them and headers giving sizes around the limits and beyond 32
// bits; the mount line, quote and split readers and MPlayer's line reader over their seeds.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "host/settings.h"
#include "library/musicdir.h"
#include "library/picturecheck.h"
#include "library/scan.h"
#include "playback/replaygain.h"
#include "playback/resumepoint.h"
#include "playback/volume.h"
#include "slave.h"

namespace {

FILE* out = stdout;

// The text with bytes outside printable ASCII as \xNN, in quotes.
std::string Printable(const std::string& text) {
  std::string printable = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      printable += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      printable += hex;
    }
  }
  return printable + "\"";
}

void Answer(const std::string& line) { std::fprintf(out, "%s\n", line.c_str()); }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The seed files of one fuzz target, by name.
std::vector<std::string> Seeds(const std::string& source, const std::string& target) {
  std::vector<std::string> files;
  const std::string folder = source + "/fuzz/corpus/" + target + "/";
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') files.push_back(folder + entry->d_name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "arch_answers: no seeds in %s\n", folder.c_str());
    std::exit(2);
  }
  return files;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The scan of a library whose album folders have names in many scripts, cases and punctuation,
// then every single byte and a pair around the sign bit, sorted by the album order.
void AlbumOrder(const std::string& scratch) {
  const std::string music = scratch + "music";
  const char* const names[] = {"abba", "ABBA", "ABBA/Gold", "Abba - Live", "zz top", "ZZ Top/Eliminator", "Ölfarben",
                               "Сплин", "坂本龍一", "_under", "~tilde", "\x7F" "del", "\xC2\xA0nbsp", "\xFF" "ff",
                               "\x80" "80", "9 digits", "10 digits", "a.b", "a b", "a-b"};
  for (const char* name : names) {
    std::string folder = music + "/" + name;
    for (size_t slash = music.size() + 1; slash != std::string::npos; slash = folder.find('/', slash + 1)) {
      mkdir(folder.substr(0, slash).c_str(), 0755);
    }
    mkdir(folder.c_str(), 0755);
    WriteWhole(folder + "/1.mp3", "");
  }
  std::vector<std::string> albums;
  Answer("scan status " + std::to_string(seekdir(albums, music)));
  for (const std::string& album : albums) Answer("album " + Printable(album.substr(music.size())));

  std::vector<std::string> bytes;
  for (int c = 1; c < 256; ++c) bytes.push_back(std::string(1, static_cast<char>(c)) + "x");
  bytes.push_back("\x7F\x80");
  bytes.push_back("\x80\x7F");
  std::stable_sort(bytes.begin(), bytes.end(), stringCompare);
  std::string order = "byte order";
  for (const std::string& b : bytes) order += " " + Printable(b);
  Answer(order);
}

// Every pair of lines of the order's seeds, in both directions.
void StringOrder(const std::string& source) {
  for (const std::string& file : Seeds(source, "fuzz_stringcompare")) {
    const std::vector<std::string> lines = Lines(ReadWhole(file));
    std::string row;
    for (const std::string& a : lines) {
      for (const std::string& b : lines) row += stringCompare(a, b) ? '<' : '.';
    }
    Answer("order " + NameOf(file) + " " + row);
  }
}

void Settings(const std::string& source, const std::string& scratch) {
  confprefix = scratch;
  for (const std::string& file : Seeds(source, "fuzz_settings")) {
    WriteWhole(scratch + "ondrel.conf", ReadWhole(file));
    std::string line = "settings " + NameOf(file);
    for (const char* key : {"touchscreen", "musicdir", "audio", "volume", "replaygain", "player", "a", ""}) {
      line += " " + Printable(getparam("ondrel.conf", key));
    }
    const bool read = ReadSettings();
    line += read ? " read" : " unread";
    for (const std::string* value : {&settings.touchscreen, &settings.musicdir, &settings.audio, &settings.volume,
                                     &settings.replaygain, &settings.player}) {
      line += " " + Printable(*value);
    }
    line += " volume " + std::to_string(VolumeFromSetting(settings.volume));
    line += " loudness " + std::to_string(static_cast<int>(ReplayGainFromSetting(settings.replaygain)));
    Answer(line);
  }
}

// Each resume seed against every number of scanned albums, as the fuzz target's first byte picks one.
void Resume(const std::string& source, const std::string& scratch) {
  const char* const albums[] = {"/m/A/First", "/m/B/Second", "Loose", "/m/#Invalid#", "/m/C/"};
  for (const std::string& file : Seeds(source, "fuzz_resume")) {
    const std::string content = ReadWhole(file);
    for (size_t count = 0; count <= 5; ++count) {
      ResetGlobalState();
      confprefix = scratch;
      DirList.assign(3, "stub");
      DirList.insert(DirList.end(), albums, albums + count);
      DirList.insert(DirList.end(), 3, "stub");
      AlbumCount = static_cast<int>(count);
      listsize = static_cast<unsigned int>(DirList.size());
      WriteWhole(scratch + "resume.conf", content.empty() ? content : content.substr(1));
      ResumeCheck();
      Answer("resume " + NameOf(file) + " albums " + std::to_string(count) + " status " +
             std::to_string(static_cast<int>(Playing)) + " album " + std::to_string(AlbumSelected) + " track " +
             std::to_string(TrackNum) + " second " + std::to_string(ResumeSeconds));
    }
  }
}

void BigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}
void LittleEndian(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Headers of each format whose size is set to values around the limits, the sign bit and 32 bits.
std::vector<std::pair<std::string, std::string>> SizedHeaders(const std::string& source) {
  const std::string folder = source + "/fuzz/corpus/fuzz_picturecheck/";
  const std::string png = ReadWhole(folder + "tiny.png"), gif = ReadWhole(folder + "tiny.gif"),
                    bmp = ReadWhole(folder + "tiny.bmp"), jpg = ReadWhole(folder + "tiny.jpg");
  const uint32_t sides[] = {0, 1, 6000, 16384, 16385, 65535, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  std::vector<std::pair<std::string, std::string>> headers;
  for (uint32_t w : sides) {
    for (uint32_t h : sides) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      std::string p = png;
      BigEndian(p, 16, w, 4);
      BigEndian(p, 20, h, 4);
      headers.push_back({"png " + size, p});
      std::string b = bmp;
      LittleEndian(b, 18, w, 4);
      LittleEndian(b, 22, h, 4);
      headers.push_back({"bmp " + size, b});
      if (w <= 0xFFFF && h <= 0xFFFF) {
        std::string g = gif;
        LittleEndian(g, 6, w, 2);
        LittleEndian(g, 8, h, 2);
        headers.push_back({"gif " + size, g});
        // The first frame header (SOF0..SOF15 but DHT, JPG and DAC): height, then width.
        std::string j = jpg;
        for (size_t at = 2; at + 9 < j.size();) {
          const unsigned char marker = static_cast<unsigned char>(j[at + 1]);
          if (IsJpegFrameMarker(marker)) {
            BigEndian(j, at + 5, h, 2);
            BigEndian(j, at + 7, w, 2);
            break;
          }
          at += 2 + ((static_cast<unsigned char>(j[at + 2]) << 8) | static_cast<unsigned char>(j[at + 3]));
        }
        headers.push_back({"jpg " + size, j});
      }
    }
  }
  return headers;
}

void PictureAnswer(const std::string& name, const std::string& bytes, const std::string& scratch) {
  PictureSize inMemory, inFile;
  const enumPictureCheck verdict =
      CheckPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), inMemory);
  WriteWhole(scratch + "picture", bytes);
  const enumPictureCheck fileVerdict = CheckPictureFile(scratch + "picture", inFile);
  Answer("picture " + name + " " + PictureCheckText(verdict) + " " + std::to_string(inMemory.width) + "x" +
         std::to_string(inMemory.height) + " file " + PictureCheckText(fileVerdict) + " " +
         std::to_string(inFile.width) + "x" + std::to_string(inFile.height) + " ending " +
         Printable(PictureEnding(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
}

void Pictures(const std::string& source, const std::string& scratch) {
  for (const std::string& file : Seeds(source, "fuzz_picturecheck")) {
    const std::string bytes = ReadWhole(file);
    for (size_t size = 0; size <= bytes.size(); ++size) {
      PictureAnswer(NameOf(file) + " first " + std::to_string(size), bytes.substr(0, size), scratch);
    }
  }
  for (const auto& header : SizedHeaders(source)) PictureAnswer(header.first, header.second, scratch);
}

void Strings(const std::string& source) {
  for (const std::string& file : Seeds(source, "fuzz_mountline")) {
    std::vector<std::string> lines;
    tokenize(ReadWhole(file), lines, "\n\r");
    for (const std::string& line : lines) Answer("mount " + Printable(line) + " " + Printable(MediaPathFromMountLine(line)));
  }
  for (const std::string& file : Seeds(source, "fuzz_strings")) {
    const std::string text = ReadWhole(file);
    std::vector<std::string> tokens;
    tokenize(text, tokens, text.substr(0, 1) + "\n\r ,");
    std::string line = "strings " + NameOf(file) + " " + Printable(RemoveQuotes(text));
    for (const std::string& token : tokens) line += " " + Printable(token);
    Answer(line);
  }
  for (const std::string& file : Seeds(source, "fuzz_slave")) {
    for (const std::string& line : Lines(ReadWhole(file))) {
      const mediaplayer::SlaveLine parsed = mediaplayer::ClassifyLine(line);
      std::string quoted;
      const bool ok = mediaplayer::QuotePath(line, quoted);
      char seconds[64];
      std::snprintf(seconds, sizeof seconds, "%.6g", parsed.seconds);
      Answer("slave " + Printable(line) + " kind " + std::to_string(static_cast<int>(parsed.kind)) + " eof " +
             std::to_string(parsed.eof_code) + " seconds " + seconds + " ms " +
             std::to_string(mediaplayer::PositionMs(parsed.seconds)) + " marker " + std::to_string(parsed.marker) +
             " quoted " + (ok ? Printable(quoted) : "refused"));
    }
  }
  for (double seconds : {-1.0, 0.0, 0.0005, 1.2345, 2147483.647, 2147483.648, 4294967.296, 1e12}) {
    char line[64];
    std::snprintf(line, sizeof line, "position %.4f ms ", seconds);
    Answer(line + std::to_string(mediaplayer::PositionMs(seconds)));
  }
  for (uint64_t id : {uint64_t{0}, uint64_t{0xFFFFFFFFu}, uint64_t{0x100000000u}, ~uint64_t{0}}) {
    Answer("marker " + Printable(mediaplayer::MarkerCommand(id)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arch_answers SOURCE-FOLDER\n");
    return 2;
  }
  // The answers keep standard output; the program's log, written there too, goes to /dev/null.
  const int answers = dup(1);
  out = answers < 0 ? nullptr : fdopen(answers, "w");
  if (!out || !std::freopen("/dev/null", "w", stdout)) return 2;
  char pattern[] = "/tmp/ondrel-answers-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string scratch = std::string(pattern) + "/", source = argv[1];
  AlbumOrder(scratch);
  StringOrder(source);
  Settings(source, scratch);
  Resume(source, scratch);
  Pictures(source, scratch);
  Strings(source);
  std::fflush(out);
  const std::string remove = "rm -rf '" + scratch + "'";
  return std::system(remove.c_str()) == 0 ? 0 : 2;
}
