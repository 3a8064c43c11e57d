// The settings file: key=value lines in the settings folder, and the string
// helpers applied to shell output.
#pragma once

#include <string>
#include <vector>

// The settings folder with its trailing "/" (empty: the working folder).
extern std::string confprefix;

// The settings of ondrel.conf, read once at start and kept in memory; every
// change is written to the file at once.
struct settingsstruct {
  std::string touchscreen;  // "yes" hides the mouse pointer
  std::string musicdir;     // as written: "~/" at its start stands for the home folder
  std::string audio;        // "default", "digital" or "bluetooth"
  // Written only once the user has changed them; every rewrite keeps them.
  std::string volume;
  std::string replaygain;
  std::string player;
  std::string albumstart;  // "beginning" or "lastplace": a chosen album continues where it was left
  std::string shuffle;     // "albums" or "off": what follows an album's end is drawn at random
  std::string scrobble{};  // "yes": the tracks heard go to .scrobbler.log
  std::string order{};     // "added": the strip shows the newest albums first; else by folder path
};
extern settingsstruct settings;

// The settings in the text of a settings file. A line may end in a carriage
// return and have blanks around its key and value; of a repeated key the last
// line wins, and unknown keys are passed over.
settingsstruct ParseSettings(const std::string& text);
// Reads confprefix + "ondrel.conf" into settings; false when it cannot be read
// (the settings are then all empty).
bool ReadSettings();
// Writes settings to confprefix + "ondrel.conf": the three lines in their
// order, then each later setting that has a value. False when it could not be written.
bool SaveSettings();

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
