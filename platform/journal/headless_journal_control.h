#pragma once

// The journal control of a session without a display: it keeps the file
// names, and recording or replaying fails, saying why.

#include <string>

#include "platform/journal_control.h"

namespace rv {

class HeadlessJournalControl final : public JournalControl {
 public:
  // `reason`: why there is no display ("there is no display ($DISPLAY is
  // not set)").
  explicit HeadlessJournalControl(std::string reason) : reason_(std::move(reason)) {}

  void SetRecordFileName(const std::string& file) override { record_file_ = file; }
  std::string RecordFileName() const override { return record_file_; }
  Result<void> StartRecord() override;
  Result<void> StopRecord() override { return {}; }
  void SetPlayBackFileName(const std::string& file) override { playback_file_ = file; }
  std::string PlayBackFileName() const override { return playback_file_; }
  Result<void> PlayBack() override;
  bool PlayingBack() const override { return false; }

 private:
  std::string reason_;
  std::string record_file_;
  std::string playback_file_;
};

}  // namespace rv
