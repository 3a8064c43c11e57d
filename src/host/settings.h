// The settings file: key=value lines in the settings folder, and the string
// helpers applied to shell output.
#pragma once

#include <string>
#include <vector>

// The settings folder with its trailing "/" (empty: the working folder).
extern std::string confprefix;

// Value of the last line of confprefix + filename that begins with paramname;
// the one character after the key is skipped. Empty when none, and a line
// holding the key alone reads as empty.
std::string getparam(std::string filename, std::string paramname);
// Writes the three lines to confprefix + filename. Always 0.
int writeconf(std::string filename, std::string param1, std::string param2, std::string param3);
// Rewrites the settings file with a new sound output, keeping the other two values.
void writeconfaudio(std::string audio);
// Removes up to two single quotes (never one at index 0).
std::string RemoveQuotes(std::string StrInput);
// Appends every maximal run of non-delimiter characters of str to tokens.
void tokenize(const std::string& str, std::vector<std::string>& tokens, const std::string& delimiters);

// Replaces path with content so that a crash or power cut leaves either the
// old file or the new one: temporary file beside it, flushed, renamed over.
bool WriteFileAtomically(const std::string& path, const std::string& content);
