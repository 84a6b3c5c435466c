// RECORD: a missing file fails with both texts; an existing one is handed to
// the run's journal control on the main thread; a refused file fails the
// step; the run's end waits for the replay unless the task is stopped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "common/task_list.h"
#include "launcher/testing_host.h"
#include "platform/journal_control.h"

namespace rv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::TestingHost;
using namespace std::chrono_literals;

// What the run's journal control was asked, kept beyond the control's life
// (the run lets it go at its end).
struct JournalLog {
  std::vector<std::string> calls;
  std::string failure;
  std::atomic<bool> playing{false};
};

class LoggedJournal final : public JournalControl {
 public:
  LoggedJournal(JournalLog& log, const ManualDispatcher& main) : log_(log), main_(main) {}
  void SetRecordFileName(const std::string&) override {}
  std::string RecordFileName() const override { return {}; }
  Result<void> StartRecord() override { return {}; }
  Result<void> StopRecord() override { return {}; }
  void SetPlayBackFileName(const std::string& file) override { file_ = file; }
  std::string PlayBackFileName() const override { return file_; }
  Result<void> PlayBack() override {
    log_.calls.push_back("PlayBack " + file_ +
                         (main_.IsMainThread() ? "" : " off the main thread"));
    if (!log_.failure.empty()) return MakeError(log_.failure);
    return {};
  }
  bool PlayingBack() const override { return log_.playing.load(); }

 private:
  JournalLog& log_;
  const ManualDispatcher& main_;
  std::string file_;
};

struct RecordStep : ::testing::Test {
  TestingHost host;
  RVTaskList list;
  JournalLog journal;
  std::string dir = testing::MakeTempDir();

  std::unique_ptr<RVTaskInterpreter> Start(std::vector<std::string> steps) {
    auto task = list.Add();
    task->TaskName = "T";
    task->Steps = std::move(steps);
    task->StepCount = static_cast<int32_t>(task->Steps.size());
    auto run = std::make_unique<RVTaskInterpreter>(
        host, task, std::make_unique<LoggedJournal>(journal, host.dispatcher_));
    run->Start();
    return run;
  }
  // Does the main thread's share until the run is over or `limit` is up.
  static bool RunUntilFinished(TestingHost& host, RVTaskInterpreter& run,
                               std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!run.Finished() && std::chrono::steady_clock::now() < end)
      host.dispatcher_.WaitAndRunPending(5ms);
    host.dispatcher_.RunPending();
    return run.Finished();
  }
  int Run(std::vector<std::string> steps) {
    std::unique_ptr<RVTaskInterpreter> run = Start(std::move(steps));
    EXPECT_TRUE(RunUntilFinished(host, *run, 60s));
    return run->FinalStatus();
  }
};

TEST_F(RecordStep, AMissingFileFailsTheTaskWithTheLogLineAndTheStatusText) {
  const std::string file = dir + "none.dat";
  EXPECT_EQ(Run({"RECORD: \"" + file + "\"", "MESSAGE: \"not reached\",0"}), StepStatus::Failed);
  const std::string text = "Runvane Recording file: '" + file + "' not found.";
  EXPECT_THAT(host.LogLines(), Contains("T::" + text));
  EXPECT_THAT(host.notifications, Contains(HasSubstr(") T: " + text)));
  EXPECT_THAT(host.notifications, Contains(HasSubstr("Task FAILED: T")));
  EXPECT_THAT(host.LogLines(), Not(Contains(HasSubstr("not reached"))));
  EXPECT_TRUE(journal.calls.empty());
}

TEST_F(RecordStep, AnExistingFileIsPlayedOnTheMainThreadAndARefusedOneFailsTheStep) {
  const std::string file = dir + "macro.dat";
  testing::WriteFile(file, "RUNVANE-JOURNAL 1\nend 0\n");
  EXPECT_EQ(Run({"RECORD: \"" + file + "\""}), StepStatus::Okay);
  EXPECT_THAT(journal.calls, ElementsAre("PlayBack " + file));

  journal.failure = "cannot play back " + file + ":2: the file ends without its end line";
  EXPECT_EQ(Run({"RECORD: \"" + file + "\""}), StepStatus::Failed);
  EXPECT_THAT(host.LogLines(), Contains("T::(!) RECORD: " + journal.failure));
}

TEST_F(RecordStep, TheRunEndsWhenTheReplayHasEndedOrTheTaskIsStopped) {
  const std::string file = dir + "macro.dat";
  testing::WriteFile(file, "RUNVANE-JOURNAL 1\nend 0\n");
  journal.playing = true;
  std::unique_ptr<RVTaskInterpreter> run = Start({"RECORD: \"" + file + "\""});
  // The step returned at once; the run stays until the replay is over.
  EXPECT_FALSE(RunUntilFinished(host, *run, 500ms));
  EXPECT_THAT(journal.calls, ElementsAre("PlayBack " + file));
  journal.playing = false;
  EXPECT_TRUE(RunUntilFinished(host, *run, 60s));
  EXPECT_EQ(run->FinalStatus(), StepStatus::Okay);

  journal.playing = true;
  run = Start({"RECORD: \"" + file + "\""});
  EXPECT_FALSE(RunUntilFinished(host, *run, 300ms));
  run->Terminate();
  EXPECT_TRUE(RunUntilFinished(host, *run, 60s));
}

}  // namespace
}  // namespace rv
