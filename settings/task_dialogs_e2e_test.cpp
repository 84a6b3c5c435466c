// The add-task wizard against a real launcher: a task made in the wizard
// with a schedule a few seconds ahead is picked up from the task file by the
// running launcher program of the build and runs when due. Skipped when the
// build has no launcher (RUNVANE_TEST_BUILD_DIR may point at a build that
// has one).

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <chrono>
#include <filesystem>
#include <functional>

#include "common/preferences.h"
#include "common/task_list.h"
#include "platform/dde_client.h"
#include "platform/fake_message_box.h"
#include "platform/manual_timer.h"
#include "platform/qt/qt_dispatcher.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "settings/add_task_wizard_form.h"
#include "settings/fake_file_dialogs.h"
#include "settings/main_window_task_list.h"
#include "settings/program_starter.h"
#include "settings/settings_form.h"
#include "settings/task_dialogs_test_fixture.h"

extern char** environ;

namespace rv {
namespace {

using namespace std::chrono_literals;

std::string LauncherProgram() {
  return testing::BuildDir() + "launcher/app/runvane";
}

// Delivers Qt's events (the DDE server's among them) until `until` holds;
// false when it did not in time.
bool PumpUntil(const std::function<bool()>& until, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!until()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// The launcher in a home of its own, ended (or killed) whatever happened.
class LauncherProcess {
 public:
  LauncherProcess() : home_(testing::MakeTempDir("w")), env_("RUNVANE_HOME", home_.c_str()) {
    ::mkdir((home_ + "data").c_str(), 0700);
    store_ = std::move(*Registry::Open(home_ + "registry.db"));
  }
  ~LauncherProcess() {
    if (pid_ <= 0) return;
    (void)client_.Execute("Runvane", "System", "KILLRUNVANE", dde::Wait::No);
    for (int i = 0; i < 300; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      ::usleep(10'000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  const std::string& Home() const { return home_; }
  Registry* Store() { return store_.get(); }
  std::string TaskFile() const { return home_ + "data/TASKS.RVD"; }
  std::string Log() const {
    std::error_code error;
    const std::string path = home_ + "data/RUNVANE.LOG";
    return std::filesystem::exists(path, error) ? testing::ReadFile(path) : "";
  }

  bool Start() {
    std::string program = LauncherProgram();
    char* args[] = {program.data(), nullptr};
    if (::posix_spawn(&pid_, args[0], nullptr, nullptr, args, environ) != 0) return false;
    return PumpUntil([this] { return client_.IsServiceRunning("Runvane", "System"); }, 30s);
  }

 private:
  std::string home_;
  testing::ScopedEnv env_;
  std::unique_ptr<Registry> store_;
  dde::SocketClient client_;
  pid_t pid_ = -1;
};

TEST(WizardWithLauncher, TaskMadeInTheWizardRunsWhenDue) {
  if (!std::filesystem::exists(LauncherProgram())) {
    GTEST_SKIP() << "no launcher in this build (" << LauncherProgram()
                 << "); build the target runvane or set RUNVANE_TEST_BUILD_DIR";
  }
  testing::TestApplication();
  LauncherProcess launcher;
  {
    RVTaskList tasks(launcher.TaskFile());
    ASSERT_TRUE(tasks.SaveToFile().ok());
    RVPreferences prefs(launcher.Store());
    prefs.TaskFile = launcher.TaskFile();
    prefs.WarnNoRunvane = false;
    prefs.WarnOnShutdown = false;
    prefs.LogThreshold = 0;
    prefs.ScanTime = 1;
    ASSERT_TRUE(prefs.Save());
  }
  ASSERT_TRUE(launcher.Start()) << launcher.Log();

  dde::SocketClient dde;
  FakeMessageBox messages;
  FakeFileDialogs dialogs;
  FakeProgramStarter starter;
  std::shared_ptr<const KeyboardLayout> layout = testing::UsLayout();
  ManualTimer timer;
  QtDispatcher dispatcher;
  SettingsServices services;
  services.store = launcher.Store();
  services.dde = &dde;
  services.messages = &messages;
  services.dialogs = &dialogs;
  services.starter = &starter;
  services.layout = layout.get();
  services.scan_timer = &timer;
  services.dispatcher = &dispatcher;
  services.program_directory = testing::BuildDir() + "launcher/app/";
  TfrmSettings form(std::move(services));
  ASSERT_TRUE(form.FormCreate());
  MainWindowTaskList window(form);

  const std::string made = launcher.Home() + "made by the wizard";
  testing::FakeStepsEditor steps;
  steps.steps = {"MAKEDIR: \"" + made + "\""};
  TaskDialogServices dialog_services;
  dialog_services.messages = &messages;
  dialog_services.layout = layout.get();
  dialog_services.steps_editor = &steps;
  TfrmAddTaskWizard wizard(window, dialog_services);
  wizard.show_modal = [&] { wizard.show(); };
  wizard.Execute(true);

  // Name, triggers (scheduled), frequency (once), first launch a few seconds
  // ahead, late tasks (run at once), steps, summary, Finish.
  wizard.edtTaskName->setText("Wizard task");
  wizard.comNext->click();
  wizard.chkScheduled->click();
  wizard.comNext->click();
  wizard.comNext->click();
  ASSERT_EQ(wizard.CurrentPage(), WizardPage::FirstLaunch);
  const QDateTime due = QDateTime::currentDateTime().addSecs(4);
  wizard.dtpFirstDate->setDate(due.date());
  wizard.dtpFirstTime->setTime(due.time());
  wizard.comNext->click();
  wizard.comNext->click();
  ASSERT_EQ(wizard.CurrentPage(), WizardPage::Steps);
  wizard.comCreateMacroClick();
  wizard.comNext->click();
  wizard.comNext->click();
  ASSERT_FALSE(wizard.isVisible());
  ASSERT_TRUE(messages.asked.empty()) << messages.asked[0].text;
  EXPECT_GE(form.ViewModel().IndexOfCaption("Wizard task"), 0);

  const std::string ended = "Wizard task::Task \"Wizard task\" Ended.";
  ASSERT_TRUE(PumpUntil([&] { return launcher.Log().find(ended) != std::string::npos; }, 60s))
      << launcher.Log();
  std::error_code error;
  EXPECT_TRUE(std::filesystem::is_directory(made, error));

  // A task that runs once is switched off after its run.
  EXPECT_TRUE(PumpUntil(
      [&] {
        RVTaskList reread(launcher.TaskFile());
        if (!reread.LoadFromFile()) return false;
        std::shared_ptr<RVTask> task = reread.FindByName("Wizard task");
        return task && !task->Active;
      },
      20s));
}

}  // namespace
}  // namespace rv
