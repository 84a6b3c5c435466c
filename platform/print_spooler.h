#pragma once

// The print spooler as the spooler-change source sees it: the jobs still
// queued or printing, and the newest job it has taken. Two states differ
// when a job appeared (even one that finished between two looks), finished
// or was removed.

#include <set>
#include <string>

#include "platform/result.h"

namespace rv {

struct PrintQueueState {
  // Job ids as the spooler names them ("office-12").
  std::set<std::string> unfinished;
  // The highest job number among all jobs the spooler remembers.
  long newest_job = 0;
  bool operator==(const PrintQueueState&) const = default;
};

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // Fails with the reason when no spooler answers.
  virtual Result<PrintQueueState> QueueState() = 0;
};

}  // namespace rv
