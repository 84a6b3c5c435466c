/*
 * Runs one task's steps on a thread of its own, looking each line's keyword up in the host's
 * handlers and passing the handler this interpreter as its services. Start launches Execute and
 * the destructor joins it. Execute copies the task into task_copy_ before the first step so script
 * steps can change the copy, and writes that copy back after the run. Handlers share
 * current_step_, the loop and FTP fields and the status text with the loop. The end-of-run work
 * runs in a fixed order, and Finished turns true only after all of it.
 */
#include "launcher/task_interpreter.h"

#include <chrono>
#include <exception>

#include "common/logger.h"
#include "common/step_keywords.h"
#include "common/step_line.h"
#include "common/store_keys.h"
#include "common/task_list.h"
#include "launcher/os_steps.h"
#include "platform/dispatcher.h"
#include "platform/registry.h"

namespace rv {

// task_name_ reads task_ after the move; this works because task_ is declared before task_name_,
// and members are initialized in declaration order.
RVTaskInterpreter::RVTaskInterpreter(InterpreterHost& host, std::shared_ptr<RVTask> task,
                                     std::unique_ptr<JournalControl> journal)
    : host_(host),
      task_(std::move(task)),
      journal_(std::move(journal)),
      task_name_(task_->TaskName) {}

RVTaskInterpreter::~RVTaskInterpreter() {
  // An interpreter that was never started has no joinable thread, so destroying it does not wait.
  if (thread_.joinable()) thread_.join();
}

void RVTaskInterpreter::Start() {
  // The thread stays joinable after Execute returns, so a second call never starts the run again.
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void RVTaskInterpreter::LogStepEvent(const std::string& text, int level) {
  // Without a logger the event is dropped.
  if (TRVLogger* logger = host_.Logger()) logger->LogEvent(task_->TaskName + "::" + text, level);
}

void RVTaskInterpreter::Notify(const std::string& text, bool wait) {
  host_.MainThread().runAndWait([&] { host_.NotifySettings(text, wait); });
}

void RVTaskInterpreter::ShowStatus(const std::string& text) {
  // The text is stamped with the host clock's time, as in "(<time>) Task started: Backup", and
  // kept for StatusText.
  status_text_ = "(" + FormatDateTime(host_.clock().Now()) + ") " + text;
  Notify("MESSAGE: " + status_text_, false);
}

void RVTaskInterpreter::WaitForPlayBack() {
  // A replay started by a RECORD step plays to its end while the task still
  // counts as running: letting the control go (on the main thread, at the
  // end of the run) would cut it short, and waiting there would stall the
  // launcher. Stopping the task or the launcher cuts it short.
  if (!journal_) return;
  // Polls every 50 ms.
  while (journal_->PlayingBack() && !TerminateRequested() && !host_.ShuttingDown())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void RVTaskInterpreter::WriteRunningMarker(bool running) {
  Registry* store = host_.Store();
  // Without a store the running marker is not kept at all.
  if (store == nullptr) return;
  // Write and delete results are ignored; the value is deleted only when it exists.
  if (running) {
    (void)store->WriteInteger(Hive::CurrentUser, store_keys::kRunning, task_name_, 1);
  } else if (store->ValueExists(Hive::CurrentUser, store_keys::kRunning, task_name_)) {
    (void)store->DeleteValue(Hive::CurrentUser, store_keys::kRunning, task_name_);
  }
}

int RVTaskInterpreter::RunStep(const std::string& line) {
  const StepLine split = SplitStepLine(line);
  const std::string keyword(split.keyword);
  // For an unknown keyword no handler runs, and the step fails.
  const StepHandlers::Handler* handler = host_.Handlers().Find(keyword);
  if (handler == nullptr) {
    LogStepEvent("(!) There is no step command \"" + keyword + "\"", 90);
    return StepStatus::Failed;
  }
  // A handler that throws (a number that is not one, say) fails its step;
  // the end of the run still happens.
  try {
    const int status = (*handler)(std::string(split.params), *this);
    // Any other value is logged and counted as Failed, so Execute only ever sees these three
    // statuses.
    if (status == StepStatus::Okay || status == StepStatus::Failed ||
        status == StepStatus::StopTask) {
      return status;
    }
    LogStepEvent("(!) " + keyword + " returned the unknown status " + std::to_string(status), 90);
  } catch (const std::exception& error) {
    LogStepEvent("(!) " + keyword + ": " + error.what(), 90);
  } catch (...) {
    LogStepEvent("(!) " + keyword + ": unknown error", 90);
  }
  return StepStatus::Failed;
}

void RVTaskInterpreter::Execute() {
  // Setting finished_ in a destructor marks the run finished on every way out of Execute, and only
  // after the end-of-run work above it.
  struct FinishGuard {
    std::atomic<bool>& finished;
    ~FinishGuard() { finished.store(true); }
  } guard{finished_};

  LogStepEvent("Task Started", 1);
  task_copy_ = std::make_unique<RVTask>(host_.clock());
  CopyTaskFields(*task_, *task_copy_);

  // This first notice still carries the previous run's status text, because ShowStatus replaces it
  // only on the next line.
  Notify("MESSAGE: " + status_text_, false);
  ShowStatus("Task started: " + task_->TaskName);

  current_step_ = 0;
  task_->Running = true;
  WriteRunningMarker(true);
  // The name at start is kept for the write-back below.
  const std::string started_as = task_->TaskName;
  Notify("TASKSTART: " + task_->TaskName, true);

  int status = StepStatus::Okay;
  const std::vector<std::string>& steps = task_->Steps;
  while (current_step_ < static_cast<int>(steps.size()) && status == StepStatus::Okay &&
         !TerminateRequested()) {
    // Disabled steps are skipped, but the index still moves on.
    if (!task_->IsStepDisabled(current_step_)) {
      const std::string& line = steps[static_cast<size_t>(current_step_)];
      if (IsCommentLine(line)) {
        ShowStatus(line + " : " + task_->TaskName);
      } else {
        LogStepEvent(StepLineForLog(line), 0);
        const std::string keyword(SplitStepLine(line).keyword);
        status = RunStep(line);
        if (status == StepStatus::Okay) {
          LogStepEvent("Step Okay", 0);
        } else if (status == StepStatus::Failed) {
          LogStepEvent("Step Failed.", 0);
          LogStepEvent("(!) " + keyword + " command failed!", 90);
        } else {
          LogStepEvent("Step Okay.", 0);
          LogStepEvent("Step request task to stop.", 20);
        }
      }
    }
    // The index moves on after every step, so a handler that sets the current step to 3 makes step
    // 4 run next.
    ++current_step_;
  }
  // Stored before the end-of-run work, so FinalStatus is already set by the time Finished turns
  // true.
  final_status_.store(status);
  // Releases the FTP connection, so the server is let go even without a logout step.
  ftp_connection.reset();
  WaitForPlayBack();

  task_->Running = false;
  WriteRunningMarker(false);
  Notify("TASKEND: " + task_->TaskName, true);
  LogStepEvent("Task \"" + task_->TaskName + "\" Ended.", 1);

  if (status == StepStatus::Okay) {
    ShowStatus("Task ended: " + task_->TaskName);
  } else if (status == StepStatus::Failed) {
    ShowStatus("Task FAILED: " + task_->TaskName);
  } else {
    ShowStatus("Task stopped programatically: " + task_->TaskName);
  }

  bool has_script = false;
  for (const std::string& line : steps) {
    // Any line that contains "SCRIPT: " anywhere counts, not only one that starts with it.
    if (line.find("SCRIPT: ") != std::string::npos) has_script = true;
  }
  // The copy is written back under the name the run started with, and never for a play-steps run.
  if (has_script && started_as != kPlayStepsTaskName) {
    host_.WriteBackTask(*task_copy_, started_as);
  }

  if (journal_) {
    // The journal control is released on the main thread, after WaitForPlayBack has let any replay
    // end.
    host_.MainThread().runAndWait([this] { journal_.reset(); });
  }

  if (chain_) {
    RVTaskList* owner = task_->Owner;
    if (owner == nullptr) {
      LogStepEvent("(!) Couldn't locate parent TaskList!", 90);
    } else {
      std::shared_ptr<RVTask> chained;
      // The owner list belongs to the main thread, which may reload it.
      host_.MainThread().runAndWait([&] {
        // The lookup and the start both happen inside the main-thread call.
        chained = owner->FindByName(chain_task_name_);
        if (chained) host_.StartTask(chained);
      });
      if (!chained) {
        LogStepEvent("(!) Couldn't start task \"" + chain_task_name_ + "\" referenced in task \"" +
                         task_->TaskName + "\". Task not found.",
                     90);
      }
    }
  }
  // TaskCopy must not be used after this.
  task_copy_.reset();
}

}  // namespace rv
