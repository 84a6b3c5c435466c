#pragma once

// A sound player for tests: records what was played and stopped; files in
// `unplayable` fail as a file that cannot be decoded would.

#include <set>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace rv {

class FakeSound final : public Sound {
 public:
  Result<void> PlayAsync(const std::string& file) override { return Play("async " + file, file); }
  Result<void> PlaySync(const std::string& file) override { return Play("sync " + file, file); }
  void Stop() override { calls.push_back("stop"); }

  std::vector<std::string> calls;
  std::set<std::string> unplayable;

 private:
  Result<void> Play(const std::string& call, const std::string& file) {
    calls.push_back(call);
    if (unplayable.count(file) != 0) return MakeError(file + ": cannot be decoded");
    return {};
  }
};

}  // namespace rv
