#pragma once

// The clipboard as the step builder uses it: plain text in, plain text out.

#include <optional>
#include <string>

namespace rv {

class TextClipboard {
 public:
  virtual ~TextClipboard() = default;
  // Nothing when the clipboard holds no plain text.
  virtual std::optional<std::string> Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

class FakeTextClipboard final : public TextClipboard {
 public:
  std::optional<std::string> Text() const override { return text; }
  void SetText(const std::string& new_text) override { text = new_text; }
  std::optional<std::string> text;
};

}  // namespace rv
