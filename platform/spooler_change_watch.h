#pragma once

// The spooler-change source: looks at the print spooler every few seconds
// and tells the main thread when its jobs changed (a job appeared, finished
// or was removed). The looks run on a thread of the watch's own, so a
// spooler that is slow to answer never holds up the main thread.
//
// The first look sets the baseline. When it fails the session has no
// spooler: `unavailable` hears the reason once and the watch stops. A later
// failed look is passed over; the next good one is compared with the last
// good state.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/print_spooler.h"

namespace rv {

class Dispatcher;

class SpoolerChangeWatch {
 public:
  struct Events {
    std::function<void()> changed;
    std::function<void(const std::string& reason)> unavailable;
  };

  SpoolerChangeWatch(std::unique_ptr<PrintSpooler> spooler, Dispatcher& main_thread, Events events,
                     std::chrono::milliseconds interval = std::chrono::seconds(5));
  // Stops the looks; events not yet run on the main thread are dropped.
  ~SpoolerChangeWatch();
  SpoolerChangeWatch(const SpoolerChangeWatch&) = delete;
  SpoolerChangeWatch& operator=(const SpoolerChangeWatch&) = delete;

 private:
  void Watch();
  void Post(std::function<void()> work);

  std::unique_ptr<PrintSpooler> spooler_;
  Dispatcher& main_thread_;
  Events events_;
  const std::chrono::milliseconds interval_;
  // Shared with posted work, which runs on the main thread like the
  // destructor that clears it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace rv
