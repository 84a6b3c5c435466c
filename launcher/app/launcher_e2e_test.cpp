// Runs the real runvane program in a home of its own and talks to it the way
// other programs do: DDE commands, signals, and its log file.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "common/preferences.h"
#include "common/task_list.h"
#include "platform/dde_client.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/desktop/testing/xvfb.h"
#include "platform/journal/journal_writer.h"
#include "platform/registry.h"
#include "platform/testing/run_program.h"
#include "platform/testing/test_home.h"

// After the test headers: Xlib's macros (None, Bool) clash with them.
#include <X11/Xlib.h>
#include <X11/keysym.h>

// The launcher is spawned with this environment, so it sees the RUNVANE_HOME of its LauncherHome
// and any PATH, DISPLAY or WAYLAND_DISPLAY a test sets first.
extern char** environ;

namespace rv {
namespace {

using namespace std::chrono_literals;

// The second-instance test also runs this path, with no prefix.
std::string Program() {
  return testing::BuildDir() + "launcher/app/runvane";
}

// A file that is not there gives an empty string, so the log can be polled before the launcher has
// written it.
std::string ReadIfThere(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one past each match, so matches may overlap: "aaa" holds "aa" twice.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// One launcher home: the store, the data directory with the task file and
// the log, the runtime directory with the DDE sockets. RUNVANE_HOME points
// here for the test's own clients too.
class LauncherHome {
 public:
  // env_ is built from home_, so home_ must be declared before it. Paths are joined by plain
  // concatenation, so the directory given by MakeTempDir must end in a separator.
  LauncherHome() : home_(testing::MakeTempDir("l")), env_("RUNVANE_HOME", home_.c_str()) {
    ::mkdir((home_ + "data").c_str(), 0700);
    store_ = std::move(*Registry::Open(home_ + "registry.db"));
    RVPreferences preferences(store_.get());
    // Step results are logged at level 0.
    preferences.LogThreshold = 0;
    preferences.WarnOnShutdown = false;
    // Saved before any launcher starts, so it reads these values when it starts.
    preferences.Save();
  }
  ~LauncherHome() { Kill(); }

  std::string DataPath(const std::string& name) const { return home_ + "data/" + name; }
  // The launcher falls back to this default file when the named one is gone (see
  // AMissingNamedFileGivesWayToAValidDefaultOne).
  std::string TaskFile() const { return DataPath("TASKS.RVD"); }
  std::string Log() const { return ReadIfThere(DataPath("RUNVANE.LOG")); }
  Registry& Store() { return *store_; }

  // One task to write: its name and its step lines as the launcher reads them.
  struct TaskSpec {
    std::string name;
    std::vector<std::string> steps;
  };
  // Inactive tasks: only commands start them.
  void WriteTasks(const std::vector<TaskSpec>& tasks) {
    RVTaskList list(TaskFile());
    for (const TaskSpec& spec : tasks) {
      std::shared_ptr<RVTask> task = list.Add();
      task->TaskName = spec.name;
      task->Active = false;
      task->Steps = spec.steps;
      // StepCount is kept equal to the number of step lines.
      task->StepCount = static_cast<int32_t>(spec.steps.size());
    }
    // ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(list.SaveToFile().ok());
  }

  // `prefix` runs in front of the program (faketime and its arguments).
  void Start(std::vector<std::string> prefix = {}) {
    // args[0] is the first prefix word, or the program when there is no prefix; posix_spawnp looks
    // it up on PATH. The char pointers point into prefix, which outlives the spawn.
    prefix.push_back(Program());
    std::vector<char*> args;
    for (std::string& arg : prefix)
      args.push_back(arg.data());
    args.push_back(nullptr);
    ASSERT_EQ(::posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), environ), 0);
  }

  std::string Home() const { return home_; }

  // done is checked before the deadline, so a condition met at the last moment still counts; it is
  // polled every 10 ms, about 1000 times in the default 10 s.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  // True once the launcher's DDE server answers on its service and topic, false before it starts
  // and after it ends.
  bool ServerAnswers() { return client_.IsServiceRunning("Runvane", "System"); }
  bool StartAndWaitForServer() {
    Start();
    // False when the server never answers in time, for instance when the launcher ends at start
    // for lack of a usable task file.
    return WaitUntil([this] { return ServerAnswers(); });
  }
  bool WaitForLog(const std::string& part, int times = 1) {
    // The whole log is read again on each poll; with times 5 it waits for the fifth occurrence.
    return WaitUntil([&] { return CountOf(Log(), part) >= times; });
  }

  Result<void> Send(const std::string& text) {
    // An ok Result says the command was delivered, not that it found a task: "LAUNCH: Nobody" is
    // still ok.
    return client_.Execute("Runvane", "System", text, dde::Wait::Yes);
  }

  // The exit status, or -1 when it did not end in time (then it is killed).
  int WaitForExit(std::chrono::milliseconds timeout = 10s) {
    // With no process started or one already reaped, it answers -1 at once.
    if (pid_ <= 0) return -1;
    int status = 0;
    const bool ended =
        WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
    if (!ended) {
      Kill();
      return -1;
    }
    pid_ = -1;
    // An end by a signal also gives -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Signal(int number) { ::kill(pid_, number); }

  // SIGKILL, then a blocking waitpid reaps the child. The destructor calls this, so a failed
  // assertion never leaves a launcher running; resetting pid_ makes a second call do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  std::string home_;
  // Built from home_, so it must stay declared after it.
  testing::ScopedEnv env_;
  std::unique_ptr<Registry> store_;
  // Finds the launcher's sockets through RUNVANE_HOME, which env_ points at this home.
  dde::SocketClient client_;
  pid_t pid_ = -1;
};

TEST(LauncherProgramTest, ASecondInstanceEndsAtOnceAndKillRunvaneEndsTheFirst) {
  LauncherHome home;
  // Any usable task file will do; without one the launcher ends at once (see
  // WithoutAUsableTaskFileItSaysSoAndEnds).
  home.WriteTasks({{"Idle", {"BEGINLOOP: "}}});
  ASSERT_TRUE(home.StartAndWaitForServer()) << home.Log();
  EXPECT_TRUE(home.WaitForLog(") - Runvane Launcher Started\n"));

  // Same program, same environment, so it meets the first launcher's mutex and must end with
  // status 0, printing nothing.
  const testing::ProgramResult second = testing::RunProgram({Program()});
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
  // The second instance never got as far as logging a start.
  EXPECT_EQ(CountOf(home.Log(), "Runvane Launcher Started"), 1);

  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
  EXPECT_NE(home.Log().find(") - Runvane Launcher shutdown.\n"), std::string::npos);
  // After the exit the DDE service no longer answers.
  EXPECT_FALSE(home.ServerAnswers());
}

TEST(LauncherProgramTest, ATerminationSignalEndsTheLauncherCleanly) {
  // Each signal gets a fresh home and launcher; main turns the signal into a byte on its pipe, and
  // the event loop shuts down with status 0.
  for (int number : {SIGTERM, SIGINT}) {
    LauncherHome home;
    home.WriteTasks({});
    ASSERT_TRUE(home.StartAndWaitForServer());
    home.Signal(number);
    EXPECT_EQ(home.WaitForExit(), 0) << number;
    EXPECT_NE(home.Log().find("Runvane Launcher shutdown."), std::string::npos);
  }
}

TEST(LauncherProgramTest, AWaylandSessionWithoutAPrintSpoolerSaysSoOnceAtStart) {
  LauncherHome home;
  home.WriteTasks({});
  // A spooler that is not there, and a session with no X display.
  const std::string bin = testing::MakeTempDir("bin");
  testing::WriteFile(bin + "lpstat",
                     "#!/bin/sh\necho 'lpstat: Scheduler is not running.' >&2\nexit 1\n");
  ::chmod((bin + "lpstat").c_str(), 0755);
  // Without a PATH, the usual system directories are kept behind it.
  const std::string path =
      bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  testing::ScopedEnv on_path("PATH", path.c_str());
  testing::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-test");
  // With WAYLAND_DISPLAY set, main sees a display and does not pick the offscreen platform itself,
  // so it is set here.
  testing::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  ASSERT_TRUE(home.StartAndWaitForServer()) << home.Log();
  // Both lines are matched whole from ") - ", which follows the timestamp.
  const std::string spooler =
      ") - System events not watched in this session: print spooler changes (lpstat: Scheduler "
      "is not running.)\n";
  const std::string desktop =
      ") - Desktop steps and hotkeys are unavailable in this session: this Wayland session has no "
      "X display ($DISPLAY is not set)\n";
  EXPECT_TRUE(home.WaitForLog(spooler)) << home.Log();
  EXPECT_TRUE(home.WaitForLog(desktop)) << home.Log();
  // The spooler is looked at every five seconds while it answers: after
  // more than that it is still said once.
  std::this_thread::sleep_for(6s);
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
  // Counted after the launcher has ended, so the whole log is covered.
  EXPECT_EQ(CountOf(home.Log(), spooler), 1) << home.Log();
  EXPECT_EQ(CountOf(home.Log(), desktop), 1) << home.Log();
}

TEST(LauncherProgramTest, LaunchRunsAnInactiveTaskAndItsLoopBlockTheCountedTimes) {
  LauncherHome home;
  struct Row {
    std::string name;
    int count;
    int passes;
  };
  // The count given to ENDLOOP and the passes expected: "Three" gives three ENDLOOP lines, while
  // "Zero" still gives one, as the body runs once before its count is looked at.
  const std::vector<Row> rows = {{"Three", 3, 3}, {"Zero", 0, 1}, {"One", 1, 1}, {"Five", 5, 5}};
  std::vector<LauncherHome::TaskSpec> tasks;
  for (const Row& row : rows)
    tasks.push_back({row.name, {"BEGINLOOP: ", "ENDLOOP: " + std::to_string(row.count)}});
  home.WriteTasks(tasks);
  ASSERT_TRUE(home.StartAndWaitForServer());

  for (const Row& row : rows) {
    ASSERT_TRUE(home.Send("LAUNCH: " + row.name).ok());
    // Waiting for the task's end line makes its counts final before they are checked; the tasks
    // run one after the other.
    ASSERT_TRUE(home.WaitForLog(row.name + "::Task \"" + row.name + "\" Ended.")) << home.Log();
    const std::string log = home.Log();
    // ENDLOOP jumps back to the step after BEGINLOOP, so the block's marker
    // is logged once and its body, here ENDLOOP itself, once per pass.
    EXPECT_EQ(CountOf(log, row.name + "::Begin loop block at line 0\n"), 1) << row.name;
    EXPECT_EQ(CountOf(log, row.name + "::Task Started\n"), 1);
    EXPECT_EQ(CountOf(log, row.name + "::ENDLOOP: " + std::to_string(row.count) + "\n"), row.passes)
        << row.name;
    // Every pass logged its step as done, none as failed.
    EXPECT_EQ(CountOf(log, row.name + "::Step Failed."), 0);
  }
  // A name no task has starts nothing and is not an error for the sender.
  EXPECT_TRUE(home.Send("LAUNCH: Nobody").ok());
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
  // The unknown name never reaches the log.
  EXPECT_EQ(CountOf(home.Log(), "Nobody"), 0);
}

TEST(LauncherProgramTest, StoppedProcessingStillLaunchesOnCommand) {
  LauncherHome home;
  home.WriteTasks({{"Manual", {"BEGINLOOP: "}}});
  ASSERT_TRUE(home.StartAndWaitForServer());
  // STOPPROCESSING clears the Processing change flag in the store, which the test reads through
  // its own handle below.
  ASSERT_TRUE(home.Send("STOPPROCESSING").ok());
  EXPECT_TRUE(home.WaitForLog("Runvane Launcher disabled."));
  RVPreferences preferences(&home.Store());
  EXPECT_FALSE(preferences.GetChangeFlag(ChangeFlag::Processing));
  ASSERT_TRUE(home.Send("LAUNCH: Manual").ok());
  EXPECT_TRUE(home.WaitForLog("Manual::Task \"Manual\" Ended."));
  ASSERT_TRUE(home.Send("STARTPROCESSING").ok());
  EXPECT_TRUE(home.WaitForLog("Runvane Launcher enabled."));
  // The same preferences object now reads true, so GetChangeFlag reads the store on each call.
  EXPECT_TRUE(preferences.GetChangeFlag(ChangeFlag::Processing));
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

TEST(LauncherProgramTest, KillStopsARunBetweenTwoSteps) {
  LauncherHome home;
  // A count this large would run far longer than any wait here; only the kill ends it.
  home.WriteTasks({{"Long", {"BEGINLOOP: ", "ENDLOOP: 100000000"}}});
  ASSERT_TRUE(home.StartAndWaitForServer());
  ASSERT_TRUE(home.Send("LAUNCH: Long").ok());
  // Five passes logged show the run is well under way before the kill.
  ASSERT_TRUE(home.WaitForLog("Long::ENDLOOP: 100000000\n", 5));
  // The name in another letter case still finds the run.
  ASSERT_TRUE(home.Send("KILL: long").ok());
  ASSERT_TRUE(home.WaitForLog("Long::Task \"Long\" Ended.")) << "the run did not stop";
  const std::string log = home.Log();
  const int passes = CountOf(log, "Long::ENDLOOP: 100000000\n");
  // Fewer passes than the count show the kill, not the loop, ended the run.
  EXPECT_LT(passes, 100000000);
  // The step that ran when the command came finished; nothing ran after.
  // Lines of other sources (the session's event watches) may come between.
  std::string before_end = log.substr(0, log.rfind('\n', log.find("Long::Task \"Long\" Ended.")));
  std::string line_before_end = before_end.substr(before_end.rfind('\n') + 1);
  // Lines from other sources are dropped one at a time until a line of this task is found; with no
  // newline left, the first line is the last one tried.
  while (line_before_end.find("Long::") == std::string::npos &&
         before_end.find('\n') != std::string::npos) {
    before_end.resize(before_end.rfind('\n'));
    line_before_end = before_end.substr(before_end.rfind('\n') + 1);
  }
  EXPECT_NE(line_before_end.find("Long::Step Okay"), std::string::npos) << line_before_end;
  // tail starts at the end line, so any later ENDLOOP line would be a step run after the kill.
  const std::string tail = log.substr(log.find("Long::Task \"Long\" Ended."));
  EXPECT_EQ(CountOf(tail, "Long::ENDLOOP"), 0);
  // The running marker is gone.
  RVPreferences preferences(&home.Store());
  // The store no longer marks "Long" as running.
  EXPECT_FALSE(preferences.IsRunning("Long"));
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

TEST(LauncherProgramTest, ExitWhileATaskRunsStopsItAndEnds) {
  LauncherHome home;
  home.WriteTasks({{"Long", {"BEGINLOOP: ", "ENDLOOP: 100000000"}}});
  ASSERT_TRUE(home.StartAndWaitForServer());
  ASSERT_TRUE(home.Send("LAUNCH: Long").ok());
  ASSERT_TRUE(home.WaitForLog("Long::ENDLOOP: 100000000\n", 3));
  // Sent mid-run: the launcher stops the run, logs its end and still exits with status 0.
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
  EXPECT_NE(home.Log().find("Long::Task \"Long\" Ended."), std::string::npos);
  RVPreferences preferences(&home.Store());
  // No run is left marked in the store.
  EXPECT_TRUE(preferences.RunningTasks().empty());
}

TEST(LauncherProgramTest, PlayStepsRunsAsTaskInterpreterAndNeverTouchesTheTaskFile) {
  LauncherHome home;
  home.WriteTasks({{"Kept", {"BEGINLOOP: "}}});
  // The contents and stat taken before the launcher starts are compared after it ends.
  const std::string before = testing::ReadFile(home.TaskFile());
  struct stat before_info {};
  ASSERT_EQ(::stat(home.TaskFile().c_str(), &before_info), 0);
  ASSERT_TRUE(home.StartAndWaitForServer());
  // The pause makes any later write show a later modification time.
  std::this_thread::sleep_for(20ms);  // a later write would show a later time

  // The comment mentions a script step, which would make a named task write
  // itself back.
  ASSERT_TRUE(home.Send("PLAYSTEPS: BEGINLOOP: \r\nREM: \"SCRIPT: x.bas\"\r\nENDLOOP: 2").ok());
  ASSERT_TRUE(home.WaitForLog("Task Interpreter::Task \"Task Interpreter\" Ended.")) << home.Log();
  const std::string log = home.Log();
  EXPECT_EQ(CountOf(log, "Task Interpreter::Begin loop block at line 0\n"), 1);
  // "ENDLOOP: 2" gives two passes; the steps run under the name "Task Interpreter".
  EXPECT_EQ(CountOf(log, "Task Interpreter::ENDLOOP: 2\n"), 2);
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);

  EXPECT_EQ(testing::ReadFile(home.TaskFile()), before);
  struct stat after_info {};
  ASSERT_EQ(::stat(home.TaskFile().c_str(), &after_info), 0);
  EXPECT_EQ(after_info.st_mtim.tv_sec, before_info.st_mtim.tv_sec);
  EXPECT_EQ(after_info.st_mtim.tv_nsec, before_info.st_mtim.tv_nsec);
  // The inode also changes when the file is replaced by another, even with the same contents and
  // times.
  EXPECT_EQ(after_info.st_ino, before_info.st_ino);
}

TEST(LauncherProgramTest, WithoutAUsableTaskFileItSaysSoAndEnds) {
  struct Row {
    const char* what;
    // Empty: no file at all.
    std::string tasks_rvd;
    bool point_task_file_at_it;
    std::string expected;
  };
  const std::string question =
      "Runvane has not been set to use a task file yet.  Would you like to do this now?";
  const std::string invalid =
      "Runvane is set to use an invalid task file.  Please check your settings.";
  const std::vector<Row> rows = {
      {"no task file", "", false, question},
      // A file that is not a task file counts as none when it is only the
      // default one...
      {"bad default file", "not a task file\r\n", false, question},
      // ...and as an invalid one when the settings name it.
      {"bad named file", "not a task file\r\n", true, invalid},
  };
  // The answer is Yes without a display: the launcher would start the task
  // manager of the build, which would wait for a task file for ever.
  testing::ScopedEnv no_siblings("RUNVANE_BUILD_TREE", "off");
  for (const Row& row : rows) {
    LauncherHome home;
    RVPreferences preferences(&home.Store());
    const std::string named = home.DataPath("mine.rvd");
    // When the row does not name its own file, the settings point at a file that is never written.
    preferences.TaskFile = row.point_task_file_at_it ? named : home.DataPath("missing.rvd");
    preferences.Save();
    // An empty tasks_rvd writes nothing, so there is no file at all.
    if (!row.tasks_rvd.empty()) {
      testing::WriteFile(row.point_task_file_at_it ? named : home.TaskFile(), row.tasks_rvd);
    }
    home.Start();
    // The launcher must end by itself, with status 0.
    EXPECT_EQ(home.WaitForExit(), 0) << row.what;
    const std::string log = home.Log();
    EXPECT_NE(log.find(row.expected), std::string::npos) << row.what << "\n" << log;
    // It ended before its start line and never served DDE.
    EXPECT_EQ(CountOf(log, "Runvane Launcher Started"), 0) << row.what;
    EXPECT_FALSE(home.ServerAnswers());
  }
}

TEST(LauncherProgramTest, AMissingNamedFileGivesWayToAValidDefaultOne) {
  LauncherHome home;
  home.WriteTasks({{"Here", {"BEGINLOOP: "}}});
  {
    // Kept in a scope so these settings are saved before the launcher starts and the object is
    // gone by then.
    RVPreferences preferences(&home.Store());
    preferences.TaskFile = home.DataPath("gone.rvd");
    preferences.Save();
  }
  ASSERT_TRUE(home.StartAndWaitForServer());
  // A fresh object reads what the launcher saved: the setting now names the default file.
  RVPreferences preferences(&home.Store());
  EXPECT_EQ(preferences.TaskFile, home.TaskFile());
  ASSERT_TRUE(home.Send("LAUNCH: Here").ok());
  EXPECT_TRUE(home.WaitForLog("Here::Task \"Here\" Ended."));
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

TEST(LauncherProgramTest, ASettingsChangeReloadsTheTaskList) {
  LauncherHome home;
  home.WriteTasks({{"Old", {"BEGINLOOP: "}}});
  ASSERT_TRUE(home.StartAndWaitForServer());
  // The file is rewritten while the launcher runs; only the flag below makes it read the file
  // again.
  home.WriteTasks({{"New", {"BEGINLOOP: "}}});
  RVPreferences preferences(&home.Store());
  preferences.SetChangeFlag(ChangeFlag::SettingsChange, true);
  ASSERT_TRUE(
      home.WaitUntil([&] { return !preferences.GetChangeFlag(ChangeFlag::SettingsChange); }));
  ASSERT_TRUE(home.Send("LAUNCH: New").ok());
  EXPECT_TRUE(home.WaitForLog("New::Task \"New\" Ended."));
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

bool HaveFaketime() {
  // Only this path is looked at; elsewhere the test is skipped.
  return ::access("/usr/bin/faketime", X_OK) == 0;
}

// The launcher under a clock that starts at 8:59:00 and runs twenty times as
// fast: the task due at 9:00:00 comes one minute after the start.
TEST(LauncherProgramTest, ScheduledTasksRunWhenDueAndAreRescheduled) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed";
  LauncherHome home;
  {
    RVTaskList list(home.TaskFile());
    auto daily = list.Add();
    daily->TaskName = "Daily at nine";
    daily->LaunchDateTime = EncodeDate(2026, 12, 11) + EncodeTime(9, 0, 0, 0);
    daily->Frequency = 1;
    daily->Interval = 1;
    daily->IntervalType = 2;
    daily->Active = true;
    daily->LateFlags = 1 | 8;
    daily->TaskTriggers = 1;
    daily->Steps = {"MAKEDIR: \"" + home.Home() + "daily\""};
    auto once = list.Add();
    once->TaskName = "Once at nine";
    // Five seconds after the daily task, so its end comes last.
    once->LaunchDateTime = EncodeDate(2026, 12, 11) + EncodeTime(9, 0, 5, 0);
    once->Frequency = 0;
    once->Active = true;
    once->LateFlags = 1 | 8;
    once->TaskTriggers = 1;
    once->Steps = {"MAKEDIR: \"" + home.Home() + "once\""};
    ASSERT_TRUE(list.SaveToFile());
  }
  // At twenty times the speed, the minute from 8:59:00 to the daily task's moment takes about
  // three real seconds.
  home.Start({"faketime", "-f", "@2026-12-11 08:59:00 x20"});
  ASSERT_TRUE(home.WaitForLog("Once at nine::Task \"Once at nine\" Ended.", 1)) << home.Log();
  const std::string log = home.Log();
  // On time: within one scan period (one second) of its moment.
  EXPECT_TRUE(
      log.find("(12/11/2026 9:00:00 AM) - Daily at nine::Task Started") != std::string::npos ||
      log.find("(12/11/2026 9:00:01 AM) - Daily at nine::Task Started") != std::string::npos)
      << log;
  // The MAKEDIR steps made their directories, so both tasks ran their steps.
  EXPECT_EQ(::access((home.Home() + "daily").c_str(), F_OK), 0);
  EXPECT_EQ(::access((home.Home() + "once").c_str(), F_OK), 0);

  // The file now carries the next launch moment; the one-time task is off.
  ASSERT_TRUE(home.WaitUntil([&] {
    // The next moment as the task file writes it; waiting for it ensures the launcher has saved
    // the file.
    return testing::ReadFile(home.TaskFile()).find("12/12/2026 9:0:0 AM") != std::string::npos;
  }));
  RVTaskList reread(home.TaskFile());
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.FindByName("Daily at nine")->LaunchDateTime,
            EncodeDate(2026, 12, 12) + EncodeTime(9, 0, 0, 0));
  EXPECT_TRUE(reread.FindByName("Daily at nine")->Active);
  EXPECT_FALSE(reread.FindByName("Once at nine")->Active);
  // LoadNow::No reads the flag alone, without loading the other preferences.
  RVPreferences prefs(&home.Store(), RVPreferences::LoadNow::No);
  EXPECT_TRUE(prefs.GetChangeFlag(ChangeFlag::RunvaneChange));
  // Each ran once: the daily task is not due again for a day.
  EXPECT_EQ(CountOf(home.Log(), "Daily at nine::Task Started"), 1);

  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

TEST(LauncherProgramTest, RecordStepsFailSayingWhyWithoutADisplayOrAFile) {
  LauncherHome home;
  const std::string file = home.DataPath("macro.dat");
  // An empty recording that does exist, so the failure comes from the lack of a display, not of a
  // file.
  ASSERT_TRUE(WriteJournalFile(file, Journal{}));
  home.WriteTasks({{"Play", {"RECORD: \"" + file + "\""}},
                   {"Missing", {"RECORD: \"" + home.DataPath("none.dat") + "\""}}});
  ASSERT_TRUE(home.StartAndWaitForServer()) << home.Log();
  ASSERT_TRUE(home.Send("LAUNCH: Play").ok());
  ASSERT_TRUE(home.WaitForLog("Play::Task \"Play\" Ended.")) << home.Log();
  // The expected message holds only when the launcher runs with no DISPLAY set.
  EXPECT_NE(home.Log().find("Play::(!) RECORD: cannot play back " + file +
                            ": there is no display ($DISPLAY is not set)\n"),
            std::string::npos)
      << home.Log();
  EXPECT_NE(home.Log().find("Play::(!) RECORD command failed!"), std::string::npos);

  ASSERT_TRUE(home.Send("LAUNCH: Missing").ok());
  ASSERT_TRUE(home.WaitForLog("Missing::Task \"Missing\" Ended.")) << home.Log();
  EXPECT_NE(home.Log().find("Missing::Runvane Recording file: '" + home.DataPath("none.dat") +
                            "' not found.\n"),
            std::string::npos)
      << home.Log();
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

TEST(LauncherProgramTest, ARecordStepTypesTheRecordingIntoTheFocusedWindow) {
  Result<std::unique_ptr<testing::XvfbServer>> server = testing::XvfbServer::Start();
  // Where Xvfb cannot start, the test is skipped with its reason.
  if (!server) GTEST_SKIP() << server.error();
  Display* display = XOpenDisplay((*server)->Display().c_str());
  ASSERT_NE(display, nullptr);
  // Keycodes come from this server's own keymap, so the recording replays as h and i there.
  const int h = XKeysymToKeycode(display, XK_h);
  const int i = XKeysymToKeycode(display, XK_i);
  XCloseDisplay(display);

  LauncherHome home;
  const std::string file = home.DataPath("hi.dat");
  Journal journal;
  // A press and a release of h, then of i.
  journal.events = {{200, JournalEventType::KeyDown, h, 0, 0},
                    {20, JournalEventType::KeyUp, h, 0, 0},
                    {300, JournalEventType::KeyDown, i, 0, 0},
                    {20, JournalEventType::KeyUp, i, 0, 0}};
  ASSERT_TRUE(WriteJournalFile(file, journal));
  // The replay outlasts the task's last step: the task ends after it.
  home.WriteTasks({{"Play", {"RECORD: \"" + file + "\""}}});

  Result<std::unique_ptr<testing::XTestClient>> client =
      testing::XTestClient::Start((*server)->Display());
  ASSERT_TRUE(client) << client.error();
  // The client opens a window named "a" whose typed text is read back below.
  ASSERT_TRUE((*client)->Command("open a Typing"));
  // Set only now, so the launcher started next inherits this display.
  testing::ScopedEnv on_display("DISPLAY", (*server)->Display().c_str());
  ASSERT_TRUE(home.StartAndWaitForServer()) << home.Log();
  Result<std::unique_ptr<X11Desktop>> desktop = X11Desktop::Open((*server)->Display());
  ASSERT_TRUE(desktop) << desktop.error();
  // The replayed keys go to the focused window, so "a" is brought to the front first.
  ASSERT_TRUE((*desktop)->SetForegroundWindow((*client)->Handle("a")));

  ASSERT_TRUE(home.Send("LAUNCH: Play").ok());
  // Waits up to 30 s for two characters typed into "a".
  EXPECT_EQ((*client)->TypedText(2, 30s), "hi");
  ASSERT_TRUE(home.WaitForLog("Play::Task \"Play\" Ended.", 1)) << home.Log();
  EXPECT_NE(home.Log().find("Play::Step Okay"), std::string::npos) << home.Log();
  EXPECT_TRUE(home.Send("KILLRUNVANE").ok());
  EXPECT_EQ(home.WaitForExit(), 0);
}

}  // namespace
}  // namespace rv
