#include "platform/lpstat_print_spooler.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/network/program_output.h"

namespace rv {

namespace {

// The job ids of lpstat's listing: the first word of each line ("office-12
// alice 1024 Sun 13 Dec ..."). Lines that start with a blank continue the
// line before.
Result<std::vector<std::string>> JobIds(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds limit) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Result<ProgramOutput> output = CaptureProgram(argv, limit);
  if (!output) return MakeError(output.error());
  if (output->exit_status != 0) {
    std::string reason = output->err.empty() ? output->out : output->err;
    reason = reason.substr(0, reason.find('\n'));
    if (reason.empty())
      reason = program + " ended with status " + std::to_string(output->exit_status);
    return MakeError(reason);
  }
  std::vector<std::string> ids;
  std::istringstream lines(output->out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
    ids.push_back(line.substr(0, line.find_first_of(" \t")));
  }
  return ids;
}

// The number after the last "-" of a job id; 0 when there is none.
long JobNumber(const std::string& id) {
  const std::size_t dash = id.rfind('-');
  if (dash == std::string::npos || dash + 1 == id.size()) return 0;
  long number = 0;
  for (std::size_t i = dash + 1; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    number = number * 10 + (id[i] - '0');
  }
  return number;
}

}  // namespace

Result<PrintQueueState> LpstatPrintSpooler::QueueState() {
  Result<std::vector<std::string>> unfinished = JobIds(program_, {"-o"}, limit_);
  if (!unfinished) return MakeError(unfinished.error());
  Result<std::vector<std::string>> all = JobIds(program_, {"-W", "all", "-o"}, limit_);
  if (!all) return MakeError(all.error());
  PrintQueueState state;
  state.unfinished.insert(unfinished->begin(), unfinished->end());
  for (const std::string& id : *all)
    state.newest_job = std::max(state.newest_job, JobNumber(id));
  for (const std::string& id : *unfinished)
    state.newest_job = std::max(state.newest_job, JobNumber(id));
  return state;
}

}  // namespace rv
