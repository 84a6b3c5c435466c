// FOCUS, SEND and WAIT, the window trigger and the hotkey trigger against a
// private Xvfb server: the test client's windows are what they find, and the
// keys it receives (keysym and modifier state) are what SEND typed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "common/logger.h"
#include "common/task_list.h"
#include "launcher/step_handlers.h"
#include "launcher/testing_host.h"
#include "launcher/testing_starter.h"
#include "launcher/win_trigger.h"
#include "launcher/window_trigger.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/desktop/testing/xvfb.h"
#include "platform/desktop/virtual_key.h"
#include "platform/manual_dispatcher.h"
#include "platform/manual_timer.h"

namespace rv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls `done` for up to `limit` (generous: the machine may be busy).
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  const Clock::time_point until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class DesktopOnXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Result<std::unique_ptr<testing::XvfbServer>> started = testing::XvfbServer::Start();
    if (!started) {
      skip_reason_ = std::make_unique<std::string>(started.error());
      return;
    }
    server_ = std::move(*started);
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << *skip_reason_;
    Result<std::unique_ptr<X11Desktop>> desktop = X11Desktop::Open(server_->Display());
    ASSERT_TRUE(desktop) << desktop.error();
    desktop_ = std::move(*desktop);
    Result<std::unique_ptr<testing::XTestClient>> client =
        testing::XTestClient::Start(server_->Display());
    ASSERT_TRUE(client) << client.error();
    client_ = std::move(*client);
    StepServices services{host_.shell_, host_.files_, host_.trash_};
    services.desktop = desktop_.get();
    AddWindowSteps(host_.handlers_, services);
  }

  void Client(const std::string& command) { ASSERT_TRUE(client_->Command(command)); }

  int Run(std::vector<std::string> steps) {
    auto task = list_.Add();
    task->TaskName = "Job " + std::to_string(list_.Count());
    task->Steps = std::move(steps);
    return host_.Run(task);
  }

  // The presses the client received as "<keysym> <state>", modifier keys
  // left out, once there are `count` of them (or the time is up).
  std::vector<std::string> Presses(std::size_t count) {
    std::vector<std::string> presses;
    Eventually([&] {
      presses.clear();
      for (const std::string& line : client_->Keys()) {
        const std::string key = line.substr(0, line.find(' '));
        if (key == "Shift_L" || key == "Control_L" || key == "Alt_L") continue;
        const std::size_t second = line.find(' ', key.size() + 1);
        presses.push_back(line.substr(0, second));
      }
      return presses.size() >= count;
    });
    return presses;
  }

  static std::unique_ptr<testing::XvfbServer> server_;
  static std::unique_ptr<std::string> skip_reason_;
  testing::TestingHost host_;
  RVTaskList list_;
  std::unique_ptr<X11Desktop> desktop_;
  std::unique_ptr<testing::XTestClient> client_;
};

std::unique_ptr<testing::XvfbServer> DesktopOnXvfb::server_;
std::unique_ptr<std::string> DesktopOnXvfb::skip_reason_;

TEST_F(DesktopOnXvfb, SendTypesEachExampleWithTheKeysymsAndModifiersReceived) {
  Client("open a Typing Target");
  ASSERT_EQ(Run({"FOCUS: typing target"}), StepStatus::Okay);
  struct Row {
    const char* keys;
    std::vector<std::string> presses;  // state: 1 Shift, 4 Ctrl, 8 Alt
  };
  const Row rows[] = {
      {"abc{ENTER}", {"a 0", "b 0", "c 0", "Return 0"}},
      {"{TAB 3}", {"Tab 0", "Tab 0", "Tab 0"}},
      {"{ab 2}", {"a 0", "b 0", "a 0", "b 0"}},
      {"{+}", {"plus 1"}},
      {"a{b", {"a 0", "b 0"}},
      {"{enter}", {"e 0", "n 0", "t 0", "e 0", "r 0"}},
      {"+abc", {"A 1", "B 1", "C 1"}},
      {"^(c)v", {"c 4", "v 0"}},
      {"%{F4}x", {"F4 8", "x 8"}},
      // Off the US layout: typed through a lent key, not lost.
      {"\xC3\xA9\xE2\x82\xAC!", {"eacute 0", "U20AC 0", "exclam 1"}},
      // Nothing is left down from the row before.
      {"z", {"z 0"}},
  };
  for (const Row& row : rows) {
    client_->ClearKeys();
    ASSERT_EQ(Run({std::string("SEND: 0,\"0\",") + row.keys}), StepStatus::Okay) << row.keys;
    EXPECT_THAT(Presses(row.presses.size()), ElementsAreArray(row.presses)) << row.keys;
    EXPECT_FALSE(desktop_->ShiftDown()) << row.keys;
  }
  // The lent keys went back to the layout's spare keys.
  EXPECT_FALSE(desktop_->VkKeyScan(U'\u20ac'));
}

TEST_F(DesktopOnXvfb, WaitForALateAHiddenAndAMissingWindow) {
  std::thread opener([&] {
    std::this_thread::sleep_for(1500ms);
    (void)client_->Command("open late Opens Late");
  });
  Clock::time_point start = Clock::now();
  EXPECT_EQ(Run({"WAIT: \"opens late\",60,0,1,1,\"\""}), StepStatus::Okay);
  EXPECT_LT(Clock::now() - start, 50s);
  opener.join();

  Client("hidden h Never Shown");
  start = Clock::now();
  EXPECT_EQ(Run({"WAIT: \"Never Shown\",2,0,1,1,\"\""}), StepStatus::Okay);
  EXPECT_GE(Clock::now() - start, 2s);  // hidden: the whole timeout

  EXPECT_EQ(Run({"WAIT: \"Not There\",1,0,1,1,\"\""}), StepStatus::Failed);
  EXPECT_EQ(Run({"WAIT: \"Not There\",1,0,1,2,\"\""}), StepStatus::Okay);
  auto next = list_.Add();
  next->TaskName = "Next Job";
  EXPECT_EQ(Run({"WAIT: \"Not There\",1,0,1,0,\"Next Job\""}), StepStatus::StopTask);
  ASSERT_EQ(host_.started.size(), 1u);
  EXPECT_EQ(host_.started[0], next);
}

TEST_F(DesktopOnXvfb, TheWindowTriggerStartsOncePerWindowAndAgainForANewOne) {
  testing::RecordingStarter starter;
  auto owned = std::make_unique<ManualTimer>();
  ManualTimer& timer = *owned;
  TRVWindowTrigger trigger(std::move(owned), starter, *desktop_);
  trigger.ScanTime = 750;
  auto watch = [&](const std::string& name, const std::string& title, bool active) {
    auto task = list_.Add();
    task->TaskName = name;
    task->WindowName = title;
    task->Active = active;
    task->TaskTriggers = TriggerBits::WindowAppears;
  };
  watch("First", "Watched Window", true);
  watch("Second", "Watched Window", true);
  watch("Inactive", "Quiet Window", false);
  trigger.SetTaskList(&list_, nullptr, nullptr);
  trigger.ToggleState(true);
  auto polls_until = [&](std::size_t starts) {
    return Eventually([&] {
      timer.Fire();
      return starter.started.size() >= starts;
    });
  };

  Client("hidden w Watched Window");
  Client("open q Quiet Window");
  for (int i = 0; i < 5; ++i)
    timer.Fire();
  EXPECT_TRUE(starter.started.empty());  // hidden, and inactive
  Client("map w");
  EXPECT_TRUE(polls_until(1));
  for (int i = 0; i < 5; ++i)
    timer.Fire();
  EXPECT_THAT(starter.started, ElementsAre("First"));

  // Closed and opened again: a new window, a new start.
  Client("close w");
  timer.Fire();
  Client("open w2 watched window");
  EXPECT_TRUE(polls_until(2));
  for (int i = 0; i < 5; ++i)
    timer.Fire();
  EXPECT_THAT(starter.started, ElementsAre("First", "First"));
}

TEST_F(DesktopOnXvfb, HotkeysStartTheirTaskWhileOnAndScreenChangesAlways) {
  ManualDispatcher main_thread;
  testing::RecordingStarter starter;
  TRVLogger logger;
  logger.SetLogFile(testing::MakeTempDir() + "RUNVANE.LOG");
  logger.ToggleActivate(true);
  TRVWinTrigger trigger(starter, *desktop_);
  desktop_->Listen(main_thread, DesktopEvents{[&](int id) { trigger.HotkeyPressed(id); },
                                              [&] { trigger.DoDispChange(); }});
  auto add = [&](const std::string& name, int32_t triggers, const std::string& hotkey) {
    auto task = list_.Add();
    task->TaskName = name;
    task->TaskTriggers = triggers;
    task->Hotkey = hotkey;
    task->Active = true;
    return task;
  };
  auto hot = add("Hot", TriggerBits::Hotkey, "%^a");
  add("Same key", TriggerBits::Hotkey, "%^a");
  add("On display change", TriggerBits::WindowsEvents, "")->Events = EventBits::DisplayChange;
  trigger.SetTaskList(&list_, &logger);
  trigger.ToggleActive(true);
  EXPECT_NE(testing::ReadFile(logger.LogFile()).find("Could not set hotkey for task: Same key"),
            std::string::npos);

  auto press = [&] {
    desktop_->KeyDown(vk::Control);
    desktop_->KeyDown(vk::Alt);
    desktop_->KeyPress('A');
    desktop_->KeyUp(vk::Alt);
    desktop_->KeyUp(vk::Control);
  };
  // Runs main-thread work for a while, or until `done`.
  auto serve = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    while (!done() && Clock::now() < until)
      main_thread.WaitAndRunPending(10ms);
  };
  auto hot_starts = [&] {
    return std::count(starter.started.begin(), starter.started.end(), "Hot");
  };
  press();
  serve([&] { return hot_starts() == 1; }, 20s);
  EXPECT_THAT(starter.started, ElementsAre("Hot"));

  // While it runs a press does nothing.
  hot->Running = true;
  press();
  serve([] { return false; }, 500ms);
  EXPECT_THAT(starter.started, ElementsAre("Hot"));
  hot->Running = false;

  // Processing off: the keys are free again, a screen change still counts.
  trigger.ToggleActive(false);
  press();
  Result<bool> switched = testing::SwitchScreenSize(server_->Display(), 100ms);
  ASSERT_TRUE(switched) << switched.error();
  if (*switched) {
    serve([&] { return starter.started.size() >= 3; }, 20s);
    EXPECT_THAT(starter.started, ElementsAre("Hot", "On display change", "On display change"));
  }
  serve([] { return false; }, 300ms);
  EXPECT_EQ(hot_starts(), 1);
  desktop_->Listen(main_thread, {});
}

class DesktopWithManager : public DesktopOnXvfb {
 protected:
  static void SetUpTestSuite() {
    DesktopOnXvfb::SetUpTestSuite();
    if (!server_) return;
    if (Result<void> managed = server_->StartWindowManager(); !managed) {
      skip_reason_ = std::make_unique<std::string>(managed.error());
      server_.reset();
    }
  }
};

TEST_F(DesktopWithManager, FocusAnOpenAHiddenAndAMissingWindow) {
  Client("open a Left Window");
  Client("open b Right Window");
  Client("hidden h Hidden Window");
  ASSERT_TRUE(Eventually([&] {
    std::optional<DesktopWindow> window = desktop_->FindWindow("Right Window");
    return window && window->visible;
  }));
  EXPECT_EQ(Run({"FOCUS: left window", "SEND: 0,\"0\",l"}), StepStatus::Okay);
  EXPECT_EQ(Run({"FOCUS: RIGHT WINDOW", "SEND: 0,\"0\",r"}), StepStatus::Okay);
  EXPECT_EQ(client_->TypedText(2), "lr");
  EXPECT_EQ(Run({"FOCUS: Hidden Window"}), StepStatus::Failed);
  EXPECT_EQ(Run({"FOCUS: Missing Window"}), StepStatus::Failed);
  EXPECT_EQ(Run({"FOCUS: Left"}), StepStatus::Failed);  // part of a title
}

}  // namespace
}  // namespace rv
