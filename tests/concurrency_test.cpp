// Task-manager editors and a launcher-style rescheduler in separate
// processes change different tasks of one task file at the same time, each
// through the task-file lock: no change is lost and the file stays whole.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "common/preferences.h"
#include "common/task.h"
#include "common/task_list.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "tests/process.h"

namespace rv {
namespace {

TEST(Concurrency, EditorsAndReschedulerLoseNoChange) {
  constexpr int kEditors = 3;
  constexpr int kCycles = 250;
  const std::string folder = testing::MakeTempDir("busy");
  const std::string path = folder + "TASKS.RVD";
  const TDateTime start = EncodeDate(2026, 12, 13) + EncodeTime(9, 0, 0, 0);

  // The lock and both change flags live in this default store, which each helper process also
  // opens through Registry::OpenDefault.
  std::unique_ptr<Registry> store = std::move(*Registry::OpenDefault());
  RVPreferences prefs(store.get());
  // Starting with no lock held and both flags false means the final checks prove the workers set
  // the flags and released the lock.
  prefs.ClearFileLock();  // as both programs do at start
  prefs.SetChangeFlag(ChangeFlag::SettingsChange, false);
  prefs.SetChangeFlag(ChangeFlag::RunvaneChange, false);
  {
    RVTaskList list(path);
    // Tasks 0 to 2 go to the editors and the last to the rescheduler; each starts with detail "0",
    // which its worker raises by one per cycle.
    for (int i = 0; i <= kEditors; ++i) {
      std::shared_ptr<RVTask> task = list.Add();
      task->TaskName = i < kEditors ? "Edited " + std::to_string(i) : "Rescheduled";
      task->LaunchDateTime = start;
      task->Frequency = 1;
      task->Interval = 1;
      task->IntervalType = static_cast<int32_t>(IntervalUnit::Seconds);
      task->LateFlags = LateRule::FromLaunchTime;
      task->Active = true;
      task->Steps.push_back("PAUSE: 1 seconds");
      task->Details.push_back("0");
    }
    // The list is saved and destroyed at the end of this block, before any worker opens the file.
    ASSERT_TRUE(list.SaveToFile());
  }

  std::vector<testing::ChildProcess> workers;
  // Each worker changes only the task it is given by name, so any lost change comes from a save
  // built on a stale read of another task.
  for (int i = 0; i <= kEditors; ++i) {
    const bool editor = i < kEditors;
    workers.emplace_back(
        std::vector<std::string>{HARDENING_HELPER, editor ? "edit" : "reschedule", path,
                                 editor ? "Edited " + std::to_string(i) : "Rescheduled",
                                 std::to_string(kCycles)},
        std::vector<std::string>{}, folder + "worker" + std::to_string(i) + ".out");
  }
  for (int i = 0; i <= kEditors; ++i) {
    // A worker that fails or runs past 110 seconds has its output attached to the failure.
    EXPECT_EQ(workers[i].Wait(std::chrono::seconds(110)), 0)
        << testing::ReadFile(folder + "worker" + std::to_string(i) + ".out");
    // The output holds the worker's "busy N" count of lock attempts that found the lock taken.
    std::cout << "worker " << i << ": "
              << testing::ReadFile(folder + "worker" + std::to_string(i) + ".out");
  }

  RVTaskList list(path);
  ASSERT_TRUE(list.LoadFromFile());
  ASSERT_EQ(list.Count(), kEditors + 1);
  for (int i = 0; i <= kEditors; ++i) {
    const std::shared_ptr<RVTask> task = list.Item(i);
    ASSERT_EQ(task->Details.size(), 1u) << task->TaskName;
    // With 250 cycles each counter must read exactly "250"; a save made from an outdated copy
    // would overwrite other workers' counts and leave them lower.
    EXPECT_EQ(task->Details[0], std::to_string(kCycles)) << task->TaskName;
  }
  // Each reschedule moved the launch one second past the rescheduler's clock,
  // which went one second further per cycle.
  const std::shared_ptr<RVTask> rescheduled = list.FindByName("Rescheduled");
  // With 250 cycles the clock ends 250 s past start and the launch one second later, 251000 ms
  // past start.
  EXPECT_EQ(ToMilliseconds(rescheduled->LaunchDateTime),
            ToMilliseconds(start) + (kCycles + 1) * int64_t{1000});
  // Zero shows the last worker to hold the lock released it.
  EXPECT_EQ(*store->ReadInteger(Hive::CurrentUser, "Software\\Brindlo\\Runvane\\IPC", "FileLocked"),
            0);
  // Editors set SettingsChange and the rescheduler sets RunvaneChange.
  EXPECT_TRUE(prefs.GetChangeFlag(ChangeFlag::SettingsChange));
  EXPECT_TRUE(prefs.GetChangeFlag(ChangeFlag::RunvaneChange));
}

}  // namespace
}  // namespace rv
