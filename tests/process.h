#pragma once

// Child processes for the hardening tests: started with posix_spawn, their
// output in a file, waited for with a deadline so a hung child fails the
// test instead of hanging it.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace rv::testing {

class ChildProcess {
 public:
  // `extra_env` entries ("NAME=value") are added to this process's
  // environment. Standard output and error go to `output_file`.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::string& output_file);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status, or -1 when it did not exit normally or the deadline
  // passed (then the child is killed).
  int Wait(std::chrono::seconds deadline);

 private:
  pid_t pid_ = -1;
};

}  // namespace rv::testing
