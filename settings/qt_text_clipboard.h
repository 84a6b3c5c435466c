#pragma once

// The application's clipboard (QGuiApplication::clipboard()).

#include "settings/text_clipboard.h"

namespace rv {

class QtTextClipboard final : public TextClipboard {
 public:
  std::optional<std::string> Text() const override;
  void SetText(const std::string& text) override;
};

}  // namespace rv
