/*
 * Connects the stored hotkey text to Qt's key-sequence editor. SetStoredHotkey packs the text into
 * a shortcut through HotkeyShortcut and the layout, then shows it as a Qt key combination.
 * StoredHotkey returns the opened text until the first real key press resets opened_with_; after
 * that it converts the readable text back. keyPressEvent replaces the base editor's recording with
 * a single combination, and event passes a plain Tab on to focus handling.
 */
#include "settings/hotkey_edit.h"

#include <QKeyEvent>

#include "settings/hotkey_shortcut.h"
#include "settings/readable_hotkey.h"

namespace rv {
namespace {

// Only these modifiers count; keyPressEvent masks off any other flags, such as Meta or keypad,
// before building the combination.
constexpr Qt::KeyboardModifiers kHotkeyModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

// The Qt key of a virtual-key code the keyboard layout can give; Key_unknown
// for the rest.
Qt::Key QtKeyOfVirtualKey(uint8_t key) {
  // Virtual-key codes for digits and letters equal their character codes, so '7' gives Key_0 + 7.
  if (key >= '0' && key <= '9') return Qt::Key(Qt::Key_0 + (key - '0'));
  if (key >= 'A' && key <= 'Z') return Qt::Key(Qt::Key_A + (key - 'A'));
  // 0x70 gives F1 and 0x87 gives F24. Keys that KeyName does name, such as the keypad digits or
  // the arrows, give Key_unknown here, so such a stored hotkey shows empty.
  if (key >= 0x70 && key <= 0x87) return Qt::Key(Qt::Key_F1 + (key - 0x70));
  switch (key) {
    case 0x08:
      return Qt::Key_Backspace;
    case 0x09:
      return Qt::Key_Tab;
    case 0x0D:
      return Qt::Key_Return;
    case 0x1B:
      return Qt::Key_Escape;
    case 0x20:
      return Qt::Key_Space;
    case 0xBA:
      return Qt::Key_Semicolon;
    case 0xBB:
      return Qt::Key_Equal;
    case 0xBC:
      return Qt::Key_Comma;
    case 0xBD:
      return Qt::Key_Minus;
    case 0xBE:
      return Qt::Key_Period;
    case 0xBF:
      return Qt::Key_Slash;
    case 0xC0:
      return Qt::Key_QuoteLeft;
    case 0xDB:
      return Qt::Key_BracketLeft;
    case 0xDC:
      return Qt::Key_Backslash;
    case 0xDD:
      return Qt::Key_BracketRight;
    case 0xDE:
      return Qt::Key_Apostrophe;
    default:
      return Qt::Key_unknown;
  }
}

// Key_unknown counts as a modifier, so a press that Qt cannot identify leaves the hotkey as it
// was.
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Alt+A is shown until SetStoredHotkey or a key press replaces it.
HotkeyEdit::HotkeyEdit(QWidget* parent) : QKeySequenceEdit(parent) {
  setKeySequence(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key_A)));
}

void HotkeyEdit::SetStoredHotkey(const std::string& stored, const KeyboardLayout& layout) {
  // This is set before the checks below, so even when the control ends up cleared, StoredHotkey
  // still gives the stored text back.
  opened_with_ = stored;
  const uint16_t shortcut = HotkeyShortcut(stored, layout);
  // The low byte holds the virtual key and the modifier flags lie above it.
  const Qt::Key key = QtKeyOfVirtualKey(static_cast<uint8_t>(shortcut & 0xFF));
  if (shortcut == 0 || key == Qt::Key_unknown) {
    clear();
    return;
  }
  Qt::KeyboardModifiers modifiers;
  if (shortcut & ShortcutBits::Ctrl) modifiers |= Qt::ControlModifier;
  if (shortcut & ShortcutBits::Alt) modifiers |= Qt::AltModifier;
  if (shortcut & ShortcutBits::Shift) modifiers |= Qt::ShiftModifier;
  setKeySequence(QKeySequence(QKeyCombination(modifiers, key)));
}

std::string HotkeyEdit::ReadableText() const {
  return keySequence().toString(QKeySequence::PortableText).toStdString();
}

std::string HotkeyEdit::StoredHotkey() const {
  if (opened_with_) return *opened_with_;
  return StoredHotkeyOfReadable(ReadableText());
}

bool HotkeyEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // The key-sequence editor would take Tab as a key; here it leaves.
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      return QWidget::event(event);
    }
  }
  return QKeySequenceEdit::event(event);
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
  event->accept();
  const int key = event->key();
  // A press of Ctrl alone changes nothing and keeps opened_with_, waiting for the real key.
  if (IsModifierKey(key)) return;
  opened_with_.reset();
  const Qt::KeyboardModifiers modifiers = event->modifiers() & kHotkeyModifiers;
  // Only a plain Backspace or Delete clears; Shift+Backspace is recorded as a hotkey.
  if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
    clear();
  } else {
    // One key makes the whole hotkey; no sequence of several.
    setKeySequence(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))));
  }
  emit editingFinished();
}

// Releases are swallowed and never reach the base editor, so keyPressEvent alone decides the
// value.
void HotkeyEdit::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
}

}  // namespace rv
