#pragma once
// DlgTradeGlassball ("tradeglassball.xml"): the glass-ball trader's small
// window beside the inventory, one goods cell into which the user drags
// an inventory item. It keeps no trade of its own: what is dropped stays
// in the inventory and the cell stays empty. Hiding it ends the NPC
// contact unless the game is switching between NPC services. Main thread
// only.
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class DlgTradeGlassball : public SingleDialog<DlgTradeGlassball> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgTradeGlassball";
  static constexpr std::string_view kLayout = "tradeglassball.xml";
  static constexpr const char* kGoodsCell = "tradeglassbal.cell.good";

  ~DlgTradeGlassball() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Shows or hides the inventory with the window; hiding ends the NPC
  // contact unless the game's NPC-switch flag is set.
  void Show(bool show, bool withSound) override;
  // A left click on the window's close button hides it; a right click on
  // the goods cell is taken and does nothing. 2 for these, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Hides the window when it exists (all NPC dialogs closing).
  static void hide();
  // The inventory's hand-over of an item dropped on the goods cell: the
  // source slot and the target item, taken and left as they are.
  void takeItem(uint8_t slot, uint8_t target, int32_t count);

  orvix::engine::GUI_cell* goodsCell() const { return cell_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgTradeGlassball() = default;

  orvix::utils::AutoRef<orvix::engine::GUI_cell> cell_;
};

}  // namespace client::dialogs
