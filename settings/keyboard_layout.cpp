/*
 * Answers the US layout's key for a character from fixed ranges and tables. shift_state is 1 for a
 * character typed with Shift and 0 otherwise; no character here needs Ctrl or Alt.
 */
#include "settings/keyboard_layout.h"

#include <string_view>

namespace rv {
namespace {

struct PunctuationKey {
  char plain;
  char shifted;
  uint8_t virtual_key;
};

// The punctuation keys of the US layout and their virtual-key codes.
constexpr PunctuationKey kPunctuation[] = {
    {';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC},  {'-', '_', 0xBD},
    {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0},  {'[', '{', 0xDB},
    {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
};

// The digits' shifted characters, from 0 to 9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

}  // namespace

std::optional<LayoutKey> UsKeyboardLayout::VkKeyScan(char character) const {
  if (character >= 'a' && character <= 'z') {
    // A lowercase letter uses its uppercase letter's key without Shift: 'q' gives 0x51 with shift
    // 0.
    return LayoutKey{static_cast<uint8_t>(character - 'a' + 'A'), 0};
  }
  if (character >= 'A' && character <= 'Z') return LayoutKey{static_cast<uint8_t>(character), 1};
  if (character >= '0' && character <= '9') return LayoutKey{static_cast<uint8_t>(character), 0};
  // The position in kShiftedDigits is the digit: '@' sits at index 2, so it gives key '2' with
  // shift 1.
  if (const size_t digit = kShiftedDigits.find(character); digit != std::string_view::npos) {
    return LayoutKey{static_cast<uint8_t>('0' + digit), 1};
  }
  // The plain character is checked before the shifted one for each of the 11 keys.
  for (const PunctuationKey& key : kPunctuation) {
    if (character == key.plain) return LayoutKey{key.virtual_key, 0};
    if (character == key.shifted) return LayoutKey{key.virtual_key, 1};
  }
  // Control characters give their own codes. Any other character, including bytes outside ASCII,
  // gives nothing.
  switch (character) {
    case ' ':
      return LayoutKey{0x20, 0};
    case '\t':
      return LayoutKey{0x09, 0};
    case '\r':
      return LayoutKey{0x0D, 0};
    case '\b':
      return LayoutKey{0x08, 0};
    case '\x1b':
      return LayoutKey{0x1B, 0};
    default:
      return std::nullopt;
  }
}

}  // namespace rv
