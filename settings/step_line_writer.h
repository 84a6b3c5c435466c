#pragma once

// The step lines the editor writes, one form per page: the keyword, ": "
// and the parameters, text values quoted exactly as typed, numbers, flags
// and indexes bare, "," between them.

#include <string>
#include <string_view>
#include <vector>

#include "settings/step_page.h"

namespace rv {

struct ParameterFields;

// `mail_file` is the body file of a Send Message step (ignored elsewhere).
std::string BuildStepLine(PageId page, const ParameterFields& fields,
                          const std::string& mail_file = {});

// What a page writes, value by value, as it would show after loading the
// line again: the fields that matter for the page and nothing else. Used to
// make sure a line reads back as the user meant it.
struct WrittenValue {
  std::string_view label;
  std::string text;
  bool operator==(const WrittenValue&) const = default;
};
std::vector<WrittenValue> WrittenValues(PageId page, const ParameterFields& fields);

}  // namespace rv
