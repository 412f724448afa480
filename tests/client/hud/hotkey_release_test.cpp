// The release of the action-bar hotkeys: one table of key, focus,
// modifiers, interlude and vehicle tool bar against what was used, the
// main bar's shown page, and the action-bar table's own entries used by
// the base world.
#include "client/hud/actionbar/hotkey_release.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "recording_action_bar_world.h"

namespace client::hud::test {
namespace {

using Strings = std::vector<std::string>;

// The digits run upward from 0 at 22, so the keys 1 to 8 are 23 to 30 and a digit's slot is its
// code minus kDigit1. F1 to F8 are 97 to 104 in the same way.
constexpr uint32_t kDigit1 = 23, kDigit5 = 27, kDigit8 = 30, kDigit9 = 31, kDigit0 = 22;
constexpr uint32_t kF1 = 97, kF3 = 99, kF8 = 104, kF9 = 105;
constexpr uint32_t kRightShift = 115, kLeftShift = 116, kRightCtrl = 117, kLeftCtrl = 118,
                   kRightAlt = 119, kLeftAlt = 120;

// Answers the release code's questions from plain fields and writes each use down as text, so a
// test can compare what was used, and in which order, with a list of strings.
class RecordingReleaseWorld : public HotkeyReleaseWorld {
 public:
  std::set<uint32_t> held;
  bool interlude = false, vehicleBar = false;
  // Table position where the main bar's shown page begins; function keys count from here, digits
  // do not.
  int32_t firstPosition = 0;
  Strings used;

  bool keyHeld(uint32_t key) override { return held.count(key) != 0; }
  bool playerInInterlude() override { return interlude; }
  bool vehicleBarShown() override { return vehicleBar; }
  void useVehicleBarEntry(int32_t slot) override {
    used.push_back("vehicle bar entry " + std::to_string(slot));
  }
  void useVehicleBarSlot(int32_t slot) override {
    used.push_back("vehicle bar slot " + std::to_string(slot));
  }
  void useTableEntry(int32_t position) override {
    used.push_back("table " + std::to_string(position));
  }
  int32_t mainBarFirstPosition() override { return firstPosition; }
};

class HotkeyReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override { SetHotkeyReleaseWorld(&world_); }
  // The world is a member of the fixture and is destroyed with it, so the pointer is taken back.
  // The base world test below also relies on none being installed.
  void TearDown() override { SetHotkeyReleaseWorld(nullptr); }

  RecordingReleaseWorld world_;
};

// The rows also fix the order of the checks. Codes 135 and 1000 are turned away before the
// interlude is looked at, and so is a key with focus. An interlude then consumes any other key,
// even a letter or Ctrl+F3. After that a held modifier stops the key before the vehicle bar is
// asked. Using an entry does not count as consuming the key: only the interlude rows expect true.
TEST_F(HotkeyReleaseTest, OneKeyTable) {
  const struct Case {
    const char* name;
    uint32_t key;
    bool focus;
    std::set<uint32_t> modifiers;
    bool interlude, vehicleBar;
    bool consumed;
    Strings used;
  } cases[] = {
      {"F1", kF1, false, {}, false, false, false, {"table 0"}},
      {"F3", kF3, false, {}, false, false, false, {"table 2"}},
      {"F8", kF8, false, {}, false, false, false, {"table 7"}},
      {"F9", kF9, false, {}, false, false, false, {}},
      {"digit 1", kDigit1, false, {}, false, false, false, {"table 8"}},
      {"digit 8", kDigit8, false, {}, false, false, false, {"table 15"}},
      {"digit 9", kDigit9, false, {}, false, false, false, {}},
      {"digit 0", kDigit0, false, {}, false, false, false, {}},
      {"Ctrl+F3", kF3, false, {kLeftCtrl}, false, false, false, {}},
      {"right Ctrl+F3", kF3, false, {kRightCtrl}, false, false, false, {}},
      {"Alt+F3", kF3, false, {kLeftAlt}, false, false, false, {}},
      {"right Alt+5", kDigit5, false, {kRightAlt}, false, true, false, {}},
      {"Shift+5", kDigit5, false, {kLeftShift}, false, false, false, {}},
      {"right Shift+F3", kF3, false, {kRightShift}, false, true, false, {}},
      {"F3 with focus", kF3, true, {}, false, false, false, {}},
      {"5 with focus in an interlude", kDigit5, true, {}, true, false, false, {}},
      {"F3 in an interlude", kF3, false, {}, true, false, true, {}},
      {"Ctrl+F3 in an interlude", kF3, false, {kLeftCtrl}, true, false, true, {}},
      {"a letter in an interlude", 50, false, {}, true, false, true, {}},
      {"5 on the vehicle bar", kDigit5, false, {}, false, true, false, {"vehicle bar slot 4"}},
      {"F3 on the vehicle bar", kF3, false, {}, false, true, false, {"vehicle bar entry 2"}},
      {"code 135", 135, false, {}, true, true, false, {}},
      {"code 1000", 1000, false, {}, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.held = c.modifiers;
    world_.interlude = c.interlude;
    world_.vehicleBar = c.vehicleBar;
    // The world is shared by all rows, so the list is emptied to show only this row's uses.
    world_.used.clear();
    EXPECT_EQ(HotkeyRelease(c.key, c.focus), c.consumed);
    EXPECT_EQ(world_.used, c.used);
  }
}

TEST_F(HotkeyReleaseTest, FunctionKeysUseTheMainBarsShownPage) {
  world_.firstPosition = 24;
  HotkeyRelease(kF3, false);
  HotkeyRelease(kDigit1, false);
  // F3 is the third key, so 24 + 2 = 26. Digit 1 stays at position 8 whatever page is shown.
  EXPECT_EQ(world_.used, (Strings{"table 26", "table 8"}));
}

// Runs without the recording release world, so the key goes through to the real table and from
// there to the action bar world. Digit 2 maps to position 8 + 1 = 9, the entry filled here.
TEST(HotkeyReleaseBaseWorldTest, UsesTheTablesEntry) {
  RecordingActionBarWorld bars;
  SetActionBarWorld(&bars);
  // The table is a single instance shared by the program, so it is emptied before and after the
  // test to keep entries from leaking between tests.
  ActionBarTable::instance().clear();
  ActionBarInfo& entry = ActionBarTable::instance().at(9);
  entry._cType = kBarAction;
  entry.setItemId(4);
  entry._cPress = 1;
  EXPECT_FALSE(HotkeyRelease(kDigit1 + 1, false));
  EXPECT_EQ(bars.acts, Strings{"action 4"});
  // The release also resets the entry's pressed mark, which was set to 1 above.
  EXPECT_EQ(entry._cPress, 0);
  ActionBarTable::instance().clear();
  // The recording world is a local variable and must not stay installed after the test returns.
  SetActionBarWorld(nullptr);
}

}  // namespace
}  // namespace client::hud::test
