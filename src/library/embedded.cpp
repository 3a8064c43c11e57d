#include "library/embedded.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/apefooter.h>
#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include <algorithm>
#include <list>
#include <mutex>

namespace {

// A picture found in a tag: its bytes and whether it is marked as the front cover.
struct Candidate {
  TagLib::ByteVector data;
  bool front = false;
  bool found = false;
};

// Keeps the first picture, or a front cover over a picture that is not one.
void Consider(Candidate& best, const TagLib::ByteVector& data, bool front) {
  if (data.isEmpty() || (best.found && (best.front || !front))) return;
  best = Candidate{data, front, true};
}

void FromId3v2(const TagLib::ID3v2::Tag* tag, Candidate& best) {
  if (!tag) return;
  for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
    const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (picture) Consider(best, picture->picture(), picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
  }
}

void FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, Candidate& best) {
  for (const TagLib::FLAC::Picture* picture : pictures) {
    Consider(best, picture->data(), picture->type() == TagLib::FLAC::Picture::FrontCover);
  }
}

void FromMp4(TagLib::MP4::Tag* tag, Candidate& best) {
  if (!tag || !tag->contains("covr")) return;
  for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) Consider(best, art.data(), false);
}

// APEv2 pictures: binary items named "Cover Art (Front)", "Cover Art (Back)" and so on, each a file
// name ended by a zero byte, then the picture.
void FromApe(const TagLib::APE::Tag* tag, Candidate& best) {
  if (!tag) return;
  for (const auto& entry : tag->itemListMap()) {
    const TagLib::String key = entry.first.upper();
    if (!key.startsWith("COVER ART (")) continue;
    const TagLib::ByteVector value = entry.second.binaryData();
    const int end = value.find('\0');
    if (end >= 0) Consider(best, value.mid(static_cast<unsigned int>(end) + 1), key == "COVER ART (FRONT)");
  }
}

// Whatever picture the file's own kind of tag holds.
void FindPicture(TagLib::File* file, Candidate& best) {
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
    FromId3v2(mpeg->ID3v2Tag(false), best);
    FromApe(mpeg->APETag(false), best);
  } else if (auto* wavpack = dynamic_cast<TagLib::WavPack::File*>(file)) {
    FromApe(wavpack->APETag(false), best);
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
    FromFlacPictures(flac->pictureList(), best);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
    FromId3v2(wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr, best);
  } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
    FromMp4(mp4->tag(), best);
  } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag())) {
    FromFlacPictures(xiph->pictureList(), best);
  }
}

// The size an APEv2 tag claims in its footer, at the file's end or before an ID3v1 tag there; 0
// when the file has none.
unsigned int ApeTagSize(int fd, off_t filesize) {
  const off_t id3v1 = 128;
  TagLib::ByteVector footer(TagLib::APE::Footer::size(), 0);
  const off_t length = footer.size();
  for (off_t end : {filesize, filesize - id3v1}) {
    if (end < length || pread(fd, footer.data(), footer.size(), end - length) != length) continue;
    if (footer.startsWith(TagLib::APE::Footer::fileIdentifier())) return TagLib::APE::Footer(footer).completeTagSize();
  }
  return 0;
}

// True for a plain file (or a link to one): TagLib never opens a pipe, which
// would wait for a writer. `tagsize` is the size of the larger of the ID3v2 tag
// at its start and the APEv2 tag at its end, 0 when it has neither: TagLib reads
// a whole tag into memory before it looks at its items, so one that claims tens
// of megabytes is turned down from its header or footer.
bool PlainFile(const std::string& track, unsigned int& tagsize) {
  tagsize = 0;
  const int fd = open(track.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  char head[10];
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const bool read = plain && ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  if (read && TagLib::ByteVector(head, 3) == TagLib::ID3v2::Header::fileIdentifier()) {
    tagsize = TagLib::ID3v2::Header(TagLib::ByteVector(head, sizeof head)).completeTagSize();
  }
  if (plain) tagsize = std::max(tagsize, ApeTagSize(fd, st.st_size));
  close(fd);
  return plain;
}

// The picture of `track`, and with `fields` the fields of the playing order.
enumEmbeddedPicture Read(const std::string& track, std::vector<unsigned char>& bytes, size_t limit,
                         trackstruct* fields) {
  bytes.clear();
  unsigned int tagsize = 0;
  if (!PlainFile(track, tagsize)) return EMBEDDED_NONE;
  if (tagsize > limit) {
    // The order still counts: such a tag is read as the track list reads it.
    if (fields) ReadTagFields(TagLib::FileRef(track.c_str(), false), *fields);
    return EMBEDDED_TOO_LARGE;
  }
  TagLib::FileRef ref(track.c_str(), false);
  if (ref.isNull()) return EMBEDDED_NONE;
  if (fields) ReadTagFields(ref, *fields);
  Candidate best;
  FindPicture(ref.file(), best);
  if (!best.found) return EMBEDDED_NONE;
  if (best.data.size() > limit) return EMBEDDED_TOO_LARGE;
  // Read through the const data(): a ByteVector's begin() would first copy the whole tag it shares.
  const TagLib::ByteVector& data = best.data;
  const unsigned char* start = reinterpret_cast<const unsigned char*>(data.data());
  bytes.assign(start, start + data.size());
  return EMBEDDED_FOUND;
}

struct Found {
  std::string track;
  FileStamp stamp;
  std::vector<unsigned char> bytes;
};

// A lookup's picture waits here for the decode that follows it, on another
// thread or the same one: a strip position's worth, within a few covers' bytes.
const size_t FoundMax = 8;
const size_t FoundBytesMax = 4u << 20;

struct FoundPictures {
  std::mutex lock;
  std::list<Found> kept;  // newest first
  size_t bytes = 0;
};

FoundPictures& Waiting() {
  static FoundPictures* found = new FoundPictures;  // used by the worker until the very end
  return *found;
}

}  // namespace

enumEmbeddedPicture ReadEmbeddedPicture(const std::string& track, std::vector<unsigned char>& bytes, size_t limit) {
  return Read(track, bytes, limit, nullptr);
}

enumEmbeddedPicture ReadOrderAndPicture(trackstruct& track, std::vector<unsigned char>& bytes, size_t limit) {
  return Read(track.path, bytes, limit, &track);
}

void KeepFoundPicture(const std::string& track, const FileStamp& stamp, std::vector<unsigned char>& bytes) {
  if (bytes.size() > FoundBytesMax) return;
  FoundPictures& w = Waiting();
  std::lock_guard<std::mutex> hold(w.lock);
  w.bytes += bytes.size();
  w.kept.push_front(Found{track, stamp, {}});
  w.kept.front().bytes.swap(bytes);
  while (w.kept.size() > FoundMax || w.bytes > FoundBytesMax) {
    w.bytes -= w.kept.back().bytes.size();
    w.kept.pop_back();
  }
}

bool TakeFoundPicture(const std::string& track, std::vector<unsigned char>& bytes) {
  FoundPictures& w = Waiting();
  std::lock_guard<std::mutex> hold(w.lock);
  for (auto it = w.kept.begin(); it != w.kept.end(); ++it) {
    if (it->track != track) continue;
    FileStamp now;
    const bool same = StampOf(track, now) && SameStamp(now, it->stamp);
    w.bytes -= it->bytes.size();
    if (same) bytes.swap(it->bytes);
    w.kept.erase(it);
    return same;
  }
  return false;
}
