#pragma once
// CDlgGemRemove ("gemRemove.xml"): the NPC service that takes a gem out
// of an equipment item. The player puts an equipment item and an
// activator (an item type with function 140) from the inventory into
// the dialog, picks one of the gems of the equipment's four holes, sees
// the gold it costs (formula 23 of the gem's rare level and the number of
// gems) and confirms with request 496. The dialog keeps inventory slots,
// never copies, and locks them in the inventory while it holds them. The
// server's answer (497) clears the dialog and places the equipment again.
// Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
struct GUIEvent;
struct SuPrompt;
class Widget;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgGemRemove : public SingleDialog<CDlgGemRemove> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgGemRemove";
  static constexpr std::string_view kLayout = "gemRemove.xml";
  // A slot, a gem or a hole of none.
  static constexpr uint8_t kNone = 255;
  static constexpr uint16_t kNoGem = 255;
  static constexpr int32_t kHoles = 4;
  // What setItem is asked to place.
  static constexpr uint8_t kEquipmentKind = 1;
  static constexpr uint8_t kActivatorKind = 2;
  static constexpr uint8_t kEitherKind = 3;
  // The activator's function; its value X is the activator's level.
  static constexpr uint16_t kActivatorFunction = 140;
  // The game formula of the removal's cost.
  static constexpr int32_t kCostFormula = 23;
  // The drop router's location code of the equipment cell.
  static constexpr uint8_t kLocationGemRemoval = 13;

  ~CDlgGemRemove() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the six controls (a missing or mistyped one stays null): both
  // item cells of one item dragging and taking drops, the equipment
  // cell's right-top text yellow, the gem cell of four items showing its
  // selection, OK disabled.
  void onInitDlg() override;
  // 3: the window's close button hides and clears, OK removes, cancel
  // goes back to the NPC dialog, the gem cell's click picks a hole (not
  // taken, 0). 4 and 12 on an item cell clear its side. 6 on an item
  // cell: a drag from the inventory's grid places that slot there, any
  // other drag clears that side. 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Hiding ends the NPC contact unless the game switches NPC services;
  // showing and hiding both clear the dialog and unlock its slots.
  void Show(bool show, bool withSound) override;
  // The placed equipment's and activator's full tooltips, and the item
  // type's tooltip of a gem in a hole.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // Hides the dialog when it exists.
  static void close();

  // Places an inventory slot's item: kind 1 as the equipment, 2 as the
  // activator, 3 equipment first, then activator. A slot already placed
  // changes nothing; an empty slot empties both cells; the wrong kind
  // hints "ERROR_GEMREMOVE_EQUIP", "ERROR_GEMREMOVE_ACTIVATOR" or
  // "ERROR_GEMREMOVE_ITEM" and places nothing. A slot of 150 or more is
  // refused with an Error line.
  void setItem(int32_t slot, uint8_t kind);
  // The gem cell's selection picked: OK and the cost of a hole with a gem.
  void onGemSelect();
  // OK: request 496 when the selected gem's rare level is within the
  // activator level's reach (1: 2, 2: 3, 3: 4, 4: 6), then the gold shows
  // 0; "ERROR_GEMREMOVE_RARELEVEL", no selection and OK disabled when
  // not. True when the request went out.
  bool removeGem();
  // The equipment taken out (its slot unlocked, the holes and the cost
  // emptied); the activator taken out.
  void clearAll();
  void clearActivator();
  // Cancel: hides, clears, and shows the NPC dialog's conversation again.
  void onCancel();
  // An activator placed and a hole (0..3) selected.
  bool canRemove() const;
  // The server's removal: cleared, then the slot placed again as the
  // equipment to show its emptied hole.
  void resetAndShowSlot(uint8_t slot);

  // The highest rare level an activator of the level takes out; none for
  // a level outside 1..4.
  static std::optional<int32_t> reachOfLevel(int64_t activatorLevel);

  uint8_t equipmentSlot() const { return equipmentSlot_; }
  uint8_t activatorSlot() const { return activatorSlot_; }
  uint16_t gem(int32_t hole) const;
  // The gold text's cost as last shown.
  uint32_t shownCost() const { return shownCost_; }

  orvix::engine::Widget* goldText() const { return gold_.get(); }
  orvix::engine::GUI_cell* equipmentCell() const { return equipCell_.get(); }
  orvix::engine::GUI_cell* activatorCell() const { return activatorCell_.get(); }
  orvix::engine::GUI_cell* gemCell() const { return gemCell_.get(); }
  orvix::engine::Widget* okButton() const { return ok_.get(); }
  orvix::engine::Widget* cancelButton() const { return cancel_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgGemRemove();

  int32_t onClick(orvix::engine::GUIEvent& event);
  int32_t onDrop(const orvix::engine::GUIEvent& event);
  // Clears the side of an item cell (equipment or activator); false for
  // another widget.
  bool clearSideOf(const orvix::engine::Widget* widget);
  // The placed item's cell: icon, count or charge, lock.
  void showPlacedItem(orvix::engine::GUI_cell& cell, uint8_t slot);
  void showEquipmentHoles();
  // The selected hole's cost; false when its gem's rare level is unknown.
  bool showCostOf(int32_t hole);
  void showGold(uint32_t amount);
  void enableOk(bool enabled);
  int32_t selectedHole() const;
  int32_t gemCount() const;

  orvix::utils::AutoRef<orvix::engine::Widget> gold_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> equipCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> activatorCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> gemCell_;
  orvix::utils::AutoRef<orvix::engine::Widget> ok_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancel_;
  uint8_t equipmentSlot_ = kNone;
  std::array<uint16_t, kHoles> gems_{};
  uint8_t activatorSlot_ = kNone;
  uint32_t shownCost_ = 0;
};

// The rare level of a gem type: the number "RareLevel" of its entry in
// the scripts' "ItemManager.ItemExtraLuaInfo"; none when the entry or the
// number is missing or the lookup raised (logged with the label).
std::optional<int32_t> GemRareLevel(uint32_t gemType, const char* label);
// Formula 23 of a rare level and a gem count: truncated toward zero, held
// to 32 bits; 0 when the formula fails or is not a finite number.
uint32_t GemRemovalCost(int32_t rareLevel, int32_t gems);

// The gem removal's rows of the game object's dialog point: "created",
// "shown" (1 or 0), "reset" (clears both sides), "close" and "hide".
// False for any other operation.
bool GemRemoveDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Fills the gem removal's parts of the neighbour table (the inventory's
// right click, drop router, locks and answers, and the NPC dialog's
// service 16), or empties them.
void FillGemRemovalNeighbours(bool fill);

}  // namespace client::dialogs
