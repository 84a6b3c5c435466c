#include "platform/journal/journal.h"

#include <algorithm>

namespace rv {

void DropStopKeys(Journal& journal) {
  std::vector<JournalEvent>& events = journal.events;
  // The tail after the last release or click holds only motion and presses
  // of keys that were never released.
  std::size_t tail = events.size();
  for (std::size_t i = events.size(); i-- > 0;) {
    if (events[i].type == JournalEventType::Motion) continue;
    if (events[i].type != JournalEventType::KeyDown) break;
    tail = i;
  }
  std::vector<JournalEvent> kept(events.begin(), events.begin() + tail);
  std::uint32_t carried = 0;
  for (std::size_t i = tail; i < events.size(); ++i) {
    carried += events[i].delay_ms;
    if (events[i].type != JournalEventType::Motion) continue;
    JournalEvent motion = events[i];
    motion.delay_ms = std::min(carried, journal_limits::kMaxDelayMs);
    carried = 0;
    kept.push_back(motion);
  }
  events = std::move(kept);
}

std::string_view JournalEventTypeName(JournalEventType type) {
  switch (type) {
    case JournalEventType::KeyDown:
      return "key-down";
    case JournalEventType::KeyUp:
      return "key-up";
    case JournalEventType::ButtonDown:
      return "button-down";
    case JournalEventType::ButtonUp:
      return "button-up";
    case JournalEventType::Motion:
      return "motion";
  }
  return "motion";
}

}  // namespace rv
