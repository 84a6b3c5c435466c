// Any text as a BASIC script: scanned, parsed and bound, or refused with an
// error naming the line; never a crash. Nothing is run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/unknown.h"
#include "script/err_object.h"
#include "script/parser.h"
#include "script/resolver.h"
#include "script/scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto refused = [](const std::string& error) {
    // A refusal passes only if its message starts with the source name given to Scan and Parse
    // followed by a colon, so an error that does not name the script ends the run; rfind from
    // position 0 tests just that prefix.
    if (error.rfind("fuzz.bas:", 0) != 0) __builtin_trap();
    return 0;
  };
  rv::Result<std::vector<rv::script::Token>> tokens = rv::script::Scan(text, "fuzz.bas");
  if (!tokens) return refused(tokens.error());
  rv::Result<std::unique_ptr<rv::script::Module>> module =
      rv::script::Parse(std::move(*tokens), "fuzz.bas");
  if (!module) return refused(module.error());

  rv::ComPtr<rv::script::ErrObject> err = rv::MakeCom<rv::script::ErrObject>();
  rv::script::ResolveContext context;
  context.err_object = err.get();
  // No name resolves to an outside object, so binding is tested on the script alone; the program
  // built is dropped without running.
  context.object_named = [](const std::string&) -> rv::IDispatch* { return nullptr; };
  std::vector<std::unique_ptr<rv::script::Module>> modules;
  modules.push_back(std::move(*module));
  rv::Result<std::unique_ptr<rv::script::Program>> program =
      rv::script::Resolve(std::move(modules), context);
  if (!program) return refused(program.error());
  return 0;
}
