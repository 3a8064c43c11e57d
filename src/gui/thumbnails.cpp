// The thumbnail files and their writer thread. The writer holds at most
// QueueMax pictures waiting (each a copy of a decoded cover, 550 KiB for a
// 3000 x 3000 JPEG decoded at 1/8: 4.4 MiB at most); a cover handed in while
// the queue is full is simply not kept this time. Scaling, encoding and writing
// one takes a few milliseconds, a decode on the worker several times that, so
// the queue fills only when the drawing thread decodes many covers at once.
#include "gui/thumbnails.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "gui/picture.h"
#include "gui/pixels.h"
#include "host/home.h"
#include "host/log.h"
#include "host/probes.h"

namespace {

const char* const FormatLine = "ondrel cover thumbnail 1";
const size_t QueueMax = 8;
// A thumbnail file larger than this is none of ours.
const size_t ThumbnailFileMax = 256u << 10;
// Free space thumbnails never take, in bytes and as a share of the disk.
const unsigned long long FreeBytesMin = 64ull << 20;
const double FreeShareMin = 0.05;
const int Quality = 90;

struct Job {
  std::string cover;
  FileStamp stamp;
  SDL_Surface* pic;
};

struct Writer {
  std::mutex lock;
  std::condition_variable wake, idle;
  std::deque<Job> queue;
  bool busy = false;
  bool folderSet = false;
  std::string folder;
  bool failing = false;  // a write failed: logged once, no more tried this run
  bool swept = false;    // the folder was brought under ThumbnailsMax this run ...
  unsigned long writtenSinceSweep = 0;  // ... and this many written since: a quarter more, and again
  unsigned long read = 0, written = 0;
  std::thread thread;
};

// Never freed: the thread may outlive the program's statics.
Writer& TheWriter() {
  static Writer* writer = new Writer;
  return *writer;
}

std::string DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base = xdg && xdg[0] == '/' ? xdg : "";
  if (base.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    base = home + "/.cache";
  }
  return base + "/ondrel/covers";
}

// Lock held.
const std::string& FolderLocked(Writer& w) {
  if (!w.folderSet) {
    w.folder = DefaultFolder();
    w.folderSet = true;
  }
  return w.folder;
}

std::string StampText(const FileStamp& stamp) {
  return std::to_string(static_cast<long long>(stamp.size)) + " " +
         std::to_string(static_cast<long long>(stamp.mtime.tv_sec)) + " " + std::to_string(stamp.mtime.tv_nsec);
}

std::string Header(const std::string& cover, const FileStamp& stamp) {
  return std::string(FormatLine) + "\n" + cover + "\n" + StampText(stamp) + "\n";
}

uint64_t Fnv1a(const char* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The line after the header: the picture's length and checksum. The decoder
// makes a picture of a JPEG cut short, so a damaged one is told by this line.
std::string Hex(uint64_t n) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(n));
  return text;
}
std::string SumLine(const char* jpeg, size_t size) {
  return std::to_string(size) + " " + Hex(Fnv1a(jpeg, size)) + "\n";
}

bool ReadWhole(const std::string& path, std::string& data) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && data.size() <= ThumbnailFileMax) {
    data.append(buffer, n);
  }
  const bool ok = !std::ferror(in) && data.size() <= ThumbnailFileMax;
  std::fclose(in);
  return ok;
}

bool MakeFolders(const std::string& folder) {
  for (size_t at = 1; at != std::string::npos;) {
    at = folder.find('/', at + 1);
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool RoomFor(const std::string& folder) {
  struct statvfs fs;
  if (statvfs(folder.c_str(), &fs) != 0 || (fs.f_flag & ST_RDONLY)) return false;
  const unsigned long long unit = fs.f_frsize, free = fs.f_bavail * unit, all = fs.f_blocks * unit;
  return free >= FreeBytesMin && free >= all * FreeShareMin;
}

// The oldest written thumbnails removed until a quarter under ThumbnailsMax, when over it (at the
// first write of a run, and after each quarter of ThumbnailsMax written since, so that a long run
// stays within it too). A
// temporary file is what a run stopped in the middle of a write left (this run has written none
// yet): nothing renames it any more, so it goes too.
void Sweep(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::pair<time_t, std::string>> files;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name, path = folder + "/" + name;
    struct stat st;
    if (EndsWith(name, ".thumb.new")) {
      unlink(path.c_str());
    } else if (EndsWith(name, ".thumb") && stat(path.c_str(), &st) == 0) {
      files.emplace_back(st.st_mtime, path);
    }
  }
  closedir(dir);
  if (files.size() <= ThumbnailsMax) return;
  std::sort(files.begin(), files.end());
  const size_t drop = files.size() - ThumbnailsMax / 4 * 3;
  for (size_t i = 0; i < drop; ++i) unlink(files[i].second.c_str());
}

bool Opaque(SDL_Surface* pic) {
  if (pic->flags & SDL_SRCCOLORKEY) return false;
  const SDL_PixelFormat* f = pic->format;
  if (f->Amask == 0) return true;  // a palette's or plain colours
  if (f->BitsPerPixel != 32) return false;
  for (int y = 0; y < pic->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic->pixels) + y * pic->pitch);
    for (int x = 0; x < pic->w; ++x) {
      if ((row[x] & f->Amask) != f->Amask) return false;
    }
  }
  return true;
}

void ThumbnailSize(int w, int h, int& tw, int& th) {
  const double k = static_cast<double>(ThumbnailSide) / std::min(w, h);
  tw = std::max(ThumbnailSide, static_cast<int>(w * k + 0.5));
  th = std::max(ThumbnailSide, static_cast<int>(h * k + 0.5));
}

struct TjCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// `pic` scaled to the thumbnail's size and encoded; empty when it cannot be.
std::string Encoded(SDL_Surface* pic) {
  int tw = 0, th = 0;
  ThumbnailSize(pic->w, pic->h, tw, th);
  SDL_Surface* scaled = ScaledFrom(pic, tw, th);
  if (!scaled) return "";
  const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, tw, th, 24, little ? 0x0000ff : 0xff0000, 0x00ff00,
                                          little ? 0xff0000 : 0x0000ff, 0);
  std::string out;
  std::unique_ptr<void, TjCloser> tj(tjInitCompress());
  SDL_SetAlpha(scaled, 0, 255);
  if (rgb && tj && SDL_BlitSurface(scaled, nullptr, rgb, nullptr) == 0) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), static_cast<unsigned char*>(rgb->pixels), tw, rgb->pitch, th, TJPF_RGB, &jpeg, &size,
                    TJSAMP_444, Quality, 0) == 0) {
      out.assign(reinterpret_cast<const char*>(jpeg), size);
    }
    tjFree(jpeg);
  }
  if (rgb) SDL_FreeSurface(rgb);
  SDL_FreeSurface(scaled);
  return out;
}

// Written whole under a temporary name and renamed over the old thumbnail. Not the settings' careful
// writer (WriteFileAtomically): a thumbnail is a cache, its checksum tells a torn one, and a flush to
// the card for each of hundreds would cost more than a cover decoded again; its temporary name is
// one the sweep knows.
bool WriteFile(const std::string& path, const std::string& data) {
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = close(fd) == 0 && done == data.size() && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

enum class Outcome { Written, NoneMade, FolderRefused };

// On the writer thread, no lock held.
Outcome WriteThumbnail(const std::string& folder, const Job& job, bool sweep) {
  if (!MakeFolders(folder)) return Outcome::FolderRefused;
  if (sweep) Sweep(folder);
  if (!RoomFor(folder)) return Outcome::FolderRefused;
  const std::string jpeg = Encoded(job.pic);
  if (jpeg.empty()) return Outcome::NoneMade;  // a picture the encoder refuses: nothing for the folder
  const bool ok = WriteFile(ThumbnailPath(folder, job.cover),
                            Header(job.cover, job.stamp) + SumLine(jpeg.data(), jpeg.size()) + jpeg);
  return ok ? Outcome::Written : Outcome::FolderRefused;
}

void Work(Writer& w) {
  std::unique_lock<std::mutex> held(w.lock);
  for (;;) {
    w.wake.wait(held, [&w] { return !w.queue.empty(); });
    Job job = std::move(w.queue.front());
    w.queue.pop_front();
    w.busy = true;
    const std::string folder = FolderLocked(w);
    const bool sweep = !w.swept || w.writtenSinceSweep >= ThumbnailsMax / 4;
    w.swept = true;
    if (sweep) w.writtenSinceSweep = 0;
    const bool skip = folder.empty() || w.failing;
    held.unlock();
    const Outcome outcome = skip ? Outcome::NoneMade : WriteThumbnail(folder, job, sweep);
    const bool ok = outcome != Outcome::FolderRefused;
    SDL_FreeSurface(job.pic);
    if (!ok) Log("Cover thumbnails not written: ", folder, " cannot be written or its disk is nearly full");
    held.lock();
    if (!ok) w.failing = true;
    if (outcome == Outcome::Written) {
      ++w.written;
      ++w.writtenSinceSweep;
    }
    w.busy = false;
    if (w.queue.empty()) w.idle.notify_all();
  }
}

void FlushLocked(Writer& w, std::unique_lock<std::mutex>& held) {
  w.idle.wait(held, [&w] { return w.queue.empty() && !w.busy; });
}

}  // namespace

void SetThumbnailFolder(const std::string& folder) {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> held(w.lock);
  FlushLocked(w, held);
  w.folder = folder;
  w.folderSet = true;
  w.failing = w.swept = false;
  w.read = w.written = w.writtenSinceSweep = 0;
}

std::string ThumbnailFolder() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> held(w.lock);
  return FolderLocked(w);
}

std::string ThumbnailPath(const std::string& folder, const std::string& cover) {
  return folder + "/" + Hex(Fnv1a(cover.data(), cover.size())) + ".thumb";
}

bool WantsThumbnail(int w, int h) { return w >= 2 * ThumbnailSide && h >= 2 * ThumbnailSide; }

SDL_Surface* ReadThumbnail(const std::string& cover, const FileStamp& stamp) {
  const std::string folder = ThumbnailFolder();
  std::string data;
  if (folder.empty() || !ReadWhole(ThumbnailPath(folder, cover), data)) return nullptr;
  const std::string header = Header(cover, stamp);
  if (data.compare(0, header.size(), header) != 0) return nullptr;
  const size_t sumEnd = data.find('\n', header.size());
  if (sumEnd == std::string::npos) return nullptr;
  const size_t start = sumEnd + 1, size = data.size() - start;
  if (data.compare(header.size(), start - header.size(), SumLine(data.data() + start, size)) != 0) return nullptr;
  std::string error;
  PictureInfo info;
  const unsigned char* jpeg = reinterpret_cast<const unsigned char*>(data.data()) + start;
  if (!ReadPictureInfo(jpeg, size, info) || !info.jpeg || std::min(info.w, info.h) != ThumbnailSide) return nullptr;
  SDL_Surface* pic = DecodePicture(jpeg, size, 0, "jpg", error);
  if (pic) {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> held(w.lock);
    ++w.read;
  }
  return pic;
}

void KeepThumbnail(const std::string& cover, const FileStamp& stamp, SDL_Surface* decoded) {
  Writer& w = TheWriter();
  {
    std::lock_guard<std::mutex> held(w.lock);
    if (FolderLocked(w).empty() || w.failing || w.queue.size() >= QueueMax) return;
  }
  if (std::min(decoded->w, decoded->h) < ThumbnailSide || !Opaque(decoded)) return;
  SDL_Surface* copy = CopySurface(decoded);
  if (!copy) return;
  std::lock_guard<std::mutex> held(w.lock);
  // The drawing thread and the decode-ahead worker both hand covers in: the queue may have filled
  // while the copy was made.
  if (w.queue.size() >= QueueMax) {
    SDL_FreeSurface(copy);
    return;
  }
  w.queue.push_back(Job{cover, stamp, copy});
  if (!w.thread.joinable()) w.thread = std::thread(Work, std::ref(w));
  w.wake.notify_one();
}

void FlushThumbnails() {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> held(w.lock);
  FlushLocked(w, held);
}

ThumbnailStats GetThumbnailStats() {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> held(w.lock);
  return {w.read, w.written};
}
