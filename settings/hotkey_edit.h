#pragma once

// The hotkey control of the task dialogs: one key, with any of Ctrl, Alt and
// Shift, shown as the readable shortcut ("Ctrl+Alt+Q"). It opens from the
// stored hotkey text through the keyboard layout and gives back the stored
// text of what it shows. A plain Backspace or Delete clears it; a plain Tab
// moves on to the next control.
//
// Until the user presses a key, the text it was opened with is given back
// as it was: a stored key without a readable form (one the layout types only
// with Shift) shows empty but is not lost by saving.

#include <QKeySequenceEdit>
#include <optional>
#include <string>

namespace rv {

class KeyboardLayout;

class HotkeyEdit final : public QKeySequenceEdit {
  Q_OBJECT

 public:
  explicit HotkeyEdit(QWidget* parent = nullptr);

  // Empty when the stored key has no readable form (a character the layout
  // types only with Shift, or not at all).
  void SetStoredHotkey(const std::string& stored, const KeyboardLayout& layout);
  // From now on StoredHotkey() is the text of what the control shows.
  void ForgetStoredHotkey() { opened_with_.reset(); }
  // "Ctrl+Alt+Q"; "" when empty.
  std::string ReadableText() const;
  // "%^q"; "" when empty.
  std::string StoredHotkey() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::optional<std::string> opened_with_;
};

}  // namespace rv
