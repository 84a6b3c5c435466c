/*
 * Gathers the titles of a Desktop's top-level windows, skips untitled ones, trims each to at most
 * 255 bytes, sorts by an upper-case key and keeps one title per key; SessionWindowTitles applies
 * the same to SystemDesktop.
 */
#include "settings/window_titles.h"

#include <algorithm>

#include "platform/desktop/desktop.h"
#include "platform/desktop/system_desktop.h"
#include "settings/upper_case_key.h"

namespace rv {

std::vector<std::string> TopLevelWindowTitles(Desktop& desktop) {
  constexpr size_t kLongestTitle = 255;
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const DesktopWindow& window : desktop.TopLevelWindows()) {
    if (window.title.empty()) continue;
    // For 254 'y' then a two-byte character, the cut at 255 lands on a continuation byte (top bits
    // 10), so the loop steps back to 254.
    size_t length = std::min(window.title.size(), kLongestTitle);
    // Never cut a UTF-8 character in two.
    while (length < window.title.size() && (window.title[length] & 0xC0) == 0x80)
      --length;
    std::string title = window.title.substr(0, length);
    // The key comes from the trimmed title, so titles equal in their first 255 bytes collapse to
    // one.
    keyed.emplace_back(UpperCaseKey(title), std::move(title));
  }
  // Stable: of titles that differ only in case, the first found stays.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // unique keeps the first of each run of equal keys, which the stable sort left in discovery
  // order.
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  std::vector<std::string> titles;
  titles.reserve(keyed.size());
  for (auto& entry : keyed)
    titles.push_back(std::move(entry.second));
  return titles;
}

std::vector<std::string> SessionWindowTitles() {
  return TopLevelWindowTitles(SystemDesktop());
}

}  // namespace rv
