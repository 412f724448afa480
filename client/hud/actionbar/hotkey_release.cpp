// The release of the action-bar hotkeys.
#include "client/hud/actionbar/hotkey_release.h"

#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/speed_bar.h"

namespace client::hud {

namespace {

// Turns a released key into the use of a bar entry. HotkeyRelease filters by key range, focus,
// interlude and held modifiers, then sends F1 to F8 to the main bar's current page and the digits
// to a fixed row, or both to the vehicle bar while it is shown. Its questions and uses go through
// the world set by SetHotkeyReleaseWorld, or a base object when none is set.
constexpr uint32_t kKeyCount = 135;
constexpr uint32_t kDigit1 = 23, kDigit8 = 30;
constexpr uint32_t kF1 = 97, kF8 = 104;
constexpr uint32_t kShiftKeys[2] = {115, 116};
constexpr uint32_t kCtrlKeys[2] = {117, 118};
constexpr uint32_t kAltKeys[2] = {119, 120};
constexpr int32_t kCellsPerBar = 8;
// The digits use the table's second row of eight.
constexpr int32_t kDigitFirstPosition = 8;

HotkeyReleaseWorld*& setWorld() {
  static HotkeyReleaseWorld* world = nullptr;
  return world;
}

bool eitherHeld(HotkeyReleaseWorld& world, const uint32_t (&keys)[2]) {
  return world.keyHeld(keys[0]) || world.keyHeld(keys[1]);
}

}  // namespace

void HotkeyReleaseWorld::useTableEntry(int32_t position) {
  // at() does not check its index, so this test is what keeps a page above 5 (page 6 starts at 40)
  // from reading past the table.
  if (position >= 0 && position < ActionBarTable::kEntries)
    ActionBarTable::instance().at(position).Use();
}

int32_t HotkeyReleaseWorld::mainBarFirstPosition() {
  const CDlgSpeedBar* bar = CDlgSpeedBar::existing();
  const int32_t page = bar != nullptr ? bar->page() : 0;
  // Pages count from 1: page 3 starts at position 16. No bar or page 0 gives the first row.
  return page > 0 ? (page - 1) * kCellsPerBar : 0;
}

HotkeyReleaseWorld& hotkeyReleaseWorld() {
  static HotkeyReleaseWorld base;
  return setWorld() != nullptr ? *setWorld() : base;
}

void SetHotkeyReleaseWorld(HotkeyReleaseWorld* world) { setWorld() = world; }

bool HotkeyRelease(uint32_t key, bool focus) {
  if (key >= kKeyCount || focus) return false;
  HotkeyReleaseWorld& world = hotkeyReleaseWorld();
  const bool modifier =
      eitherHeld(world, kCtrlKeys) || eitherHeld(world, kAltKeys) || eitherHeld(world, kShiftKeys);
  // Tested before the modifiers, so an interlude returns true even with Ctrl held. This is the
  // only true result; using an entry still ends in false.
  if (world.playerInInterlude()) return true;
  if (modifier) return false;
  if (key >= kF1 && key <= kF8) {
    // Key 99 gives slot 2, which on page 2 is position 10.
    const auto slot = static_cast<int32_t>(key - kF1);
    if (world.vehicleBarShown())
      world.useVehicleBarEntry(slot);
    else
      world.useTableEntry(world.mainBarFirstPosition() + slot);
  } else if (key >= kDigit1 && key <= kDigit8) {
    const auto slot = static_cast<int32_t>(key - kDigit1);
    if (world.vehicleBarShown())
      world.useVehicleBarSlot(slot);
    else
      world.useTableEntry(kDigitFirstPosition + slot);
  }
  return false;
}

}  // namespace client::hud
