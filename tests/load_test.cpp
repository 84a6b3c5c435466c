// The real launcher under load: a hundred task runs at once, and ten
// thousand commands from four processes as fast as they can send them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/preferences.h"
#include "tests/launcher_under_test.h"
#include "tests/process.h"

namespace rv {
namespace {

using namespace std::chrono_literals;
using testing::CountOf;
using testing::FiguresOf;
using testing::LauncherUnderTest;
using testing::ProcessFigures;
using testing::WaitUntil;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

TEST(Load, AHundredRunsAtOnceAllEndAndTheLauncherReturnsToIdle) {
  LauncherUnderTest launcher;
  const std::string source = testing::MakeTempDir("source");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    testing::WriteFile(source + name, std::string(16 * 1024, name[0]));
  }
  const std::string work = testing::MakeTempDir("work");
  // Pauses and file steps; every run works in a folder of its own.
  auto steps = [&](const std::string& folder) {
    return std::vector<std::string>{
        "PAUSE: 1 seconds",
        "COPY: " + Quoted(source + "*.txt") + "," + Quoted(work + folder + "/"),
        "PAUSE: 1 seconds",
        "RENAME: " + Quoted(work + folder + "/a.txt") + "," + Quoted(work + folder + "/r.txt"),
        "MAKEDIR: " + Quoted(work + folder + "/made"),
    };
  };
  constexpr int kEach = 50;
  std::vector<LauncherUnderTest::TaskSpec> tasks;
  for (int n = 0; n < kEach; ++n) {
    tasks.push_back({"Load " + std::to_string(n), steps("t" + std::to_string(n))});
  }
  launcher.WriteTasks(tasks);
  ASSERT_TRUE(launcher.StartAndWaitForServer());
  ASSERT_TRUE(
      WaitUntil([&] { return CountOf(launcher.Log(), "Runvane Launcher Started") == 1; }, 30s));
  std::this_thread::sleep_for(2s);
  const ProcessFigures idle = FiguresOf(launcher.Pid());
  RVPreferences preferences(&launcher.Store());

  // Two rounds: the second must not leave more behind than the first.
  std::vector<ProcessFigures> after;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int n = 0; n < kEach; ++n) {
      ASSERT_TRUE(launcher.Send("LAUNCH: Load " + std::to_string(n))) << n;
      std::string play = "PLAYSTEPS: ";
      for (const std::string& step : steps("p" + std::to_string(n)))
        play += step + "\r\n";
      ASSERT_TRUE(launcher.Send(play)) << n;
    }
    std::this_thread::sleep_for(500ms);
    std::cout << "round " << round << " busy: " << testing::Describe(FiguresOf(launcher.Pid()))
              << "\n";

    ASSERT_TRUE(
        WaitUntil([&] { return CountOf(launcher.Log(), "\" Ended.\n") >= 2 * kEach * round; }, 90s))
        << CountOf(launcher.Log(), "\" Ended.\n") << " runs ended";
    const std::string log = launcher.Log();
    EXPECT_EQ(CountOf(log, "::Task Started\n"), 2 * kEach * round);
    EXPECT_EQ(CountOf(log, "Step Failed."), 0) << log;
    EXPECT_EQ(launcher.FirstBrokenLogLine(), "");
    for (int n = 0; n < kEach; ++n) {
      for (const std::string& folder : {"t" + std::to_string(n), "p" + std::to_string(n)}) {
        for (const char* name : {"/r.txt", "/b.txt", "/c.txt", "/made"}) {
          EXPECT_TRUE(Exists(work + folder + name)) << folder << name;
        }
      }
    }
    // Every run is over, reaped and unmarked; what it held is given back.
    EXPECT_TRUE(WaitUntil([&] { return preferences.RunningTasks().empty(); }, 20s));
    EXPECT_TRUE(WaitUntil([&] { return FiguresOf(launcher.Pid()).threads <= idle.threads; }, 20s))
        << testing::Describe(FiguresOf(launcher.Pid()));
    EXPECT_TRUE(
        WaitUntil([&] { return FiguresOf(launcher.Pid()).open_files <= idle.open_files; }, 20s));
    // The housekeeping tick (every second) frees the finished runs.
    std::this_thread::sleep_for(1500ms);
    after.push_back(FiguresOf(launcher.Pid()));
    std::cout << "round " << round << " after: " << testing::Describe(after.back()) << "\n";
    // The next round reuses the folders.
    for (int n = 0; n < kEach; ++n) {
      for (const std::string& folder : {"t" + std::to_string(n), "p" + std::to_string(n)}) {
        std::filesystem::remove_all(work + folder);
      }
    }
  }
  std::cout << "idle: " << testing::Describe(idle) << "\n";
  // The sanitizers' own bookkeeping makes memory figures meaningless there.
  if (!kSanitized) {
    // Freed memory stays partly in the allocator's per-thread arenas after
    // the first round; the second reuses it.
    EXPECT_LE(after[0].rss_kib, idle.rss_kib + 24 * 1024);
    EXPECT_LE(after[1].rss_kib, after[0].rss_kib + 8 * 1024);
  }
  EXPECT_EQ(launcher.Stop(), 0);
}

TEST(Load, TenThousandCommandsFromFourProcessesEachRunOnce) {
  constexpr int kSenders = 4;
  // Fewer under the sanitizers, which slow every run down several times.
  const int per_sender = kSanitized ? 250 : 2500;
  LauncherUnderTest launcher;
  launcher.WriteTasks({});
  ASSERT_TRUE(launcher.StartAndWaitForServer());
  const std::string work = testing::MakeTempDir("made");
  std::this_thread::sleep_for(2s);
  const ProcessFigures idle = FiguresOf(launcher.Pid());

  const auto start = std::chrono::steady_clock::now();
  std::vector<testing::ChildProcess> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back(
        std::vector<std::string>{HARDENING_HELPER, "send", work, "s" + std::to_string(s),
                                 std::to_string(per_sender)},
        std::vector<std::string>{}, launcher.Home() + "sender" + std::to_string(s) + ".out");
  }
  for (int s = 0; s < kSenders; ++s) {
    const std::string output = launcher.Home() + "sender" + std::to_string(s) + ".out";
    EXPECT_EQ(senders[s].Wait(100s), 0) << testing::ReadFile(output);
    std::cout << "sender " << s << ": " << testing::ReadFile(output);
  }
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_TRUE(launcher.ServerAnswers());

  const int total = kSenders * per_sender;
  EXPECT_TRUE(WaitUntil([&] { return CountOf(launcher.Log(), "\" Ended.\n") >= total; }, 100s))
      << CountOf(launcher.Log(), "\" Ended.\n") << " of " << total << " runs ended";
  const auto ran = std::chrono::steady_clock::now();
  // Each command's step ran exactly once: its folder is there and the log
  // has its line once (a second run would also fail on the existing folder).
  std::map<std::string, int> runs;
  std::istringstream lines(launcher.Log());
  const std::string marker = "Task Interpreter::MAKEDIR: \"" + work;
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) ++runs[line.substr(at + marker.size())];
  }
  int missing = 0, twice = 0;
  for (int s = 0; s < kSenders; ++s) {
    for (int n = 0; n < per_sender; ++n) {
      const std::string name = "s" + std::to_string(s) + "-" + std::to_string(n);
      if (!Exists(work + name)) ++missing;
      const int count = runs[name + "\""];
      if (count == 0) ++missing;
      if (count > 1) ++twice;
    }
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(CountOf(launcher.Log(), "Step Failed."), 0);
  EXPECT_EQ(launcher.FirstBrokenLogLine(), "");
  EXPECT_TRUE(launcher.Send("UPDATE"));
  // Ten thousand finished runs are freed by the next housekeeping ticks.
  EXPECT_TRUE(WaitUntil([&] { return FiguresOf(launcher.Pid()).threads <= idle.threads; }, 20s));
  if (!kSanitized) {
    // A leak of even 2 KiB per run would pass this margin.
    EXPECT_TRUE(WaitUntil(
        [&] { return FiguresOf(launcher.Pid()).rss_kib <= idle.rss_kib + 20 * 1024; }, 20s))
        << "idle " << testing::Describe(idle) << "; now "
        << testing::Describe(FiguresOf(launcher.Pid()));
  }
  std::cout << total << " commands sent in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(sent - start).count()
            << " ms, all run after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(ran - start).count()
            << " ms; idle " << testing::Describe(idle) << ", after "
            << testing::Describe(FiguresOf(launcher.Pid())) << "\n";
  EXPECT_EQ(launcher.Stop(), 0);
}

}  // namespace
}  // namespace rv
