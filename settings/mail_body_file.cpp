/*
 * Names, writes and reads the mail body files. A body is held with "\n" line ends in memory and
 * written with CR LF through WriteFileAtomically, with mode 0600.
 */
#include "settings/mail_body_file.h"

#include <filesystem>

#include "common/atomic_file.h"

namespace rv {

std::string NewMailFileName(const std::string& directory, TDateTime now) {
  const CivilDateTime moment = Decode(now);
  // The parts are joined as they are, so `directory` must already end in a separator.
  const std::string base = directory + std::to_string(moment.date.year) +
                           std::to_string(moment.date.month) + std::to_string(moment.date.day) +
                           std::to_string(moment.time.hour) + std::to_string(moment.time.minute) +
                           std::to_string(moment.time.second) +
                           std::to_string(moment.time.millisecond);
  std::string name = base;
  std::error_code error;
  // If exists fails with an error, it returns false, so the loop stops and that name is used.
  for (int n = 2; std::filesystem::exists(name, error); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

Result<void> SaveMailBody(const std::string& path, const std::string& body) {
  std::string text;
  std::size_t start = 0;
  // Every line gets CR LF, the last one included. "a\n" writes "a\r\n", which loads back as "a";
  // an empty body writes an empty file.
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    text += body.substr(start, end - start) + "\r\n";
    start = end + 1;
  }
  return WriteFileAtomically(path, text, 0600);
}

MailBody LoadMailBody(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {MailBody::Status::kMissing, {}};
  Result<std::string> text = ReadWholeFile(path);
  if (!text) return {MailBody::Status::kUnreadable, {}};
  std::string body;
  for (std::size_t i = 0; i < text->size(); ++i) {
    char c = (*text)[i];
    // A lone CR also ends a line, and CR LF counts as one line end.
    if (c == '\r') {
      if (i + 1 < text->size() && (*text)[i + 1] == '\n') ++i;
      c = '\n';
    }
    body += c;
  }
  // Only one final line end is dropped, so "a\r\n\r\n" loads as "a\n".
  if (!body.empty() && body.back() == '\n') body.pop_back();
  return {MailBody::Status::kLoaded, std::move(body)};
}

}  // namespace rv
