#pragma once
// CDlgHomeItem ("home_bank.xml"): the item store of the player's home. It
// shows the home's item records (kept by ClientHome, which the server's
// home messages fill) in a grid of 30 cells with three page boxes; cell i
// of page 0 shows record i, and the other pages draw nothing. Every
// operation first looks for the home's key in the inventory and ends
// without a word when there is none. This store asks the server nothing:
// a deposit of an inventory item while the key is held answers
// "STRING_BANK_FULL", a withdrawal only looks for the key, and no page
// has a free slot. Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CDlgHomeItem : public SingleDialog<CDlgHomeItem> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgHomeItem";
  static constexpr std::string_view kLayout = "home_bank.xml";
  static constexpr int32_t kPageCells = 30;
  static constexpr int32_t kPageCount = 3;
  // A slot or cell byte that names none.
  static constexpr uint8_t kNone = 255;
  // The drop router's location codes of the grid and of the page boxes.
  static constexpr uint8_t kLocationHome = 22;
  static constexpr uint8_t kLocationHomePage = 25;

  ~CDlgHomeItem() override;

  bool OnCreate(bool show, bool topMost) override;
  // Box 0 ticked, the boxes and the grid taking drops, dragging from the
  // grid, the right-top labels yellow; registered with the dialog manager.
  void onInitDlg() override;
  // 3: the close button hides, a page box shows its page, a grid item is
  // selected (elsewhere on the grid the selection goes, 0). 4 on the grid:
  // the withdrawal of the cell's slot. 6: the inventory's drop router.
  // 2 when handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing only with the home's record present: the page boxes enabled by
  // the grid's cells, the current page drawn, the inventory shown. Hiding
  // ends the NPC contact (unless the game switches NPC services) and hides
  // the inventory.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- pages and cells ----
  // The cell 0..29 of a slot on the current page, else 255.
  uint8_t slotToPageCell(int32_t slot) const;
  // No page has a free slot here: -1 always.
  int32_t findFreeSlot(int32_t page) const;
  uint32_t currentPage() const { return page_; }
  // Shows page 0..2 (a later page changes nothing).
  void showPage(uint32_t page);
  // Redraws cell 0..29 of page 0 from the home's record of that slot.
  void updateCell(int32_t cell);
  orvix::engine::GUI_cell* getCellGrid() const { return grid_.get(); }
  orvix::engine::GUI_checkbox* pageBox(int32_t page) const;

  // ---- the inventory's way in ----
  // After the key lookup: an inventory slot holding an item hints
  // "STRING_BANK_FULL". Nothing is sent.
  void depositItem(uint8_t inventorySlot, uint8_t homeSlot);
  // The key lookup only; nothing is sent.
  void withdrawItem(uint8_t homeSlot, uint8_t inventorySlot);

  // The control's own tooltip, else the hovered cell's home item (after
  // the scripts' "ItemManager.setHomeItemEnchantPrompt").
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgHomeItem() = default;

  int32_t onClick(const orvix::engine::GUIEvent& event);

  uint32_t page_ = 0;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kPageCount> pageBoxes_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> grid_;
};

// The home storage's rows of the game's dialog port: the cell of a home
// item slot redrawn when the item store exists and the slot is on its
// page.
void HomePortRefreshItemCell(uint8_t slot);

// The item store's rows of the game object's dialog point: "shown" (1 or
// 0), "update" (the game's per-frame drive: the store has nothing to
// renew) and "hide". Nothing before the store exists. False for any other
// operation; answer is what the point hands back.
bool HomeItemDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Fills the home part of the neighbour table (the inventory's right click
// and drop router reach the item store through it, the pet page the pet
// store: a deposit at slot -1 takes the first free home pet slot that
// passes the home's slot test), or empties it.
void FillHomeStorageNeighbours(bool fill);

}  // namespace client::dialogs
