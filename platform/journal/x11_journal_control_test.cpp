// The X11 journal control against a private Xvfb server: input injected
// with XTest while recording comes back from the file into a window of the
// test, with its keys in order and its gaps kept; damaged files replay
// nothing; replays queue; keys a recording leaves down are released.

#include "platform/journal/x11_journal_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// After the test headers: Xlib's macros (None, Bool) clash with them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/desktop/testing/xvfb.h"
#include "platform/journal/headless_journal_control.h"
#include "platform/journal/journal_reader.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/system_journal_control.h"
#include "platform/testing/test_home.h"

namespace rv {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

struct KeySeen {
  bool down;
  int keycode;
  Time time;
};

// A mapped, focused window of the test on its own connection, and another
// connection that injects input the way a user's devices would.
class X11JournalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Result<std::unique_ptr<testing::XvfbServer>> started = testing::XvfbServer::Start();
    if (!started) {
      skip_reason_ = new std::string(started.error());
      return;
    }
    server_ = started->release();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (server_ == nullptr) GTEST_SKIP() << *skip_reason_;
    dir_ = testing::MakeTempDir();
    injector_ = XOpenDisplay(server_->Display().c_str());
    receiver_ = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(injector_, nullptr);
    ASSERT_NE(receiver_, nullptr);
    window_ = XCreateSimpleWindow(receiver_, DefaultRootWindow(receiver_), 0, 0, 400, 300, 0, 0,
                                  0xFFFFFF);
    XSelectInput(receiver_, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapRaised(receiver_, window_);
    XEvent event;
    do {
      XNextEvent(receiver_, &event);
    } while (event.type != MapNotify);
    XSetInputFocus(receiver_, window_, RevertToPointerRoot, CurrentTime);
    XSync(receiver_, False);
  }

  void TearDown() override {
    if (receiver_ != nullptr) XCloseDisplay(receiver_);
    if (injector_ != nullptr) XCloseDisplay(injector_);
  }

  int Keycode(KeySym keysym) { return XKeysymToKeycode(injector_, keysym); }

  void Key(KeySym keysym) {
    XTestFakeKeyEvent(injector_, Keycode(keysym), True, CurrentTime);
    XTestFakeKeyEvent(injector_, Keycode(keysym), False, CurrentTime);
    XSync(injector_, False);
  }

  // The key events the window has received, once there are `count` of them
  // (or after a long wait, for a busy machine).
  std::vector<KeySeen> WaitForKeys(std::size_t count, std::chrono::milliseconds limit = 20s) {
    const SteadyClock::time_point end = SteadyClock::now() + limit;
    while (seen_.size() < count && SteadyClock::now() < end) {
      while (XPending(receiver_) > 0) {
        XEvent event;
        XNextEvent(receiver_, &event);
        if (event.type == KeyPress || event.type == KeyRelease)
          seen_.push_back(
              {event.type == KeyPress, static_cast<int>(event.xkey.keycode), event.xkey.time});
      }
      if (seen_.size() < count) std::this_thread::sleep_for(10ms);
    }
    return seen_;
  }

  static void WaitUntilPlayed(const JournalControl& control) {
    const SteadyClock::time_point end = SteadyClock::now() + 60s;
    while (control.PlayingBack() && SteadyClock::now() < end)
      std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(control.PlayingBack()) << "the replay did not end";
  }

  std::pair<int, int> Pointer() {
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned mask = 0;
    XQueryPointer(injector_, DefaultRootWindow(injector_), &root, &child, &x, &y, &window_x,
                  &window_y, &mask);
    return {x, y};
  }

  static testing::XvfbServer* server_;
  static std::string* skip_reason_;
  std::string dir_;
  Display* injector_ = nullptr;
  Display* receiver_ = nullptr;
  Window window_ = 0;
  std::vector<KeySeen> seen_;
};

testing::XvfbServer* X11JournalTest::server_ = nullptr;
std::string* X11JournalTest::skip_reason_ = nullptr;

TEST_F(X11JournalTest, RecordsInjectedInputAndReplaysTheSameKeysInOrderWithTheirGaps) {
  const std::string file = dir_ + "macro.dat";
  testing::WriteFile(file, "the old recording\n");
  X11JournalControl control(server_->Display());
  control.SetRecordFileName(file);
  ASSERT_TRUE(control.StartRecord());
  EXPECT_FALSE(control.StartRecord());  // one recording at a time

  XTestFakeMotionEvent(injector_, -1, 100, 50, CurrentTime);
  Key(XK_a);
  std::this_thread::sleep_for(500ms);
  Key(XK_b);
  std::this_thread::sleep_for(1000ms);
  Key(XK_c);
  // The old file stays whole until the recording is done.
  EXPECT_EQ(testing::ReadFile(file), "the old recording\n");
  ASSERT_TRUE(control.StopRecord());
  ASSERT_TRUE(control.StopRecord());  // nothing running: nothing to do

  Result<Journal> recorded = ReadJournalFile(file);
  ASSERT_TRUE(recorded) << recorded.error();
  std::vector<JournalEvent> keys;
  std::vector<std::uint32_t> since_start;
  std::uint32_t elapsed = 0;
  bool moved = false;
  for (const JournalEvent& event : recorded->events) {
    elapsed += event.delay_ms;
    if (event.type == JournalEventType::Motion && event.x == 100 && event.y == 50) moved = true;
    if (event.type != JournalEventType::KeyDown && event.type != JournalEventType::KeyUp) continue;
    keys.push_back(event);
    since_start.push_back(elapsed);
  }
  EXPECT_TRUE(moved);
  // Timed from the start of the recording, which came just before the input.
  ASSERT_FALSE(recorded->events.empty());
  EXPECT_LT(recorded->events.front().delay_ms, 10000u);
  ASSERT_EQ(keys.size(), 6u);
  const int expected_codes[] = {Keycode(XK_a), Keycode(XK_b), Keycode(XK_c)};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].type, i % 2 == 0 ? JournalEventType::KeyDown : JournalEventType::KeyUp);
    EXPECT_EQ(keys[i].detail, expected_codes[i / 2]);
  }
  const std::int64_t recorded_ab = since_start[2] - since_start[0];
  const std::int64_t recorded_bc = since_start[4] - since_start[2];
  EXPECT_GE(recorded_ab, 450);
  EXPECT_GE(recorded_bc, 950);

  // Replayed into the test's window (which saw the keys typed while
  // recording too), the pointer elsewhere meanwhile.
  EXPECT_EQ(WaitForKeys(6).size(), 6u);
  seen_.clear();
  XTestFakeMotionEvent(injector_, -1, 5, 5, CurrentTime);
  XSync(injector_, False);
  control.SetPlayBackFileName(file);
  ASSERT_TRUE(control.PlayBack());
  WaitUntilPlayed(control);
  std::vector<KeySeen> replayed = WaitForKeys(6);
  ASSERT_EQ(replayed.size(), 6u);
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    EXPECT_EQ(replayed[i].down, i % 2 == 0) << i;
    EXPECT_EQ(replayed[i].keycode, expected_codes[i / 2]) << i;
  }
  // Roughly the same gaps: a busy machine may delay one event, so the
  // margin is wide, but a replay without timing (or with the gaps swapped)
  // falls outside it.
  const std::int64_t replayed_ab = static_cast<std::int64_t>(replayed[2].time - replayed[0].time);
  const std::int64_t replayed_bc = static_cast<std::int64_t>(replayed[4].time - replayed[2].time);
  EXPECT_NEAR(replayed_ab, recorded_ab, 350);
  EXPECT_NEAR(replayed_bc, recorded_bc, 350);
  EXPECT_EQ(Pointer(), std::make_pair(100, 50));
}

TEST_F(X11JournalTest, ARecordingThatCannotBeSavedSaysWhyAndTheNextOneStarts) {
  const std::string folder = dir_ + "gone/";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  X11JournalControl control(server_->Display());
  control.SetRecordFileName(folder + "macro.dat");
  ASSERT_TRUE(control.StartRecord());
  Key(XK_a);
  ASSERT_EQ(::rmdir(folder.c_str()), 0);
  Result<void> stopped = control.StopRecord();
  ASSERT_FALSE(stopped);
  EXPECT_THAT(stopped.error(), HasSubstr(folder + "macro.dat"));

  control.SetRecordFileName(dir_ + "next.dat");
  ASSERT_TRUE(control.StartRecord());
  ASSERT_TRUE(control.StopRecord());
  EXPECT_TRUE(ReadJournalFile(dir_ + "next.dat"));
}

TEST_F(X11JournalTest, ADamagedOrMissingFileReplaysNothing) {
  const std::string file = dir_ + "cut.dat";
  Journal journal;
  journal.events.push_back({0, JournalEventType::KeyDown, Keycode(XK_x), 0, 0});
  journal.events.push_back({10, JournalEventType::KeyUp, Keycode(XK_x), 0, 0});
  const std::string text = FormatJournal(journal);
  testing::WriteFile(file, text.substr(0, text.size() - 4));
  X11JournalControl control(server_->Display());
  control.SetPlayBackFileName(file);
  Result<void> played = control.PlayBack();
  ASSERT_FALSE(played);
  EXPECT_THAT(played.error(), HasSubstr(file + ":4: "));
  EXPECT_FALSE(control.PlayingBack());

  control.SetPlayBackFileName(dir_ + "none.dat");
  played = control.PlayBack();
  ASSERT_FALSE(played);
  EXPECT_THAT(played.error(), HasSubstr(dir_ + "none.dat"));

  // A key this keyboard lacks refuses the whole file, not just that event.
  journal.events.push_back({10, JournalEventType::KeyDown, 255, 0, 0});
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(injector_, &min_code, &max_code);
  if (max_code < 255) {
    ASSERT_TRUE(WriteJournalFile(file, journal));
    control.SetPlayBackFileName(file);
    played = control.PlayBack();
    ASSERT_FALSE(played);
    EXPECT_THAT(played.error(), HasSubstr("key code 255"));
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(WaitForKeys(1, 0ms).empty());
}

TEST_F(X11JournalTest, ASecondReplayFollowsTheFirstAndHeldKeysAreReleased) {
  const std::string file = dir_ + "ab.dat";
  Journal journal;
  journal.events.push_back({0, JournalEventType::KeyDown, Keycode(XK_a), 0, 0});
  journal.events.push_back({10, JournalEventType::KeyUp, Keycode(XK_a), 0, 0});
  journal.events.push_back({300, JournalEventType::KeyDown, Keycode(XK_b), 0, 0});
  journal.events.push_back({10, JournalEventType::KeyUp, Keycode(XK_b), 0, 0});
  // Ended by a hotkey while held: the recording has its presses only.
  journal.events.push_back({10, JournalEventType::KeyDown, Keycode(XK_Control_L), 0, 0});
  journal.events.push_back({10, JournalEventType::ButtonDown, 1, 30, 40});
  ASSERT_TRUE(WriteJournalFile(file, journal));

  X11JournalControl control(server_->Display());
  control.SetPlayBackFileName(file);
  ASSERT_TRUE(control.PlayBack());
  ASSERT_TRUE(control.PlayBack());
  EXPECT_TRUE(control.PlayingBack());
  WaitUntilPlayed(control);
  std::vector<int> presses;
  for (const KeySeen& key : WaitForKeys(12))
    if (key.down) presses.push_back(key.keycode);
  const int a = Keycode(XK_a);
  const int b = Keycode(XK_b);
  const int ctrl = Keycode(XK_Control_L);
  EXPECT_THAT(presses, ::testing::ElementsAre(a, b, ctrl, a, b, ctrl));

  char keymap[32] = {};
  XQueryKeymap(injector_, keymap);
  EXPECT_EQ(keymap[ctrl / 8] & (1 << (ctrl % 8)), 0) << "Control stays held down";
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  XQueryPointer(injector_, DefaultRootWindow(injector_), &root, &child, &x, &y, &x, &y, &mask);
  EXPECT_EQ(mask & Button1Mask, 0u) << "the button stays held down";
}

TEST_F(X11JournalTest, AControlDestroyedMidReplayStopsAtOnce) {
  const std::string file = dir_ + "long.dat";
  Journal journal;
  journal.events.push_back({0, JournalEventType::KeyDown, Keycode(XK_a), 0, 0});
  journal.events.push_back({60000, JournalEventType::KeyUp, Keycode(XK_a), 0, 0});
  ASSERT_TRUE(WriteJournalFile(file, journal));
  const SteadyClock::time_point start = SteadyClock::now();
  {
    X11JournalControl control(server_->Display());
    control.SetPlayBackFileName(file);
    ASSERT_TRUE(control.PlayBack());
    WaitForKeys(1);
  }
  EXPECT_LT(SteadyClock::now() - start, 30s);
  // The key pressed by the cut replay was released.
  std::vector<KeySeen> keys = WaitForKeys(2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_FALSE(keys[1].down);
}

TEST(JournalControlWithoutDisplay, RecordingAndReplayFailSayingWhy) {
  testing::ScopedEnv no_display("DISPLAY", nullptr);
  testing::ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
  std::unique_ptr<JournalControl> control = SystemJournalControlFactory().Create();
  control->SetRecordFileName("/tmp/x.dat");
  control->SetPlayBackFileName("/tmp/y.dat");
  Result<void> recorded = control->StartRecord();
  ASSERT_FALSE(recorded);
  EXPECT_EQ(recorded.error(),
            "cannot record into /tmp/x.dat: there is no display ($DISPLAY is not set)");
  EXPECT_TRUE(control->StopRecord());
  Result<void> played = control->PlayBack();
  ASSERT_FALSE(played);
  EXPECT_EQ(played.error(),
            "cannot play back /tmp/y.dat: there is no display ($DISPLAY is not set)");
  EXPECT_FALSE(control->PlayingBack());

  // A folder that cannot take the file is found before anything is recorded.
  X11JournalControl nowhere(":987");
  nowhere.SetRecordFileName(testing::MakeTempDir() + "gone/x.dat");
  recorded = nowhere.StartRecord();
  ASSERT_FALSE(recorded);
  EXPECT_THAT(recorded.error(), HasSubstr("gone does not exist or cannot be written to"));

  // A display that does not answer says which one.
  X11JournalControl unreachable(":987");
  unreachable.SetRecordFileName(testing::MakeTempDir() + "x.dat");
  recorded = unreachable.StartRecord();
  ASSERT_FALSE(recorded);
  EXPECT_THAT(recorded.error(), HasSubstr("cannot open the X display \":987\""));
}

}  // namespace
}  // namespace rv
