#pragma once

// The desktop's directory chooser, so that tests can answer it. It starts
// with no directory and lets the user type a new one, asking before it is
// created. Nothing means the user cancelled.

#include <deque>
#include <optional>
#include <string>

namespace rv {

class DirectoryDialog {
 public:
  virtual ~DirectoryDialog() = default;
  virtual std::optional<std::string> ChooseDirectory(const std::string& caption) = 0;
};

// Answers from a script, then cancels.
class FakeDirectoryDialog final : public DirectoryDialog {
 public:
  std::optional<std::string> ChooseDirectory(const std::string& caption) override {
    asked.push_back(caption);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<std::string>> answers;
  std::deque<std::string> asked;
};

}  // namespace rv
