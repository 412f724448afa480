#pragma once
// CDlgItemContainer ("fish.xml"): the small window of a container item
// beside the inventory. Its one cell shows the stack that the bound
// container record keeps (the record's held key and count); a right click
// takes at most one stack of it out into the first empty inventory slot,
// and an inventory stack dropped on the cell goes in, each as the
// inventory's move request (312). The content lives in the container's
// own inventory record: the window keeps only that record's slot, and the
// server's move answer changes the record. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace zephrin {
struct Item;
}

namespace client::dialogs {

class CDlgItemContainer : public SingleDialog<CDlgItemContainer> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgItemContainer";
  static constexpr std::string_view kLayout = "fish.xml";
  // A slot byte that names none.
  static constexpr uint8_t kNone = 255;
  // The location code of a drag from the cell (its position: the bound
  // container's inventory slot) and the inventory's own.
  static constexpr uint8_t kLocationContainer = 21;
  static constexpr uint8_t kLocationInventory = 1;

  ~CDlgItemContainer() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // 3: the close button hides; 4: the right click's take-out; 6: an
  // inventory stack dropped in (2 when sent). Everything else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The control's own tooltip, else the held stack's item tooltip.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // Binds the window to the container record of the inventory slot (255:
  // none) and draws the cell from it.
  void setContainerItem(uint8_t slot);
  // The bound slot (255 for none) and its record (null when unbound or
  // when the inventory is not there).
  uint8_t boundSlot() const { return slot_; }
  const zephrin::Item* containerItem() const;
  orvix::engine::GUI_cell* getCellGrid() const { return cell_.get(); }

  // Places the dialog's window to the left of the reference rectangle (x,
  // y, width, height), at x 0 when it would start below 1, at the
  // rectangle's y, its size kept, and shows the dialog.
  static void placeBeside(orvix::engine::CDlgBase& dialog, const int32_t reference[4]);

  // The right click's and the drop's requests, by themselves: false, with
  // nothing sent, when they are refused.
  bool takeOut();
  bool putIn(uint8_t inventorySlot);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgItemContainer() = default;

  uint8_t slot_ = kNone;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cell_;
};

// Opens the container of the inventory slot: bound to it, and, while the
// window is hidden, placed beside the inventory window and shown.
void OpenItemContainer(uint8_t slot);

}  // namespace client::dialogs
