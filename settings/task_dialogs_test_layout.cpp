/*
 * Builds the fixture's US keyboard layout where its full declarations are visible.
 */
#include "settings/keyboard_layout.h"

#include <memory>

namespace rv::testing {

std::shared_ptr<const KeyboardLayout> UsLayout() {
  return std::make_shared<UsKeyboardLayout>();
}

}  // namespace rv::testing
