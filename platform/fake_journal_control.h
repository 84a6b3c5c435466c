#pragma once

// A journal control that records nothing and replays nothing, but remembers
// every call, for tests. `failure` makes the next calls fail with that text;
// `playing` is what PlayingBack answers.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/journal_control.h"

namespace rv {

class FakeJournalControl final : public JournalControl {
 public:
  void SetRecordFileName(const std::string& file) override { record_file_ = file; }
  std::string RecordFileName() const override { return record_file_; }
  Result<void> StartRecord() override { return Call("StartRecord " + record_file_); }
  Result<void> StopRecord() override { return Call("StopRecord " + record_file_); }
  void SetPlayBackFileName(const std::string& file) override { playback_file_ = file; }
  std::string PlayBackFileName() const override { return playback_file_; }
  Result<void> PlayBack() override { return Call("PlayBack " + playback_file_); }
  bool PlayingBack() const override { return playing.load(); }

  std::vector<std::string> calls;
  std::string failure;
  std::atomic<bool> playing{false};

 private:
  Result<void> Call(std::string call) {
    calls.push_back(std::move(call));
    if (!failure.empty()) return MakeError(failure);
    return {};
  }

  std::string record_file_;
  std::string playback_file_;
};

class FakeJournalControlFactory final : public JournalControlFactory {
 public:
  std::unique_ptr<JournalControl> Create() override {
    ++created;
    return std::make_unique<FakeJournalControl>();
  }
  int created = 0;
};

}  // namespace rv
