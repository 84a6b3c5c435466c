#pragma once

// Reads the recording file format (docs/recording-format.md). A file is
// taken whole or not at all: a damaged or cut-off file is refused with the
// file, the line and what was wrong, never replayed in part.

#include <string>
#include <string_view>

#include "platform/journal/journal.h"
#include "platform/result.h"

namespace rv {

// The text of a recording file; `file_name` only names it in errors.
Result<Journal> ParseJournal(std::string_view text, std::string_view file_name);

// Reads and parses the file at `path`.
Result<Journal> ReadJournalFile(const std::string& path);

}  // namespace rv
