// SEND's throughput against xdotool's "type --delay 0" on the same private
// Xvfb server in the same run: 2,000 characters of letters, capitals,
// digits and punctuation typed into the test client's window, each tool
// timed from its first key to the last character received by the window,
// and every character checked there. Goal: at least as fast as xdotool with
// no character lost or wrong.

#include <cstdio>
#include <random>
#include <string>

#include "bench/median.h"
#include "launcher/send_keys.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/desktop/testing/xvfb.h"
#include "platform/network/program_output.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kCharacters = 2000;
constexpr int kRuns = 5;

std::string MixedText() {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string digits = "0123456789";
  const std::string punctuation = ".,;:!?'\"-_=+*/\\()[]{}<>@#$%^&~|`";
  std::mt19937 random(20261213);
  std::string text;
  while (text.size() < kCharacters) {
    const std::string* pool = nullptr;
    switch (random() % 6) {
      case 0:
      case 1:
      case 2:
        pool = &letters;
        break;
      case 3:
        pool = &capitals;
        break;
      case 4:
        pool = &digits;
        break;
      default:
        pool = &punctuation;
        break;
    }
    text += (*pool)[random() % pool->size()];
  }
  return text;
}

// The keystroke text that types `text`: the language's own signs in braces.
std::string AsKeystrokes(const std::string& text) {
  std::string keys;
  for (char c : text) {
    if (std::string("+^%()~{").find(c) != std::string::npos) {
      keys += '{';
      keys += c;
      keys += '}';
    } else {
      keys += c;
    }
  }
  return keys;
}

// Characters of `received` that differ from `sent`, plus those missing.
std::size_t Wrong(const std::string& sent, const std::string& received) {
  std::size_t wrong = sent.size() > received.size() ? sent.size() - received.size() : 0;
  for (std::size_t i = 0; i < std::min(sent.size(), received.size()); ++i)
    wrong += sent[i] != received[i];
  return wrong + (received.size() > sent.size() ? received.size() - sent.size() : 0);
}

}  // namespace

int main() {
  auto server = rv::testing::XvfbServer::Start();
  if (!server) {
    std::fprintf(stderr, "send_keys_bench: %s\n", server.error().c_str());
    return 1;
  }
  const std::string display = (*server)->Display();
  auto desktop = rv::X11Desktop::Open(display);
  auto client = rv::testing::XTestClient::Start(display);
  if (!desktop || !client) {
    std::fprintf(stderr, "send_keys_bench: no desktop or test client\n");
    return 1;
  }
  if (!(*client)->Command("open a Typing Target") ||
      !(*desktop)->SetForegroundWindow((*client)->Handle("a"))) {
    std::fprintf(stderr, "send_keys_bench: cannot focus the test client's window\n");
    return 1;
  }

  const std::string text = MixedText();
  const auto actions = rv::ParseKeystrokes(AsKeystrokes(text));
  if (!actions) {
    std::fprintf(stderr, "send_keys_bench: %s\n", actions.error().c_str());
    return 1;
  }
  std::size_t send_wrong = 0;
  std::size_t xdotool_wrong = 0;
  bool xdotool_ran = true;
  const double send_ms = rv::bench::MedianMs(kRuns, [&] {
    (*client)->ClearKeys();
    rv::SendKeystrokes(**desktop, *actions);
    send_wrong += Wrong(text, (*client)->TypedText(text.size(), 60s));
  });
  const std::string display_env = "DISPLAY=" + display;
  const double xdotool_ms = rv::bench::MedianMs(kRuns, [&] {
    (*client)->ClearKeys();
    auto ran = rv::CaptureProgram(
        {"env", display_env, "xdotool", "type", "--delay", "0", "--", text}, 120s);
    xdotool_ran = xdotool_ran && ran && ran->exit_status == 0;
    xdotool_wrong += Wrong(text, (*client)->TypedText(text.size(), 60s));
  });

  const double send_rate = kCharacters / (send_ms / 1000.0);
  const double xdotool_rate = kCharacters / (xdotool_ms / 1000.0);
  std::printf("%zu characters, median of %d runs, each until the window had them all\n",
              kCharacters, kRuns);
  std::printf("SEND               %8.0f characters/s  (%zu lost or wrong in %d runs)\n", send_rate,
              send_wrong, kRuns);
  if (!xdotool_ran) {
    std::printf("xdotool type --delay 0: did not run (is xdotool installed?)\n");
    return 1;
  }
  std::printf("xdotool --delay 0  %8.0f characters/s  (%zu lost or wrong in %d runs)\n",
              xdotool_rate, xdotool_wrong, kRuns);
  std::printf("ratio SEND / xdotool: %.2f (goal >= 1.00 with 0 lost)\n", send_rate / xdotool_rate);
  return send_wrong == 0 ? 0 : 2;
}
