#pragma once

// The body of a Send Message step lives in a file of its own in the data
// directory; the step line names the file. Each confirmed step gets a new
// file, named after the moment it was made; the step builder deletes it with
// its step.

#include <string>

#include "common/date_time.h"
#include "platform/result.h"

namespace rv {

// `directory` (with its trailing slash) followed by the year, month, day,
// hour, minute, second and millisecond of `now`, run together without
// padding. The unpadded name can repeat (1/11 and 11/1, or two steps in one
// millisecond), and an existing file belongs to another step, so a taken
// name gets "-2", "-3" ... instead of replacing that step's body.
std::string NewMailFileName(const std::string& directory, TDateTime now);

// The body's lines, each ended by CR LF.
Result<void> SaveMailBody(const std::string& path, const std::string& body);

struct MailBody {
  enum class Status { kLoaded, kMissing, kUnreadable } status = Status::kMissing;
  std::string body;  // lines separated by "\n"
};
// CR LF, CR and LF end a line; a final line end adds no empty line.
MailBody LoadMailBody(const std::string& path);

}  // namespace rv
