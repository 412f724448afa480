#pragma once
// The release of an action-bar hotkey: F1-F8 and the digit keys 1-8 use
// the entry bound to them once the key comes up, unless a GUI control has
// the focus, the local player is in an interlude (then every release is
// consumed) or Ctrl, Alt or Shift is held. While the vehicle tool bar is
// shown both rows go to it; otherwise F1-F8 use the main action bar's
// shown page and the digits the table's entries 8-15. Main thread only.
#include <cstdint>

namespace client::hud {

// What the release reads and acts through. The base world holds no key,
// no interlude and no vehicle tool bar, and uses the action-bar table.
class HotkeyReleaseWorld {
 public:
  virtual ~HotkeyReleaseWorld() = default;
  // Whether the view holds the key (the engine's key code) down.
  virtual bool keyHeld(uint32_t /*key*/) { return false; }
  // The local player exists and is in an interlude.
  virtual bool playerInInterlude() { return false; }
  virtual bool vehicleBarShown() { return false; }
  // The vehicle tool bar's skill bar used directly (F1-F8, no repeat) and
  // the tool bar's own use with its repeat (the digits).
  virtual void useVehicleBarEntry(int32_t /*slot*/) {}
  virtual void useVehicleBarSlot(int32_t /*slot*/) {}
  // Uses entry position of the 40-entry table.
  virtual void useTableEntry(int32_t position);
  // The first table position of the page the main action bar shows.
  virtual int32_t mainBarFirstPosition();
};

HotkeyReleaseWorld& hotkeyReleaseWorld();
void SetHotkeyReleaseWorld(HotkeyReleaseWorld* world);

// The release of the key after its held entry was cleared; true when it
// was consumed. Codes of 135 or more use nothing.
bool HotkeyRelease(uint32_t key, bool focus);

}  // namespace client::hud
