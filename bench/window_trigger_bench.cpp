// One poll of the window trigger with 50 watched titles and 200 open
// windows, none of them new (goal: under 1 ms of CPU). Twice: on the test
// fake, the trigger's own share; and on a private Xvfb server with the test
// client's 200 windows, where the one window listing per poll is added (the
// X server's own work is in its process and not counted as ours).

#include <benchmark/benchmark.h>

#include "common/task_list.h"
#include "launcher/task_starter.h"
#include "launcher/window_trigger.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/testing/xvfb.h"
#include "platform/manual_timer.h"

namespace {

struct CountingStarter : rv::TaskStarter {
  int started = 0;
  void StartTask(const std::shared_ptr<rv::RVTask>&) override { ++started; }
};

void WatchFiftyTitles(rv::RVTaskList& list) {
  for (int i = 0; i < 50; ++i) {
    auto task = list.Add();
    task->TaskName = "Watcher " + std::to_string(i);
    task->WindowName = "Report " + std::to_string(i * 4) + " - Editor";
    task->Active = true;
    task->TaskTriggers = rv::TriggerBits::WindowAppears;
  }
}

void Poll(benchmark::State& state, rv::RVTaskList& list, rv::Desktop& desktop) {
  CountingStarter starter;
  rv::TRVWindowTrigger trigger(std::make_unique<rv::ManualTimer>(), starter, desktop);
  trigger.SetTaskList(&list, nullptr, nullptr);
  trigger.ToggleState(true);
  trigger.CheckTasks();  // every watched window starts its task once
  for (auto _ : state)
    trigger.CheckTasks();
  if (starter.started != 50) state.SkipWithError("every watched window should start once");
}

void PollFiftyTitlesTwoHundredWindows(benchmark::State& state) {
  rv::RVTaskList list;
  WatchFiftyTitles(list);
  rv::FakeDesktop desktop;
  for (int i = 0; i < 200; ++i)
    desktop.AddWindow("Report " + std::to_string(i) + " - Editor");
  Poll(state, list, desktop);
}
BENCHMARK(PollFiftyTitlesTwoHundredWindows)->Unit(benchmark::kMicrosecond);

// The server and its 200 windows, made once for every run of the benchmark.
struct XvfbWindows {
  std::string error;
  std::unique_ptr<rv::testing::XvfbServer> server;
  std::unique_ptr<rv::testing::XTestClient> client;
  std::unique_ptr<rv::X11Desktop> desktop;

  XvfbWindows() {
    auto started = rv::testing::XvfbServer::Start();
    if (!started) {
      error = started.error();
      return;
    }
    server = std::move(*started);
    auto opened = rv::testing::XTestClient::Start(server->Display());
    auto connected = rv::X11Desktop::Open(server->Display());
    if (!opened || !connected) {
      error = "no test client or desktop on " + server->Display();
      return;
    }
    client = std::move(*opened);
    desktop = std::move(*connected);
    for (int i = 0; i < 200; ++i) {
      if (!client->Command("open w" + std::to_string(i) + " Report " + std::to_string(i) +
                           " - Editor")) {
        error = "the test client did not open its windows";
        return;
      }
    }
  }
};

void PollFiftyTitlesTwoHundredX11Windows(benchmark::State& state) {
  static XvfbWindows windows;
  if (!windows.error.empty()) {
    state.SkipWithError(windows.error.c_str());
    return;
  }
  rv::RVTaskList list;
  WatchFiftyTitles(list);
  Poll(state, list, *windows.desktop);
}
BENCHMARK(PollFiftyTitlesTwoHundredX11Windows)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
