#pragma once

// The journal control of an X11 session: records with the RECORD extension,
// replays with XTest. It connects to the display only when it records or
// replays, so a control that is never used costs nothing.

#include <memory>
#include <string>

#include "platform/journal_control.h"

namespace rv {

class X11JournalRecorder;
class X11JournalPlayer;

class X11JournalControl final : public JournalControl {
 public:
  // `display_name` empty: $DISPLAY.
  explicit X11JournalControl(std::string display_name = "");
  ~X11JournalControl() override;
  X11JournalControl(const X11JournalControl&) = delete;
  X11JournalControl& operator=(const X11JournalControl&) = delete;

  void SetRecordFileName(const std::string& file) override { record_file_ = file; }
  std::string RecordFileName() const override { return record_file_; }
  Result<void> StartRecord() override;
  Result<void> StopRecord() override;
  void SetPlayBackFileName(const std::string& file) override { playback_file_ = file; }
  std::string PlayBackFileName() const override { return playback_file_; }
  Result<void> PlayBack() override;
  bool PlayingBack() const override;

 private:
  std::string display_name_;
  std::string record_file_;
  std::string playback_file_;
  // The file the running recording goes to, named when it started.
  std::string recording_into_;
  std::unique_ptr<X11JournalRecorder> recorder_;
  std::unique_ptr<X11JournalPlayer> player_;
};

}  // namespace rv
