/*
 * Maps unit list positions to stored unit codes and back, and checks the interval count typed into
 * the task dialogs.
 */
#include "settings/task_field_choices.h"

#include <string>

namespace rv {

std::optional<int> UnitPositionOfCode(int32_t code) {
  for (size_t i = 0; i < kUnitChoices.size(); ++i) {
    if (static_cast<int32_t>(kUnitChoices[i].code) == code) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Throws std::out_of_range for a position outside the eleven items.
int32_t UnitCodeAt(int position) {
  return static_cast<int32_t>(kUnitChoices.at(static_cast<size_t>(position)).code);
}

std::optional<int32_t> ParseIntervalCount(const std::string& text) {
  // Nine digits always fit in 32 bits.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Leading zeros pass, so "007" gives 7, while "0" and "000" reach here as 0 and are refused.
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace rv
