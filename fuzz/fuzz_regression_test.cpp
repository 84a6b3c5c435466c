// Every seed input and every input that once made a fuzz target fail, run
// through the target's own checks in the normal build. A failing input stops
// the process; the file named last on stderr is the culprit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Declares each target's entry point with C linkage, named by adding _fuzzer_entry to the target
// name and taking the same data and size as LLVMFuzzerTestOneInput.
#define RUNVANE_FUZZ_ENTRY(name) extern "C" int name##_fuzzer_entry(const uint8_t*, size_t);
RUNVANE_FUZZ_ENTRY(task_file_reader)
RUNVANE_FUZZ_ENTRY(date_line)
RUNVANE_FUZZ_ENTRY(step_line)
RUNVANE_FUZZ_ENTRY(launcher_command)
RUNVANE_FUZZ_ENTRY(settings_command)
RUNVANE_FUZZ_ENTRY(dde_wire)
RUNVANE_FUZZ_ENTRY(task_data)
RUNVANE_FUZZ_ENTRY(script)
RUNVANE_FUZZ_ENTRY(preferences)
RUNVANE_FUZZ_ENTRY(journal_file)
#undef RUNVANE_FUZZ_ENTRY

namespace {

namespace fs = std::filesystem;

// The regressions folder is named after the target and the seed folder after its corpus; the two
// differ only for task_file_reader, whose seeds sit in corpus/task_file.
struct Target {
  const char* name;    // regressions/<name>/
  const char* corpus;  // corpus/<corpus>/
  int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"task_file_reader", "task_file", task_file_reader_fuzzer_entry},
    {"date_line", "date_line", date_line_fuzzer_entry},
    {"step_line", "step_line", step_line_fuzzer_entry},
    {"launcher_command", "launcher_command", launcher_command_fuzzer_entry},
    {"settings_command", "settings_command", settings_command_fuzzer_entry},
    {"dde_wire", "dde_wire", dde_wire_fuzzer_entry},
    {"task_data", "task_data", task_data_fuzzer_entry},
    {"script", "script", script_fuzzer_entry},
    {"preferences", "preferences", preferences_fuzzer_entry},
    {"journal_file", "journal_file", journal_file_fuzzer_entry},
};

// Lists the regular files directly in folder, sorted so every run goes in the same order; a
// missing folder gives an empty list and subfolders are skipped.
std::vector<fs::path> InputsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Lets googletest print a Target by its name instead of its raw bytes.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

class FuzzRegression : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegression, SeedsAndOnceFailingInputsPass) {
  const Target& target = GetParam();
  const fs::path root = RUNVANE_FUZZ_DIR;
  std::vector<fs::path> inputs = InputsIn(root / "corpus" / target.corpus);
  // Seeds must exist, which catches a wrong RUNVANE_FUZZ_DIR; the regressions folder may be
  // absent.
  ASSERT_FALSE(inputs.empty()) << "no seed inputs for " << target.name;
  for (const fs::path& file : InputsIn(root / "regressions" / target.name)) {
    inputs.push_back(file);
  }
  for (const fs::path& file : inputs) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // endl flushes the name before the target runs, so a trap leaves this file as the last one
    // printed.
    std::cerr << "input " << file.string() << std::endl;
    EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
        << file.string();
  }
}

// Test names take the target name, which holds only letters and underscores as googletest
// requires.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
