/*
 * Keeps up to kMaximum paths, newest first, as numbered values under one key of the settings
 * store. List reads the values in order and stops at the first missing one. Add and Remove read
 * the list, change it in memory and write all of it back inside one store transaction. Write
 * deletes the values past the new end, so a shorter list leaves no old entries behind.
 */
#include "rvide/recent_files.h"

#include <algorithm>

#include "platform/registry.h"

namespace rv::ide {
namespace {

constexpr const char* kKey = "Software\\Brindlo\\Runvane\\Editor\\Recent";

std::string ValueName(size_t index) {
  // Value names start at 1: index 0 is File1.
  return "File" + std::to_string(index + 1);
}

}  // namespace

std::vector<std::string> RecentFiles::List() const {
  std::vector<std::string> files;
  for (size_t i = 0; i < kMaximum; ++i) {
    Result<std::string> file = store_.ReadString(Hive::CurrentUser, kKey, ValueName(i));
    // A missing value ends the list; an empty one is skipped without ending it.
    if (!file) break;
    if (!file->empty()) files.push_back(*file);
  }
  return files;
}

void RecentFiles::Add(const std::string& path) {
  // Read and written in one transaction, so two editors saving at once
  // never lose each other's file.
  (void)store_.Transaction([&]() -> Result<void> {
    std::vector<std::string> files = List();
    std::erase(files, path);
    files.insert(files.begin(), path);
    // The ninth path, the oldest, is the one dropped.
    if (files.size() > kMaximum) files.resize(kMaximum);
    return Write(files);
  });
}

void RecentFiles::Remove(const std::string& path) {
  (void)store_.Transaction([&]() -> Result<void> {
    std::vector<std::string> files = List();
    std::erase(files, path);
    return Write(files);
  });
}

Result<void> RecentFiles::Write(const std::vector<std::string>& files) {
  // The key is created on the first write, since a fresh store has none.
  if (Result<void> opened = store_.OpenKey(Hive::CurrentUser, kKey, CreateKey::Yes); !opened) {
    return opened;
  }
  for (size_t i = 0; i < kMaximum; ++i) {
    if (i >= files.size()) {
      (void)store_.DeleteValue(Hive::CurrentUser, kKey, ValueName(i));
    } else if (Result<void> written =
                   store_.WriteString(Hive::CurrentUser, kKey, ValueName(i), files[i]);
               !written) {
      return written;
    }
  }
  return {};
}

}  // namespace rv::ide
