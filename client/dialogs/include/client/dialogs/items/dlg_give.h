#pragma once
// CDlgGive ("give.xml"): the gift to another player without a trade
// window. The game opens it when the user, in give mode, clicks a player:
// it shows the target's name, the inventory item picked (or none) with
// its count, and the gold. The count box keeps its number within 0 and
// the item's count as it is typed; OK checks both sides' states and asks
// the server once (351). Typed numbers beyond the 32-bit range count as
// 0. The server's answer is the game's. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"

namespace client::dialogs {

class CDlgGive : public SingleDialog<CDlgGive> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgGive";
  static constexpr std::string_view kLayout = "give.xml";
  // The slot byte of a gift without an item, and the target kind of a
  // player.
  static constexpr uint8_t kNoItem = 255;
  static constexpr uint8_t kPlayerTarget = 0;
  // The character state of praying.
  static constexpr int32_t kPrayState = 13;
  // The mouse cursor the open dialog selects.
  static constexpr int32_t kOpenCursor = 1;

  ~CDlgGive() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls, the count box's change callback among them, and
  // brings the dialog to the front.
  void onInitDlg() override;
  // A left click on OK gives (give()); on cancel or the window's close
  // button, close(). 2 for these, 0 for everything else.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Opens for the player of the MPID with the inventory slot's item (255
  // or an empty slot: gold alone); nothing happens, false, for a player
  // not in view. Each opening replaces the previous target and item.
  bool open(const orvix::kernel::bxMPID& target, uint8_t slot);
  // The count box's text changed: a number other than the count becomes
  // the count, kept within 0 and the maximum, and the box shows it.
  void onCountChanged();
  // OK's checks and request: true when 351 went out. The user's own death,
  // prayer or battle closes the dialog with its hint; the target's battle
  // or prayer keeps it open. Amounts out of range are corrected in the
  // boxes and nothing is sent; a count and gold of 0 send nothing.
  bool give();
  // Hides the dialog and sets the mouse operation back to normal.
  void close();

  bool isOpen() const { return open_ != 0; }
  uint8_t targetKind() const { return targetKind_; }
  const orvix::kernel::bxMPID& targetId() const { return target_; }
  const std::string& targetName() const { return targetName_; }
  uint8_t itemSlot() const { return slot_; }
  int32_t count() const { return count_; }
  int32_t maxCount() const { return maxCount_; }
  uint32_t itemTypeId() const { return itemType_; }
  int32_t gold() const { return gold_; }

  orvix::engine::Widget* okButton() const { return ok_.get(); }
  orvix::engine::Widget* cancelButton() const { return cancel_.get(); }
  orvix::engine::Widget* titleLabel() const { return title_.get(); }
  orvix::engine::Widget* itemLabel() const { return itemLabel_.get(); }
  orvix::engine::GUI_edit* countBox() const { return countBox_.get(); }
  orvix::engine::Widget* countLabel() const { return countLabel_.get(); }
  orvix::engine::Widget* goldBox() const { return goldBox_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgGive() = default;

  // The hints of the user's own state that close the dialog; true when
  // one was shown.
  bool refusedByUserState();
  // The hints of the target's state that keep it open.
  bool refusedByTargetState();
  void showItemControls(bool shown);

  orvix::utils::AutoRef<orvix::engine::Widget> ok_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancel_;
  orvix::utils::AutoRef<orvix::engine::Widget> title_;
  orvix::utils::AutoRef<orvix::engine::Widget> itemLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> countBox_;
  orvix::utils::AutoRef<orvix::engine::Widget> countLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> goldBox_;
  uint8_t open_ = 0;
  uint8_t targetKind_ = kPlayerTarget;
  orvix::kernel::bxMPID target_{};
  std::string targetName_;
  uint8_t slot_ = kNoItem;
  int32_t count_ = 0;
  int32_t maxCount_ = 0;
  uint32_t itemType_ = 0;
  int32_t gold_ = 0;
};

}  // namespace client::dialogs
