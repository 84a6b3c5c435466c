// Any text as a command to the task manager: only its first line counts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/settings_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rv::SettingsCommand command = rv::ParseSettingsCommand(text);
  // A message holding a CR or LF would mean text past the first line got into the command.
  if (command.message && command.message->find_first_of("\r\n") != std::string::npos) {
    __builtin_trap();
  }
  // With no line break, find_first_of gives npos and substr keeps the whole text; either way,
  // parsing just this part must give equal fields.
  const std::string first_line = text.substr(0, text.find_first_of("\r\n"));
  rv::SettingsCommand again = rv::ParseSettingsCommand(first_line);
  if (again.task_start != command.task_start || again.update != command.update ||
      again.shutdown != command.shutdown || again.message != command.message) {
    __builtin_trap();
  }
  return 0;
}
