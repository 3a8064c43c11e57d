// The album's cover as a file other programs of the desktop can show (the picture a panel widget
// or a lock screen puts beside the track).
#pragma once

#include <string>

// The cover picture file when the cover is one (library/coverart.h); when it lies inside a track,
// that picture written to the runtime folder (host/runtimefolder.h) once, and again only when the
// track changes. A few such files are kept at most, the oldest removed first. Empty when the album
// has no cover or its picture cannot be written. Main thread only.
std::string DesktopCoverFile(const std::string& albumdir);
