/*
 * Checks naming against a fixed moment and the "-2" suffix, the CR LF round trip, lone CR and LF
 * line ends, a missing file, and a failed write into a directory that does not exist.
 */
#include "settings/mail_body_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/atomic_file.h"
#include "platform/testing/test_home.h"

namespace rv {
namespace {

TEST(MailBodyFile, NamedAfterTheMomentUnpaddedAndNeverATakenName) {
  const std::string dir = testing::MakeTempDir();
  const TDateTime moment = EncodeDateTime({{2026, 1, 11}, {9, 5, 7, 42}});
  const std::string first = NewMailFileName(dir, moment);
  // 2026, 1, 11, 9, 5, 7, 42 run together unpadded give 202611195742.
  EXPECT_EQ(first, dir + "202611195742");
  ASSERT_TRUE(SaveMailBody(first, "a"));
  const std::string second = NewMailFileName(dir, moment);
  // Saving under the first name takes it, so the next call appends "-2".
  EXPECT_EQ(second, dir + "202611195742-2");
}

TEST(MailBodyFile, LinesEndInCrLfAndLoadBack) {
  const std::string path = testing::MakeTempDir() + "body";
  ASSERT_TRUE(SaveMailBody(path, "Hello,\n\nbye"));
  EXPECT_EQ(*ReadWholeFile(path), "Hello,\r\n\r\nbye\r\n");
  MailBody loaded = LoadMailBody(path);
  EXPECT_EQ(loaded.status, MailBody::Status::kLoaded);
  EXPECT_EQ(loaded.body, "Hello,\n\nbye");

  // Mixes a lone CR and a LF, with no final line end.
  std::ofstream(path, std::ios::binary) << "one\rtwo\nthree";
  EXPECT_EQ(LoadMailBody(path).body, "one\ntwo\nthree");
  EXPECT_EQ(LoadMailBody(path + "-missing").status, MailBody::Status::kMissing);
}

TEST(MailBodyFile, AFileThatCannotBeWrittenFails) {
  EXPECT_FALSE(SaveMailBody(testing::MakeTempDir() + "no/such/dir/body", "x"));
}

}  // namespace
}  // namespace rv
