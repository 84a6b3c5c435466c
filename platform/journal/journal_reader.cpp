#include "platform/journal/journal_reader.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/atomic_file.h"
#include "platform/journal/journal_format.h"

namespace rv {
namespace {

using namespace journal_limits;

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
      ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Digits only (no sign, no space), within [low, high].
std::optional<std::int64_t> Number(std::string_view text, std::int64_t low, std::int64_t high) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<JournalEventType> TypeNamed(std::string_view word) {
  for (JournalEventType type :
       {JournalEventType::KeyDown, JournalEventType::KeyUp, JournalEventType::ButtonDown,
        JournalEventType::ButtonUp, JournalEventType::Motion}) {
    if (JournalEventTypeName(type) == word) return type;
  }
  return std::nullopt;
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

class Reader {
 public:
  Reader(std::string_view text, std::string_view file_name) : text_(text), file_(file_name) {}

  Result<Journal> Read() {
    if (text_.empty()) return MakeError(std::string(file_) + ": the file is empty");
    std::optional<std::string_view> header = NextLine();
    if (Result<void> ok = CheckHeader(*header); !ok) return MakeError(ok.error());
    Journal journal;
    while (std::optional<std::string_view> line = NextLine()) {
      const std::vector<std::string_view> fields = Fields(*line);
      if (!fields.empty() && fields[0] == journal_format::kEndWord) {
        if (Result<void> ok = CheckEnd(fields, journal.events.size()); !ok)
          return MakeError(ok.error());
        return journal;
      }
      Result<JournalEvent> event = ReadEvent(fields);
      if (!event) return MakeError(event.error());
      journal.events.push_back(*event);
    }
    return Fail(line_number_ + 1, "the file ends without its end line (\"" +
                                      std::string(journal_format::kEndWord) + " " +
                                      std::to_string(journal.events.size()) +
                                      "\"); the recording is incomplete");
  }

 private:
  // The next line without its line end; nothing at the end of the text.
  std::optional<std::string_view> NextLine() {
    if (at_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  Error Fail(std::size_t line, const std::string& what) const {
    return MakeError(std::string(file_) + ":" + std::to_string(line) + ": " + what);
  }
  Error Fail(const std::string& what) const { return Fail(line_number_, what); }

  Result<void> CheckHeader(std::string_view line) const {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 2 || fields[0] != journal_format::kMagic)
      return Fail("not a Runvane recording (the first line is not \"" +
                  std::string(journal_format::kHeader) + "\")");
    std::optional<std::int64_t> version = Number(fields[1], 1, 1'000'000);
    if (!version) return Fail("the format version " + Quoted(fields[1]) + " is not a number");
    if (*version != journal_format::kVersion)
      return Fail("the recording has format version " + std::to_string(*version) +
                  "; this program reads version " + std::to_string(journal_format::kVersion));
    return {};
  }

  Result<void> CheckEnd(const std::vector<std::string_view>& fields, std::size_t events) {
    std::optional<std::int64_t> count =
        fields.size() == 2 ? Number(fields[1], 0, INT64_MAX / 2) : std::nullopt;
    if (!count) return Fail("the end line must be \"end\" and the number of events");
    if (static_cast<std::size_t>(*count) != events)
      return Fail("the end line counts " + std::to_string(*count) + " events, but the file holds " +
                  std::to_string(events) + "; the recording is damaged");
    while (std::optional<std::string_view> line = NextLine()) {
      if (!Fields(*line).empty()) return Fail("text after the end line");
    }
    return {};
  }

  Result<JournalEvent> ReadEvent(const std::vector<std::string_view>& fields) const {
    if (fields.size() != 5)
      return Fail("expected an event (delay, type, detail, x, y) or the end line, found " +
                  std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields"));
    JournalEvent event;
    std::optional<std::int64_t> delay = Number(fields[0], 0, kMaxDelayMs);
    if (!delay)
      return Fail("the delay " + Quoted(fields[0]) +
                  " is not a whole number of milliseconds from 0 to " +
                  std::to_string(kMaxDelayMs));
    event.delay_ms = static_cast<std::uint32_t>(*delay);
    std::optional<JournalEventType> type = TypeNamed(fields[1]);
    if (!type)
      return Fail("unknown event type " + Quoted(fields[1]) +
                  " (expected key-down, key-up, button-down, button-up or motion)");
    event.type = *type;
    std::optional<std::int64_t> detail;
    std::string detail_rule;
    switch (event.type) {
      case JournalEventType::KeyDown:
      case JournalEventType::KeyUp:
        detail = Number(fields[2], kMinKeyCode, kMaxKeyCode);
        detail_rule = "the key code " + Quoted(fields[2]) + " is not a whole number from " +
                      std::to_string(kMinKeyCode) + " to " + std::to_string(kMaxKeyCode);
        break;
      case JournalEventType::ButtonDown:
      case JournalEventType::ButtonUp:
        detail = Number(fields[2], kMinButton, kMaxButton);
        detail_rule = "the button " + Quoted(fields[2]) + " is not a whole number from " +
                      std::to_string(kMinButton) + " to " + std::to_string(kMaxButton);
        break;
      case JournalEventType::Motion:
        detail = Number(fields[2], 0, 0);
        detail_rule = "a motion event has 0 for its detail, found " + Quoted(fields[2]);
        break;
    }
    if (!detail) return Fail(detail_rule);
    event.detail = static_cast<int>(*detail);
    std::optional<std::int64_t> x = Number(fields[3], 0, kMaxCoordinate);
    std::optional<std::int64_t> y = Number(fields[4], 0, kMaxCoordinate);
    if (!x || !y)
      return Fail("the position " + Quoted(fields[!x ? 3 : 4]) +
                  " is not a whole number from 0 to " + std::to_string(kMaxCoordinate));
    event.x = static_cast<int>(*x);
    event.y = static_cast<int>(*y);
    return event;
  }

  std::string_view text_;
  std::string_view file_;
  std::size_t at_ = 0;
  std::size_t line_number_ = 0;
};

}  // namespace

Result<Journal> ParseJournal(std::string_view text, std::string_view file_name) {
  return Reader(text, file_name).Read();
}

Result<Journal> ReadJournalFile(const std::string& path) {
  // Read whole on the caller's thread: a file far larger than any recording
  // (chosen by mistake) is refused before it is read.
  constexpr std::uintmax_t kMaxBytes = 256u << 20;
  std::error_code error;
  if (const std::uintmax_t size = std::filesystem::file_size(path, error);
      !error && size > kMaxBytes)
    return MakeError(path + ": " + std::to_string(size >> 20) +
                     " MB is far more than any recording; it is not read");
  Result<std::string> text = ReadWholeFile(path);
  if (!text) return MakeError(text.error());
  return ParseJournal(*text, path);
}

}  // namespace rv
