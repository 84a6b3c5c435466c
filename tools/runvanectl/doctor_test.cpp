// runvanectl doctor: the judgement on made-up facts, and the program in a
// made-up session (no display; a private Xvfb).

#include "tools/runvanectl/doctor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "common/preferences.h"
#include "platform/desktop/testing/xvfb.h"
#include "platform/paths.h"
#include "platform/testing/run_program.h"
#include "platform/testing/test_home.h"

namespace rv::ctl {
namespace {

using testing::ProgramResult;

// The default Scheduled trigger makes every added task active with a trigger, so each one needs
// the launcher unless it is deactivated afterwards.
void AddTask(RVTaskList& list, const std::string& name, std::vector<std::string> steps,
             int32_t triggers = TriggerBits::Scheduled) {
  auto task = list.Add();
  task->TaskName = name;
  task->Active = true;
  task->TaskTriggers = triggers;
  task->Steps = std::move(steps);
}

// Returns the first finding with the subject. For "task file", which can have several, that is the
// Ok line.
const Finding* Find(const std::vector<Finding>& findings, const std::string& subject) {
  auto it = std::find_if(findings.begin(), findings.end(),
                         [&](const Finding& f) { return f.subject == subject; });
  return it == findings.end() ? nullptr : &*it;
}

TEST(DoctorNeeds, StepsAndTriggersNameTheTasksThatNeedEachService) {
  RVTaskList list;
  // FOCUS gives Display; SEND gives Display and Keystrokes. Type is still listed once under each.
  AddTask(list, "Type", {"FOCUS: Editor", "SEND: 0,\"50\",hello{ENTER}"});
  // PRINT gives Printing. The REM line is skipped, which is why Sound is absent.
  AddTask(list, "Paper", {"PRINT: \"/tmp/a.txt\"", "REM: \"SOUND: is only mentioned\""});
  AddTask(list, "Hot", {"PAUSE: 1 seconds"}, TriggerBits::Hotkey);
  AddTask(list, "Check", {"OS: Login,\"ann\",\"pw\",\"\"", "SCRIPT: \"/tmp/x.bas\""});
  // Item(3) is "Check": once it is inactive it adds no Launcher need, but its steps still give
  // LogInCheck and Scripts.
  list.Item(3)->Active = false;
  AddTask(list, "Queue", {}, TriggerBits::WindowsEvents);
  // SpoolerChange gives Printing; DisplayChange gives Display and ScreenEvents.
  list.Item(4)->Events = EventBits::SpoolerChange | EventBits::DisplayChange;

  const TaskNeeds needs = NeedsOf(list);
  EXPECT_EQ(needs.at(Need::Display), (std::vector<std::string>{"Type", "Hot", "Queue"}));
  EXPECT_EQ(needs.at(Need::Keystrokes), (std::vector<std::string>{"Type"}));
  EXPECT_EQ(needs.at(Need::Printing), (std::vector<std::string>{"Paper", "Queue"}));
  EXPECT_EQ(needs.at(Need::ScreenEvents), (std::vector<std::string>{"Queue"}));
  EXPECT_EQ(needs.at(Need::LogInCheck), (std::vector<std::string>{"Check"}));
  EXPECT_EQ(needs.at(Need::Scripts), (std::vector<std::string>{"Check"}));
  // Comments are not steps; inactive tasks wait for no trigger.
  EXPECT_FALSE(needs.contains(Need::Sound));
  EXPECT_EQ(needs.at(Need::Launcher), (std::vector<std::string>{"Type", "Paper", "Hot", "Queue"}));
}

// Every service is present and needs is empty, so Diagnose finds no Problem. Tests start from this
// and break one thing at a time.
SessionFacts HealthyFacts() {
  SessionFacts f;
  f.display_variable = ":0";
  f.display = DisplayReport{true, "", true, true, true, true};
  f.launcher_running = true;
  f.store_path = "/home/ann/.config/runvane/registry.db";
  f.task_file = "/home/ann/.local/share/runvane/TASKS.RVD";
  f.task_count = 3;
  f.log_file = "/home/ann/.local/share/runvane/RUNVANE.LOG";
  f.help_directory = "/usr/share/runvane/help/";
  f.help_found = true;
  f.automation_library = "/usr/lib/librvole.so";
  f.automation_library_found = true;
  f.xdg_open = "/usr/bin/xdg-open";
  f.lp = "/usr/bin/lp";
  f.cups_running = true;
  f.nmcli = "/usr/bin/nmcli";
  f.network_manager_running = true;
  f.sound_server = "pulseaudio 16.1";
  f.pam_service = "runvane";
  return f;
}

// Each row breaks one service. It is judged first with no task needing it (the unneeded verdict)
// and again after two tasks are named for the matching Need (the needed verdict and advice).
TEST(DoctorDiagnosis, EachShortcomingIsAProblemOnlyWhenATaskNeedsIt) {
  struct Row {
    const char* name;
    std::function<void(SessionFacts&)> change;
    const char* subject;
    Verdict unneeded;
    Verdict needed;
    std::string advice_mentions;
  };
  const Row rows[] = {
      {"wayland only",
       [](SessionFacts& f) {
         f.display_variable.clear();
         f.wayland_variable = "wayland-0";
       },
       "display", Verdict::Warning, Verdict::Problem, "XWayland"},
      {"no display", [](SessionFacts& f) { f.display_variable.clear(); }, "display",
       Verdict::Unused, Verdict::Problem, "DISPLAY"},
      {"no xtest", [](SessionFacts& f) { f.display.xtest = false; }, "keystrokes", Verdict::Warning,
       Verdict::Problem, "XTest"},
      {"no cups", [](SessionFacts& f) { f.cups_running = false; }, "printing", Verdict::Unused,
       Verdict::Problem, "cups"},
      {"no sound", [](SessionFacts& f) { f.sound_error = "Connection refused"; }, "sound",
       Verdict::Unused, Verdict::Problem, "PULSE_SERVER"},
      {"no pam", [](SessionFacts& f) { f.pam_service.clear(); }, "log-in check", Verdict::Unused,
       Verdict::Problem, "/etc/pam.d/runvane"},
      {"launcher stopped", [](SessionFacts& f) { f.launcher_running = false; }, "launcher",
       Verdict::Unused, Verdict::Warning, "systemctl --user enable --now runvane"},
  };
  // Maps each row's subject to the Need that Missing checks for it.
  const std::pair<Need, const char*> need_of[] = {
      {Need::Display, "display"}, {Need::Keystrokes, "keystrokes"},   {Need::Printing, "printing"},
      {Need::Sound, "sound"},     {Need::LogInCheck, "log-in check"}, {Need::Launcher, "launcher"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SessionFacts facts = HealthyFacts();
    row.change(facts);
    const std::vector<Finding> before = Diagnose(facts);
    const Finding* unneeded = Find(before, row.subject);
    ASSERT_NE(unneeded, nullptr);
    EXPECT_EQ(unneeded->verdict, row.unneeded) << unneeded->text;

    for (auto [need, subject] : need_of) {
      // Two names, so a Problem's text ends "needed by \"Nightly\" and 1 more task".
      if (std::string(subject) == row.subject) facts.needs[need] = {"Nightly", "Other"};
    }
    const std::vector<Finding> after = Diagnose(facts);
    const Finding* needed = Find(after, row.subject);
    ASSERT_NE(needed, nullptr);
    EXPECT_EQ(needed->verdict, row.needed);
    // The launcher row's needed verdict is a Warning, which carries no task names.
    if (row.needed == Verdict::Problem) {
      EXPECT_NE(needed->text.find("needed by \"Nightly\" and 1 more task"), std::string::npos)
          << needed->text;
    }
    EXPECT_NE(needed->advice.find(row.advice_mentions), std::string::npos) << needed->advice;
  }
}

TEST(DoctorDiagnosis, TaskFileThatCannotBeSavedIsAProblemAndOneOthersCanChangeAWarning) {
  SessionFacts facts = HealthyFacts();
  for (const Finding& f : Diagnose(facts))
    EXPECT_NE(f.verdict, Verdict::Problem) << f.subject << ": " << f.text;

  facts.task_file_writable = false;
  facts.task_file_private = false;
  std::vector<Verdict> verdicts;
  for (const Finding& f : Diagnose(facts)) {
    if (f.subject == "task file") verdicts.push_back(f.verdict);
  }
  // The order follows DiagnoseTaskFile: the count as Ok first, then the unwritable file, then the
  // file others can change.
  EXPECT_EQ(verdicts, (std::vector<Verdict>{Verdict::Ok, Verdict::Problem, Verdict::Warning}));
}

TEST(DoctorDiagnosis, WaylandWithXWaylandWarnsOnlyTasksThatDriveWindows) {
  SessionFacts facts = HealthyFacts();
  facts.wayland_variable = "wayland-0";
  {
    const std::vector<Finding> findings = Diagnose(facts);
    // With no task needing the display, a Wayland session alongside DISPLAY adds no finding.
    EXPECT_EQ(Find(findings, "wayland"), nullptr);
  }
  facts.needs[Need::Display] = {"Type"};
  const std::vector<Finding> findings = Diagnose(facts);
  const Finding* wayland = Find(findings, "wayland");
  ASSERT_NE(wayland, nullptr);
  EXPECT_EQ(wayland->verdict, Verdict::Warning);
  EXPECT_NE(wayland->text.find("XWayland"), std::string::npos);
}

// The program itself.

struct DoctorProgram : ::testing::Test {
  // Members initialise in declaration order, so task_file is computed after RUNVANE_HOME points at
  // the fresh home.
  std::string home = testing::MakeTempDir("home");
  testing::ScopedEnv env{"RUNVANE_HOME", home.c_str()};
  // The help and the library of the build tree count as installed here.
  testing::ScopedEnv build_tree{"RUNVANE_BUILD_TREE", ""};
  std::string task_file = paths::DataDirectory() + "TASKS.RVD";

  ProgramResult Doctor(std::vector<std::string> env = {}) {
    return testing::RunProgram({testing::BuildDir() + "tools/runvanectl/runvanectl", "doctor"},
                               env);
  }
  void WriteTasks(std::vector<std::string> steps, int32_t triggers) {
    RVTaskList list(task_file);
    AddTask(list, "Greet", std::move(steps), triggers);
    // Mode 0600 keeps the task file writable and private, so it adds no task-file warning or
    // problem.
    ASSERT_TRUE(list.SaveToFile());
    ::chmod(task_file.c_str(), 0600);
  }
};

// With no task file there is exactly one Problem. The display is only Unused because no task
// loaded. The log is Ok because its folder in the fresh home is writable. The final stat checks
// that the doctor created no task file.
TEST_F(DoctorProgram, MissingTaskFileFailsWithWhatToDoAndCreatesNothing) {
  ProgramResult result = Doctor();
  EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
  EXPECT_NE(result.out.find("PROBLEM  task file: " + task_file +
                            " does not exist\n"
                            "          -> start settings to create it"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("unused   display: no display (DISPLAY is not set)"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("1 problem: "), std::string::npos);
  // The rest is still examined.
  EXPECT_NE(result.out.find("ok       log: " + home + "data/RUNVANE.LOG\n"), std::string::npos)
      << result.out;
  struct stat info {};
  EXPECT_NE(::stat(task_file.c_str(), &info), 0);
}

TEST_F(DoctorProgram, KeystrokeTaskWithoutADisplayFails) {
  // A hotkey trigger plus a SEND step makes the display needed, so the missing DISPLAY becomes a
  // Problem naming "Greet".
  WriteTasks({"SEND: 0,\"0\",hi"}, TriggerBits::Hotkey);
  ProgramResult result = Doctor();
  EXPECT_EQ(result.exit_status, 1) << result.out;
  EXPECT_NE(result.out.find("PROBLEM  display: no display (DISPLAY is not set), needed by "
                            "\"Greet\"\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("ok       task file: " + task_file + ": 1 task\n"), std::string::npos);
}

TEST_F(DoctorProgram, ValidSetupOnAnXServerPasses) {
  auto server = testing::XvfbServer::Start(640, 480);
  // The test is skipped, not failed, where no Xvfb can be started.
  if (!server) GTEST_SKIP() << server.error();
  WriteTasks({"SEND: 0,\"0\",hi"}, TriggerBits::Hotkey);
  ProgramResult result = Doctor({"DISPLAY=" + (*server)->Display()});
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_NE(
      result.out.find("ok       display: " + (*server)->Display() + " (XTest, XRecord, XRandR)\n"),
      std::string::npos)
      << result.out;
  // No tray host on the bare server, and no launcher: worth saying, not fatal.
  EXPECT_NE(result.out.find("warning  tray: no notification area"), std::string::npos);
  // Greet is active with a trigger, so the stopped launcher is a Warning, and warnings keep the
  // exit status 0.
  EXPECT_NE(result.out.find("warning  launcher: not running"), std::string::npos);
  EXPECT_NE(result.out.find("ok       help: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Everything your tasks need is here.\n"), std::string::npos);
}

}  // namespace
}  // namespace rv::ctl
