#pragma once
// The single-instance dialog of the item, character and social dialogs.
// X derives SingleDialog<X, Base>, where Base is the toolkit's
// CDlgSingleton or a class derived from it, and names its registry slot
// with `static constexpr std::string_view kFamilyClass` (the slot comes
// from the client's slot table, or is a slot of its own where there is no
// table, as in tests) and its layout file with
// `static constexpr std::string_view kLayout`.
//
// X::Instance() finds or creates the object (OnCreate (false, false) on
// first use); X::isCreated() and X::isShow() never create it; X::destroy()
// hands the object to the dialog manager and frees the slot at once.
// X::FamilyLayoutPath() is the layout's path in the GUI folder.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/dialog_slot.h"

namespace client::dialogs {

template <class X, class Base = orvix::engine::CDlgSingleton>
class SingleDialog : public Base {
  static_assert(std::is_base_of_v<orvix::engine::CDlgSingleton, Base>,
                "a single dialog keeps its object in the dialog registry");

 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  static inline uint32_t slot = kNoSlot;

  static X* Instance() {
    if (slot == kNoSlot) slot = client::hud::FamilySlotFor(X::kFamilyClass);
    return orvix::engine::CDlgSingleton::instanceOf<X>();
  }
  static X* existing() {
    if (slot == kNoSlot) return nullptr;
    return static_cast<X*>(orvix::engine::CDlgSingleton::slotDialog(slot));
  }
  static bool isCreated() { return existing() != nullptr; }
  static bool isShow() {
    const X* dialog = existing();
    return dialog != nullptr && dialog->orvix::engine::CDlgBase::isShow();
  }
  static void destroy() {
    X* dialog = existing();
    if (dialog == nullptr) return;
    orvix::engine::ReleaseDialogSlot(dialog);
    orvix::engine::CDlgMgr::instance().destroyDialog(dialog);
  }
  static std::string FamilyLayoutPath() { return client::hud::FamilyLayoutPath(X::kLayout); }

 protected:
  SingleDialog() = default;
};

}  // namespace client::dialogs
