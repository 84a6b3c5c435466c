#include "platform/desktop/display_probe.h"

#include <X11/Xlib.h>

#include <string>

namespace rv {
namespace {

bool HasExtension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

}  // namespace

DisplayReport ProbeDisplay(const std::string& name) {
  DisplayReport report;
  Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (display == nullptr) {
    const char* shown = name.empty() ? XDisplayName(nullptr) : name.c_str();
    report.error = std::string("cannot open the display \"") + (shown ? shown : "") + "\"";
    return report;
  }
  report.opened = true;
  report.xtest = HasExtension(display, "XTEST");
  report.xrecord = HasExtension(display, "RECORD");
  report.xrandr = HasExtension(display, "RANDR");
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  const Atom tray = XInternAtom(display, selection.c_str(), True);
  report.tray_host = tray != None && XGetSelectionOwner(display, tray) != None;
  XCloseDisplay(display);
  return report;
}

}  // namespace rv
