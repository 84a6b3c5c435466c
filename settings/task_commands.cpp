/*
 * Applies single-task changes to the task file while holding its lock. Locked takes the lock,
 * finds the task by name, runs the change on its index and passes the result to SaveLocked.
 * SaveLocked saves, raises the settings-change flag and unlocks. Append takes the lock and then
 * goes to SaveLocked without a lookup. Every path that took the lock releases it.
 */
#include "settings/task_commands.h"

#include "common/preferences.h"
#include "common/task_list.h"

namespace rv {

TaskCommands::TaskCommands(RVTaskList& tasks, RVPreferences& preferences)
    : tasks_(tasks), preferences_(preferences) {}

// Tries n = 1, 2, ... and returns the first unused name; e.g. with "Backup (1)" taken, "Backup"
// gives "Backup (2)". The source name is not stripped, so a copy of "Backup (1)" is "Backup (1)
// (1)".
std::string TaskCommands::CopyName(const RVTaskList& tasks, const std::string& source) {
  for (int n = 1;; ++n) {
    std::string candidate = source + " (" + std::to_string(n) + ")";
    if (tasks.IndexOfName(candidate) < 0) return candidate;
  }
}

template <typename Change>
CommandResult TaskCommands::Locked(const std::string& name, Change change) {
  CommandResult result;
  // Only a return of exactly 1 means the lock was taken. Otherwise nothing is unlocked here, since
  // nothing was locked.
  if (tasks_.LockFile(1) != 1) {
    result.outcome = CommandOutcome::LockFailed;
    result.error = tasks_.LastError();
    return result;
  }
  const int32_t index = tasks_.IndexOfName(name);
  // No save follows this return, so the lock must be released here.
  if (index < 0) {
    tasks_.UnlockFile();
    result.outcome = CommandOutcome::TaskMissing;
    return result;
  }
  change(index, result);
  SaveLocked(result);
  return result;
}

// The flag is set only after a successful save, and both paths unlock last.
void TaskCommands::SaveLocked(CommandResult& result) {
  if (Result<void> saved = tasks_.SaveToFile(); !saved) {
    result.outcome = CommandOutcome::SaveFailed;
    result.error = saved.error();
    // The list must not show a change the file does not hold.
    tasks_.Clear();
    (void)tasks_.LoadFromFile();
    tasks_.UnlockFile();
    return;
  }
  preferences_.SetChangeFlag(ChangeFlag::SettingsChange, true);
  tasks_.UnlockFile();
}

CommandResult TaskCommands::Delete(const std::string& name) {
  return Locked(name,
                [this](int32_t index, CommandResult&) { tasks_.Remove(tasks_.Item(index).get()); });
}

CommandResult TaskCommands::Copy(const std::string& name) {
  return Locked(name, [this](int32_t index, CommandResult& result) {
    std::shared_ptr<RVTask> source = tasks_.Item(index);
    // The name is chosen before Add, so the new blank entry is not among the names checked.
    std::string copy_name = CopyName(tasks_, source->TaskName);
    std::shared_ptr<RVTask> copy = tasks_.Add();
    RVTaskList::CopyTask(*source, *copy);
    copy->TaskName = copy_name;
    // The copy is left inactive whatever the state of its source.
    copy->Active = false;
    result.name = std::move(copy_name);
  });
}

CommandResult TaskCommands::ToggleActive(const std::string& name) {
  return Locked(name, [this](int32_t index, CommandResult& result) {
    RVTask& task = *tasks_.Item(index);
    task.Active = !task.Active;
    result.active = task.Active;
  });
}

CommandResult TaskCommands::Rename(const std::string& old_name, const std::string& new_name) {
  return Locked(old_name, [this, &new_name](int32_t index, CommandResult& result) {
    // New_name is not checked, so it may be empty or equal to the name of another task.
    tasks_.Item(index)->TaskName = new_name;
    result.name = new_name;
  });
}

CommandResult TaskCommands::Edit(const std::string& name,
                                 const std::function<void(RVTask&)>& change) {
  return Locked(name,
                [this, &change](int32_t index, CommandResult&) { change(*tasks_.Item(index)); });
}

CommandResult TaskCommands::Append(const RVTask& task) {
  CommandResult result;
  if (tasks_.LockFile(1) != 1) {
    result.outcome = CommandOutcome::LockFailed;
    result.error = tasks_.LastError();
    return result;
  }
  RVTaskList::CopyTask(task, *tasks_.Add());
  // The reported name is the one passed in, as no lookup is made.
  result.name = task.TaskName;
  SaveLocked(result);
  return result;
}

}  // namespace rv
