/*
 * Unit tests for the step command tree, line images and fixed step lines, and for StepListModel:
 * loading disabled indices, where added and pasted rows go, moving selected blocks, copy text,
 * noting removed mail body files, test lines and captions, loop block messages, script paths and
 * which edits change the revision. Table-driven cases build a fresh model per row and stream a
 * description or the input lines into each expectation, so a failure names its case. Mail tests
 * work in a temporary directory made by the test home helpers.
 */
#include "settings/step_list_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/testing/test_home.h"
#include "settings/mail_file_of_step.h"
#include "settings/step_commands.h"

namespace rv {
namespace {

// Builds a model with every row checked, since no disabled entries are given, and the given rows
// selected.
StepListModel Model(const std::vector<std::string>& lines, const std::vector<int>& selected = {}) {
  StepListModel model;
  model.Load(lines, {}, 0);
  model.SetSelection(selected);
  return model;
}

TEST(StepCommands, TreeHoldsEveryCategoryAndEntryInOrder) {
  std::vector<std::string> flat;
  // std::function lets the lambda call itself; each level adds two spaces of indent before the
  // node text and its image number.
  std::function<void(const std::vector<CommandNode>&, const std::string&)> walk =
      [&](const std::vector<CommandNode>& nodes, const std::string& indent) {
        for (const CommandNode& node : nodes) {
          flat.push_back(indent + node.text + " " + std::to_string(node.image));
          walk(node.children, indent + "  ");
        }
      };
  // The flattening is depth-first, parent before children, so order inside each category is
  // compared as well.
  walk(StepCommandTree(), "");
  const std::vector<std::string> expected = {"General 0",
                                             "  Start an application 8",
                                             "  Open a document 15",
                                             "  Send keystrokes 7",
                                             "  Focus a window 3",
                                             "  Print a document 13",
                                             "  Message 16",
                                             "  Reminder 14",
                                             "  Play a sound 1",
                                             "  DDE Command 2",
                                             "  Comment 16",
                                             "Internet 10",
                                             "  FTP 10",
                                             "    FTP Quick Send 10",
                                             "    FTP Quick Retrieve 10",
                                             "    FTP Login 10",
                                             "    FTP Rename 10",
                                             "    FTP Upload 10",
                                             "    FTP Download 10",
                                             "    FTP Delete 10",
                                             "    FTP Make Directory 10",
                                             "    FTP Remove Directory 10",
                                             "    FTP Logout 10",
                                             "    FTP Change Directory 10",
                                             "  E-Mail 10",
                                             "    Check for mail 10",
                                             "    Send Message 10",
                                             "  Connection 10",
                                             "    Dial-up 10",
                                             "System 9",
                                             "  Reboot 9",
                                             "  Shutdown 9",
                                             "  Quit Runvane 9",
                                             "  Logout 9",
                                             "File I/O 17",
                                             "  Copy a file 17",
                                             "  Move a file 17",
                                             "  Rename a file 17",
                                             "  Delete a file 17",
                                             "  Create a directory 17",
                                             "  Remove a directory 17",
                                             "  Change directory 17",
                                             "BASIC Scripting 6",
                                             "  Run a BASIC script 6",
                                             "Flow Control 11",
                                             "  Pause 4",
                                             "  Wait for a window 4",
                                             "  Loop 11",
                                             "Recorder 5",
                                             "  Record events 5"};
  EXPECT_EQ(flat, expected);
}

TEST(StepCommands, ImagesFollowTheKeywordExactly) {
  // FTPLIST: gets the same image as the unknown lines even though FTPLISTDIR: is known, so the
  // keyword must match whole.
  const std::vector<std::pair<std::string, int>> rows = {
      {"SEND: 0,\"50\",abc", 7},
      {"FOCUS: Report", 3},
      {"START: \"x\",\"\",0,\"0\"", 8},
      {"OS: Logout", 9},
      {"SOUND: \"\",2", 1},
      {"PAUSE: 5 seconds", 4},
      {"WAIT: \"t\",1,0,1,2,\"\"", 4},
      {"DDE: \"a\",\"b\",\"c\",0", 2},
      {"SCRIPT: \"x.bas\"", 6},
      {"RECORD: \"r\"", 5},
      {"OPEN: \"d\"", 15},
      {"PRINT: \"d\"", 13},
      {"MESSAGE: \"m\",0", 16},
      {"REM: \"c\"", 16},
      {"REMINDER: \"r\",5", 14},
      {"CD: \"/tmp\"", 17},
      {"REMDIR: \"d\"", 17},
      {"BEGINLOOP: \"\"", 11},
      {"ENDLOOP: 3", 11},
      {"CHECKMAIL: x", 10},
      {"FTPLISTDIR: x", 10},
      {"FTPDNLOADEX: \"a\",\"b\",0", 10},
      {"INTERNET: \"c\",1", 10},
      // Case, a missing colon and an empty line are unknown.
      {"Start: \"x\"", 12},
      {"START \"x\"", 12},
      {"", 12},
      {"FTPLIST: x", 12}};
  for (const auto& [line, image] : rows)
    EXPECT_EQ(ImageForLine(line), image) << line;
}

TEST(StepCommands, FixedLinesNeedNoEditor) {
  // An entry with a fixed line returns it; an entry that needs an editor (FTP Login) or a category
  // name (System) returns nullopt.
  EXPECT_EQ(FixedStepLine("Reboot"), "OS: Reboot Computer");
  EXPECT_EQ(FixedStepLine("Shutdown"), "OS: Shutdown Windows");
  EXPECT_EQ(FixedStepLine("Quit Runvane"), "OS: Shutdown Runvane");
  EXPECT_EQ(FixedStepLine("Logout"), "OS: Logout");
  EXPECT_EQ(FixedStepLine("FTP Logout"), "FTPLOGOUT: \"Current\"");
  EXPECT_EQ(FixedStepLine("FTP Login"), std::nullopt);
  EXPECT_EQ(FixedStepLine("System"), std::nullopt);
}

TEST(StepListModel, LoadUnchecksListedRowsAndSkipsWhatNamesNoRow) {
  StepListModel model;
  // Of the five entries counted, "2" and "0" uncheck C and A, "x" fails to parse, "9" names no row
  // and "-1" is negative.
  model.Load({"A", "B", "C", "D"}, {"2", "x", "9", "-1", "0", "3"}, 5);
  // "3" is beyond the count of five entries.
  std::vector<bool> checked;
  for (const StepRow& row : model.Rows())
    checked.push_back(row.checked);
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false, true}));
  // DisabledSteps lists the unchecked indices in row order, not in the order they were given.
  EXPECT_EQ(model.DisabledSteps(), (std::vector<std::string>{"0", "2"}));
  EXPECT_TRUE(model.SelectedRows().empty());
}

TEST(StepListModel, AddGoesBeforeTheFirstSelectedRowOrAtTheEnd) {
  StepListModel none = Model({"A", "B"});
  none.AddStep("PAUSE: 1 seconds");
  EXPECT_EQ(none.Lines(), (std::vector<std::string>{"A", "B", "PAUSE: 1 seconds"}));

  // Selection 2 and 4 puts the new line at index 2; the selected C and E shift to 3 and 5, while
  // the new row is checked and unselected.
  StepListModel some = Model({"A", "B", "C", "D", "E"}, {2, 4});
  some.AddStep("NEW: x");
  EXPECT_EQ(some.Lines(), (std::vector<std::string>{"A", "B", "NEW: x", "C", "D", "E"}));
  EXPECT_TRUE(some.Rows()[2].checked);
  EXPECT_FALSE(some.Rows()[2].selected);
  EXPECT_EQ(some.SelectedRows(), (std::vector<int>{3, 5}));

  const uint64_t before = some.Revision();
  // An empty line is ignored outright: neither the count nor the revision changes.
  some.AddStep("");
  EXPECT_EQ(some.Count(), 6);
  EXPECT_EQ(some.Revision(), before);
}

TEST(StepListModel, LoopPairEnclosesTheWholeListWhateverIsSelected) {
  // Runs once with no selection and once with row 1 selected; both must give the same lines.
  for (const std::vector<int>& selected : {std::vector<int>{}, std::vector<int>{1}}) {
    StepListModel model = Model({"A", "B"}, selected);
    model.AddStep("ENDLOOP: 3");
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"BEGINLOOP: \"\"", "A", "B", "ENDLOOP: 3"}));
    for (const StepRow& row : model.Rows())
      EXPECT_TRUE(row.checked);
  }
}

TEST(StepListModel, UpAndDownMoveSelectedBlocks) {
  struct Row {
    const char* what;
    std::vector<int> selected;
    bool up;
    std::vector<std::string> lines;
    std::vector<int> selected_after;
  };
  // Each row holds a description, the selection, the direction, the expected lines and the
  // selection afterwards. "apart up" swaps row 1 with 0, then 3 with 2, giving B, A, D, C selected
  // at 0 and 2; "last of block at bottom stays" returns false because the last selected row is the
  // bottom one, though row 1 alone could move.
  const std::vector<Row> rows = {
      {"block up", {1, 2}, true, {"B", "C", "A", "D"}, {0, 1}},
      {"top block stays", {0, 1}, true, {"A", "B", "C", "D"}, {0, 1}},
      {"apart up", {1, 3}, true, {"B", "A", "D", "C"}, {0, 2}},
      {"block down", {0, 1}, false, {"C", "A", "B", "D"}, {1, 2}},
      {"last stays", {3}, false, {"A", "B", "C", "D"}, {3}},
      {"last of block at bottom stays", {1, 3}, false, {"A", "B", "C", "D"}, {1, 3}},
      {"nothing selected", {}, false, {"A", "B", "C", "D"}, {}},
  };
  for (const Row& row : rows) {
    StepListModel model;
    // Row B starts unchecked so the check below can follow it wherever it moves.
    model.Load({"A", "B", "C", "D"}, {"1"}, 1);
    model.SetSelection(row.selected);
    const bool moved = row.up ? model.MoveSelectedUp() : model.MoveSelectedDown();
    EXPECT_EQ(model.Lines(), row.lines) << row.what;
    EXPECT_EQ(model.SelectedRows(), row.selected_after) << row.what;
    const std::vector<std::string> unchanged = {"A", "B", "C", "D"};
    // The return value must be true exactly when the lines changed.
    EXPECT_EQ(moved, row.lines != unchanged) << row.what;
    // The check mark travels with its line.
    for (const StepRow& step : model.Rows())
      EXPECT_EQ(step.checked, step.line != "B") << row.what;
  }
}

TEST(StepListModel, PasteSplitsEveryLineEndAndKeepsOrder) {
  StepListModel appended = Model({"X"});
  // A trailing CR LF adds no empty row: two lines give two rows after X.
  appended.Paste("A\r\nB\r\n");
  EXPECT_EQ(appended.Lines(), (std::vector<std::string>{"X", "A", "B"}));
  EXPECT_TRUE(appended.Rows()[1].checked && appended.Rows()[2].checked);
  // Pasted lines are taken as they are; "A" has no keyword and gets the unknown image.
  EXPECT_EQ(ImageForLine(appended.Rows()[1].line), StepImage::Unknown);

  StepListModel inserted = Model({"X", "Y", "Z"}, {1, 2});
  // CR, LF and CR LF each end a line, and two CR LF pairs in a row give one empty row; pasting at
  // row 1 pushes the selected Y and Z to 6 and 7.
  inserted.Paste("A\rB\nC\r\n\r\nD");
  EXPECT_EQ(inserted.Lines(), (std::vector<std::string>{"X", "A", "B", "C", "", "D", "Y", "Z"}));
  EXPECT_EQ(inserted.SelectedRows(), (std::vector<int>{6, 7}));

  StepListModel empty = Model({"X"});
  // Empty text adds no rows.
  empty.Paste("");
  EXPECT_EQ(empty.Count(), 1);
}

TEST(StepListModel, CopyTakesSelectedLinesWithCrLf) {
  StepListModel model = Model({"A", "B", "C"}, {0, 2});
  // Rows 0 and 2 each get CR LF, B is skipped; clearing the selection gives empty text.
  EXPECT_EQ(model.CopyText(), "A\r\nC\r\n");
  model.SetSelection({});
  EXPECT_EQ(model.CopyText(), "");
}

TEST(StepListModel, RemoveNotesTheMailBodyFileAndRemoveAllDoesNot) {
  const std::string dir = testing::MakeTempDir();
  const std::string body = dir + "20260101101010123";
  const std::string unrelated = dir + "unrelated";
  const std::string smtp = "SMTP: \"mail\",\"me@x\",\"you@x\",\"\",\"Hi\",\"" + body + "\"";
  // A subject with a comma still names its own body file.
  const std::string body2 = dir + "20260101101010124";
  const std::string commas = "SMTP: \"mail\",\"me@x\",\"you@x\",\"\",\"a,b\",\"" + body2 + "\"";
  // Counting five commas in a line that merely mentions "SMTP: " would name
  // the unrelated file here.
  const std::string comment = "REM: \"note\",SMTP: a,b,c,d,\"" + unrelated + "\"";
  // Only `body` is written to disk; the other paths exist only inside lines.
  testing::WriteFile(body, "Hello\r\n");

  // Rows 1 to 3 go; the comment row's path must not be noted, so only body and body2 come back, in
  // removal order.
  StepListModel model = Model({"A", smtp, commas, comment, "B"}, {1, 2, 3});
  model.RemoveSelected();
  EXPECT_EQ(model.Lines(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(model.TakeRemovedMailFiles(), (std::vector<std::string>{body, body2}));
  // A second take is empty because the first one cleared the noted list.
  EXPECT_TRUE(model.TakeRemovedMailFiles().empty());
  // The task file may still name it: deleting is the saver's business.
  EXPECT_TRUE(std::filesystem::exists(body));

  StepListModel all = Model({smtp, "A"});
  // RemoveAll notes nothing even though the removed row named a body.
  all.RemoveAll();
  EXPECT_EQ(all.Count(), 0);
  EXPECT_TRUE(all.TakeRemovedMailFiles().empty());
}

TEST(StepListModel, RemovedBodiesLeaveOutThoseStillNeeded) {
  const std::string body = testing::MakeTempDir() + "20260101101010125";
  const std::string smtp = "SMTP: \"mail\",\"me@x\",\"you@x\",\"\",\"Hi\",\"" + body + "\"";
  using Files = std::vector<std::string>;

  // A pasted copy still sends this body: removing the original keeps it,
  // removing the last row that names it hands it over.
  StepListModel copies = Model({smtp, "A", smtp}, {0});
  // After this removal the remaining copy sits at index 1, which is selected and removed next, so
  // only then is the body handed over.
  copies.RemoveSelected();
  EXPECT_EQ(copies.TakeRemovedMailFiles(), Files{});
  copies.SetSelection({1});
  copies.RemoveSelected();
  EXPECT_EQ(copies.TakeRemovedMailFiles(), Files{body});

  // Cut keeps the body for the paste that follows, and so does a removed
  // line pasted back before storing.
  StepListModel cut = Model({"A", smtp}, {1});
  const std::string text = cut.CopyText();
  // Keep mode notes nothing, so the take is empty even though no row names the body at that point.
  cut.RemoveSelected(StepListModel::MailFiles::Keep);
  EXPECT_EQ(cut.TakeRemovedMailFiles(), Files{});
  cut.SetSelection({0});
  cut.Paste(text);
  EXPECT_EQ(cut.Lines(), (Files{smtp, "A"}));
  cut.SetSelection({0});
  // Removing the pasted-back row in Delete mode notes the body, but pasting the text again at the
  // end makes a row name it, so the take filters it out.
  cut.RemoveSelected();
  cut.Paste(text);
  EXPECT_EQ(cut.TakeRemovedMailFiles(), Files{});

  // Loading another task forgets what the last one removed.
  cut.SetSelection({1});
  cut.RemoveSelected();
  // Row 1 is the SMTP line, so it is noted, then Load clears the noted list before any take.
  cut.Load({"A"}, {}, 0);
  EXPECT_EQ(cut.TakeRemovedMailFiles(), Files{});
}

TEST(StepListModel, MailFileIsTheSixthValueByItsFullPathOnly) {
  // The sixth quoted value of an SMTP line is the body path; an SMTP line with fewer values gives
  // "0", and another keyword gives an empty string even with the same values.
  EXPECT_EQ(MailFileOfStep("SMTP: \"s\",\"f\",\"t\",\"\",\"x\",\"/d/123\""), "/d/123");
  EXPECT_EQ(MailFileOfStep("SMTP: \"s\",\"f\""), "0");
  EXPECT_EQ(MailFileOfStep("START: \"s\",\"f\",\"t\",\"\",\"x\",\"/d/123\""), "");
  // A relative name is never deleted: "0" here would be a file of the
  // program's working directory.
  const std::string dir = testing::MakeTempDir();
  const std::filesystem::path old = std::filesystem::current_path();
  // The working directory moves to the temp dir so a relative "0" would resolve to the file
  // written there; it is restored before the assertion.
  std::filesystem::current_path(dir);
  testing::WriteFile(dir + "0", "x");
  DeleteMailFileOfStep("SMTP: \"s\",\"f\"");
  std::filesystem::current_path(old);
  EXPECT_TRUE(std::filesystem::exists(dir + "0"));
}

TEST(StepListModel, TestRunsTheSelectionElseTheCheckedRows) {
  StepListModel model;
  // Entries "0" and "2" uncheck A and C, so without a selection only B is tested, under the task
  // caption.
  model.Load({"A", "B", "C"}, {"0", "2"}, 2);
  EXPECT_EQ(model.TestLines(), (std::vector<std::string>{"B"}));
  EXPECT_STREQ(model.TestCaption(), "&Test Task");
  model.SetSelection({0});
  EXPECT_EQ(model.TestLines(), (std::vector<std::string>{"A"}));
  EXPECT_STREQ(model.TestCaption(), "&Test Step");
  // Selection order does not matter: rows 2 and 0 still give A, C in list order, and two rows pick
  // the plural caption.
  model.SetSelection({2, 0});
  EXPECT_EQ(model.TestLines(), (std::vector<std::string>{"A", "C"}));
  EXPECT_STREQ(model.TestCaption(), "&Test Steps");

  StepListModel unchecked;
  unchecked.Load({"A", "B"}, {"0", "1"}, 2);
  // With nothing checked and nothing selected there is nothing to test.
  EXPECT_TRUE(unchecked.TestLines().empty());
}

TEST(StepListModel, LoopBlocksAreCheckedWithTheirMessages) {
  const std::string nested = "Runvane does not currently support nested loops.";
  const std::string unclosed =
      "The block is illegal.  Please ensure all BEGINLOOPs have a corresponding ENDLOOP.";
  const std::string more_ends =
      "There are more EndLoops than BeginLoops.  Please check your task again.";
  struct Row {
    std::vector<std::string> lines;
    bool valid;
    std::vector<std::string> messages;
  };
  const std::string begin = "BEGINLOOP: \"\"";
  // Each row holds the lines, the expected validity and the expected message texts in order; three
  // begins before one end give two nested messages and nothing else.
  const std::vector<Row> rows = {
      {{}, true, {}},
      {{begin, "A", "ENDLOOP: 2", begin, "ENDLOOP: 3"}, true, {}},
      {{begin, begin, "ENDLOOP: 2", "ENDLOOP: 3"}, false, {nested}},
      {{begin, begin, begin, "ENDLOOP: 2"}, false, {nested, nested}},
      {{"ENDLOOP: 2"}, false, {more_ends}},
      {{begin}, false, {unclosed}},
      {{begin, "ENDLOOP: 2", "ENDLOOP: 2"}, false, {more_ends}},
      // A closed block followed by a stray end and a new unclosed begin.
      {{"ENDLOOP: 1", begin}, false, {unclosed}},
  };
  for (const Row& row : rows) {
    StepListModel model = Model(row.lines);
    const LoopBlockCheck check = model.ValidateLoopBlocks();
    EXPECT_EQ(check.valid, row.valid) << ::testing::PrintToString(row.lines);
    std::vector<std::string> texts;
    for (const MessageRequest& message : check.messages) {
      texts.push_back(message.text);
      const bool is_nested = message.text == nested;
      // Caption and icon follow the message kind: nested messages are informational, every other
      // one is a warning titled Illegal Block.
      EXPECT_EQ(message.caption, is_nested ? "Nested Loop Detected" : "Illegal Block");
      EXPECT_EQ(message.icon, is_nested ? MessageIcon::Information : MessageIcon::Warning);
    }
    EXPECT_EQ(texts, row.messages) << ::testing::PrintToString(row.lines);
  }
}

TEST(StepListModel, EditScriptTakesThePathOfTheOneSelectedScriptLine) {
  // Row 0's path holds a space that must survive; row 2 is a second SCRIPT line, so selecting both
  // rules out editing.
  StepListModel model = Model({"SCRIPT: \"/home/u/my script.bas\"", "A", "SCRIPT: \"b.bas\""});
  // Nothing is selected, so there is no single script row.
  EXPECT_FALSE(model.CanEditScript());
  model.SetSelection({0});
  EXPECT_TRUE(model.CanEditScript());
  EXPECT_EQ(model.ScriptPathOfSelection(), "/home/u/my script.bas");
  model.SetSelection({0, 2});
  EXPECT_FALSE(model.CanEditScript());
  model.SetSelection({1});
  EXPECT_FALSE(model.CanEditScript());
}

TEST(StepListModel, OnlyLinesAndOrderCountAsChanges) {
  StepListModel model = Model({"A", "B"});
  uint64_t revision = model.Revision();
  model.SetChecked(0, false);
  model.SetSelection({1});
  EXPECT_EQ(model.Revision(), revision);
  // B is already the last row, so moving it down fails and leaves the revision.
  EXPECT_FALSE(model.MoveSelectedDown());
  EXPECT_EQ(model.Revision(), revision);
  EXPECT_TRUE(model.MoveSelectedUp());
  EXPECT_NE(model.Revision(), revision);
  revision = model.Revision();
  model.ReplaceStep(0, "C");
  EXPECT_NE(model.Revision(), revision);
  EXPECT_EQ(model.Lines(), (std::vector<std::string>{"C", "A"}));
  // ReplaceStep kept the checked state of the row it changed, and A stays unchecked from
  // SetChecked.
  EXPECT_TRUE(model.Rows()[0].checked);
  EXPECT_FALSE(model.Rows()[1].checked);
}

}  // namespace
}  // namespace rv
