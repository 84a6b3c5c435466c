/*
 * Tests CheckScript on a table of scripts, each with the line of its first problem and a word its
 * message must contain. It then tests how shared code is handled and which messages LineOfMessage
 * accepts.
 */
#include "rvide/script_check.h"

#include <gtest/gtest.h>

namespace rv::ide {
namespace {

TEST(ScriptCheck, FindsTheFirstProblemWithItsLine) {
  struct Row {
    const char* text;
    int line;  // 0: no problem
    const char* message_has;
  };
  const Row rows[] = {
      // The automation objects are known, also under Option Explicit.
      {"Option Explicit\nSub Main\n  Dim n\n  n = CurrentTask.StepCount\n"
       "  Action.Pause 1\n  Runvane.RunTask \"x\"\nEnd Sub\n",
       0, ""},
      {"Sub Main\n  Print \"a\"\n  If x Then\nEnd Sub\n", 4, ""},
      {"Sub Main\n  Print \"a\n  Print 1\nEnd Sub\n", 2, ""},
      {"Sub Main\n  Foo 1\nEnd Sub\n", 2, "Foo"},
      {"Option Explicit\nSub Main\n  y = 2\nEnd Sub\n", 3, "y"},
      {"Sub Main\r\n  Print 1\r\n  GoSub Here\r\nEnd Sub\r\n", 3, "GoSub"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const std::optional<ScriptProblem> problem = CheckScript(row.text, "/tmp/job.bas");
    if (row.line == 0) {
      // The message is read only when the expectation fails, that is, only when a problem exists.
      EXPECT_FALSE(problem) << problem->message;
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, row.line) << problem->message;
    EXPECT_NE(problem->message.find(row.message_has), std::string::npos) << problem->message;
    // The location is the editor's to show, not part of the message.
    EXPECT_EQ(problem->message.find("/tmp/job.bas:"), std::string::npos) << problem->message;
  }
}

TEST(ScriptCheck, SharedCodeIsKnownAndItsOwnProblemsNameIt) {
  const std::string script = "Sub Main\n  Greet \"Ann\"\nEnd Sub\n";
  // Without the shared code, Greet is unknown, so a problem is returned.
  EXPECT_TRUE(CheckScript(script, "a.bas"));
  EXPECT_FALSE(CheckScript(script, "a.bas", "Sub Greet(n)\n  Print n\nEnd Sub\n"));

  const std::optional<ScriptProblem> problem =
      CheckScript(script, "a.bas", "Sub Greet(n)\n  If n Then\nEnd Sub\n", "/d/LEGACY.BAS");
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->line, 0);
  EXPECT_TRUE(problem->message.starts_with("/d/LEGACY.BAS:3: ")) << problem->message;
}

TEST(ScriptCheck, LineOfMessageReadsOnlyMessagesAboutTheFile) {
  EXPECT_EQ(LineOfMessage("/a/b.bas:12: Division by zero", "/a/b.bas"), 12);
  EXPECT_EQ(LineOfMessage("/a/b.bas:0: cannot open", "/a/b.bas"), 0);
  EXPECT_EQ(LineOfMessage("/a/c.bas:12: x", "/a/b.bas"), 0);
  EXPECT_EQ(LineOfMessage("/a/b.bas.old:12: x", "/a/b.bas"), 0);
  EXPECT_EQ(LineOfMessage("hello", "/a/b.bas"), 0);
}

}  // namespace
}  // namespace rv::ide
