#pragma once

// The fixed words of the recording file format, shared by its reader and
// writer.

#include <string_view>

namespace rv::journal_format {

inline constexpr std::string_view kMagic = "RUNVANE-JOURNAL";
inline constexpr int kVersion = 1;
inline constexpr std::string_view kHeader = "RUNVANE-JOURNAL 1";
inline constexpr std::string_view kEndWord = "end";

}  // namespace rv::journal_format
