#pragma once

// The launcher's log-in start: a freedesktop autostart entry of the user's
// own, "runvane.desktop" in $XDG_CONFIG_HOME/autostart/ (~/.config/autostart/
// by default; $RUNVANE_HOME/autostart/ when RUNVANE_HOME is set). Nothing is
// ever installed system-wide: the entry exists only when the user asks for it.

#include <string>

#include "platform/result.h"

namespace rv {

class AutostartEntry {
 public:
  static AutostartEntry ForCurrentUser();
  explicit AutostartEntry(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // True when the entry exists and the desktop would start it (a "Hidden"
  // or disabled entry, as desktop settings tools leave them, is off).
  bool IsEnabled() const;
  // Writes the entry for the launcher program at `launcher_program`.
  Result<void> Enable(const std::string& launcher_program) const;
  // Removes the entry; nothing to remove is not an error.
  Result<void> Disable() const;

 private:
  std::string path_;
};

}  // namespace rv
