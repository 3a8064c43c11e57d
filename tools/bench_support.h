// What the strip benchmarks (bench_strip, bench_thumbs) share: their set-up in
// a scratch folder, the button lists and album list as start-up leaves them,
// and a strip step as the main loop makes it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/buttons.h"

namespace bench {

struct Lists {
  std::vector<buttonstruct> CheckboxList, PlayList, CoverList, ButtonList, NavList, ProgressList;
};

// The button lists as start-up builds them.
void BuildStripLists(Lists& lists);

// Runs a program (argv ends with nullptr) and waits: whether it exited with 0.
bool Run(const std::vector<const char*>& argv);
bool CopyFile(const std::string& from, const std::string& to);

// Makes MUSIC/Artist N/Album (N zero-padded to DIGITS) and returns its path.
std::string MakeAlbumFolder(const std::string& music, int number, int digits);

// The album list as start-up leaves it: three stubs at either end.
void SetAlbums(const std::vector<std::string>& folders);

// Milliseconds since START.
double Since(std::chrono::steady_clock::time_point start);

// The strip drawn at POSITION, as a key press draws it.
void DrawPosition(Lists& lists, unsigned int position);
// A step of a held key: the strip drawn at POSITION, the covers ahead asked
// for (none before the first step) and the strip drawn again when a cover
// drawn as its placeholder has come in, as the main loop does.
void StripStep(Lists& lists, unsigned int position, bool first);

// Checks it runs from the source folder, makes SDL default to its dummy
// driver, sends the program's log to /dev/null and brings up the window.
// Returns the report's stream (the original standard output), or nullptr
// after saying why not.
FILE* StartBench(const char* name);

void RemoveTree(const std::string& path);

}  // namespace bench
