#pragma once

// The pages of the step parameter editor: one per command family, each
// known by its page id, with the command-tree entry that opens it for a new
// step, the keyword it writes and the dialog captions for a new and for a
// loaded step (they differ on purpose for some pages).

#include <span>
#include <string_view>

namespace rv {

struct ParameterFields;

enum class PageId : int {
  kNone = -1,
  kStart = 0,
  kDde = 1,
  kScript = 3,
  kSound = 4,
  kPause = 5,
  kFocus = 6,
  kSystem = 7,
  kKeystrokes = 8,
  kWaitWindow = 9,
  kInternet = 10,
  kRecord = 11,
  kOpen = 12,
  kPrint = 13,
  kMessage = 14,
  kReminder = 15,
  kCheckMail = 16,
  kCopy = 17,
  kRename = 18,
  kMove = 19,
  kFtpQuickSend = 20,
  kFtpQuickRetrieve = 21,
  kDelete = 22,
  kMakeDir = 23,
  kRemoveDir = 24,
  kFtpRename = 25,
  kFtpDelete = 26,
  kFtpMakeDir = 27,
  kFtpRemoveDir = 28,
  kFtpLogin = 30,
  kFtpUpload = 32,
  kFtpDownload = 33,
  kFtpChangeDir = 34,
  kChangeDir = 35,
  kComment = 36,
  kLoop = 38,
  kSendMail = 39,
};

struct StepPage {
  PageId id;
  std::string_view entry;  // empty: no tree entry opens it (the OS page)
  std::string_view keyword;
  std::string_view new_caption;
  std::string_view edit_caption;
};

std::span<const StepPage> StepPages();
// Exact text match of a command-tree entry; null for categories and the
// entries that write a fixed line.
const StepPage* PageForEntry(std::string_view entry);
const StepPage* PageForId(PageId id);
// The page that loads lines of `keyword`; null when none does.
const StepPage* PageForKeyword(std::string_view keyword);

// The fields a new step of the page starts with; every other field keeps
// what it last held, so the editor remembers the last FTP host, pause and
// so on.
void ResetForNewStep(PageId page, ParameterFields& fields);

}  // namespace rv
