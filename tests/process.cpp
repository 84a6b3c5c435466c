/*
 * Starts a child program with posix_spawn, its standard input read from /dev/null and its standard
 * output and error both written to one file. The child is reaped either by Wait, which polls until
 * a deadline and then kills it, or by the destructor, which kills it. pid_ is the only state: it
 * is -1 when spawning failed or the child has been reaped, so neither Wait nor the destructor acts
 * on a process twice.
 */
#include "tests/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <utility>

extern char** environ;

namespace rv::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extra_env,
                           const std::string& output_file) {
  // The pointers borrow the strings of argv and extra_env, which outlive the posix_spawn call
  // below.
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  // The child sees this process's whole environment followed by the extra_env entries.
  for (char** entry = environ; *entry != nullptr; ++entry)
    env.push_back(*entry);
  for (const std::string& entry : extra_env)
    env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in order, so stderr is duplicated only after stdout has been opened on
  // output_file, and both streams land in that file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // args[0] is used as a path, with no PATH search. On failure pid_ is -1, so Wait returns -1 and
  // the destructor does nothing.
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

int ChildProcess::Wait(std::chrono::seconds deadline) {
  if (pid_ <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    // When the deadline passes the child is killed and reaped, so no zombie is left. The 20 ms
    // poll lets a finished child go unnoticed for up to that long.
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  // A child that calls exit(3) gives 3; one ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rv::testing
