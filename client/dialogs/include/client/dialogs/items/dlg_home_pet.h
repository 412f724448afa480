#pragma once
// CDlgHomePet ("home_treasure_box.xml"): the pet store of the player's
// home. Its pet list shows the home's ten pet records (kept by
// ClientHome); the box list is the feed box. It asks the server to put one
// of the player's pets into a home pet slot (866), to move a pet between
// home slots (862) and to give a home pet back (870), each with the
// inventory slot of the home's key; without a key nothing is asked and
// nothing is said. The records change only when the server's home
// messages come. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CDlgHomePet : public SingleDialog<CDlgHomePet> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgHomePet";
  static constexpr std::string_view kLayout = "home_treasure_box.xml";
  static constexpr int32_t kNoSelection = -1;
  // The experience bar's range and the energy bar's while nothing is
  // shown in them.
  static constexpr int32_t kExpBarMax = 1500;
  static constexpr int32_t kEnergyBarMax = 100;
  // The script message listeners of the feed box, dropped on closing.
  static constexpr const char* kFeedListeners[2] = {"firstfreshHomeFeedPet", "freshHomeFeedPet"};

  ~CDlgHomePet() override;

  bool OnCreate(bool show, bool topMost) override;
  // The nine controls bound; dragging from both grids, the pet list taking
  // drops; the energy bar at 0 of 0..100 and the pet's lines cleared.
  void onInitDlg() override;
  // Events 3 to 6: a click clears both grids' selection, the close button
  // also hides and drops the feed box's listeners; a right click on the
  // pet list gives that slot's pet back; a drop from a pet row or a home
  // pet cell onto a home pet cell deposits or moves. 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing only with the home's record present; the pet dialog is shown
  // and hidden with this window; hiding ends the NPC contact (unless the
  // game switches NPC services).
  void Show(bool show, bool withSound) override;

  // ---- requests ----
  // 866 (pet index, home slot, key slot) for a pet of the pet dialog and an
  // empty home pet slot; a slot outside the home's pet slots sends nothing
  // and logs one line.
  void depositPet(int32_t petIndex, int32_t homeSlot);
  // 862 (from, to, key slot) for two different home pet slots, the first
  // holding a pet.
  void movePet(int32_t from, int32_t to);
  // 870 (home slot, pet index, key slot) for a home pet slot; a pet index
  // that is 127, outside the pet dialog or taken becomes the pet dialog's
  // first free row, and without one nothing is sent. Giving back the
  // selected slot clears the selection and the pet's lines.
  void withdrawPet(int32_t homeSlot, int32_t petIndex);

  // ---- the pet's lines ----
  // While no home pet is selected: name, level and faith emptied, the
  // experience "0/0" at 0 of 0..1500.
  void clearPetInfo();
  int32_t selectedSlot() const { return selected_; }
  void setSelectedSlot(int32_t slot) { selected_ = slot; }

  // The pet store's part of the pet drop classifier: a cell of the pet
  // list is a home pet (23), of the box list a home feed cell (24), the
  // slot being the cell. False for any other widget or before the window
  // exists.
  static bool locateCell(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind, int32_t& slot);

  orvix::engine::GUI_cell* petList() const { return petList_.get(); }
  orvix::engine::GUI_cell* boxList() const { return boxList_.get(); }
  orvix::engine::Widget* expLabel() const { return expLabel_.get(); }
  orvix::engine::GUI_progressbar* expBar() const { return expBar_.get(); }
  orvix::engine::GUI_progressbar* energyBar() const { return energyBar_.get(); }
  orvix::engine::Widget* nameLabel() const { return name_.get(); }
  orvix::engine::Widget* levelLabel() const { return level_.get(); }
  orvix::engine::Widget* faithLabel() const { return faith_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgHomePet() = default;

  int32_t onDrop(const orvix::engine::GUIEvent& event);

  orvix::utils::AutoRef<orvix::engine::GUI_cell> petList_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> boxList_;
  orvix::utils::AutoRef<orvix::engine::Widget> expLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> expBar_;
  orvix::utils::AutoRef<orvix::engine::Widget> energyLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> energyBar_;
  orvix::utils::AutoRef<orvix::engine::Widget> name_;
  orvix::utils::AutoRef<orvix::engine::Widget> level_;
  orvix::utils::AutoRef<orvix::engine::Widget> faith_;
  int32_t selected_ = kNoSelection;
};

}  // namespace client::dialogs
