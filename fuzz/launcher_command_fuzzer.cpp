// Any text as a command to the launcher: every keyword found is acted on with
// the argument it carries, and nothing else happens; never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/task_file_reader.h"
#include "launcher/launcher_commands.h"

namespace {

class CountingActions : public rv::LauncherActions {
 public:
  void LaunchTask(const std::string&) override { ++calls; }
  void ReloadTasks() override { ++calls; }
  void KillTask(const std::string&) override { ++calls; }
  void SetProcessing(bool) override { ++calls; }
  void KillRunvane() override { ++calls; }
  void PlaySteps(const std::vector<std::string>&) override { ++calls; }
  int calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);
  CountingActions actions;
  if (!rv::SystemExecuteMacro(command, actions)) __builtin_trap();
  // Seven keywords, each acted on once at most.
  if (actions.calls > 7) __builtin_trap();
  (void)rv::PlayStepsLines(rv::SplitTaskFileLines(command));
  return 0;
}
