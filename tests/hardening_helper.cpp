// The other processes of the hardening tests, each started in the test's
// RUNVANE_HOME:
//   hardening_helper edit FILE TASK CYCLES
//     the task manager's way: TaskCommands::Edit (lock, reload, find, change,
//     save, "SettingsChange", unlock) counting up the task's first detail
//     line, CYCLES times, trying again whenever the lock is busy.
//   hardening_helper reschedule FILE TASK CYCLES
//     the launcher's timer trigger's way: lock, reload, find, reschedule,
//     save, "RunvaneChange", unlock, with a clock one second further on each
//     cycle; also counts up the first detail line.
//   hardening_helper save FILE
//     appends a task to the file and saves it once; exit status 1 and the
//     error on stderr when the save fails.
//   hardening_helper send FOLDER PREFIX COUNT
//     sends the launcher COUNT commands "PLAYSTEPS: MAKEDIR: "FOLDER/PREFIX-n""
//     as fast as it can, every other one waiting for the handler; exit
//     status 1 when any command was not acknowledged.
// edit and reschedule print "busy N" (lock attempts that found the lock
// taken) when done.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "common/clock.h"
#include "common/preferences.h"
#include "common/task.h"
#include "common/task_list.h"
#include "platform/dde_client.h"
#include "platform/registry.h"
#include "settings/task_commands.h"

namespace {

void CountUp(rv::RVTask& task) {
  if (task.Details.empty()) task.Details.push_back("0");
  task.Details[0] = std::to_string(std::stoi(task.Details[0]) + 1);
}

int Edit(rv::RVTaskList& list, rv::RVPreferences& prefs, const std::string& name, int cycles) {
  rv::TaskCommands commands(list, prefs);
  int busy = 0;
  for (int done = 0; done < cycles;) {
    rv::CommandResult result = commands.Edit(name, CountUp);
    if (result.outcome == rv::CommandOutcome::LockFailed) {
      ++busy;
      continue;
    }
    if (!result.done()) {
      std::cerr << "edit of " << name << " failed: " << result.error << "\n";
      return 1;
    }
    ++done;
  }
  std::cout << "busy " << busy << "\n";
  return 0;
}

int Reschedule(rv::RVTaskList& list, rv::RVPreferences& prefs, rv::ManualClock& clock,
               const std::string& name, int cycles) {
  int busy = 0;
  for (int done = 0; done < cycles;) {
    if (list.LockFile(1) != 1) {
      ++busy;
      continue;
    }
    std::shared_ptr<rv::RVTask> task = list.FindByName(name);
    if (task == nullptr) {
      list.UnlockFile();
      std::cerr << "task " << name << " is missing\n";
      return 1;
    }
    clock.AdvanceMilliseconds(1000);
    task->ApplyRescheduleRule(clock);
    CountUp(*task);
    if (rv::Result<void> saved = list.SaveToFile(); !saved) {
      list.UnlockFile();
      std::cerr << saved.error() << "\n";
      return 1;
    }
    prefs.SetChangeFlag(rv::ChangeFlag::RunvaneChange, true);
    list.UnlockFile();
    ++done;
  }
  std::cout << "busy " << busy << "\n";
  return 0;
}

int SaveOnce(rv::RVTaskList& list) {
  if (rv::Result<void> loaded = list.LoadFromFile(); !loaded) {
    std::cerr << loaded.error() << "\n";
    return 2;
  }
  std::shared_ptr<rv::RVTask> task = list.Add();
  task->TaskName = "Added while the disk is full";
  task->Details.assign(200, std::string(100, 'x'));
  if (rv::Result<void> saved = list.SaveToFile(); !saved) {
    std::cerr << saved.error() << "\n";
    return 1;
  }
  return 0;
}

int Send(const std::string& folder, const std::string& prefix, int count) {
  rv::dde::SocketClient client;
  int waited = 0, unwaited = 0, failed = 0;
  for (int n = 0; n < count; ++n) {
    const bool wait = n % 2 == 0;
    const std::string text =
        "PLAYSTEPS: MAKEDIR: \"" + folder + prefix + "-" + std::to_string(n) + "\"";
    rv::Result<void> sent =
        client.Execute("Runvane", "System", text, wait ? rv::dde::Wait::Yes : rv::dde::Wait::No);
    if (!sent) {
      if (++failed <= 5) std::cerr << "command " << n << ": " << sent.error() << "\n";
      continue;
    }
    (wait ? waited : unwaited)++;
  }
  std::cout << "acknowledged " << waited << " waited and " << unwaited << " unwaited, " << failed
            << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: hardening_helper edit|reschedule|save|send FILE [TASK CYCLES]\n";
    return 2;
  }
  const std::string command = argv[1];
  const std::string file = argv[2];
  if (command == "save") {
    rv::RVTaskList list(file);
    return SaveOnce(list);
  }
  if (argc < 5) return 2;
  if (command == "send") return Send(file, argv[3], std::atoi(argv[4]));
  const std::string task = argv[3];
  const int cycles = std::atoi(argv[4]);
  rv::Result<std::unique_ptr<rv::Registry>> store = rv::Registry::OpenDefault();
  if (!store) {
    std::cerr << store.error() << "\n";
    return 2;
  }
  rv::RVPreferences prefs(store->get());
  if (command == "edit") {
    rv::RVTaskList list(file, store->get());
    return Edit(list, prefs, task, cycles);
  }
  if (command == "reschedule") {
    // The schedule starts where the test put the task's launch moment.
    rv::RVTaskList probe(file);
    if (!probe.LoadFromFile() || probe.FindByName(task) == nullptr) return 2;
    rv::ManualClock clock(probe.FindByName(task)->LaunchDateTime);
    rv::RVTaskList list(file, store->get(), clock);
    return Reschedule(list, prefs, clock, task, cycles);
  }
  return 2;
}
