// Any text as a step line: the grammar and every positional scanner either
// read values or refuse with a reason, never crash or run past the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/step_line.h"
#include "common/step_reading.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rv::fuzz::FuzzInput input(data, size);
  const size_t count = input.Below(12);
  const std::string line = input.Rest();

  rv::StepLine split = rv::SplitStepLine(line);
  (void)rv::IsCommentLine(line);
  const std::string& params = split.params;

  // NextParam always shortens the list or leaves the "0" it stands on.
  std::string rest = params;
  for (int i = 0; i < 64 && !rest.empty(); ++i) {
    const size_t before = rest.size();
    (void)rv::NextParam(rest);
    if (rest.size() > before) __builtin_trap();
  }
  if (rv::ReadParamList(params, count).size() != count) __builtin_trap();
  (void)rv::QuotedWholeText(params);
  if (rv::ReadListThenRest(params, count).values.size() != count) __builtin_trap();

  rv::Result<int> number = rv::ParseInteger(params);
  if (!number && number.error().empty()) __builtin_trap();
  try {
    (void)rv::ReadInteger(params);
  } catch (const rv::StepParamError&) {
  }

  (void)rv::ScanSound(params);
  (void)rv::ScanInternet(params);
  (void)rv::ScanWait(params);
  if (rv::IsLoginForm(params)) (void)rv::ScanLogin(params);

  rv::StepReading reading = rv::ReadStepLine(line);
  if (rv::FormatStepReading(reading).empty()) __builtin_trap();
  return 0;
}
