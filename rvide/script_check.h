#pragma once

// Checking a script without running it: the engine's scanner, parser and
// resolver see the text exactly as a SCRIPT step would, so everything they
// refuse is reported with its line before the script ever runs. The three
// automation objects (CurrentTask, Runvane, Action) are known by name.

#include <optional>
#include <string>
#include <string_view>

namespace rv::ide {

struct ScriptProblem {
  int line = 0;  // 1-based; 0 when the text gives none
  std::string message;
};

// Nothing when the script is fine; else its first problem. `name` is the
// file name used in the engine's messages. `hidden_code` is the shared code
// every script of a task sees (LEGACY.BAS); a problem in it is reported with
// line 0 and its own file name and line in the message.
std::optional<ScriptProblem> CheckScript(std::string_view text, const std::string& name,
                                         std::string_view hidden_code = {},
                                         const std::string& hidden_name = "LEGACY.BAS");

// The line of an engine message "FILE:LINE: message" about `file`, or 0.
int LineOfMessage(std::string_view message, std::string_view file);

}  // namespace rv::ide
