// Probes of the host and shell commands.
#pragma once

#include <string>

// The text of the last shell command run or made at start-up.
extern std::string cmdresult;

// Runs cmd through the shell with its error output joined to its output and
// returns everything it printed. Ends the program (status 1) when no shell can be started.
std::string systemcmd(std::string cmd);
bool FileExists(std::string Filename);
// True on the Pandora handheld; logs its answer on every call.
bool RunningOnPandora();
// True when the desktop is no larger than the handheld's screen. Needs SDL video initialised.
bool SmallScreen();
// The number in a field at least two characters wide, right-aligned.
std::string IntToString(int number);

// Path whose presence marks the handheld; tests point it elsewhere.
extern std::string PandoraProbePath;

// Quotes text as one word for a POSIX shell: nothing inside is interpreted.
std::string ShellQuote(const std::string& text);

// Whether text ends with `ending` (as it is: letter case counts).
bool EndsWith(const std::string& text, const char* ending);
