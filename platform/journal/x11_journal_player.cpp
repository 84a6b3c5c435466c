#include "platform/journal/x11_journal_player.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/desktop/x_errors.h"

namespace rv {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

struct X11JournalPlayer::Impl {
  std::unique_ptr<Display, DisplayCloser> display;
  int min_keycode = 0;
  int max_keycode = 0;
  int buttons = 0;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Journal> waiting;
  bool stopping = false;
  // Queued plus playing, so Playing() never sees a gap between two turns.
  std::atomic<int> pending{0};
  std::thread thread;

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  void Run() {
    InstallXErrorHandler();
    for (;;) {
      Journal journal;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping) return;
        journal = std::move(waiting.front());
        waiting.pop_front();
      }
      Replay(journal);
      --pending;
    }
  }

  // False when the player is told to stop before `until`.
  bool WaitUntil(SteadyClock::time_point until) {
    std::unique_lock lock(mutex);
    return !wake.wait_until(lock, until, [this] { return stopping; });
  }

  void Replay(const Journal& journal) {
    Display* x = display.get();
    std::bitset<256> keys_down;
    std::bitset<256> buttons_down;
    bool placed = false;
    int pointer_x = 0;
    int pointer_y = 0;
    auto move_to = [&](int to_x, int to_y) {
      XTestFakeMotionEvent(x, -1, to_x, to_y, CurrentTime);
      placed = true;
      pointer_x = to_x;
      pointer_y = to_y;
    };
    // Against the start, so a late event does not push every later one back.
    SteadyClock::time_point due = SteadyClock::now();
    for (const JournalEvent& event : journal.events) {
      due += std::chrono::milliseconds(event.delay_ms);
      if (!WaitUntil(due)) break;
      const auto code = static_cast<unsigned>(event.detail);
      switch (event.type) {
        case JournalEventType::KeyDown:
        case JournalEventType::KeyUp: {
          const bool down = event.type == JournalEventType::KeyDown;
          XTestFakeKeyEvent(x, code, down ? True : False, CurrentTime);
          keys_down[code] = down;
          break;
        }
        case JournalEventType::ButtonDown:
        case JournalEventType::ButtonUp: {
          // A click lands where it was made, even when the motion before it
          // was not recorded.
          if (!placed || pointer_x != event.x || pointer_y != event.y) move_to(event.x, event.y);
          const bool down = event.type == JournalEventType::ButtonDown;
          XTestFakeButtonEvent(x, code, down ? True : False, CurrentTime);
          buttons_down[code] = down;
          break;
        }
        case JournalEventType::Motion:
          move_to(event.x, event.y);
          break;
      }
      XFlush(x);
    }
    for (unsigned code = 0; code < 256; ++code) {
      if (keys_down[code]) XTestFakeKeyEvent(x, code, False, CurrentTime);
      if (buttons_down[code]) XTestFakeButtonEvent(x, code, False, CurrentTime);
    }
    (void)XRequestsFailed(x);
  }
};

X11JournalPlayer::X11JournalPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11JournalPlayer::~X11JournalPlayer() = default;

Result<std::unique_ptr<X11JournalPlayer>> X11JournalPlayer::Open(const std::string& display_name) {
  InstallXErrorHandler();
  const char* name = display_name.empty() ? nullptr : display_name.c_str();
  const char* env = std::getenv("DISPLAY");
  const std::string shown = name != nullptr ? display_name : (env != nullptr ? env : "");
  auto impl = std::make_unique<Impl>();
  impl->display.reset(XOpenDisplay(name));
  if (!impl->display)
    return MakeError("cannot play back: cannot open the X display \"" + shown + "\"");
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(impl->display.get(), &event_base, &error_base, &major, &minor))
    return MakeError("cannot play back: the X display \"" + shown + "\" has no XTest extension");
  XDisplayKeycodes(impl->display.get(), &impl->min_keycode, &impl->max_keycode);
  unsigned char map[256];
  impl->buttons = XGetPointerMapping(impl->display.get(), map, sizeof map);
  Impl* state = impl.get();
  impl->thread = std::thread([state] { state->Run(); });
  return std::unique_ptr<X11JournalPlayer>(new X11JournalPlayer(std::move(impl)));
}

Result<void> X11JournalPlayer::Play(Journal journal) {
  for (const JournalEvent& event : journal.events) {
    const bool key =
        event.type == JournalEventType::KeyDown || event.type == JournalEventType::KeyUp;
    const bool button =
        event.type == JournalEventType::ButtonDown || event.type == JournalEventType::ButtonUp;
    if (key && (event.detail < impl_->min_keycode || event.detail > impl_->max_keycode))
      return MakeError("the recording uses key code " + std::to_string(event.detail) +
                       ", which this keyboard does not have (it has " +
                       std::to_string(impl_->min_keycode) + " to " +
                       std::to_string(impl_->max_keycode) + ")");
    if (button && event.detail > impl_->buttons)
      return MakeError("the recording uses mouse button " + std::to_string(event.detail) +
                       ", which this pointer does not have (it has " +
                       std::to_string(impl_->buttons) + ")");
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->waiting.push_back(std::move(journal));
    ++impl_->pending;
  }
  impl_->wake.notify_all();
  return {};
}

bool X11JournalPlayer::Playing() const {
  return impl_->pending.load() > 0;
}

}  // namespace rv
