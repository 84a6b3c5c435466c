#include "platform/journal/journal_writer.h"

#include "common/atomic_file.h"
#include "platform/journal/journal_format.h"

namespace rv {

std::string FormatJournal(const Journal& journal) {
  std::string text = std::string(journal_format::kHeader) + "\n";
  for (const JournalEvent& event : journal.events) {
    text += std::to_string(event.delay_ms);
    text += ' ';
    text += JournalEventTypeName(event.type);
    for (int number : {event.detail, event.x, event.y}) {
      text += ' ';
      text += std::to_string(number);
    }
    text += '\n';
  }
  text +=
      std::string(journal_format::kEndWord) + " " + std::to_string(journal.events.size()) + "\n";
  return text;
}

Result<void> WriteJournalFile(const std::string& path, const Journal& journal) {
  return WriteFileAtomically(path, FormatJournal(journal), 0600);
}

}  // namespace rv
