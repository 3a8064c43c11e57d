/*
 * Stores cover pictures in a track's APEv2 tag. The file ending selects TagLib's WavPack or MPEG
 * class, one shared helper fills the tag which that class hands out, and the result of the save is
 * returned. An ending other than .wv is opened as MPEG.
 */
#include "apetag.h"

#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>
#include <taglib/wavpackfile.h>

namespace {

void AddPictures(TagLib::APE::Tag* tag, const std::vector<ApePicture>& pictures) {
  for (const ApePicture& picture : pictures) {
    TagLib::ByteVector value(picture.name.data(), static_cast<unsigned int>(picture.name.size()));
    value.append('\0');
    value.append(TagLib::ByteVector(reinterpret_cast<const char*>(picture.bytes.data()),
                                    static_cast<unsigned int>(picture.bytes.size())));
    tag->setItem("Cover Art (" + picture.kind + ")", TagLib::APE::Item("Cover Art (" + picture.kind + ")", value, true));
  }
}

bool EndsWith(const std::string& text, const std::string& ending) {
  // The length test must come first because the subtraction is unsigned: with "a" and ".wv", 1 - 3
  // would wrap to a huge position and compare would throw.
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

bool WriteApePictures(const std::string& track, const std::vector<ApePicture>& pictures) {
  if (EndsWith(track, ".wv")) {
    // The false skips reading the audio properties; only the tag matters here.
    TagLib::WavPack::File file(track.c_str(), false);
    if (!file.isValid()) return false;
    AddPictures(file.APETag(true), pictures);
    return file.save();
  }
  TagLib::MPEG::File file(track.c_str(), false);
  if (!file.isValid()) return false;
  AddPictures(file.APETag(true), pictures);
  // The ID3v2 tag is kept as it is, and none is copied into the other.
  return file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
}
