/*
 * Runs the launcher as a child process for the load tests. LauncherUnderTest creates a temporary
 * home, seeds its registry store and task file, spawns the program with output captured in
 * launcher.out, and polls until the DDE service answers. Commands travel through the same client.
 * The log is read back whole and each line is matched against a time-stamp pattern, and Stop or
 * the destructor ends the child. FiguresOf reads /proc for memory, thread and descriptor counts,
 * and WaitUntil polls a condition.
 */
#include "tests/launcher_under_test.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "common/preferences.h"
#include "common/task_list.h"

extern char** environ;

namespace rv::testing {

using namespace std::chrono_literals;

std::string Describe(const ProcessFigures& figures) {
  return "RSS " + std::to_string(figures.rss_kib) + " KiB, " + std::to_string(figures.threads) +
         " threads, " + std::to_string(figures.open_files) + " open files";
}

ProcessFigures FiguresOf(pid_t pid) {
  ProcessFigures figures;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  // Each token is read as a possible key; after a match the value follows, and ignore then drops
  // the rest of the line, such as the " kB" after the VmRSS number. Fields that are absent stay 0.
  while (status >> key) {
    if (key == "VmRSS:") status >> figures.rss_kib;
    if (key == "Threads:") status >> figures.threads;
    status.ignore(1 << 20, '\n');
  }
  if (DIR* fds = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
    while (const dirent* entry = ::readdir(fds)) {
      // Skips the "." and ".." entries, so only descriptor links are counted.
      if (entry->d_name[0] != '.') ++figures.open_files;
    }
    ::closedir(fds);
  }
  return figures;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // done() is checked before the deadline, so it always runs at least once, even with a zero
    // timeout; polling then repeats every 20 ms.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one byte past each match, so overlaps count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// home_ is declared before env_, so it is built first and the environment variable can point at
// it.
LauncherUnderTest::LauncherUnderTest()
    : home_(MakeTempDir("l")), env_("RUNVANE_HOME", home_.c_str()) {
  ::mkdir((home_ + "data").c_str(), 0700);
  store_ = std::move(*Registry::Open(home_ + "registry.db"));
  RVPreferences preferences(store_.get());
  preferences.LogThreshold = 0;  // step results are logged at level 0
  preferences.WarnOnShutdown = false;
  preferences.Save();
}

LauncherUnderTest::~LauncherUnderTest() {
  // Kills and reaps a launcher still running, so no child outlives the test.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string LauncherUnderTest::Log() const {
  std::ifstream in(DataPath("RUNVANE.LOG"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void LauncherUnderTest::WriteTasks(const std::vector<TaskSpec>& tasks) {
  RVTaskList list(DataPath("TASKS.RVD"));
  for (const TaskSpec& spec : tasks) {
    std::shared_ptr<RVTask> task = list.Add();
    task->TaskName = spec.name;
    // StepCount is kept equal to the number of steps.
    task->Active = false;
    task->Steps = spec.steps;
    task->StepCount = static_cast<int32_t>(spec.steps.size());
  }
  (void)list.SaveToFile();
}

bool LauncherUnderTest::StartAndWaitForServer(std::vector<std::string> prefix) {
  prefix.push_back(BuildDir() + "launcher/app/runvane");
  std::vector<char*> args;
  // The pointers refer into `prefix`, which stays alive until posix_spawnp has used them.
  for (std::string& arg : prefix)
    args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = home_ + "launcher.out";
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The open must come before the dup2: stdout is opened on launcher.out first, then stderr is
  // made a copy of it, so both streams share one file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int spawned = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number; nonzero means no child was started.
  if (spawned != 0) return false;
  // Gives false after 30 s without an answer; the child keeps running until Stop or the
  // destructor.
  return WaitUntil([this] { return ServerAnswers(); }, 30s);
}

bool LauncherUnderTest::ServerAnswers() {
  return client_.IsServiceRunning("Runvane", "System");
}

Result<void> LauncherUnderTest::Send(const std::string& text, dde::Wait wait) {
  return client_.Execute("Runvane", "System", text, wait);
}

std::string LauncherUnderTest::FirstBrokenLogLine() const {
  static const std::regex kLine(R"(\(\d\d/\d\d/\d{4} \d{1,2}:\d\d:\d\d [AP]M\) - .*)");
  const std::string log = Log();
  // Without a final line break the last line was cut off, whatever its text.
  if (!log.empty() && log.back() != '\n') return "(no line break at the end)";
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, kLine)) return line.empty() ? "(an empty line)" : line;
  }
  return "";
}

int LauncherUnderTest::Stop() {
  if (pid_ <= 0) return -1;
  (void)Send("KILLRUNVANE");
  int status = 0;
  // Polls waitpid with WNOHANG for up to 60 s so the child is reaped once it exits.
  const bool ended = WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 60s);
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Clearing pid_ stops the destructor from killing it again.
    pid_ = -1;
    return -1;
  }
  pid_ = -1;
  // A child ended by a signal gives -1, like a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rv::testing
