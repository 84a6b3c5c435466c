#pragma once

// The script editor's recent files, newest first, kept in the settings store
// under Software\Brindlo\Runvane\Editor\Recent as values "File1", "File2", ...
// Every editor window of the user shares the list.

#include <string>
#include <vector>

#include "platform/result.h"

namespace rv {
class Registry;
}

namespace rv::ide {

class RecentFiles {
 public:
  static constexpr size_t kMaximum = 8;

  explicit RecentFiles(Registry& store) : store_(store) {}

  std::vector<std::string> List() const;
  // Puts `path` first (once), dropping the oldest beyond the maximum.
  void Add(const std::string& path);
  void Remove(const std::string& path);

 private:
  Result<void> Write(const std::vector<std::string>& files);

  Registry& store_;
};

}  // namespace rv::ide
