#pragma once
// The single-instance access of the in-game screen's dialogs: the class's
// registry slot (the client's slot table's entry, or one of its own
// allocated on first use when the table gave none), the dialog created
// hidden on first use, and the dialog when it exists. A dialog class X
// derives CDlgSingleton and HudDialogSlot<X>. Also the create hook's
// layout read, after which a dialog without its layout still belongs to
// the dialog manager (it has no window, and every operation on it skips
// its widgets). Main thread only.
#include <cstdint>
#include <string>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::hud {

template <class X>
class HudDialogSlot {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  static inline uint32_t slot = kNoSlot;

  static void takeSlot(uint32_t registrySlot) {
    if (slot == kNoSlot) slot = registrySlot;
  }
  static X* Instance() {
    if (slot == kNoSlot) orvix::engine::CDlgSingleton::allocRegistrySlot(&slot);
    return orvix::engine::CDlgSingleton::instanceOf<X>();
  }
  static X* existing() {
    return slot == kNoSlot ? nullptr
                           : static_cast<X*>(orvix::engine::CDlgSingleton::slotDialog(slot));
  }
};

// Reads the layout into the dialog; false, with the dialog registered all
// the same, when it cannot be read.
inline bool CreateFromLayout(orvix::engine::CDlgBase& dialog, const std::string& file, bool show,
                             bool topMost) {
  if (dialog.Create(file.c_str(), show, topMost)) return true;
  orvix::engine::CDlgMgr::instance().registerDialog(&dialog, topMost);
  return false;
}

}  // namespace client::hud
