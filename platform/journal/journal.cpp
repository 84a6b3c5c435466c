#include "platform/journal/journal.h"

namespace rv {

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
