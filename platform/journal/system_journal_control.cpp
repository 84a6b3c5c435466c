#include "platform/journal/system_journal_control.h"

#include <cstdlib>

#include "platform/journal/headless_journal_control.h"
#include "platform/journal/x11_journal_control.h"

namespace rv {

std::unique_ptr<JournalControl> SystemJournalControlFactory::Create() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return std::make_unique<X11JournalControl>();
  return std::make_unique<HeadlessJournalControl>(
      std::getenv("WAYLAND_DISPLAY") != nullptr
          ? "this Wayland session has no X display ($DISPLAY is not set)"
          : "there is no display ($DISPLAY is not set)");
}

}  // namespace rv
