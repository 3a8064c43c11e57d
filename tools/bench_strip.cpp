// Times strip steps with the picture cache off and on.
//
//   bench_strip [STEPS [ALBUMS [ROUNDS]]]      (run from the source folder)
//
// Makes seven 1000 x 1000 cover pictures with ImageMagick (fractal plasma, so
// decoding costs what a photograph does) and a library of ALBUMS album folders
// (default 24) whose cover.jpg, then cover.png, is one of them. Builds the
// button lists and the padded album list as start-up does and moves the strip
// back and forth between the first and the last position that shows seven
// covers, STEPS steps (default 60) after drawing the first position; a step is
// LoadCoverList followed by DrawButtons of the cover list, as a key press does
// it. Each round (default 3) times the same steps with the cache off (both
// budgets 0: every cover decoded and scaled) and on (starting empty). The first
// pass (ALBUMS - 7 steps) brings a cover not shown yet into the strip at every
// step, as holding Right does; the steps after it only revisit positions.
// Reports the best round: ms per step off and on for the first pass (also for its
// steps once the decoded pictures fill their budget) and for the revisits, the
// ratios on/off, the decodes per first-pass step and the one-off cost of drawing
// the first position into an empty cache.
//
// Then covers that exist only inside the tracks (each album TRACKS MP3 files, every
// one carrying the album's picture as an ID3v2 front cover, no picture file) against
// cover.jpg of the same pictures, both libraries in every round, the picture cache
// and the cover lookups starting empty: the first pass with decode-ahead as a held
// key makes it (the goal: no slower), with the bytes read against one reading of every track
// (goal: each track read at most once), and beside it the first pass and the
// revisits without decode-ahead.
//
// Exits 0 when every goal below is met (decode-ahead, covers inside the tracks,
// enormous covers), 1 when not, 2 on a set-up error. The first pass without
// decode-ahead is reported as a figure beside them: drawing no longer takes that
// path while the strip moves. The program's log goes to /dev/null.
// SDL_VIDEODRIVER defaults to dummy.
//
// Then, with decode-ahead: the first pass again from an empty cache, one step
// every 40 ms as a held key gives them (25 a second), each step followed by the
// strip's PrefetchStrip call (the first step a full gap after the first
// position); reported are the main thread's ms per step (mean, median and
// worst of the best round), their ratio to the decode-every-step paths (cache
// off, and cache on without decode-ahead), each round's ratio, and the peak
// resident memory of the pass (VmHWM, reset before it). Goal: at most 0.03 of
// the cache-off path, peak memory under 64 MiB.
// Last, enormous covers: the same walk over a library whose covers are 8000 x
// 8000 JPEGs and a 16000 x 16000 PNG against one of 300 x 300 JPEGs: the first
// position drawn into an empty cache (start-up's part) and the worst step, side
// by side, and the peak memory. Goal: within 0.1 s of the small covers, under 128 MiB.
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/state.h"
#include "bench_support.h"
#include "gui/imagecache.h"
#include "gui/thumbnails.h"
#include "library/coverart.h"
#include "library/covers.h"
#include "library/decodeahead.h"
#include "library/embedded.h"
#include "screens/layout.h"
#include "screens/strip.h"

namespace {

using namespace bench;

const int Pictures = 7;
const int TracksPerAlbum = 10;
// Covers inside the tracks against cover.jpg of the same picture, first pass.
const double InsideGoal = 1.0;

struct Options {
  int steps = 60;
  int albums = 24;
  int rounds = 3;
};

struct Figures {
  double fill = 0;                 // ms for the first position, cache on and empty
  double offFirst = 0, onFirst = 0;  // ms per step of the first pass
  double offBack = 0, onBack = 0;    // ms per step of the revisits
  double onFull = 0;                 // ms per first-pass step once the decoded pictures fill their budget
  size_t fullSteps = 0;
  double decodesPerStep = 0;         // files decoded per first-pass step, cache on
  ImageCacheStats after{};
};

bool ParseOptions(int argc, char** argv, Options& options) {
  int* numbers[] = {&options.steps, &options.albums, &options.rounds};
  if (argc > 4) return false;
  for (int i = 1; i < argc; ++i) {
    *numbers[i - 1] = std::atoi(argv[i]);
    if (*numbers[i - 1] <= 0) return false;
  }
  return options.albums >= 8;  // at least two positions with seven covers
}

// Picture n as PNG and JPEG, each a different plasma.
bool MakePictures(const std::string& folder) {
  for (int n = 0; n < Pictures; ++n) {
    const std::string seed = std::to_string(n + 1), base = folder + "/picture" + seed;
    const std::string png = base + ".png", jpg = base + ".jpg";
    if (!Run({"convert", "-seed", seed.c_str(), "-size", "1000x1000", "plasma:fractal", "-blur", "0x1",
              png.c_str(), nullptr}) ||
        !Run({"convert", png.c_str(), "-quality", "90", jpg.c_str(), nullptr})) {
      return false;
    }
  }
  return true;
}

// Album folders Artist NN/Album, each with cover.EXT copied from one of the pictures.
std::vector<std::string> MakeLibrary(const std::string& scratch, const std::string& ext, int albums) {
  std::vector<std::string> folders;
  const std::string music = scratch + "/Music-" + ext;
  mkdir(music.c_str(), 0755);
  for (int a = 0; a < albums; ++a) {
    const std::string folder = MakeAlbumFolder(music, a + 1, 2);
    const std::string picture = scratch + "/picture" + std::to_string(a % Pictures + 1) + "." + ext;
    if (!CopyFile(picture, folder + "/cover." + ext)) return {};
    folders.push_back(folder);
  }
  return folders;
}

// The strip positions: the first position, then STEPS steps back and forth over the
// positions showing seven covers; one sweep from the first to the last is ALBUMS - 7 steps.
std::vector<unsigned int> StepPositions(int albums, int steps) {
  const unsigned int first = 4, last = static_cast<unsigned int>(albums) - 3;
  std::vector<unsigned int> positions;
  unsigned int p = first;
  int direction = 1;
  for (int i = 0; i <= steps; ++i) {
    positions.push_back(p);
    if ((direction > 0 && p == last) || (direction < 0 && p == first)) direction = -direction;
    p += direction;
  }
  return positions;
}

// Milliseconds per step over positions [from, to).
double TimeSteps(Lists& lists, const std::vector<unsigned int>& positions, size_t from, size_t to) {
  auto start = std::chrono::steady_clock::now();
  for (size_t i = from; i < to; ++i) DrawPosition(lists, positions[i]);
  return to > from ? Since(start) / static_cast<double>(to - from) : 0;
}

void SetBudgets(size_t scaled, size_t decoded) {
  SetImageCacheBudget(scaled);
  SetDecodedCacheBudget(decoded);
}

// positions[0] is the first position, [1, sweep] the first pass, the rest revisits.
Figures TimeRound(Lists& lists, const std::vector<unsigned int>& positions, size_t sweep, size_t scaled,
                  size_t decoded) {
  Figures f;
  const size_t end = positions.size();
  SetBudgets(0, 0);
  TimeSteps(lists, positions, 0, 1);
  f.offFirst = TimeSteps(lists, positions, 1, sweep + 1);
  f.offBack = TimeSteps(lists, positions, sweep + 1, end);
  ClearImageCache();
  SetBudgets(scaled, decoded);
  f.fill = TimeSteps(lists, positions, 0, 1);
  const unsigned long filled = GetImageCacheStats().decodes;
  double total = 0, full = 0;
  for (size_t i = 1; i <= sweep; ++i) {
    const size_t held = GetImageCacheStats().decodedEntries;
    const double ms = TimeSteps(lists, positions, i, i + 1);
    total += ms;
    // A step that adds no decoded picture made room for it: the budget is full.
    if (GetImageCacheStats().decodedEntries <= held) {
      full += ms;
      ++f.fullSteps;
    }
  }
  f.onFirst = total / static_cast<double>(sweep);
  f.onFull = f.fullSteps ? full / static_cast<double>(f.fullSteps) : 0;
  f.decodesPerStep = static_cast<double>(GetImageCacheStats().decodes - filled) / static_cast<double>(sweep);
  f.onBack = TimeSteps(lists, positions, sweep + 1, end);
  f.after = GetImageCacheStats();
  return f;
}

Figures BestOf(const std::vector<Figures>& rounds) {
  Figures best = rounds.front();
  for (const Figures& f : rounds) {
    best.fill = std::min(best.fill, f.fill);
    best.offFirst = std::min(best.offFirst, f.offFirst);
    best.onFirst = std::min(best.onFirst, f.onFirst);
    best.onFull = std::min(best.onFull, f.onFull);
    best.offBack = std::min(best.offBack, f.offBack);
    best.onBack = std::min(best.onBack, f.onBack);
  }
  return best;
}

const double AheadGoal = 0.03;
// Peak resident memory of the first pass with decode-ahead, MiB.
const double AheadPeakGoal = 64;
const double StepGap = 40;  // ms between steps: a key held at 25 steps a second

// Peak resident memory in MiB since the last ResetPeakMemory.
double PeakMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Walk {
  double first = 0;                         // ms for the first position into an empty cache
  double mean = 0, median = 0, worst = 0;  // ms per step of the first pass, main thread only
  double peak = 0;                          // MiB
  std::vector<double> steps;                // ms of each step
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The first pass from an empty cache (pictures and cover lookups) with
// decode-ahead, a step every StepGap ms.
Walk WalkAhead(Lists& lists, const std::vector<unsigned int>& positions, size_t sweep) {
  StopDecodeAhead();
  ClearImageCache();
  ClearCoverLookups();
  ResetPeakMemory();
  Walk w;
  std::vector<double> steps;
  for (size_t i = 0; i <= sweep; ++i) {
    auto start = std::chrono::steady_clock::now();
    StripStep(lists, positions[i], i == 0);
    const double ms = Since(start);
    if (i == 0) w.first = ms;
    if (i > 0) steps.push_back(ms);
    // The first key comes a step's gap after the first position is drawn, however long that took.
    const double rest = i == 0 ? StepGap : std::max(0.0, StepGap - ms);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(rest));
  }
  StopDecodeAhead();
  w.peak = PeakMemory();
  w.steps = steps;
  for (double ms : steps) w.mean += ms / static_cast<double>(steps.size());
  w.median = Median(steps);
  w.worst = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
  return w;
}

// One format: returns whether the first pass with decode-ahead meets its goal; reports on out.
bool BenchFormat(FILE* out, Lists& lists, const std::string& ext, const std::vector<std::string>& folders,
                 const Options& options, size_t scaled, size_t decoded) {
  SetAlbums(folders);
  const std::vector<unsigned int> positions = StepPositions(options.albums, options.steps);
  const size_t sweep = std::min(positions.size() - 1, static_cast<size_t>(options.albums - 7));
  std::vector<Figures> rounds;
  for (int r = 0; r < options.rounds; ++r) rounds.push_back(TimeRound(lists, positions, sweep, scaled, decoded));
  const Figures f = BestOf(rounds);
  const double first = f.onFirst / f.offFirst, back = f.offBack > 0 ? f.onBack / f.offBack : 0;
  std::fprintf(out,
               "%s: first pass (%zu steps): off %.2f ms/step, on %.2f ms/step, ratio %.3f; %.2f decodes/step\n",
               ext.c_str(), sweep, f.offFirst, f.onFirst, first, f.decodesPerStep);
  std::fprintf(out,
               "%s: first pass once the decoded pictures fill their budget (%zu steps): on %.2f ms/step, ratio "
               "%.3f (the steps before it write memory the process has not used yet)\n",
               ext.c_str(), f.fullSteps, f.onFull, f.onFull / f.offFirst);
  std::fprintf(out, "%s: revisits (%zu steps): off %.2f ms/step, on %.2f ms/step, ratio %.3f\n", ext.c_str(),
               positions.size() - 1 - sweep, f.offBack, f.onBack, back);
  std::fprintf(out,
               "%s: first position into an empty cache %.2f ms; after a round: %zu scaled pictures, %.1f KiB of "
               "%.0f MiB; %zu decoded, %.1f MiB of %.0f MiB; %lu hits, %lu scaled, %lu decoded\n",
               ext.c_str(), f.fill, f.after.entries, f.after.bytes / 1024.0, scaled / 1048576.0,
               f.after.decodedEntries, f.after.decodedBytes / 1048576.0, decoded / 1048576.0, f.after.hits,
               f.after.loads, f.after.decodes);
  Walk best;
  double lowest = 0, highest = 0;  // the rounds' ratios
  for (int r = 0; r < options.rounds; ++r) {
    const Walk w = WalkAhead(lists, positions, sweep);
    if (r == 0 || w.mean < best.mean) best = w;
    lowest = r == 0 ? w.mean : std::min(lowest, w.mean);
    highest = r == 0 ? w.mean : std::max(highest, w.mean);
  }
  const double ahead = best.mean / f.offFirst;
  std::fprintf(out,
               "%s: first pass with decode-ahead, a step every %.0f ms: %.3f ms/step (median %.3f), worst %.2f ms; "
               "ratio %.4f to cache off (goal %.2f): %s (rounds %.4f-%.4f, worst step %.4f), %.4f to the cache "
               "without decode-ahead; peak RSS %.1f MiB (goal under %.0f): %s\n",
               ext.c_str(), StepGap, best.mean, best.median, best.worst, ahead, AheadGoal,
               ahead <= AheadGoal ? "met" : "NOT met", lowest / f.offFirst, highest / f.offFirst,
               best.worst / f.offFirst, best.mean / f.onFirst, best.peak, AheadPeakGoal,
               best.peak < AheadPeakGoal ? "met" : "NOT met");
  std::fflush(out);
  return ahead <= AheadGoal && best.peak < AheadPeakGoal;
}

// Enormous covers against small ones, the same walk with decode-ahead.
bool BenchEnormous(FILE* out, Lists& lists, const std::string& scratch, const Options& options) {
  const std::string big = scratch + "/big.jpg", huge = scratch + "/huge.png", small = scratch + "/small.jpg";
  const std::string hugeScript =
      "import zlib,struct,sys\n"
      "def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)\n"
      "w=h=16000; z=zlib.compressobj(9); row=b'\\0'+b'\\x80\\x40\\x20'*w; body=b''.join(z.compress(row) for _ in range(h))+z.flush()\n"
      "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))+chunk(b'IDAT',body)+chunk(b'IEND',b''))\n";
  if (!Run({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=8000x8000", "-frames:v", "1",
            "-q:v", "3", big.c_str(), nullptr}) ||
      !Run({"python3", "-c", hugeScript.c_str(), huge.c_str(), nullptr}) ||
      !Run({"convert", (scratch + "/picture1.png").c_str(), "-resize", "300x300", small.c_str(), nullptr})) {
    std::fprintf(stderr, "bench_strip: cannot make the enormous covers (ffmpeg, python3, convert)\n");
    return false;
  }
  bool met = true;
  Walk walks[2];
  for (int kind = 0; kind < 2; ++kind) {
    const std::string music = scratch + (kind ? "/Music-small" : "/Music-enormous");
    mkdir(music.c_str(), 0755);
    std::vector<std::string> folders;
    for (int a = 0; a < options.albums; ++a) {
      const std::string folder = music + "/Album " + std::to_string(a + 100);
      mkdir(folder.c_str(), 0755);
      const std::string& from = kind ? small : (a % 5 == 2 ? huge : big);
      if (!CopyFile(from, folder + (from == huge ? "/cover.png" : "/cover.jpg"))) return false;
      folders.push_back(folder);
    }
    SetAlbums(folders);
    const std::vector<unsigned int> positions = StepPositions(options.albums, options.steps);
    const size_t sweep = std::min(positions.size() - 1, static_cast<size_t>(options.albums - 7));
    walks[kind] = WalkAhead(lists, positions, sweep);
  }
  const Walk &e = walks[0], &s = walks[1];
  met = e.first - s.first <= 100 && e.worst - s.worst <= 100 && e.peak < 128;
  std::fprintf(out,
               "enormous covers (8000 x 8000 JPEG, 16000 x 16000 PNG) against 300 x 300: first position %.1f ms vs "
               "%.1f ms, worst step %.1f ms vs %.1f ms (goal: within 100 ms), mean step %.2f vs %.2f ms; peak RSS "
               "%.1f MiB vs %.1f MiB (goal under 128): %s\n",
               e.first, s.first, e.worst, s.worst, e.mean, s.mean, e.peak, s.peak, met ? "met" : "NOT met");
  std::fflush(out);
  return met;
}


// Album folders Artist NN/Album of TracksPerAlbum copies of one short MP3, each
// carrying picture N (JPEG) as its front cover, written by TagLib; no picture file.
std::vector<std::string> MakeInsideLibrary(const std::string& scratch, int albums) {
  const std::string wav = scratch + "/tone.wav", mp3 = scratch + "/tone.mp3", music = scratch + "/Music-inside";
  if (!Run({"sox", "-q", "-n", "-r", "22050", "-c", "1", "-b", "16", wav.c_str(), "synth", "1", "sine", "440",
            nullptr}) ||
      !Run({"lame", "--quiet", "-b", "32", wav.c_str(), mp3.c_str(), nullptr})) {
    return {};
  }
  mkdir(music.c_str(), 0755);
  std::vector<std::string> folders;
  for (int a = 0; a < albums; ++a) {
    const std::string folder = MakeAlbumFolder(music, a + 1, 2);
    std::ifstream in(scratch + "/picture" + std::to_string(a % Pictures + 1) + ".jpg", std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int t = 1; t <= TracksPerAlbum; ++t) {
      char name[16];
      std::snprintf(name, sizeof name, "/%02d.mp3", t);
      if (!CopyFile(mp3, folder + name)) return {};
      TagLib::MPEG::File file((folder + name).c_str(), false);
      TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
      tag->setTitle("Track " + std::to_string(t));
      tag->setTrack(static_cast<unsigned int>(t));
      auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
      frame->setMimeType("image/jpeg");
      frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
      frame->setPicture(TagLib::ByteVector(jpeg.data(), static_cast<unsigned int>(jpeg.size())));
      tag->addFrame(frame);
      if (!file.save(TagLib::MPEG::File::ID3v2)) return {};
    }
    folders.push_back(folder);
  }
  return folders;
}

struct InsideFigures {
  double first = 0, back = 0;  // ms per step, cache on
  unsigned long trackLooks = 0, lookups = 0;
};

// The first pass and the revisits of one library, picture cache and cover lookups empty at the start.
InsideFigures TimeFromEmpty(Lists& lists, const std::vector<std::string>& folders,
                            const std::vector<unsigned int>& positions, size_t sweep) {
  SetAlbums(folders);
  ClearImageCache();
  ClearCoverLookups();
  InsideFigures f;
  TimeSteps(lists, positions, 0, 1);
  f.first = TimeSteps(lists, positions, 1, sweep + 1);
  f.back = TimeSteps(lists, positions, sweep + 1, positions.size());
  f.trackLooks = GetCoverLookupStats().trackLooks;
  f.lookups = GetCoverLookupStats().lookups;
  return f;
}

// Bytes this process has read through read() and its kind so far (all threads).
unsigned long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  unsigned long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// The bytes one reading of every track of the library takes, as a cover lookup
// reads a track (its tags for the playing order and its picture), and their size.
void TrackBytes(const std::vector<std::string>& folders, unsigned long long& once, unsigned long long& size) {
  once = size = 0;
  for (const std::string& folder : folders) {
    for (int t = 1; t <= TracksPerAlbum; ++t) {
      char name[16];
      std::snprintf(name, sizeof name, "/%02d.mp3", t);
      trackstruct track(folder + name, "", "", "", 0, 0);
      struct stat st;
      if (stat(track.path.c_str(), &st) == 0) size += static_cast<unsigned long long>(st.st_size);
      std::vector<unsigned char> bytes;
      const unsigned long long before = BytesRead();
      ReadOrderAndPicture(track, bytes);
      once += BytesRead() - before;
    }
  }
}

// Covers inside the tracks against cover.jpg of the same pictures, both in
// every round. The goal is for the path the program takes when a key is held:
// the first pass with decode-ahead, a step every StepGap ms, from empty
// pictures and lookups (the median step of all rounds); the bytes read in that pass
// against those of one reading of every track say how often the tracks were read. The steps
// without decode-ahead (the lookup and the decode on the step itself) are
// reported beside. True when the inside covers step no slower and no track
// is read twice.
bool BenchInside(FILE* out, Lists& lists, const std::vector<std::string>& jpgFolders,
                 const std::vector<std::string>& insideFolders, const Options& options) {
  const std::vector<unsigned int> positions = StepPositions(options.albums, options.steps);
  const size_t sweep = std::min(positions.size() - 1, static_cast<size_t>(options.albums - 7));
  InsideFigures jpg, inside;
  Walk jpgAhead, insideAhead;
  std::vector<double> jpgSteps, insideSteps;  // every round's
  unsigned long long insideRead = 0;
  for (int r = 0; r < options.rounds; ++r) {
    const InsideFigures j = TimeFromEmpty(lists, jpgFolders, positions, sweep);
    const InsideFigures i = TimeFromEmpty(lists, insideFolders, positions, sweep);
    if (r == 0 || j.first < jpg.first) jpg.first = j.first;
    if (r == 0 || j.back < jpg.back) jpg.back = j.back;
    if (r == 0 || i.first < inside.first) inside.first = i.first;
    if (r == 0 || i.back < inside.back) inside.back = i.back;
    SetAlbums(jpgFolders);
    const Walk jw = WalkAhead(lists, positions, sweep);
    SetAlbums(insideFolders);
    const unsigned long long before = BytesRead();
    const Walk iw = WalkAhead(lists, positions, sweep);
    insideRead = std::max(insideRead, BytesRead() - before);
    inside.trackLooks = GetCoverLookupStats().trackLooks;
    inside.lookups = GetCoverLookupStats().lookups;
    if (r == 0 || jw.mean < jpgAhead.mean) jpgAhead = jw;
    if (r == 0 || iw.mean < insideAhead.mean) insideAhead = iw;
    jpgSteps.insert(jpgSteps.end(), jw.steps.begin(), jw.steps.end());
    insideSteps.insert(insideSteps.end(), iw.steps.begin(), iw.steps.end());
  }
  // The median step of all rounds: the two sides do the same work on the main
  // thread once the worker is ahead, so a step the machine's load stretches
  // (a few a round here) would decide a comparison of means.
  const double insideMedian = Median(insideSteps), jpgMedian = Median(jpgSteps);
  const double ratio = insideMedian / jpgMedian;
  unsigned long long once = 0, size = 0;
  TrackBytes(insideFolders, once, size);
  const double reads = static_cast<double>(insideRead) / static_cast<double>(once);
  std::fprintf(out,
               "inside tracks (%d MP3s an album) vs cover.jpg, same pictures, first pass (%zu steps) with "
               "decode-ahead, a step every %.0f ms: median step of %d rounds %.3f vs %.3f ms, ratio %.3f (goal "
               "%.2f): %s; best round's mean %.3f vs %.3f ms (ratio %.3f), worst step %.2f vs %.2f ms; %lu of %d "
               "albums looked inside, %lu lookups; bytes read %.2f times one reading of every track (goal at most 1; "
               "%.2f times their size)\n",
               TracksPerAlbum, sweep, StepGap, options.rounds, insideMedian, jpgMedian, ratio, InsideGoal,
               ratio <= InsideGoal ? "met" : "NOT met", insideAhead.mean, jpgAhead.mean,
               insideAhead.mean / jpgAhead.mean, insideAhead.worst, jpgAhead.worst, inside.trackLooks,
               options.albums, inside.lookups, reads,
               static_cast<double>(insideRead) / static_cast<double>(size));
  std::fprintf(out,
               "inside tracks vs cover.jpg without decode-ahead (lookup and decode on the step): first pass %.2f vs "
               "%.2f ms/step, ratio %.3f; revisits %.2f vs %.2f ms/step\n",
               inside.first, jpg.first, inside.first / jpg.first, inside.back, jpg.back);
  std::fflush(out);
  return ratio <= InsideGoal && reads <= 1.0;
}

int Bench(FILE* out, const std::string& scratch, const Options& options) {
  std::fprintf(out, "making %d pictures of 1000 x 1000 and %d albums per format under %s\n", Pictures,
               options.albums, scratch.c_str());
  std::fflush(out);
  if (!MakePictures(scratch)) {
    std::fprintf(stderr, "bench_strip: convert failed (ImageMagick needed)\n");
    return 2;
  }
  Lists lists;
  BuildStripLists(lists);
  const size_t scaled = ImageCacheBudget(), decoded = DecodedCacheBudget();
  bool met = true;
  std::vector<std::string> jpgFolders;
  for (const char* ext : {"jpg", "png"}) {
    std::vector<std::string> folders = MakeLibrary(scratch, ext, options.albums);
    if (folders.empty()) {
      std::fprintf(stderr, "bench_strip: cannot build the %s library\n", ext);
      return 2;
    }
    met = BenchFormat(out, lists, ext, folders, options, scaled, decoded) && met;
    if (std::string(ext) == "jpg") jpgFolders = folders;
  }
  const std::vector<std::string> insideFolders = MakeInsideLibrary(scratch, options.albums);
  if (insideFolders.empty()) {
    std::fprintf(stderr, "bench_strip: cannot build the library of covers inside tracks (sox and lame needed)\n");
    return 2;
  }
  met = BenchInside(out, lists, jpgFolders, insideFolders, options) && met;
  met = BenchEnormous(out, lists, scratch, options) && met;
  ClearImageCache();
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: bench_strip [STEPS [ALBUMS (8 or more) [ROUNDS]]]\n");
    return 2;
  }
  // Every cover is decoded as the first start decodes it: no thumbnails are kept or read.
  SetThumbnailFolder("");
  FILE* out = StartBench("bench_strip");
  if (!out) return 2;
  char pattern[] = "/tmp/ondrel-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("bench_strip: mkdtemp");
    return 2;
  }
  const int status = Bench(out, pattern, options);
  RemoveTree(pattern);
  SDL_Quit();
  return status;
}
