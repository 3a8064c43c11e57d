// The resume file's lines: where playback stood, as stored between runs.
#pragma once

#include <string>

struct resumestruct {
  std::string tracknum;      // the values as the file holds them
  std::string albumplaying;
  std::string albumname;
  std::string position;      // whole seconds into the track; empty in a file of earlier versions
  std::string order{};       // "added" when albumplaying is a place in the newest-first order; empty: path order
  std::string albumpath{};   // with the order line: the album's folder, which tells albums of one name apart
};

// Replaces confprefix + filename with the four lines (and an order line and the album's folder when
// the order is not the path order); false when it could not be written.
bool WriteResumeFile(const std::string& filename, const resumestruct& point);
// Removes confprefix + filename.
void RemoveResumeFile(const std::string& filename);
// The values of confprefix + filename; false when there is no such file.
bool ReadResumeFile(const std::string& filename, resumestruct& point);
