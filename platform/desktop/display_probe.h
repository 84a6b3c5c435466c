#pragma once

// What an X display offers Runvane: whether it can be opened, the
// extensions the desktop backend and the recorder use, and whether a tray
// host (the owner of the system tray selection) is there for the launcher's
// icon. Opens its own short connection; nothing is changed on the display.

#include <string>

namespace rv {

struct DisplayReport {
  bool opened = false;
  std::string error;     // why it could not be opened
  bool xtest = false;    // keystrokes and playback
  bool xrecord = false;  // recording
  bool xrandr = false;   // screen size changes
  bool tray_host = false;
};

// `display` as in $DISPLAY (":0"); empty: the environment's.
DisplayReport ProbeDisplay(const std::string& display);

}  // namespace rv
