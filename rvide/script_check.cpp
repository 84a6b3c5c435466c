/*
 * Runs the script engine's scan, parse and resolve stages over a script without executing it, and
 * turns the first error into a ScriptProblem with a line. When shared code is given, it is parsed
 * first as a module of its own, so its procedures are visible to the script. The three automation
 * object names resolve to one object that accepts any member, and an ErrObject is supplied to the
 * resolver. LineOfMessage and ProblemOf split an engine message of the form FILE:LINE: text into
 * its line and its text.
 */
#include "rvide/script_check.h"

#include <cstdlib>

#include "script/err_object.h"
#include "script/parser.h"
#include "script/resolver.h"
#include "script/scanner.h"

namespace rv::ide {
namespace {

// Stands in for an automation object while checking: its members are bound
// only when the script runs, so any member name is accepted here.
class AnyMembers final : public RefCounted<IDispatch> {
 public:
  // Every name maps to the same id and every call succeeds, so no member or argument on these
  // objects is refused during the check.
  HRESULT GetIDsOfNames(std::string_view, DISPID* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT Invoke(DISPID, InvokeKind, std::span<Variant>, Variant*, ExcepInfo*) override {
    return S_OK;
  }
};

ScriptProblem ProblemOf(const std::string& message, const std::string& name) {
  ScriptProblem problem{LineOfMessage(message, name), message};
  // The message without "FILE:LINE: ", which the editor shows by itself.
  const std::string prefix = name + ":" + std::to_string(problem.line) + ": ";
  // A message without a line for this file stays whole.
  if (problem.line > 0 && message.starts_with(prefix)) {
    problem.message = message.substr(prefix.size());
  }
  return problem;
}

}  // namespace

int LineOfMessage(std::string_view message, std::string_view file) {
  // The character after the file name must be ':', so "/a/b.bas.old:12:" is not read as a message
  // about /a/b.bas.
  if (!message.starts_with(file) || message.size() <= file.size() || message[file.size()] != ':') {
    return 0;
  }
  // The copy gives strtol a NUL-terminated string to read.
  const std::string rest(message.substr(file.size() + 1));
  char* end = nullptr;
  const long line = std::strtol(rest.c_str(), &end, 10);
  // No digits, anything but ':' after them, or a line of 0 or less all give 0.
  if (end == rest.c_str() || *end != ':' || line <= 0) return 0;
  return static_cast<int>(line);
}

std::optional<ScriptProblem> CheckScript(std::string_view text, const std::string& name,
                                         std::string_view hidden_code,
                                         const std::string& hidden_name) {
  std::vector<std::unique_ptr<script::Module>> modules;
  auto parse = [&](std::string_view source, const std::string& file) -> Result<void> {
    Result<std::vector<script::Token>> tokens = script::Scan(source, file);
    if (!tokens) return MakeError(tokens.error());
    Result<std::unique_ptr<script::Module>> module = script::Parse(std::move(*tokens), file);
    if (!module) return MakeError(module.error());
    modules.push_back(std::move(*module));
    return {};
  };
  // The shared code comes first, as when a task runs the script.
  if (!hidden_code.empty()) {
    if (Result<void> parsed = parse(hidden_code, hidden_name); !parsed) {
      return ScriptProblem{0, parsed.error()};
    }
  }
  if (Result<void> parsed = parse(text, name); !parsed) return ProblemOf(parsed.error(), name);

  ComPtr<script::ErrObject> err = MakeCom<script::ErrObject>();
  ComPtr<IDispatch> stand_in = MakeCom<AnyMembers>();
  script::ResolveContext context;
  context.err_object = err.get();
  context.object_named = [&](const std::string& lower) -> IDispatch* {
    // The name arrives already lower-cased, so CurrentTask matches "currenttask".
    if (lower == "currenttask" || lower == "runvane" || lower == "action") return stand_in.get();
    return nullptr;
  };
  // Resolving both modules together is what lets the script call procedures defined in the shared
  // code.
  Result<std::unique_ptr<script::Program>> program = script::Resolve(std::move(modules), context);
  if (!program) return ProblemOf(program.error(), name);
  return std::nullopt;
}

}  // namespace rv::ide
