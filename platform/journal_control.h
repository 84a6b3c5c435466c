#pragma once

// Recording the desktop's keyboard and mouse input into a file and playing
// such a file back. Every call but PlayingBack is made on the program's main
// thread; the recording and the replay themselves run on their own.
//
// A call that cannot do its work says why and changes nothing: no recording
// is begun, no file is left half written, no recording is replayed in part.

#include <memory>
#include <string>

#include "platform/result.h"

namespace rv {

class JournalControl {
 public:
  // Stops a replay still running and releases what it holds down.
  virtual ~JournalControl() = default;

  virtual void SetRecordFileName(const std::string& file) = 0;
  virtual std::string RecordFileName() const = 0;
  // Returns at once, once the recording runs; input is recorded until
  // StopRecord, into the file named now.
  virtual Result<void> StartRecord() = 0;
  // Ends the recording and leaves a complete file; the error says why the
  // recording could not be saved. Without a recording running it does
  // nothing.
  virtual Result<void> StopRecord() = 0;

  virtual void SetPlayBackFileName(const std::string& file) = 0;
  virtual std::string PlayBackFileName() const = 0;
  // Reads the whole file, then starts replaying it and returns without
  // waiting for the replay to end. A replay asked for while another runs
  // follows it.
  virtual Result<void> PlayBack() = 0;
  // True while a replay runs or waits its turn. Any thread may ask, between
  // the main thread's calls.
  virtual bool PlayingBack() const = 0;
};

class JournalControlFactory {
 public:
  virtual ~JournalControlFactory() = default;
  virtual std::unique_ptr<JournalControl> Create() = 0;
};

}  // namespace rv
