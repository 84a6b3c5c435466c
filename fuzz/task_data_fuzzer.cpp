// Any text as the task object's TaskData: taken or refused with a reason,
// never a crash or a runaway loop on a huge count; what it takes it gives
// back as text that it takes again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/task_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  rv::TTask task;
  if (!task.SetTaskData(text)) return 0;
  const std::string written = task.TaskData();
  (void)task.FrequencyString();
  rv::TTask again;
  if (!again.SetTaskData(written)) __builtin_trap();
  return 0;
}
