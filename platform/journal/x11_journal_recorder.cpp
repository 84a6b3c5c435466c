#include "platform/journal/x11_journal_recorder.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/desktop/x_errors.h"

namespace rv {
namespace {

std::uint16_t Swapped(std::uint16_t value) {
  return static_cast<std::uint16_t>((value << 8) | (value >> 8));
}

// A root position from the wire, in the file's range.
int Coordinate(std::int16_t wire, bool swapped) {
  auto bits = static_cast<std::uint16_t>(wire);
  if (swapped) bits = Swapped(bits);
  return std::clamp<int>(static_cast<std::int16_t>(bits), 0, journal_limits::kMaxCoordinate);
}

std::string DisplayShown(const std::string& name) {
  if (!name.empty()) return name;
  const char* env = std::getenv("DISPLAY");
  return env != nullptr ? env : "";
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

}  // namespace

struct X11JournalRecorder::Impl {
  // `control` starts and ends the capture; `data` belongs to the thread.
  DisplayPtr control;
  DisplayPtr data;
  XRecordContext context = 0;
  std::thread thread;

  std::mutex mutex;
  std::condition_variable changed;
  enum class State { Starting, Running, Failed, Ended } state = State::Starting;
  bool have_time = false;
  Time last_time = 0;
  Journal journal;

  static void Intercept(XPointer closure, XRecordInterceptData* data) {
    reinterpret_cast<Impl*>(closure)->Take(data);
    XRecordFreeData(data);
  }

  void Take(const XRecordInterceptData* data) {
    std::lock_guard lock(mutex);
    if (data->category == XRecordStartOfData) {
      // Timing starts here, so a replay waits as long as the user did before
      // the first event.
      have_time = true;
      last_time = data->server_time;
      state = State::Running;
      changed.notify_all();
      return;
    }
    if (data->category != XRecordFromServer) return;
    const std::size_t bytes = static_cast<std::size_t>(data->data_len) * 4;
    for (std::size_t at = 0; at + sizeof(xEvent) <= bytes; at += sizeof(xEvent)) {
      const auto* event = reinterpret_cast<const xEvent*>(data->data + at);
      JournalEvent taken;
      switch (event->u.u.type & 0x7F) {
        case KeyPress:
          taken.type = JournalEventType::KeyDown;
          break;
        case KeyRelease:
          taken.type = JournalEventType::KeyUp;
          break;
        case ButtonPress:
          taken.type = JournalEventType::ButtonDown;
          break;
        case ButtonRelease:
          taken.type = JournalEventType::ButtonUp;
          break;
        case MotionNotify:
          taken.type = JournalEventType::Motion;
          break;
        default:
          continue;
      }
      if (taken.type != JournalEventType::Motion) taken.detail = event->u.u.detail;
      taken.x = Coordinate(event->u.keyButtonPointer.rootX, data->client_swapped);
      taken.y = Coordinate(event->u.keyButtonPointer.rootY, data->client_swapped);
      // Server times are milliseconds that wrap after 49 days; unsigned
      // subtraction gives the gap across the wrap too.
      const std::uint32_t gap =
          have_time ? static_cast<std::uint32_t>(data->server_time - last_time) : 0;
      taken.delay_ms = std::min(gap, journal_limits::kMaxDelayMs);
      have_time = true;
      last_time = data->server_time;
      journal.events.push_back(taken);
    }
  }

  void Run() {
    InstallXErrorHandler();
    // Blocks, handing every piece of data to Intercept, until the capture is
    // disabled from the control connection.
    const Status enabled =
        XRecordEnableContext(data.get(), context, Intercept, reinterpret_cast<XPointer>(this));
    std::lock_guard lock(mutex);
    state = enabled ? State::Ended : State::Failed;
    changed.notify_all();
  }

  void Disable() {
    if (!thread.joinable()) return;
    XRecordDisableContext(control.get(), context);
    XSync(control.get(), False);
    thread.join();
  }

  ~Impl() {
    Disable();
    if (context != 0) {
      XRecordFreeContext(control.get(), context);
      XSync(control.get(), False);
    }
  }
};

X11JournalRecorder::X11JournalRecorder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11JournalRecorder::~X11JournalRecorder() = default;

Result<std::unique_ptr<X11JournalRecorder>> X11JournalRecorder::Start(
    const std::string& display_name) {
  InstallXErrorHandler();
  const char* name = display_name.empty() ? nullptr : display_name.c_str();
  const std::string shown = DisplayShown(display_name);
  auto impl = std::make_unique<Impl>();
  impl->control.reset(XOpenDisplay(name));
  impl->data.reset(XOpenDisplay(name));
  if (!impl->control || !impl->data)
    return MakeError("cannot record: cannot open the X display \"" + shown + "\"");
  int major = 0;
  int minor = 0;
  if (!XRecordQueryVersion(impl->control.get(), &major, &minor))
    return MakeError("cannot record: the X display \"" + shown + "\" has no RECORD extension");

  XRecordRange* range = XRecordAllocRange();
  if (range == nullptr) return MakeError("cannot record: out of memory");
  range->device_events.first = KeyPress;
  range->device_events.last = MotionNotify;
  XRecordClientSpec clients = XRecordAllClients;
  impl->context =
      XRecordCreateContext(impl->control.get(), XRecordFromServerTime, &clients, 1, &range, 1);
  XFree(range);
  if (impl->context == 0 || XRequestsFailed(impl->control.get())) {
    impl->context = 0;
    return MakeError("cannot record: the X display \"" + shown + "\" refused to start a recording");
  }

  Impl* state = impl.get();
  impl->thread = std::thread([state] { state->Run(); });
  std::unique_lock lock(impl->mutex);
  const bool answered = impl->changed.wait_for(
      lock, std::chrono::seconds(10), [state] { return state->state != Impl::State::Starting; });
  const Impl::State reached = impl->state;
  lock.unlock();
  if (!answered || reached != Impl::State::Running) {
    // The thread may still be waiting for the server: disabling ends it.
    return MakeError("cannot record: the X display \"" + shown +
                     "\" did not start delivering input");
  }
  return std::unique_ptr<X11JournalRecorder>(new X11JournalRecorder(std::move(impl)));
}

Result<Journal> X11JournalRecorder::Stop() {
  impl_->Disable();
  std::lock_guard lock(impl_->mutex);
  if (impl_->state == Impl::State::Failed)
    return MakeError("the recording ended early: the connection to the X display broke");
  return std::move(impl_->journal);
}

}  // namespace rv
