#pragma once

// The stored hotkey text of a shortcut as the user reads it: the marks of
// the modifiers the text names, in the order Ctrl ("%"), Alt ("^"), Shift
// ("&"), then the text's last character in lower case. "Ctrl+Alt+Q" is
// stored as "%^q". The task file keeps one key character, so a key with a
// longer name keeps its last one: "Ctrl+Shift+F5" is stored as "%&5".

#include <string>

namespace rv {

// "" for an empty text (no hotkey).
std::string StoredHotkeyOfReadable(const std::string& readable);

}  // namespace rv
