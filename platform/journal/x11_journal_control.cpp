#include "platform/journal/x11_journal_control.h"

#include <unistd.h>

#include <filesystem>

#include "platform/journal/journal_reader.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/x11_journal_player.h"
#include "platform/journal/x11_journal_recorder.h"

namespace rv {

X11JournalControl::X11JournalControl(std::string display_name)
    : display_name_(std::move(display_name)) {}

X11JournalControl::~X11JournalControl() = default;

Result<void> X11JournalControl::StartRecord() {
  if (recorder_) return MakeError("a recording into " + recording_into_ + " is already running");
  if (record_file_.empty()) return MakeError("cannot record: no file name to record into");
  // A folder that cannot take the file would lose the whole recording at
  // its end; say so before the user records anything.
  const std::filesystem::path folder = std::filesystem::absolute(record_file_).parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK | X_OK) != 0)
    return MakeError("cannot record into " + record_file_ + ": the folder " + folder.string() +
                     " does not exist or cannot be written to");
  Result<std::unique_ptr<X11JournalRecorder>> started = X11JournalRecorder::Start(display_name_);
  if (!started) return MakeError(started.error());
  recorder_ = std::move(*started);
  recording_into_ = record_file_;
  return {};
}

Result<void> X11JournalControl::StopRecord() {
  if (!recorder_) return {};
  Result<Journal> journal = recorder_->Stop();
  recorder_.reset();
  if (!journal) return MakeError(recording_into_ + ": " + journal.error());
  DropStopKeys(*journal);
  return WriteJournalFile(recording_into_, *journal);
}

Result<void> X11JournalControl::PlayBack() {
  if (playback_file_.empty()) return MakeError("cannot play back: no recording file named");
  Result<Journal> journal = ReadJournalFile(playback_file_);
  if (!journal) return MakeError("cannot play back: " + journal.error());
  if (!player_) {
    Result<std::unique_ptr<X11JournalPlayer>> opened = X11JournalPlayer::Open(display_name_);
    if (!opened) return MakeError(opened.error());
    player_ = std::move(*opened);
  }
  if (Result<void> queued = player_->Play(std::move(*journal)); !queued)
    return MakeError("cannot play back " + playback_file_ + ": " + queued.error());
  return {};
}

bool X11JournalControl::PlayingBack() const {
  return player_ && player_->Playing();
}

}  // namespace rv
