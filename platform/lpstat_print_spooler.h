#pragma once

// The CUPS spooler through its client program lpstat: "lpstat -o" for the
// unfinished jobs and "lpstat -W all -o" for the newest one. A machine
// without a CUPS scheduler makes lpstat fail, and with it QueueState.

#include <chrono>
#include <string>

#include "platform/print_spooler.h"

namespace rv {

class LpstatPrintSpooler final : public PrintSpooler {
 public:
  explicit LpstatPrintSpooler(std::string program = "lpstat",
                              std::chrono::milliseconds limit = std::chrono::seconds(5))
      : program_(std::move(program)), limit_(limit) {}

  Result<PrintQueueState> QueueState() override;

 private:
  std::string program_;
  std::chrono::milliseconds limit_;
};

}  // namespace rv
