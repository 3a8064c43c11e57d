// What every fuzz target shares: a quiet log, a scratch folder and a loud
// failure that libFuzzer records as a crash, with the input that caused it.
#pragma once

#include <string>

namespace fuzz {

// Sends standard output, where the program logs, to /dev/null so runs stay fast.
void SilenceLog();

// A folder of this process's own under $TMPDIR (else /dev/shm, else /tmp),
// ending in "/"; it and the files in it go when the process exits.
std::string ScratchFolder();

void WriteWhole(const std::string& path, const std::string& content);
std::string ReadWhole(const std::string& path);

// Prints what went wrong, with the texts involved made printable, and aborts.
[[noreturn]] void Fail(const std::string& what, const std::string& detail = "");
inline void Check(bool ok, const std::string& what, const std::string& detail = "") {
  if (!ok) Fail(what, detail);
}

// The text with bytes outside printable ASCII as \xNN, in quotes.
std::string Printable(const std::string& text);

}  // namespace fuzz
