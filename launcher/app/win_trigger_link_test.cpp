// The hotkey and system-event trigger inside the launcher's main form, fed
// by its sources: the desktop's hotkeys and screen changes (faked), the
// application's palette, and a print spooler that is not there.

#include "launcher/app/win_trigger_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPalette>

#include "common/task_list.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/fake_dde_client.h"
#include "platform/fake_journal_control.h"
#include "platform/fake_message_box.h"
#include "platform/manual_timer.h"
#include "platform/paths.h"
#include "platform/qt/qt_dispatcher.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"

namespace rv {
namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class WinTriggerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    store_ = std::move(*Registry::OpenDefault());
    (void)store_->DeleteKey(Hive::CurrentUser, "Software");
    RVPreferences preferences(store_.get());
    preferences.LogThreshold = 0;
    preferences.Save();
    log_ = paths::DataDirectory() + "RUNVANE.LOG";
    ::unlink(log_.c_str());

    RVTaskList list(paths::DataDirectory() + "TASKS.RVD");
    auto add = [&](const std::string& name, int32_t triggers) {
      auto task = list.Add();
      task->TaskName = name;
      task->TaskTriggers = triggers;
      task->Active = true;
      task->Steps = {"BEGINLOOP: "};
      task->StepCount = 1;
      return task;
    };
    add("On palette", TriggerBits::WindowsEvents)->Events = EventBits::PaletteChange;
    add("On display", TriggerBits::WindowsEvents)->Events = EventBits::DisplayChange;
    add("Hot", TriggerBits::Hotkey)->Hotkey = "%^a";
    ASSERT_TRUE(list.SaveToFile().ok());
  }

  std::string Log() const { return testing::ReadFile(log_); }
  int Starts(const std::string& name) const { return CountOf(Log(), name + "::Task Started"); }

  bool SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > 20000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  std::unique_ptr<Registry> store_;
  std::string log_;
  QtDispatcher dispatcher_;
  dde::FakeClient client_;
  FakeMessageBox boxes_;
  ManualTimer timer_;
  FakeJournalControlFactory journals_;
  FakeDesktop desktop_;
};

TEST_F(WinTriggerLinkTest, EachSourceStartsItsTasksAndHotkeysOnlyWhileProcessing) {
  // No spooler on this machine: said once, then left alone.
  const std::string bin = testing::MakeTempDir("bin");
  testing::WriteFile(bin + "lpstat",
                     "#!/bin/sh\necho 'lpstat: Scheduler is not running.' >&2\nexit 1\n");
  ::chmod((bin + "lpstat").c_str(), 0755);
  testing::ScopedEnv path("PATH", bin.c_str());

  TfrmMain form(LauncherServices{
      *store_, dispatcher_, client_, boxes_, timer_, journals_, SystemClock::Instance(),
      [](const std::string&) -> Result<void> { return {}; }, [](int) {}, false});
  WinTriggerLink link(form, desktop_, dispatcher_);
  form.AddTrigger(&link);
  form.FormCreate();
  ASSERT_FALSE(form.Terminated());
  const std::string no_spooler =
      ") - System events not watched in this session: print spooler changes (lpstat: Scheduler "
      "is not running.)\n";
  EXPECT_TRUE(SpinUntil([&] { return CountOf(Log(), no_spooler) == 1; })) << Log();

  QApplication::setPalette(QPalette(Qt::darkCyan));
  EXPECT_TRUE(SpinUntil([&] { return Starts("On palette") == 1; })) << Log();
  desktop_.ChangeScreen();
  EXPECT_TRUE(SpinUntil([&] { return Starts("On display") == 1; })) << Log();
  desktop_.PressHotkey({true, true, false}, 'A');
  EXPECT_TRUE(SpinUntil([&] { return Starts("Hot") == 1; })) << Log();

  // Processing off: the hotkey is given up, the system events still count.
  form.SetProcessing(false);
  EXPECT_TRUE(desktop_.Hotkeys().empty());
  desktop_.PressHotkey({true, true, false}, 'A');
  desktop_.ChangeScreen();
  EXPECT_TRUE(SpinUntil([&] { return Starts("On display") == 2; })) << Log();
  EXPECT_EQ(Starts("Hot"), 1);
  EXPECT_EQ(Starts("On palette"), 1);
  EXPECT_EQ(CountOf(Log(), no_spooler), 1);

  SpinUntil([&] { return form.Threads().Count() == 0 || (timer_.Fire(), false); });
  form.FormClose();
}

}  // namespace
}  // namespace rv
