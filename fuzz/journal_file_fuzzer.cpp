// Any bytes as a recording file: taken whole or refused with the file and
// line, never a crash; a recording taken writes back to a file that reads
// as the same recording, and what it holds stays within the format's limits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/journal/journal_reader.h"
#include "platform/journal/journal_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rv::Result<rv::Journal> read = rv::ParseJournal(text, "fuzz.dat");
  if (!read) {
    if (read.error().rfind("fuzz.dat:", 0) != 0) __builtin_trap();
    return 0;
  }
  namespace limits = rv::journal_limits;
  for (const rv::JournalEvent& event : read->events) {
    if (event.delay_ms > limits::kMaxDelayMs || event.x < 0 || event.y < 0 ||
        event.x > limits::kMaxCoordinate || event.y > limits::kMaxCoordinate) {
      __builtin_trap();
    }
  }
  rv::Result<rv::Journal> again = rv::ParseJournal(rv::FormatJournal(*read), "again.dat");
  if (!again || *again != *read) __builtin_trap();
  return 0;
}
