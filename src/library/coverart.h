// Where an album's cover picture is, looked for in this order, the first
// picture that can be shown winning:
// 1. cover.png, then cover.jpg;
// 2. in the album folder, in any letter case: cover.png, cover.jpg, cover.jpeg,
//    folder.jpg|jpeg|png, front.jpg|jpeg|png, albumart*large*.jpg, albumart*.jpg
//    (each pattern's matches in name order), then the folder's only picture
//    file when it holds exactly one (.jpg .jpeg .png .gif .bmp);
// 3. the picture inside the album's first track, in playing order, that has one;
// 4. for a disc folder (CD1, CD 2, Disc 1, Disk2, any case) the parent folder's
//    cover by the same rules.
// A file that cannot be shown (empty, cut short, not a picture, a folder, absurdly
// large) counts as none and the next source is tried; each is logged once per lookup.
#pragma once

#include <string>

// The album's cover: a picture file, or a track file, meaning the picture inside
// that track (IsTrackFile tells them apart), or empty for the placeholder.
//
// The answer is kept per album folder with the stamp (host/filestamp.h) of
// everything it was read from: the folders, every candidate looked at, and the
// tracks when they were looked inside. It is used while all of them look the
// same; a change to any of them (a cover added, rewritten or removed, a track
// retagged) makes the next call look again. So tracks are looked inside once per
// album however often the strip passes it, until one of them changes. While the
// album's folders are watched (host/folderwatch.h) and report no change, the
// album folder's stamp stands for the rest. Safe to call from several threads at
// once; a thread asking for an album another is looking up waits for its answer.
std::string FindCover(const std::string& albumdir);

// True for a disc folder's name: "CD", "Disc" or "Disk" in any case, then
// optional spaces, dashes, dots or underscores, then only digits.
bool IsDiscFolder(const std::string& name);

// Forgets every answer kept and sets the counts of GetCoverLookupStats to 0.
void ClearCoverLookups();

struct CoverLookupStats {
  unsigned long lookups;     // answers looked for on disk
  unsigned long kept;        // answers served from those kept
  unsigned long trackLooks;  // album folders whose tracks were looked inside
};
CoverLookupStats GetCoverLookupStats();
