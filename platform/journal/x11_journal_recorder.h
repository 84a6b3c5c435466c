#pragma once

// Captures the keyboard and mouse input of a whole X display with the RECORD
// extension, in a thread of its own on a connection of its own; a second
// connection starts and ends the capture. The events come with the server's
// times, so the gaps between them are the ones the user made.

#include <memory>
#include <string>

#include "platform/journal/journal.h"
#include "platform/result.h"

namespace rv {

class X11JournalRecorder {
 public:
  // Connects to `display_name` (empty: $DISPLAY) and returns once the server
  // delivers input; fails with the reason (no display, no RECORD extension,
  // no answer in time).
  static Result<std::unique_ptr<X11JournalRecorder>> Start(const std::string& display_name);
  // Ends a capture still running, dropping what it captured.
  ~X11JournalRecorder();
  X11JournalRecorder(const X11JournalRecorder&) = delete;
  X11JournalRecorder& operator=(const X11JournalRecorder&) = delete;

  // Ends the capture and returns the input captured (once).
  Result<Journal> Stop();

  struct Impl;

 private:
  explicit X11JournalRecorder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rv
