// Any contents of the store as preferences: the programs load them, fall back
// to defaults where a value has the wrong type, and never crash. What they
// load they save, and loading that again gives the same preferences (but
// RunvaneMessage, which is read and never written).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/preferences.h"
#include "common/store_keys.h"
#include "fuzz/fuzz_input.h"
#include "platform/registry.h"

namespace {

// A fresh RUNVANE_HOME for the whole run, below the one a test runs in, else
// in memory (/dev/shm), as every input rewrites the store; removed at exit.
class FuzzHome {
 public:
  FuzzHome() {
    const char* outer = std::getenv("RUNVANE_HOME");
    for (std::string base :
         {outer != nullptr ? std::string(outer) : "/dev/shm", std::string("/tmp")}) {
      std::string home = base + "/rvfuzz-XXXXXX";
      if (::mkdtemp(home.data()) != nullptr) {
        path_ = home;
        break;
      }
    }
    if (path_.empty()) __builtin_trap();
    ::setenv("RUNVANE_HOME", path_.c_str(), 1);
    rv::Result<std::unique_ptr<rv::Registry>> opened = rv::Registry::Open(path_ + "/registry.db");
    if (!opened) __builtin_trap();
    store_ = std::move(*opened);
  }
  ~FuzzHome() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  rv::Registry& store() { return *store_; }

 private:
  std::string path_;
  std::unique_ptr<rv::Registry> store_;
};

std::vector<std::string> Snapshot(const rv::RVPreferences& prefs) {
  std::vector<std::string> values;
  for (const std::string& name : rv::PreferenceNames()) {
    if (name == "RunvaneMessage") continue;
    values.push_back(rv::PreferenceText(prefs, name).value_or("<none>"));
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzHome home;
  static const std::vector<std::string> names = rv::PreferenceNames();
  rv::Registry& store = home.store();
  constexpr rv::Hive kHive = rv::Hive::CurrentUser;
  (void)store.DeleteKey(kHive, "Software");

  rv::fuzz::FuzzInput input(data, size);
  if (input.Flag()) (void)store.OpenKey(kHive, rv::store_keys::kRunvane, rv::CreateKey::Yes);
  while (input.Remaining() > 0) {
    const uint8_t how = input.Byte();
    const std::string name = (how & 1) ? names[input.Below(names.size() - 1)] : input.String(16);
    if (how & 2) {
      (void)store.WriteInteger(kHive, rv::store_keys::kRunvane, name, input.Int32());
    } else {
      (void)store.WriteString(kHive, rv::store_keys::kRunvane, name, input.String(64));
    }
  }

  rv::RVPreferences loaded(&store);
  const std::vector<std::string> first = Snapshot(loaded);
  if (!loaded.Save()) __builtin_trap();
  rv::RVPreferences again(&store);
  if (Snapshot(again) != first) __builtin_trap();
  return 0;
}
