// The held modifier keys, by the interface's key state.
#include "client/dialogs/held_keys.h"

#include <cstdint>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/manager.h"

namespace client::dialogs {

namespace {

// The interface's key codes of the two Shift and the two Ctrl keys.
constexpr uint32_t kLeftShift = 115;
constexpr uint32_t kRightShift = 116;
constexpr uint32_t kLeftCtrl = 117;
constexpr uint32_t kRightCtrl = 118;

bool keyHeld(uint32_t left, uint32_t right) {
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  return root.isKeyDown(left) || root.isKeyDown(right);
}

}  // namespace

bool shiftHeld() { return keyHeld(kLeftShift, kRightShift); }
bool ctrlHeld() { return keyHeld(kLeftCtrl, kRightCtrl); }

}  // namespace client::dialogs
