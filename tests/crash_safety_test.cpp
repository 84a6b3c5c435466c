// The task file survives the death of the program that saves it and a disk
// that fills up during a save: afterwards it is always a whole task file,
// the old one or the new one, never a mix or a stump.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "common/task.h"
#include "common/task_file_writer.h"
#include "common/task_list.h"
#include "platform/testing/test_home.h"
#include "tests/process.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// A list of `count` tasks with enough steps and details that one save takes
// several write calls' worth of time.
std::unique_ptr<RVTaskList> MakeList(const std::string& path, int count, const std::string& tag) {
  auto list = std::make_unique<RVTaskList>(path);
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<RVTask> task = list->Add();
    task->TaskName = tag + " task " + std::to_string(i);
    task->Frequency = 1;
    task->Interval = i + 1;
    task->Active = true;
    for (int s = 0; s < 20; ++s)
      task->Steps.push_back("PAUSE: " + std::to_string(s) + " seconds");
    task->Details.assign(20, std::string(200, static_cast<char>('a' + i % 26)));
  }
  return list;
}

int RemoveLeftovers(const std::string& folder, const std::string& keep) {
  int removed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().string() != keep) removed += fs::remove(entry.path()) ? 1 : 0;
  }
  return removed;
}

TEST(CrashSafety, KilledAtAnyMomentOfASaveLeavesTheOldOrTheNewFile) {
  const std::string folder = testing::MakeTempDir("kill");
  const std::string path = folder + "TASKS.RVD";
  const std::unique_ptr<RVTaskList> old_list = MakeList(path, 30, "Old");
  const std::unique_ptr<RVTaskList> new_list = MakeList(path, 40, "New");
  const std::string old_text = SerializeTaskFile(*old_list);
  const std::string new_text = SerializeTaskFile(*new_list);
  // Kills land anywhere from before the first save to a few saves in, on a
  // fast disk or a slow, loaded one.
  const auto timing = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE((i % 2 ? old_list : new_list)->SaveToFile());
  const auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - timing)
                           .count() /
                       4;

  constexpr int kKills = 1000;
  std::mt19937 random(20261213);
  std::uniform_int_distribution<long> delay_us(0, 3 * save_us + 500);
  int saw_old = 0, saw_new = 0, killed_mid_save = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      for (;;) {
        (void)new_list->SaveToFile();
        (void)old_list->SaveToFile();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const std::string text = testing::ReadFile(path);
    ASSERT_TRUE(text == old_text || text == new_text)
        << "kill " << kill << " left " << text.size() << " bytes that are neither file";
    ASSERT_TRUE(RVTaskList::IsValidTaskFile(path));
    (text == old_text ? saw_old : saw_new)++;
    // A kill between creating the temporary file and renaming it leaves
    // that file behind; it never replaces the task file.
    killed_mid_save += RemoveLeftovers(folder, path);
  }
  RVTaskList loaded(path);
  EXPECT_TRUE(loaded.LoadFromFile());
  EXPECT_TRUE(loaded.Count() == 30 || loaded.Count() == 40);
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
  ::testing::Test::RecordProperty("kills", kKills);
  ::testing::Test::RecordProperty("killed_mid_save", killed_mid_save);
  std::cout << "kills " << kKills << ", old file " << saw_old << ", new file " << saw_new
            << ", killed between temporary file and rename " << killed_mid_save << "\n";
}

// Runs the helper that adds a task and saves, and checks that the failed
// save said why and changed nothing.
void ExpectFailedSaveKeepsTheFile(const std::string& folder, const std::string& path,
                                  const std::vector<std::string>& env) {
  const std::string before = testing::ReadFile(path);
  testing::ChildProcess helper({HARDENING_HELPER, "save", path}, env, folder + "../helper.out");
  EXPECT_EQ(helper.Wait(std::chrono::seconds(60)), 1);
  const std::string output = testing::ReadFile(folder + "../helper.out");
  EXPECT_NE(output.find("No space left on device"), std::string::npos) << output;
  EXPECT_NE(output.find(path), std::string::npos) << output;
  EXPECT_EQ(testing::ReadFile(path), before);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("filler", 0) == 0) continue;
    EXPECT_EQ(entry.path().string(), path) << "left behind";
  }
}

TEST(CrashSafety, AFullDiskDuringASaveReportsTheErrorAndKeepsTheOldFile) {
  for (const char* fault : {"write", "fsync"}) {
    SCOPED_TRACE(fault);
    const std::string folder = testing::MakeTempDir("full") + "data/";
    fs::create_directory(folder);
    const std::string path = folder + "TASKS.RVD";
    ASSERT_TRUE(MakeList(path, 3, "Kept")->SaveToFile());
    ExpectFailedSaveKeepsTheFile(
        folder, path,
        {std::string("LD_PRELOAD=") + FAULT_INJECTION_LIBRARY, "RUNVANE_FAULT_PATH=.tmp-",
         std::string("RUNVANE_FAULT=") + fault});
  }
}

// A real full file system where the test may mount one (as root with the
// right to mount); the preloaded fault above covers the rest.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& folder) : folder_(folder) {
    fs::create_directory(folder_);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(CrashSafety, ARealFullFileSystemKeepsTheOldFile) {
  const std::string folder = testing::MakeTempDir("tmpfs") + "data/";
  SmallFileSystem small(folder);
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string path = folder + "TASKS.RVD";
  ASSERT_TRUE(MakeList(path, 3, "Kept")->SaveToFile());
  {
    std::ofstream filler(folder + "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  ExpectFailedSaveKeepsTheFile(folder, path, {});
}

}  // namespace
}  // namespace rv
