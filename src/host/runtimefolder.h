// Files this run hands to other programs of the user's desktop (the cover picture a panel widget or
// a lock screen shows): a private folder made on first use, with a name of its own for each run, in
// the user's runtime folder ($XDG_RUNTIME_DIR, which the session clears at logout), else in the
// temporary folder ($TMPDIR, else /tmp). Only its owner can enter it (mode 0700). It is removed with
// its files at quit. Main thread only.
#pragma once

#include <string>
#include <vector>

// Writes `bytes` to the file `name` in the folder (written beside, then renamed into place, so a
// reader never meets half a picture) and gives its path; empty when the folder or the file cannot
// be made, which is logged.
std::string WriteRuntimeFile(const std::string& name, const std::vector<unsigned char>& bytes);
// Removes one file written there.
void RemoveRuntimeFile(const std::string& path);
// Removes the folder with everything written to it; the next WriteRuntimeFile makes a new one.
void RemoveRuntimeFolder();
