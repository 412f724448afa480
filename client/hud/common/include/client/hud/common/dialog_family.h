#pragma once
// The main screen's dialog family. Every dialog of the main screen exists at
// most once; its class takes one row of the family table (layout file, where
// the object is kept, how it is created, where its always-shown flag is set,
// the static operations it publishes) and derives one of the two templates:
//
//   FamilyDialog<X>        the object in the dialog registry's slot of X;
//   StaticFamilyDialog<X>  the object in a class-wide pointer.
//
// X names its row with `static constexpr std::string_view kFamilyClass`.
// X::Instance() finds or creates the object (hidden, not top-most, its
// create hook run once); X::isShow(), X::hasInstance() and X::hide() never
// create it. X::isShow() is the class's query: on an object of a class with
// several objects, CDlgBase::isShow() asks that object. An object whose
// layout cannot be read is still kept: it has no window, is never shown and
// its control lookups answer null.
// Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/dialog_slot.h"

namespace client::hud {

enum class FamilyBase : uint8_t { kSingleton, kDialog, kMainToolbar };
enum class FamilyKeep : uint8_t { kRegistry, kStaticPointer, kNone };
// The show and top-most values the create hook hands to the layout loader.
enum class FamilyCreate : uint8_t {
  kAsAsked,        // both as the hook received them
  kNeverTopMost,   // show as received, top-most false
  kAlwaysTopMost,  // show as received, top-most true
  kAlwaysHidden,   // show false, top-most as received
  kOwnHook,        // a create hook of the class's own (show only, never top-most)
  kBaseHook,       // a base class only: the toolkit's own hook, no layout
};
// Where the always-shown flag is set.
enum class FamilyAlwaysShown : uint8_t { kNo, kHook, kConstructor, kInitDlg };
// The static operations a class publishes beside Instance.
enum FamilyStatic : uint32_t {
  kStaticIsShow = 1u << 0,
  kStaticHasInstance = 1u << 1,
  kStaticHide = 1u << 2,
  kStaticDestroy = 1u << 3,
};

struct FamilyRow {
  std::string_view className;
  FamilyBase base;
  std::string_view layout;  // file in the GUI folder; empty for the bases
  FamilyKeep keep;
  FamilyCreate create;
  FamilyAlwaysShown alwaysShown;
  uint32_t statics;               // FamilyStatic bits
  std::string_view scriptAccess;  // "global NAME", "class NAME", "function NAME" or empty
};

inline constexpr size_t kFamilyRowCount = 46;
extern const std::array<FamilyRow, kFamilyRowCount> kFamilyRows;

// The class's row; null for a class that is not in the table.
const FamilyRow* FindFamilyRow(std::string_view className);

// The GUI folder of the engine configuration joined directly with the file.
std::string FamilyLayoutPath(std::string_view layout);

// The create hook of a row: the always-shown flag where the row sets it in
// the hook (or, for kInitDlg, once the controls are bound), then the layout
// read with the show and top-most values of the row's create policy.
// False when the layout cannot be read.
bool CreateFromFamilyRow(orvix::engine::CDlgBase& dialog, const FamilyRow& row, bool show,
                         bool topMost);

// Where the registry slots come from: the client's slot table hands its
// source over at start-up. A class the source does not know (or with no
// source, as in tests) takes a slot of its own on first use.
using FamilySlotSource = std::function<bool(std::string_view className, uint32_t& slot)>;
void SetFamilySlotSource(FamilySlotSource source);
uint32_t FamilySlotFor(std::string_view className);

namespace family_detail {
// The row of the class; a class without a row is a build fault.
const FamilyRow& RowOf(std::string_view className);
}  // namespace family_detail

// Base is CDlgSingleton or a dialog base derived from it (the main tool
// bars' shared base).
template <class X, class Base = orvix::engine::CDlgSingleton>
class FamilyDialog : public Base {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  static inline uint32_t slot = kNoSlot;

  static X* Instance() {
    ensureSlot();
    return orvix::engine::CDlgSingleton::instanceOf<X>();
  }
  static X* existing() {
    return slot == kNoSlot ? nullptr
                           : static_cast<X*>(orvix::engine::CDlgSingleton::slotDialog(slot));
  }
  static bool isShow() {
    const X* dialog = existing();
    return dialog != nullptr && dialog->orvix::engine::CDlgBase::isShow();
  }
  static bool hasInstance() { return existing() != nullptr; }
  static void hide() {
    if (X* dialog = existing()) dialog->Show(false, true);
  }
  // Hands the object to the dialog manager's destroy; the slot is null
  // after, even while the manager holds the deletion back, so the next
  // Instance call makes a new object.
  static void destroy() {
    X* dialog = existing();
    if (dialog == nullptr) return;
    orvix::engine::ReleaseDialogSlot(dialog);
    orvix::engine::CDlgMgr::instance().destroyDialog(dialog);
  }
  static const FamilyRow& row() { return family_detail::RowOf(X::kFamilyClass); }

  bool OnCreate(bool show, bool topMost) override {
    if (row().create == FamilyCreate::kBaseHook)
      return orvix::engine::CDlgBase::OnCreate(show, topMost);
    return CreateFromFamilyRow(*this, row(), show, topMost);
  }

 protected:
  FamilyDialog() {
    if (row().alwaysShown == FamilyAlwaysShown::kConstructor) this->setAlwaysShow(true);
  }

 private:
  static void ensureSlot() {
    if (slot == kNoSlot) slot = FamilySlotFor(X::kFamilyClass);
  }
};

template <class X>
class StaticFamilyDialog : public orvix::engine::CDlgBase {
 public:
  // Set once by the first Instance call. The object lives until the process
  // ends; should the manager destroy it all the same, the pointer goes null
  // with it so the next Instance call builds a new one.
  // X may add to the creation by declaring its own static
  // beforeCreate(X*) and afterCreate(X*).
  static X* Instance() {
    if (pointer_ != nullptr) return pointer_;
    X* dialog = new X();
    pointer_ = dialog;
    X::beforeCreate(dialog);
    dialog->OnCreate(false, false);
    X::afterCreate(dialog);
    return pointer_;
  }
  static X* existing() { return pointer_; }
  static bool isShow() { return pointer_ != nullptr && pointer_->CDlgBase::isShow(); }
  static bool hasInstance() { return pointer_ != nullptr; }
  static void hide() {
    if (pointer_ != nullptr) pointer_->Show(false, true);
  }
  static const FamilyRow& row() { return family_detail::RowOf(X::kFamilyClass); }

  ~StaticFamilyDialog() override {
    if (static_cast<CDlgBase*>(pointer_) == this) pointer_ = nullptr;
  }

  bool OnCreate(bool show, bool topMost) override {
    return CreateFromFamilyRow(*this, row(), show, topMost);
  }

 protected:
  StaticFamilyDialog() {
    if (row().alwaysShown == FamilyAlwaysShown::kConstructor) setAlwaysShow(true);
  }
  static void beforeCreate(X* /*dialog*/) {}
  static void afterCreate(X* /*dialog*/) {}

 private:
  static inline X* pointer_ = nullptr;
};

}  // namespace client::hud
