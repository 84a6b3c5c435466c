/*
 * Runs Watch on its own thread from construction until destruction; results reach the main thread
 * only through Post, whose work checks the shared alive_ flag before running. The destructor
 * clears that flag, sets stopping_ under the mutex, wakes the wait and joins.
 */
#include "platform/spooler_change_watch.h"

#include "platform/dispatcher.h"

namespace rv {

SpoolerChangeWatch::SpoolerChangeWatch(std::unique_ptr<PrintSpooler> spooler,
                                       Dispatcher& main_thread, Events events,
                                       std::chrono::milliseconds interval)
    : spooler_(std::move(spooler)),
      main_thread_(main_thread),
      events_(std::move(events)),
      interval_(interval) {
  thread_ = std::thread([this] { Watch(); });
}

SpoolerChangeWatch::~SpoolerChangeWatch() {
  *alive_ = false;
  {
    // Set under the mutex so Watch cannot check the predicate, miss the change and then sleep a
    // whole interval.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SpoolerChangeWatch::Post(std::function<void()> work) {
  main_thread_.post([alive = alive_, work = std::move(work)] {
    if (*alive) work();
  });
}

void SpoolerChangeWatch::Watch() {
  Result<PrintQueueState> first = spooler_->QueueState();
  if (!first) {
    if (events_.unavailable) Post([this, reason = first.error()] { events_.unavailable(reason); });
    return;
  }
  PrintQueueState last = std::move(*first);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Returns true only once stopping_ is set; a time-out yields false and leads to the next
      // look.
      if (wake_.wait_for(lock, interval_, [this] { return stopping_; })) return;
    }
    Result<PrintQueueState> now = spooler_->QueueState();
    if (!now || *now == last) continue;
    last = std::move(*now);
    if (events_.changed) Post([this] { events_.changed(); });
  }
}

}  // namespace rv
