// The step builder's Test button against the launcher program of the build:
// the launcher is not running, the test run starts it through the DDE
// client, and its log shows the chosen steps run as "Task Interpreter".
// The task manager's own server answers beside it, as in the program, so
// the launcher's greeting and the run's notices reach it while the builder
// waits. Skipped when the build has no launcher.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/preferences.h"
#include "common/task.h"
#include "common/task_list.h"
#include "platform/dde_client.h"
#include "platform/dde_server.h"
#include "platform/fake_message_box.h"
#include "platform/qt/qt_dispatcher.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "settings/program_starter.h"
#include "settings/step_builder_form.h"
#include "settings/step_parameter_editor.h"
#include "settings/text_clipboard.h"

namespace rv {
namespace {

using namespace std::chrono_literals;

class NoEditor final : public StepParameterEditor {
 public:
  bool PrepareNewStep(const std::string&) override { return false; }
  bool PrepareExistingStep(const std::string&) override { return false; }
  std::string RunEditor() override { return {}; }
};

std::string ReadIfThere(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Qt's events (the DDE server's among them) are delivered while waiting.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool AnyStartsWith(const std::vector<std::string>& texts, const std::string& start) {
  for (const std::string& text : texts) {
    if (text.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(StepBuilderWithLauncher, TestRunsTheSelectedRowsAsTaskInterpreter) {
  const std::string launcher = testing::BuildDir() + "launcher/app/runvane";
  if (!std::filesystem::exists(launcher)) {
    GTEST_SKIP() << "no launcher in this build (" << launcher << "); build the target runvane";
  }
  testing::TestApplication();
  const std::string home = testing::MakeTempDir("b");
  testing::ScopedEnv env("RUNVANE_HOME", home.c_str());
  ::mkdir((home + "data").c_str(), 0700);
  std::unique_ptr<Registry> store = *Registry::Open(home + "registry.db");
  const std::string log_file = home + "data/RUNVANE.LOG";
  {
    RVTaskList tasks(home + "data/TASKS.RVD");
    ASSERT_TRUE(tasks.SaveToFile().ok());
    RVPreferences prefs(store.get());
    prefs.TaskFile = home + "data/TASKS.RVD";
    prefs.LogThreshold = 0;
    prefs.WarnNoRunvane = false;
    prefs.WarnOnShutdown = false;
    ASSERT_TRUE(prefs.Save());
  }

  QtDispatcher dispatcher;
  std::vector<std::string> received;
  Result<std::unique_ptr<dde::Server>> settings_server =
      dde::Server::Start("Settings", "System", dispatcher, [&](const std::string& text) {
        received.push_back(text);
        return true;
      });
  ASSERT_TRUE(settings_server.ok()) << settings_server.error();

  // A loaded machine may take a while to bring the launcher up.
  dde::ClientTimeouts timeouts;
  timeouts.service_start = 30s;
  dde::SocketClient dde(timeouts);
  ASSERT_FALSE(dde.IsServiceRunning("Runvane", "System"));
  RVPreferences prefs(store.get());
  FakeMessageBox messages;
  FakeProgramStarter starter;
  FakeTextClipboard clipboard;
  NoEditor editor;
  StepBuilderServices services;
  services.messages = &messages;
  services.dde = &dde;
  services.starter = &starter;
  services.prefs = &prefs;
  services.editor = &editor;
  services.clipboard = &clipboard;
  // Where the settings program of the build lives; the launcher is found
  // from there.
  services.program_directory = testing::BuildDir() + "settings/";
  services.run_modal = [](TfrmStepBuilder& builder) {
    builder.SelectRows({0, 2});
    builder.comTestClick();
    builder.close();
  };
  TfrmStepBuilder builder(std::move(services));

  RVTask task;
  task.TaskName = "Unsaved";
  task.Steps = {"PAUSE: 11 milliseconds", "PAUSE: 12 milliseconds", "PAUSE: 13 milliseconds"};
  task.StepCount = 3;
  task.DisabledSteps = {"2"};
  task.DisabledStepCount = 1;
  const std::string before = ReadIfThere(home + "data/TASKS.RVD");
  ASSERT_TRUE(builder.EditTaskSteps(task));

  // The launcher greeted this program before it took the command.
  EXPECT_TRUE(AnyStartsWith(received, "MESSAGE: (")) << ::testing::PrintToString(received);
  const std::string ended = "Task Interpreter::Task \"Task Interpreter\" Ended.";
  const bool ran =
      PumpUntil([&] { return ReadIfThere(log_file).find(ended) != std::string::npos; });
  const std::string log = ReadIfThere(log_file);
  (void)dde.Execute("Runvane", "System", "KILLRUNVANE", dde::Wait::No);
  EXPECT_TRUE(PumpUntil([&] { return !dde.IsServiceRunning("Runvane", "System"); }));
  ASSERT_TRUE(ran) << log;

  // The selected rows, the unchecked one among them, in list order; the
  // row left out never runs, and nothing is saved.
  const size_t first = log.find("Task Interpreter::PAUSE: 11 milliseconds");
  const size_t third = log.find("Task Interpreter::PAUSE: 13 milliseconds");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(third, std::string::npos) << log;
  EXPECT_LT(first, third) << log;
  EXPECT_EQ(log.find("PAUSE: 12 milliseconds"), std::string::npos) << log;
  EXPECT_EQ(ReadIfThere(home + "data/TASKS.RVD"), before);
  EXPECT_TRUE(AnyStartsWith(received, "TASKSTART: Task Interpreter"))
      << ::testing::PrintToString(received);
  EXPECT_EQ(task.DisabledSteps, (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace rv
