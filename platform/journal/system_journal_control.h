#pragma once

// Journal controls for this session: X11 when $DISPLAY is set, else the
// headless control. The variable is read for every control made.

#include "platform/journal_control.h"

namespace rv {

class SystemJournalControlFactory final : public JournalControlFactory {
 public:
  std::unique_ptr<JournalControl> Create() override;
};

}  // namespace rv
