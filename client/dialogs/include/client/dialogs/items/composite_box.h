#pragma once
// CDlgCompositeBox ("compositeBox.xml"): the NPC's work on materials in
// one window. Cell 0 holds the object (an inventory item or a pet of the
// pet table), cell 1 the material (a second pet when compounding), cell 2
// an extra item (luck, protection or evolution). The mode (0..11, 12 until
// the NPC menu sets one) decides what each cell takes; the window shows
// the price and the success rate from the game's formulas and sends one
// request (488). Items in the cells are locked in the inventory while they
// lie there; pets are not. The server's result messages clear the box and
// fill the result cell. Slots and cells from drops and scripts are checked
// before anything is indexed. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace zephrin {
struct ItemInfoBase;
struct Item;
}  // namespace zephrin
namespace client::characters {
struct ClientPetData;
}

namespace client::dialogs {

class CDlgCompositeBox : public SingleDialog<CDlgCompositeBox> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgCompositeBox";
  static constexpr std::string_view kLayout = "compositeBox.xml";
  static constexpr uint8_t kEmpty = 255;
  static constexpr uint8_t kItemKind = 0;
  static constexpr uint8_t kPetKind = 1;
  static constexpr int32_t kNoMode = 12;
  static constexpr int32_t kCompoundMode = 6;
  // The location code of the box's cells in drags.
  static constexpr uint8_t kLocationComposite = 8;
  // The evolution items of the pet compound, first and last id.
  static constexpr uint32_t kFirstEvolutionItem = 16286;
  static constexpr uint32_t kLastEvolutionItem = 16291;

  ~CDlgCompositeBox() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Left clicks (close, OK, cancel), right clicks and drops on nothing (a
  // cell emptied) and drops on the cells. 2 when handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Either way the box is cleared; hiding ends the NPC contact.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the mode and the cells ----
  // clearAll, then the mode's title, description, captions and controls;
  // a mode above 11 titles the box "Do not use this mode!!!".
  void setMode(int32_t mode);
  int32_t getMode() const { return mode_; }
  // Every placed item unlocked, the cells and the result cell emptied,
  // OK disabled, price and rate 0.
  void clearAll();
  // Whether the object (kind 0 an inventory slot, 1 a pet index) may go
  // into the cell in the current mode; the refusal's hint when hints.
  bool modeCheck(uint8_t kind, uint8_t slot, uint8_t cell, bool hints);
  // Places an item (cell 255: the box chooses); true when placed. A cell
  // other than 0, 1, 2 and 255 is refused.
  bool addItem(uint8_t slot, uint8_t cell);
  // Places a pet of the pet table (cell 255: the box chooses).
  bool addPet(uint8_t pet, uint8_t cell);
  void removeFromCell(uint8_t cell);
  // The price and the rate of the current cells.
  void updateCostAndRate();
  // The material's match with the object (modes 0, 1 and 11), with its
  // hints.
  bool checkEquipMatch();
  // The script form: the mode stored, then the match test of the two
  // slots (the cells keep their contents); slots outside the inventory's
  // room answer false.
  bool scriptCheckEquipMatch(int32_t mode, int32_t first, int32_t second);
  // The script form of modeCheck: the mode set first, hints shown.
  bool scriptModeCheck(int32_t kind, int32_t slot, int32_t cell, int32_t mode);

  // ---- OK and the result ----
  // The OK button: mode 6 asks first ("STRING_COMPOSITE_SURE").
  void onOk();
  // OK's steps without the question; true when 488 went out.
  bool confirmOk();
  void setResultItem(int32_t slot);
  void setResultPet(int32_t pet);
  void setResultFailed();
  // Hides the box, unlocks its items and returns to the NPC dialog.
  void refreshComposite();
  // pet_fuse.openFuseWin() when the scripts have it.
  static void luaOpenFuseWin();

  // ---- item descriptions ----
  static bool isHaveFunc(const zephrin::ItemInfoBase& info, uint16_t function);
  // The first slot of the function: true with its X and Y.
  static bool getFuncValues(const zephrin::ItemInfoBase& info, uint16_t function, uint32_t& x,
                            uint32_t& y);
  // The price of an operation on the inventory item, for scripts.
  static int32_t calcCompositeGold(int32_t slot, int32_t mode);
  // An evolution item's rate with a pet level: 100, or min(100, level +
  // 50) for 16286, 16287 and 16290; 0 for any other item.
  static int32_t evolutionRate(uint32_t itemId, int32_t petLevel);

  // ---- state ----
  uint8_t cellSlot(uint8_t cell) const { return cell < 2 ? cellSlot_[cell] : kEmpty; }
  uint8_t cellKind(uint8_t cell) const { return cell < 2 ? cellKind_[cell] : kItemKind; }
  uint8_t extraSlot() const { return extraSlot_; }
  uint8_t resultSlot() const { return resultSlot_; }
  uint8_t resultKind() const { return resultKind_; }
  uint32_t price() const { return price_; }
  orvix::engine::GUI_cell* itemCell() const { return itemCell_.get(); }
  orvix::engine::GUI_cell* resultCell() const { return resultCell_.get(); }
  orvix::engine::Widget* okButton() const { return okButton_.get(); }
  orvix::engine::Widget* cancelButton() const { return cancelButton_.get(); }
  orvix::engine::Widget* titleText() const { return titleText_.get(); }
  orvix::engine::Widget* descText() const { return descText_.get(); }
  orvix::engine::Widget* priceText() const { return priceText_.get(); }
  orvix::engine::Widget* priceNameLabel() const { return priceNameLabel_.get(); }
  orvix::engine::Widget* successRateText() const { return successRateText_.get(); }
  orvix::engine::Widget* successRateNameText() const { return successRateNameText_.get(); }
  orvix::engine::Widget* cellTip(int32_t index) const;
  orvix::engine::Widget* plusSign() const { return plusSign_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgCompositeBox() = default;

  // The inventory record of a filled item cell, and its description.
  const zephrin::Item* itemOf(uint8_t slot) const;
  static const zephrin::ItemInfoBase* infoOf(const zephrin::Item* item);
  static client::characters::ClientPetData* petOf(uint8_t index);
  static int32_t evolutionOf(const client::characters::ClientPetData& pet);
  bool materialMatches(uint8_t first, uint8_t second) const;
  bool modeCheckItem(uint8_t slot, uint8_t cell, bool hints);
  bool modeCheckObject(const zephrin::Item& item, const zephrin::ItemInfoBase& info, uint8_t slot,
                       bool hints);
  bool placeExtra(uint8_t slot);
  bool gemRestrictionRefuses(const zephrin::ItemInfoBase& info);
  void placeInCell(uint8_t slot, uint8_t kind, uint8_t cell);
  bool compoundChecks(uint8_t placed, uint8_t added);
  void showEvolutionRate();
  bool petRequestChecks(uint32_t& larger, uint32_t& smaller);
  bool bothFilled() const { return cellSlot_[0] != kEmpty && cellSlot_[1] != kEmpty; }
  void updateOkButton();
  void showPrice();
  void showRate(double fraction);
  void showRateText(double percent);
  // The rate text "0".
  void zeroRate();
  void redrawCell(uint8_t cell);
  void redrawResult();
  void unlockSlot(uint8_t slot);
  void lockSlot(uint8_t slot);
  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onDrop(const orvix::engine::GUIEvent& event);

  orvix::utils::AutoRef<orvix::engine::GUI_cell> itemCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> resultCell_;
  orvix::utils::AutoRef<orvix::engine::Widget> okButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancelButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> titleText_;
  orvix::utils::AutoRef<orvix::engine::Widget> priceNameLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> priceText_;
  orvix::utils::AutoRef<orvix::engine::Widget> descText_;
  orvix::utils::AutoRef<orvix::engine::Widget> successRateNameText_;
  orvix::utils::AutoRef<orvix::engine::Widget> successRateText_;
  orvix::utils::AutoRef<orvix::engine::Widget> cellTips_[3];
  orvix::utils::AutoRef<orvix::engine::Widget> plusSign_;
  uint8_t extraSlot_ = kEmpty;
  uint8_t cellSlot_[2] = {kEmpty, kEmpty};
  uint8_t cellKind_[2] = {kItemKind, kItemKind};
  uint8_t resultSlot_ = kEmpty;
  uint8_t resultKind_ = kItemKind;
  int32_t mode_ = kNoMode;
  uint32_t price_ = 0;
  int32_t iconSize_ = 0;
};

// The box's rows of the game object's dialog point: "created", "shown",
// "reset" (cleared), "close" and "hide". False for any other operation.
bool CompositeBoxDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Fills the box's parts of the neighbour table (the inventory's, the pet
// page's and the NPC menu's: the box made on first use where it is
// shown) and its script points ("modeCheck", "checkEquipMatch"), or
// empties them.
void FillCompositeBoxNeighbours(bool fill);

}  // namespace client::dialogs
