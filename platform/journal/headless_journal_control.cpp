#include "platform/journal/headless_journal_control.h"

namespace rv {

Result<void> HeadlessJournalControl::StartRecord() {
  return MakeError("cannot record into " + record_file_ + ": " + reason_);
}

Result<void> HeadlessJournalControl::PlayBack() {
  return MakeError("cannot play back " + playback_file_ + ": " + reason_);
}

}  // namespace rv
