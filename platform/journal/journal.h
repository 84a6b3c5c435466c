#pragma once

// A recording of the desktop's keyboard and mouse input: the events in the
// order they happened, each with the milliseconds since the one before (the
// first: since the recording started). Keys are X key codes, so a recording
// replays on the keyboard layout it was made with.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rv {

enum class JournalEventType { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion };

struct JournalEvent {
  std::uint32_t delay_ms = 0;
  JournalEventType type = JournalEventType::Motion;
  // The key code for keys, the button number for buttons, 0 for motion.
  int detail = 0;
  // The pointer on the root window when the event happened.
  int x = 0;
  int y = 0;
  bool operator==(const JournalEvent&) const = default;
};

struct Journal {
  std::vector<JournalEvent> events;
  bool operator==(const Journal&) const = default;
};

namespace journal_limits {
// A pause of more than a day is a damaged number, not a recording.
inline constexpr std::uint32_t kMaxDelayMs = 86'400'000;
inline constexpr int kMinKeyCode = 8;
inline constexpr int kMaxKeyCode = 255;
inline constexpr int kMinButton = 1;
inline constexpr int kMaxButton = 255;
inline constexpr int kMaxCoordinate = 32767;
}  // namespace journal_limits

// Drops the presses at the very end of a recording whose keys were still
// down when it stopped: the key combination that stopped it, which a replay
// must not press. Motion between them stays, with its timing.
void DropStopKeys(Journal& journal);

// The word the recording file uses for the type ("key-down", ...).
std::string_view JournalEventTypeName(JournalEventType type);

}  // namespace rv
