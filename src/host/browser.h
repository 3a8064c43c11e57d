// Opening a web page in the user's browser without holding up the caller.
#pragma once

#include <string>
#include <vector>

// One way to open a page: the program (a name looked up on PATH, or a path)
// and its name in the log.
struct BrowserCommand {
  std::string program;
  std::string name;
};

// xdg-open, else /usr/bin/midori, else /usr/bin/arora.
std::vector<BrowserCommand> DefaultBrowsers();

// Runs each command in turn, with the address as its one argument and no
// shell, until one ends with status 0; each one that does not (or cannot be
// started) logs "BrowserAction: Failed to open browser using <name>".
void RunBrowserChain(const std::string& address, const std::vector<BrowserCommand>& chain);

// The same on a thread of its own: returns at once, and a browser that stays
// open holds up nothing but that thread.
void OpenInBrowser(const std::string& address, std::vector<BrowserCommand> chain = DefaultBrowsers());
