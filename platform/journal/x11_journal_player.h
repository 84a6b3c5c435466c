#pragma once

// Replays recordings into an X display with XTest, keeping their timing, in
// a player thread on a connection of its own. Recordings handed in while one
// plays follow it in turn. Keys and buttons a replay pressed are released
// when it ends, also when it is cut short, so none stays held down.

#include <memory>
#include <string>

#include "platform/journal/journal.h"
#include "platform/result.h"

namespace rv {

class X11JournalPlayer {
 public:
  // Connects to `display_name` (empty: $DISPLAY); fails with the reason (no
  // display, no XTest extension).
  static Result<std::unique_ptr<X11JournalPlayer>> Open(const std::string& display_name);
  // Cuts a replay short before its next event and drops those waiting.
  ~X11JournalPlayer();
  X11JournalPlayer(const X11JournalPlayer&) = delete;
  X11JournalPlayer& operator=(const X11JournalPlayer&) = delete;

  // Queues `journal` and returns at once. Refused, with nothing queued, when
  // it uses a key or button this display does not have.
  Result<void> Play(Journal journal);
  // True while a replay runs or waits; any thread may ask.
  bool Playing() const;

  struct Impl;

 private:
  explicit X11JournalPlayer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rv
