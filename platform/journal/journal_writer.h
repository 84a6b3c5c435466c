#pragma once

// Writes the recording file format (docs/recording-format.md).

#include <string>

#include "platform/journal/journal.h"
#include "platform/result.h"

namespace rv {

std::string FormatJournal(const Journal& journal);

// Replaces `path` as a whole: a crash or a full disk never leaves half a
// recording under that name.
Result<void> WriteJournalFile(const std::string& path, const Journal& journal);

}  // namespace rv
