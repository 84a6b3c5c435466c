#include "settings/mail_file_of_step.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/step_line.h"

namespace rv {

std::string MailFileOfStep(std::string_view line) {
  if (IsCommentLine(line)) return {};
  const StepLine step = SplitStepLine(line);
  if (step.keyword != "SMTP") return {};
  // The interpreter's own reading: a subject with a comma in it still names
  // the body file, where counting commas would name something else.
  const std::vector<std::string> values = ReadParamList(step.params, 6);
  return values.size() == 6 ? values[5] : std::string();
}

void DeleteMailFileOfStep(std::string_view line) {
  DeleteMailFile(MailFileOfStep(line));
}

void DeleteMailFile(const std::string& name) {
  const std::filesystem::path file = name;
  // The editor always writes a full path; a relative name would be looked up
  // wherever this program happens to run, so it is never deleted.
  if (file.empty() || !file.is_absolute()) return;
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) std::filesystem::remove(file, error);
}

}  // namespace rv
