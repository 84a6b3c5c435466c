// The spooler-change source: lpstat's listings read into queue states (with
// a stand-in lpstat), and the watch that compares them on its own thread.

#include "platform/spooler_change_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>

#include "platform/lpstat_print_spooler.h"
#include "platform/manual_dispatcher.h"
#include "platform/testing/test_home.h"

namespace rv {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Answers with the states a test lines up; the last one repeats.
class ScriptedSpooler final : public PrintSpooler {
 public:
  // Shared by the test and the spooler the watch owns, so the test can line up answers and count
  // looks while the watch thread reads them; the mutex guards both.
  struct Shared {
    std::mutex mutex;
    std::deque<Result<PrintQueueState>> answers;
    int looks = 0;
  };
  explicit ScriptedSpooler(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  Result<PrintQueueState> QueueState() override {
    std::lock_guard lock(shared_->mutex);
    ++shared_->looks;
    Result<PrintQueueState> answer = shared_->answers.front();
    // The front is popped only while more than one remains, so with answers A and B the looks get
    // A, B, B, B and so on.
    if (shared_->answers.size() > 1) shared_->answers.pop_front();
    return answer;
  }

 private:
  std::shared_ptr<Shared> shared_;
};

PrintQueueState Jobs(std::set<std::string> unfinished, long newest) {
  return PrintQueueState{std::move(unfinished), newest};
}

struct SpoolerWatch : ::testing::Test {
  ManualDispatcher main_thread;
  std::shared_ptr<ScriptedSpooler::Shared> shared = std::make_shared<ScriptedSpooler::Shared>();
  int changes = 0;
  std::vector<std::string> unavailable;

  // The 5 ms interval keeps the tests fast; events only bump the fixture's fields when main_thread
  // runs its pending work, which keeps them on the test's thread.
  std::unique_ptr<SpoolerChangeWatch> Start() {
    return std::make_unique<SpoolerChangeWatch>(
        std::make_unique<ScriptedSpooler>(shared), main_thread,
        SpoolerChangeWatch::Events{[this] { ++changes; },
                                   [this](const std::string& why) { unavailable.push_back(why); }},
        5ms);
  }
  int Looks() {
    std::lock_guard lock(shared->mutex);
    return shared->looks;
  }
  // Runs main-thread work until every lined-up answer was taken and looked
  // at again at least `extra` times.
  void LookedAtAll(int extra = 3) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    int wanted = 0;
    {
      std::lock_guard lock(shared->mutex);
      // Example: nine answers lined up before any look, with extra 3, give 0 + 9 + 3 = 12, since
      // the ninth look takes the last answer and three more looks repeat it.
      wanted = shared->looks + static_cast<int>(shared->answers.size()) + extra;
    }
    while (Looks() < wanted && std::chrono::steady_clock::now() < until)
      main_thread.WaitAndRunPending(5ms);
    // Runs work that the last looks posted after the final wait.
    main_thread.RunPending();
  }
};

TEST_F(SpoolerWatch, JobsAppearingFinishingOrRemovedAreEachAChange) {
  // Traced through Watch: after the baseline, changes come at office-5 appearing, lab-6 appearing,
  // office-5 finishing, newest 7 and the empty list, five in all; the error and the unchanged
  // answers post nothing.
  shared->answers = {
      Jobs({}, 4),                      // baseline
      Jobs({}, 4),                      // nothing new
      Jobs({"office-5"}, 5),            // a job appears
      Jobs({"office-5", "lab-6"}, 6),   // another one
      Jobs({"lab-6"}, 6),               // the first finished
      MakeError("connection refused"),  // a failed look is passed over
      Jobs({"lab-6"}, 6),               // same as before the failure
      Jobs({"lab-6"}, 7),               // a job came and went between looks
      Jobs({}, 7),                      // the last one removed
  };
  auto watch = Start();
  LookedAtAll();
  // Destroying the watch joins its thread before the counts are read.
  watch.reset();
  EXPECT_EQ(changes, 5);
  EXPECT_TRUE(unavailable.empty());
}

TEST_F(SpoolerWatch, ASessionWithoutASpoolerIsToldOnceAndNotLookedAtAgain) {
  // This one answer would repeat, but the failed first look ends the thread, so no later look
  // happens.
  shared->answers = {MakeError("lpstat: Scheduler is not running.")};
  auto watch = Start();
  // Waits up to 2000 × 10 ms, twenty seconds, for the report to be posted and run.
  for (int i = 0; i < 2000 && unavailable.empty(); ++i)
    main_thread.WaitAndRunPending(10ms);
  std::this_thread::sleep_for(100ms);  // twenty intervals
  main_thread.RunPending();
  EXPECT_THAT(unavailable, ElementsAre("lpstat: Scheduler is not running."));
  EXPECT_EQ(Looks(), 1);
  EXPECT_EQ(changes, 0);
}

TEST_F(SpoolerWatch, ChangesNotYetDeliveredAreDroppedWithTheWatch) {
  shared->answers = {Jobs({}, 1), Jobs({"a-2"}, 2)};
  auto watch = Start();
  const auto until = std::chrono::steady_clock::now() + 20s;
  // Waits for the change to be posted without running it.
  while (main_thread.PendingCount() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(1ms);
  // Only one: later looks repeat the second answer, which equals the last state, so nothing more
  // is posted.
  ASSERT_EQ(main_thread.PendingCount(), 1u);
  watch.reset();
  // The posted work still runs here, but it finds alive false and skips the callback.
  main_thread.RunPending();
  EXPECT_EQ(changes, 0);
}

// A stand-in lpstat: its listings come from files the test writes.
struct Lpstat : ::testing::Test {
  std::string folder = testing::MakeTempDir("lpstat");
  std::string program = folder + "lpstat";
  // The script fails with the scheduler message when a file named down exists. It prints the
  // unfinished file for -o and the all file for -W all -o, and rejects any other arguments.
  Lpstat() {
    testing::WriteFile(program,
                       "#!/bin/sh\n"
                       "if [ -e \"" +
                           folder +
                           "down\" ]; then\n"
                           "  echo 'lpstat: Scheduler is not running.' >&2; exit 1\n"
                           "fi\n"
                           "case \"$*\" in\n"
                           "  '-o') cat \"" +
                           folder +
                           "unfinished\" ;;\n"
                           "  '-W all -o') cat \"" +
                           folder +
                           "all\" ;;\n"
                           "  *) echo \"lpstat: unknown $*\" >&2; exit 2 ;;\n"
                           "esac\n");
    ::chmod(program.c_str(), 0755);
  }
};

TEST_F(Lpstat, ReadsTheUnfinishedJobsAndTheNewestOne) {
  testing::WriteFile(
      folder + "unfinished",
      "office-12               alice          1024   Sun 13 Dec 2026 10:00:00 UTC\n"
      "lab-printer-13          bob            2048   Sun 13 Dec 2026 10:01:00 UTC\n");
  testing::WriteFile(
      folder + "all",
      "office-9                alice          1024   Sun 13 Dec 2026 09:00:00 UTC\n"
      "office-12               alice          1024   Sun 13 Dec 2026 10:00:00 UTC\n"
      "lab-printer-13          bob            2048   Sun 13 Dec 2026 10:01:00 UTC\n"
      "office-14               alice          1024   Sun 13 Dec 2026 10:02:00 UTC\n");
  LpstatPrintSpooler spooler(program);
  Result<PrintQueueState> state = spooler.QueueState();
  ASSERT_TRUE(state) << state.error();
  // The unfinished set comes from the -o listing and is ordered, while the newest job, 14, comes
  // from the -W all -o listing.
  EXPECT_THAT(state->unfinished, ElementsAre("lab-printer-13", "office-12"));
  EXPECT_EQ(state->newest_job, 14);

  testing::WriteFile(folder + "unfinished", "");
  testing::WriteFile(folder + "all", "");
  state = spooler.QueueState();
  ASSERT_TRUE(state) << state.error();
  // Empty listings give a state equal to a default one.
  EXPECT_EQ(*state, PrintQueueState{});
}

TEST_F(Lpstat, NoSchedulerOrNoLpstatFailsWithTheReason) {
  testing::WriteFile(folder + "down", "");
  Result<PrintQueueState> down = LpstatPrintSpooler(program).QueueState();
  ASSERT_FALSE(down);
  EXPECT_EQ(down.error(), "lpstat: Scheduler is not running.");

  // A path that holds no program fails with an error that names the path.
  Result<PrintQueueState> missing = LpstatPrintSpooler(folder + "no-lpstat").QueueState();
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error(), ::testing::HasSubstr("no-lpstat"));
}

}  // namespace
}  // namespace rv
