/*
 * Drives TRVWindowTrigger through a fake desktop, a manual timer and a starter that records the
 * names of the tasks it was asked to start. Each test adds tasks that watch for a window title,
 * switches the trigger on, and calls CheckTasks directly or fires the timer. The tests cover
 * hidden windows, repeated checks, closed and reopened windows, reused handles, whole-title
 * matching and the moment an activation takes effect.
 */
#include "launcher/window_trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/task_list.h"
#include "launcher/testing_starter.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/manual_timer.h"

namespace rv {
namespace {

using ::testing::ElementsAre;

using testing::RecordingStarter;

// The trigger owns the timer, and the fixture keeps only a raw pointer to it so tests can fire it
// and read its interval.
struct WindowTrigger : ::testing::Test {
  RVTaskList list;
  RecordingStarter starter;
  FakeDesktop desktop;
  ManualTimer* timer = nullptr;
  std::unique_ptr<TRVWindowTrigger> trigger;

  WindowTrigger() {
    auto owned = std::make_unique<ManualTimer>();
    timer = owned.get();
    trigger = std::make_unique<TRVWindowTrigger>(std::move(owned), starter, desktop);
    trigger->ScanTime = 750;
    // The task list is the only argument these tests need.
    trigger->SetTaskList(&list, nullptr, nullptr);
  }

  // A watcher is listed only when it is active at the time the trigger refreshes its list.
  void Watch(const std::string& name, const std::string& title, bool active = true) {
    auto task = list.Add();
    task->TaskName = name;
    task->WindowName = title;
    task->Active = active;
    task->TaskTriggers = TriggerBits::WindowAppears;
  }
};

TEST_F(WindowTrigger, EachVisibleWindowStartsItsTaskOnce) {
  Watch("Save editor", "Untitled - Editor");
  trigger->ToggleState(true);
  EXPECT_EQ(timer->Interval(), std::chrono::milliseconds(750));

  const WindowHandle hidden = desktop.AddWindow("Untitled - Editor", false);
  // Fire returns true here because the timer is enabled; once the trigger is switched off it
  // returns false.
  ASSERT_TRUE(timer->Fire());
  EXPECT_TRUE(starter.started.empty());  // hidden: nothing yet
  desktop.SetVisible(hidden, true);
  trigger->CheckTasks();
  // The second check sees the same handle already started, so it starts nothing more.
  trigger->CheckTasks();
  EXPECT_THAT(starter.started, ElementsAre("Save editor"));

  // Closed and opened again: a new window starts the task again.
  desktop.CloseWindow(hidden);
  // This check drops the closed handle from the started set, which lets the new window start the
  // task again.
  trigger->CheckTasks();
  desktop.AddWindow("untitled - editor");  // the title ignores letter case
  trigger->CheckTasks();
  EXPECT_THAT(starter.started, ElementsAre("Save editor", "Save editor"));
}

TEST_F(WindowTrigger, TheWholeTitleMustMatchAndTheFirstWatcherWins) {
  Watch("First", "Calculator");
  Watch("Second", "Calculator");
  Watch("Off", "Calculator", false);
  trigger->ToggleState(true);
  // The inactive watcher is left out of the list.
  EXPECT_THAT(trigger->WatchedTitles(), ElementsAre("Calculator", "Calculator"));
  desktop.AddWindow("Calculator - Scientific");
  trigger->CheckTasks();
  EXPECT_TRUE(starter.started.empty());
  desktop.AddWindow("Calculator");
  trigger->CheckTasks();
  // The first watcher in list order claims the handle, so the second watcher with the same title
  // is never started.
  EXPECT_THAT(starter.started, ElementsAre("First"));
}

TEST_F(WindowTrigger, ActivationCountsFromTheNextRefresh) {
  Watch("Later", "Terminal", false);
  trigger->ToggleState(true);
  // A change after the refresh is not seen until the next ToggleState(true) refreshes the list.
  list.Item(0)->Active = true;
  desktop.AddWindow("Terminal");
  trigger->CheckTasks();
  EXPECT_TRUE(starter.started.empty());
  trigger->ToggleState(false);
  EXPECT_FALSE(timer->Fire());
  trigger->ToggleState(true);
  trigger->CheckTasks();
  EXPECT_THAT(starter.started, ElementsAre("Later"));
}

TEST_F(WindowTrigger, AWindowStillOpenWhileNothingWasWatchedDoesNotStartAgain) {
  Watch("Notes", "Notebook");
  trigger->ToggleState(true);
  desktop.AddWindow("Notebook");
  trigger->CheckTasks();
  // Switched off and on again around a reload that had no watcher.
  list.Item(0)->Active = false;
  trigger->ToggleState(false);
  trigger->ToggleState(true);
  // With no titles watched the check returns early and keeps the started handle, so the last check
  // does not start the task again.
  trigger->CheckTasks();
  list.Item(0)->Active = true;
  trigger->ToggleState(false);
  trigger->ToggleState(true);
  trigger->CheckTasks();
  EXPECT_THAT(starter.started, ElementsAre("Notes"));
}

TEST_F(WindowTrigger, AReusedHandleOfAClosedWindowStartsAgain) {
  Watch("Mail", "Inbox");
  trigger->ToggleState(true);
  desktop.AddWindowWithHandle(0x4000001, "Inbox");
  trigger->CheckTasks();
  desktop.CloseWindow(0x4000001);
  // The handle is forgotten once its window is gone, so the same handle on a new window starts the
  // task again.
  trigger->CheckTasks();
  desktop.AddWindowWithHandle(0x4000001, "Inbox");
  trigger->CheckTasks();
  EXPECT_THAT(starter.started, ElementsAre("Mail", "Mail"));
}

}  // namespace
}  // namespace rv
