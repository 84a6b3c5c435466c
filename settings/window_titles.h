#pragma once

// The titles the window watcher offers: every top-level window with a title,
// hidden ones included, titles cut at 255 characters, sorted without regard
// to case, with titles that differ only in case listed once.

#include <string>
#include <vector>

namespace rv {

class Desktop;

std::vector<std::string> TopLevelWindowTitles(Desktop& desktop);
// The same of the session's desktop.
std::vector<std::string> SessionWindowTitles();

}  // namespace rv
