#pragma once

// The checks OK makes before a page's line is written, in their order: the
// first failing one gives the message the user sees and the dialog stays
// open.

#include <optional>
#include <string>

#include "platform/message_box.h"
#include "settings/step_page.h"

namespace rv {

struct ParameterFields;

struct PageMessage {
  std::string text;  // empty: the check fails without a word
  std::string caption;
  MessageIcon icon = MessageIcon::Information;
  bool operator==(const PageMessage&) const = default;
};

// Caption and icon of a number field that does not convert: the program's
// general error display.
inline constexpr const char* kNumberErrorCaption = "Runvane4 Settings";

// None when the page may be written. May complete a field (an empty
// keystroke pause becomes "50").
std::optional<PageMessage> ValidatePage(PageId page, ParameterFields& fields);

// Loads `line` again and compares what the page wrote with what comes back,
// so a value that the line format cannot carry (a double quote, a comma in
// the last value of a line) is refused instead of changing the step.
std::optional<PageMessage> CheckReadsBack(PageId page, const ParameterFields& fields,
                                          const std::string& line);

}  // namespace rv
