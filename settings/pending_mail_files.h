#pragma once

// Body files of Send Message steps that the step builder removed and stored
// into a task in memory. The task file may still name them until the dialog
// saves it, and a cancelled dialog leaves the file as it was, so they are
// deleted only after a successful save, and only those no task still names.

#include <string>
#include <vector>

namespace rv {

class RVTaskList;

class PendingMailFiles {
 public:
  void Add(const std::vector<std::string>& files);
  // The changes were dropped: every body stays.
  void Clear() { files_.clear(); }

  // After `saved` was written to the task file: deletes the pending files
  // that no step of any of its tasks names (a pasted copy elsewhere keeps
  // its body), then forgets them all.
  void DeleteUnnamed(const RVTaskList& saved);

 private:
  std::vector<std::string> files_;
};

}  // namespace rv
