/*
 * Opens a PulseAudio client on a private main loop, waits for its connection to become ready or
 * fail, then asks the server for its name and version. Mainloop and Context free their handles
 * when the probe returns, the context first because it was declared later. Iterate drives the loop
 * in short steps until a condition holds or a deadline passes.
 */
#include "platform/sound_server_probe.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <memory>

namespace rv {
namespace {

// Each Iterate call gets its own three seconds, so the connection wait and the server-info wait
// together can take about six.
constexpr auto kLimit = std::chrono::seconds(3);

struct Mainloop {
  pa_mainloop* loop = pa_mainloop_new();
  ~Mainloop() { pa_mainloop_free(loop); }
};

struct Context {
  pa_context* context;
  ~Context() {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};

// Runs the loop until `done` or the time is up; false on time-out.
template <typename Done>
bool Iterate(pa_mainloop* loop, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Blocks at most 50 ms, so the deadline is kept.
    pa_mainloop_prepare(loop, 50 * 1000);
    pa_mainloop_poll(loop);
    pa_mainloop_dispatch(loop);
  }
  return true;
}

}  // namespace

Result<std::string> ProbeSoundServer() {
  Mainloop mainloop;
  if (mainloop.loop == nullptr) return MakeError("cannot start a sound client");
  Context context{pa_context_new(pa_mainloop_get_api(mainloop.loop), "Runvane doctor")};
  if (context.context == nullptr) return MakeError("cannot start a sound client");
  if (pa_context_connect(context.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return MakeError(pa_strerror(pa_context_errno(context.context)));
  }
  // Ready ends the wait, and so does any state that PA_CONTEXT_IS_GOOD rejects, such as a failed
  // or terminated connection.
  auto settled = [&] {
    const pa_context_state_t state = pa_context_get_state(context.context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  };
  if (!Iterate(mainloop.loop, settled)) return MakeError("the sound server does not answer");
  if (pa_context_get_state(context.context) != PA_CONTEXT_READY) {
    return MakeError(pa_strerror(pa_context_errno(context.context)));
  }
  std::string server;
  bool answered = false;
  // The callback is a lambda without captures so that it converts to a C function pointer; the two
  // results reach it through this struct as the void* argument.
  struct Answer {
    std::string* server;
    bool* answered;
  } answer{&server, &answered};
  pa_operation* operation = pa_context_get_server_info(
      context.context,
      [](pa_context*, const pa_server_info* info, void* data) {
        auto* a = static_cast<Answer*>(data);
        if (info != nullptr) {
          *a->server = std::string(info->server_name ? info->server_name : "sound server") + " " +
                       (info->server_version ? info->server_version : "");
        }
        *a->answered = true;
      },
      &answer);
  if (operation != nullptr) {
    // A time-out here is not an error: server stays empty and the generic name is returned.
    Iterate(mainloop.loop, [&] { return answered; });
    pa_operation_unref(operation);
  }
  return server.empty() ? std::string("sound server") : server;
}

}  // namespace rv
