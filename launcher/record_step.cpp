// RECORD replays a recording of mouse and keyboard input through the run's
// journal control. The control is the main thread's, so the replay is
// started there; the step does not wait for it to end (the run does, before
// it lets the control go).

#include <filesystem>

#include "common/logger.h"
#include "common/step_line.h"
#include "launcher/step_handlers.h"
#include "launcher/task_interpreter.h"
#include "platform/dispatcher.h"
#include "platform/journal_control.h"

namespace rv {

void AddRecordStep(StepHandlers& handlers) {
  (void)handlers.Set("RECORD", [](const std::string& params, RVTaskInterpreter& run) {
    std::string rest = params;
    const std::string file = NextParam(rest);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      const std::string text = "Runvane Recording file: '" + file + "' not found.";
      run.LogStepEvent(text, Severity::Failure);
      run.ShowStatus(run.Task().TaskName + ": " + text);
      return StepStatus::Failed;
    }
    run.record_file_name = file;
    JournalControl* journal = run.Journal();
    if (journal == nullptr) {
      run.LogStepEvent("(!) RECORD: this run has no journal control to play " + file,
                       Severity::Failure);
      return StepStatus::Failed;
    }
    Result<void> played;
    run.Host().MainThread().runAndWait([&] {
      journal->SetPlayBackFileName(file);
      played = journal->PlayBack();
    });
    if (!played) {
      run.LogStepEvent("(!) RECORD: " + played.error(), Severity::Failure);
      return StepStatus::Failed;
    }
    return StepStatus::Okay;
  });
}

}  // namespace rv
