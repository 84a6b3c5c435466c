#pragma once

// Loading an existing step line into the editor's fields, with the readers
// the interpreter uses (NextParam, the positional scanners, the whole and
// the quoted whole text), so that the editor shows what a run will do.

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "settings/step_page.h"

namespace rv {

struct ParameterFields;

struct LoadedStep {
  PageId page = PageId::kNone;
  // Send Message: the body file the line names.
  std::string mail_file;
  // OS: a log-in line shows the user name, password and domain; any other
  // OS text opens the page with them hidden.
  bool login_form = false;
};

// The conversion failure of a whole-number field, as the user sees it.
std::string NotAnIntegerMessage(std::string_view text);

// None when the line is not editable (fixed OS lines, FTPLOGOUT, BEGINLOOP,
// unknown keywords). A number that does not convert fails with
// NotAnIntegerMessage and leaves `fields` unchanged; otherwise only the
// fields of the line's page change.
Result<std::optional<LoadedStep>> LoadStepLine(std::string_view line, ParameterFields& fields);

}  // namespace rv
