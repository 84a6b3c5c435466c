#include "platform/desktop/x_errors.h"

#include <X11/Xlib.h>

#include <mutex>

namespace rv {
namespace {

thread_local int last_x_error = 0;

int RecordXError(Display*, XErrorEvent* event) {
  last_x_error = event->error_code;
  return 0;
}

}  // namespace

void InstallXErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] { XSetErrorHandler(RecordXError); });
}

bool XRequestsFailed(Display* display) {
  XSync(display, False);
  const bool failed = last_x_error != 0;
  last_x_error = 0;
  return failed;
}

}  // namespace rv
