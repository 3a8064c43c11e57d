// The cover picture a track carries in its tags, read with TagLib: ID3v2 APIC
// frames (MP3, WAV), FLAC PICTURE blocks, METADATA_BLOCK_PICTURE in the comments
// of Ogg Vorbis, Opus and Ogg FLAC, MP4 "covr" items, and APEv2 "Cover Art (...)"
// items (WavPack, and MP3 beside or instead of ID3v2).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/filestamp.h"
#include "library/tracks.h"

// The largest picture copied out of a track's tags (and the largest ID3v2 or
// APEv2 tag read for one): a cover of any sensible size is well below it.
const size_t MaxEmbeddedPictureBytes = 16u << 20;

enum enumEmbeddedPicture {
  EMBEDDED_NONE = 0,   // no picture, or the file cannot be read as a track
  EMBEDDED_FOUND,      // `bytes` holds the picture
  EMBEDDED_TOO_LARGE,  // the picture (or its tag) is larger than the limit; nothing was copied
};

// The front cover when the track has one, else its first picture. Safe to call
// from any thread. `bytes` is emptied unless a picture is found.
enumEmbeddedPicture ReadEmbeddedPicture(const std::string& track, std::vector<unsigned char>& bytes,
                                        size_t limit = MaxEmbeddedPictureBytes);

// ReadEmbeddedPicture of `track.path` that also reads, in the same pass over the
// file, the fields its playing order comes from (ReadTagFields).
enumEmbeddedPicture ReadOrderAndPicture(trackstruct& track, std::vector<unsigned char>& bytes,
                                        size_t limit = MaxEmbeddedPictureBytes);

// The picture a cover lookup found inside a track, kept for the decode that
// follows it so that the track is not read again: taken once, and only while
// the track still has the stamp it had when it was read. A few are kept at
// most, the oldest dropped first.
void KeepFoundPicture(const std::string& track, const FileStamp& stamp, std::vector<unsigned char>& bytes);
bool TakeFoundPicture(const std::string& track, std::vector<unsigned char>& bytes);
