// SPDX-License-Identifier: MIT
// Save slots on a real X server (run_on_xvfb.sh), as a reader does them:
// at a choice, slot 3 is saved from the save screen (F2); the reader takes
// an entry and quits. Started again, the player offers the autosave, which
// goes on after the choice; slot 3 loaded from the screen shows the choice
// again, and the other entry may be taken.

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/store/record_file.h"
#include "desktop/reader_input.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

namespace fs = std::filesystem;
using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::RunProcess;
using tsuzuri::testing::TempDir;

constexpr uint32_t kKeysymF2 = 0xffbf;
constexpr uint32_t kKeysymRight = 0xff53;
constexpr uint32_t kKeysymS = 0x73;
constexpr uint32_t kKeysymL = 0x6c;
constexpr uint32_t kKeysym1 = 0x31;
constexpr uint32_t kKeysymDown = 0xff54;
constexpr uint16_t kAltMask = 8;  // XCB_MOD_MASK_1

// How long a step may take before the test gives up on it.
constexpr std::chrono::seconds kSlotStepLimit{20};

// The player's windows titled title, once count of them are shown.
std::vector<uint32_t> Shown(XClient& x, const char* title, size_t count,
                            const std::atomic<bool>& ended) {
  std::vector<uint32_t> found;
  WaitWhileRunning(ended, kSlotStepLimit,
                   [&] { return (found = x.FindWindows("tsuzuri", title)).size() >= count; });
  return found.size() >= count ? found : std::vector<uint32_t>();
}

// The choice window: the one of the two untitled windows that is not Form1.
uint32_t ChoiceWindow(XClient& x, uint32_t form1, const std::atomic<bool>& ended) {
  for (uint32_t window : Shown(x, "   ", 2, ended)) {
    if (window != form1) return window;
  }
  return 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

// Past the time after a choice shows in which no key decides.
void PastTheGuard() { std::this_thread::sleep_for(std::chrono::milliseconds(2 * kChoiceGuardMs)); }

// Moves the save screen from slot 1 to slot 3 and presses the button of key.
void OnSlotThree(XClient& x, uint32_t screen, uint32_t key) {
  Pause();
  x.SendKey(screen, kKeysymRight, 0);
  x.SendKey(screen, kKeysymRight, 0);
  x.SendKey(screen, key, kAltMask);
}

class X11SaveSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_.Root() / "story");
    store::WriteRec(home_.Path("story/msg.txt"),
                    u"一\\P\\?%右,%左@(右へ\\P終わり)@(左へ\\P終わり)@", 1);
  }

  // Starts the player on the story; play then drives it; returns its events.
  std::string Play(const char* events, const std::function<void(const std::atomic<bool>&)>& play) {
    std::atomic<bool> ended{false};
    ProcessResult result;
    std::thread player([&] {
      result = RunProcess(
          {TSUZURI_DESKTOP_BINARY, "--no-audio", "--events", home_.Path(events),
           home_.Path("story")},
          ProcessOptions{.env = {"HOME=" + home_.Path(), "XDG_CONFIG_HOME=" + home_.Path("config"),
                                 "XDG_DATA_HOME=" + home_.Path("data")},
                         .limit = std::chrono::seconds(40)});
      ended = true;
    });
    play(ended);
    player.join();
    EXPECT_FALSE(result.timed_out) << result.err;
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadText(home_.Path(events));
  }

  bool SlotThreeSaved() {
    if (!fs::exists(home_.Root() / "data" / "tsuzuri" / "saves")) return false;
    for (const auto& entry : fs::directory_iterator(home_.Root() / "data" / "tsuzuri" / "saves")) {
      if (entry.path().filename().string().ends_with("-slot-3.json")) return true;
    }
    return false;
  }

  XClient x_;
  TempDir home_;
};

TEST_F(X11SaveSlots, SaveAtAChoiceQuitContinueAndLoadTheChoiceAgain) {
  if (!OnX11()) GTEST_SKIP() << "not on X11";
  if (!x_.Connected()) GTEST_SKIP() << "no X connection";
  bool saved = false;
  std::string reached;
  const std::string first = Play("first.jsonl", [&](const std::atomic<bool>& ended) {
    const std::vector<uint32_t> form1 = Shown(x_, "   ", 1, ended);
    if (form1.empty()) return;
    Pause();
    x_.SendKey(form1[0], kKeysymReturn, 0);
    const uint32_t choice = ChoiceWindow(x_, form1[0], ended);
    if (choice == 0) return;
    reached = "the choice";
    Pause();
    x_.SendKey(choice, kKeysymF2, 0);
    const std::vector<uint32_t> screen = Shown(x_, "セーブ・ロード", 1, ended);
    if (screen.empty()) return;
    reached = "the save screen";
    OnSlotThree(x_, screen[0], kKeysymS);
    saved = WaitWhileRunning(ended, kSlotStepLimit, [&] { return SlotThreeSaved(); });
    x_.AskToClose(screen[0]);
    PastTheGuard();
    x_.SendKey(choice, kKeysym1, 0);
    x_.SendKey(choice, kKeysymReturn, 0);
    Pause();
    x_.SendKey(form1[0], kKeysymQ, kControlMask);
  });
  ASSERT_TRUE(saved) << "reached " << reached << ": " << first;
  ASSERT_NE(first.find("一右へ"), std::string::npos) << first;

  reached.clear();
  const std::string second = Play("second.jsonl", [&](const std::atomic<bool>& ended) {
    const std::vector<uint32_t> box = Shown(x_, "続きから", 1, ended);
    if (box.empty()) return;
    reached = "the offer to continue";
    Pause();
    x_.SendKey(box[0], kKeysymReturn, 0);  // 続きから, the default
    const std::vector<uint32_t> form1 = Shown(x_, "   ", 1, ended);
    if (form1.empty()) return;
    Pause();
    x_.SendKey(form1[0], kKeysymF2, 0);
    const std::vector<uint32_t> screen = Shown(x_, "セーブ・ロード", 1, ended);
    if (screen.empty()) return;
    reached = "the load screen";
    OnSlotThree(x_, screen[0], kKeysymL);
    const uint32_t choice = ChoiceWindow(x_, form1[0], ended);
    if (choice == 0) return;
    reached = "the choice again";
    PastTheGuard();
    x_.SendKey(choice, kKeysymDown, 0);
    x_.SendKey(choice, kKeysymReturn, 0);
    Pause();
    x_.SendKey(form1[0], kKeysymQ, kControlMask);
  });
  // Went on from the autosave after the choice, then took the other entry of slot 3's choice.
  const size_t went_on = second.find("一右へ");
  const size_t offered = second.find("\"(2):左\"", went_on == std::string::npos ? 0 : went_on);
  ASSERT_NE(went_on, std::string::npos) << "reached " << reached << ": " << second;
  ASSERT_NE(offered, std::string::npos) << "the choice was not shown again: " << second;
  EXPECT_NE(second.find("一左へ", offered), std::string::npos) << second;
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
