// The recording file format: what the writer writes reads back the same,
// and every damaged or cut-off file is refused whole, saying where.

#include "platform/journal/journal_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/journal/journal_writer.h"
#include "platform/testing/test_home.h"

namespace rv {
namespace {

using ::testing::HasSubstr;

const Journal kSample{{
    {1500, JournalEventType::Motion, 0, 640, 480},
    {12, JournalEventType::ButtonDown, 1, 640, 480},
    {80, JournalEventType::ButtonUp, 1, 640, 480},
    {300, JournalEventType::KeyDown, 38, 640, 480},
    {45, JournalEventType::KeyUp, 38, 0, 32767},
}};

TEST(JournalFile, WritesTheDocumentedLinesAndReadsThemBack) {
  const std::string text = FormatJournal(kSample);
  EXPECT_EQ(text,
            "RUNVANE-JOURNAL 1\n"
            "1500 motion 0 640 480\n"
            "12 button-down 1 640 480\n"
            "80 button-up 1 640 480\n"
            "300 key-down 38 640 480\n"
            "45 key-up 38 0 32767\n"
            "end 5\n");
  Result<Journal> read = ParseJournal(text, "macro.dat");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, kSample);

  Result<Journal> empty = ParseJournal(FormatJournal(Journal{}), "empty.dat");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->events.empty());
}

TEST(JournalFile, AcceptsCrLfLinesAndAMissingLastLineEnd) {
  Result<Journal> read =
      ParseJournal("RUNVANE-JOURNAL 1\r\n20  key-down\t38 1 2\r\nend 1", "macro.dat");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->events, (std::vector<JournalEvent>{{20, JournalEventType::KeyDown, 38, 1, 2}}));
}

TEST(JournalFile, RefusesDamagedFilesSayingWhereAndWhat) {
  const std::string header = "RUNVANE-JOURNAL 1\n";
  const std::string event = "10 key-down 38 1 2\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "macro.dat: the file is empty"},
      {"hello\n", "macro.dat:1: not a Runvane recording"},
      {"\x7f"
       "ELF\x02\x01",
       "macro.dat:1: not a Runvane recording"},
      {"RUNVANE-JOURNAL 2\nend 0\n",
       "macro.dat:1: the recording has format version 2; this program reads version 1"},
      {"RUNVANE-JOURNAL one\n", "macro.dat:1: the format version \"one\" is not a number"},
      // Cut off: no end line, or cut inside the last event.
      {header, "macro.dat:2: the file ends without its end line (\"end 0\")"},
      {header + event + event, "macro.dat:4: the file ends without its end line (\"end 2\")"},
      {header + event + "10 key-do", "macro.dat:3: expected an event"},
      {header + event + "10 key-down 38 1", "macro.dat:3: expected an event"},
      // A lost or added line shows in the count.
      {header + event + "end 2\n",
       "macro.dat:3: the end line counts 2 events, but the file holds 1"},
      {header + event + "end\n", "macro.dat:3: the end line must be \"end\" and the number"},
      {header + event + "end 1\n" + event, "macro.dat:4: text after the end line"},
      {header + "\n" + event, "macro.dat:2: expected an event (delay, type, detail, x, y)"},
      {header + event + "10 key-down 38 1 2 3\n", "found 6 fields"},
      // Numbers: no signs, no fractions, within their ranges.
      {header + "-5 key-down 38 1 2\nend 1\n", "macro.dat:2: the delay \"-5\" is not a whole"},
      {header + "86400001 motion 0 1 2\nend 1\n", "the delay \"86400001\""},
      {header + "99999999999999999999 motion 0 1 2\nend 1\n", "the delay \"9999"},
      {header + "1.5 motion 0 1 2\nend 1\n", "the delay \"1.5\""},
      {header + "1 key-press 38 1 2\nend 1\n", "macro.dat:2: unknown event type \"key-press\""},
      {header + "1 key-up 7 1 2\nend 1\n",
       "the key code \"7\" is not a whole number from 8 to 255"},
      {header + "1 key-down 256 1 2\nend 1\n", "the key code \"256\""},
      {header + "1 button-down 0 1 2\nend 1\n", "the button \"0\" is not a whole number from 1"},
      {header + "1 motion 3 1 2\nend 1\n", "a motion event has 0 for its detail, found \"3\""},
      {header + "1 motion 0 32768 2\nend 1\n", "the position \"32768\" is not a whole number"},
      {header + "1 motion 0 1 +2\nend 1\n", "the position \"+2\""},
  };
  for (const Case& c : cases) {
    Result<Journal> read = ParseJournal(c.text, "macro.dat");
    ASSERT_FALSE(read) << "accepted: " << c.text;
    EXPECT_THAT(read.error(), HasSubstr(c.error)) << c.text;
  }
}

TEST(JournalFile, WritesWholeFilesAndReadsThemWithTheirNameInErrors) {
  const std::string dir = testing::MakeTempDir();
  ASSERT_TRUE(WriteJournalFile(dir + "macro.dat", kSample));
  Result<Journal> read = ReadJournalFile(dir + "macro.dat");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, kSample);

  // A file cut short inside a number, as a crash of a careless writer would
  // leave it: the last event still reads ("3276"), the missing end line
  // gives it away.
  std::string text = FormatJournal(kSample);
  testing::WriteFile(dir + "cut.dat", text.substr(0, text.size() - 8));
  Result<Journal> cut = ReadJournalFile(dir + "cut.dat");
  ASSERT_FALSE(cut);
  EXPECT_THAT(cut.error(), HasSubstr(dir + "cut.dat:7: the file ends without its end line"));

  Result<Journal> missing = ReadJournalFile(dir + "none.dat");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error(), HasSubstr(dir + "none.dat"));
}

}  // namespace
}  // namespace rv
