/*
 * Keeps a list of mail body files written while editing; DeleteUnnamed deletes those that no saved
 * step names, then forgets them all.
 */
#include "settings/pending_mail_files.h"

#include <set>

#include "common/task.h"
#include "common/task_list.h"
#include "settings/mail_file_of_step.h"

namespace rv {

void PendingMailFiles::Add(const std::vector<std::string>& files) {
  files_.insert(files_.end(), files.begin(), files.end());
}

// Collects the files named by every saved step first; an empty list returns before the tasks are
// walked.
void PendingMailFiles::DeleteUnnamed(const RVTaskList& saved) {
  if (files_.empty()) return;
  std::set<std::string> named;
  for (int32_t i = 0; i < saved.Count(); ++i) {
    for (const std::string& line : saved.Item(i)->Steps) {
      if (std::string file = MailFileOfStep(line); !file.empty()) named.insert(std::move(file));
    }
  }
  for (const std::string& file : files_) {
    if (!named.contains(file)) DeleteMailFile(file);
  }
  files_.clear();
}

}  // namespace rv
