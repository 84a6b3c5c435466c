#pragma once

// The hotkey control of the task dialogs: one key, with any of Ctrl, Alt and
// Shift, shown as the readable shortcut ("Ctrl+Alt+Q"). It opens from the
// stored hotkey text through the keyboard layout and gives back the stored
// text of what it shows. A plain Backspace or Delete clears it.

#include <QKeySequenceEdit>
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
  // "Ctrl+Alt+Q"; "" when empty.
  std::string ReadableText() const;
  // "%^q"; "" when empty.
  std::string StoredHotkey() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace rv
