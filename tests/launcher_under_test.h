#pragma once

// The real launcher program in a home of its own, for the load tests: it is
// started, talked to over DDE, watched through /proc (memory, threads, open
// files) and its log, and killed when the test ends.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde_client.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"

namespace rv::testing {

struct ProcessFigures {
  long rss_kib = 0;
  long threads = 0;
  long open_files = 0;
};

// One line of `figures` for a test's output.
std::string Describe(const ProcessFigures& figures);

ProcessFigures FiguresOf(pid_t pid);

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

int CountOf(const std::string& text, const std::string& part);

class LauncherUnderTest {
 public:
  struct TaskSpec {
    std::string name;
    std::vector<std::string> steps;
  };

  // Makes the home (RUNVANE_HOME points at it while this object lives), with
  // a store that logs every step and does not ask before exiting.
  LauncherUnderTest();
  ~LauncherUnderTest();

  const std::string& Home() const { return home_; }
  std::string DataPath(const std::string& name) const { return home_ + "data/" + name; }
  std::string Log() const;
  Registry& Store() { return *store_; }
  pid_t Pid() const { return pid_; }

  // Inactive tasks: only commands start them.
  void WriteTasks(const std::vector<TaskSpec>& tasks);
  // `prefix` runs in front of the program (faketime and its arguments).
  bool StartAndWaitForServer(std::vector<std::string> prefix = {});
  bool ServerAnswers();
  Result<void> Send(const std::string& text, dde::Wait wait = dde::Wait::Yes);
  // Every log line begins with its time stamp and ends in a line break.
  // Returns the first line that does not, or "" when all are whole.
  std::string FirstBrokenLogLine() const;
  // KILLRUNVANE, then the exit status (-1 when it did not end in time).
  int Stop();

 private:
  std::string home_;
  ScopedEnv env_;
  std::unique_ptr<Registry> store_;
  dde::SocketClient client_;
  pid_t pid_ = -1;
};

}  // namespace rv::testing
