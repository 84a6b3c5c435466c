#include "settings/readable_hotkey.h"

#include "common/hotkey_text.h"

namespace rv {

std::string StoredHotkeyOfReadable(const std::string& readable) {
  if (readable.empty()) return "";
  HotkeyText hotkey;
  hotkey.ctrl = readable.find("Ctrl") != std::string::npos;
  hotkey.alt = readable.find("Alt") != std::string::npos;
  hotkey.shift = readable.find("Shift") != std::string::npos;
  hotkey.key = readable.back();
  return FormatHotkeyText(hotkey);
}

}  // namespace rv
