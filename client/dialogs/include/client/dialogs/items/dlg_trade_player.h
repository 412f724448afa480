#pragma once
// CDlgTradePlayer ("tradeplayer.xml"): the trade between the user and
// another player. The server runs the trade: the dialog asks for changes
// to the user's offer (items by inventory slot, pets by their index in the
// user's pet list, money) and mirrors what the server echoes for either
// side. A trade closes in two steps: both sides confirm the goods, then
// both confirm finally; any change of either offer takes both sides back
// to editing. Offered inventory slots are locked in the inventory while
// they are offered. Each side has 15 item and 3 pet slots; a slot named
// by the server outside them is refused with an Error line. Main thread
// only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/characters/client_pet_data.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_handle.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "zephrin/item.h"

namespace orvix::engine {
class CMsgBox;
}

namespace client::dialogs {

class CDlgTradePlayer : public SingleDialog<CDlgTradePlayer> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgTradePlayer";
  static constexpr std::string_view kLayout = "tradeplayer.xml";
  static constexpr uint8_t kItemSlots = 15;
  static constexpr uint8_t kPetSlots = 3;
  // A slot byte that names none.
  static constexpr uint8_t kNone = 255;
  // The location code of the user's offered items in drags.
  static constexpr uint8_t kLocationTrade = 6;
  // The coin icon size of the partner's money without a layout value.
  static constexpr uint32_t kDefaultGoldIconSize = 20;
  static constexpr uint32_t kPromptPeriodMs = 1000;

  ~CDlgTradePlayer() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Left clicks (close, OK, the goods box), right clicks and drops on
  // nothing (an offered item or pet taken back), drops from the inventory
  // and the pet dialog. 2 when handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The pet dialog and the inventory are shown and hidden with the trade
  // (the pet dialog busy while shown); hiding during a trade sends 190.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the trade's life ----
  // resetTrade, then the title with the partner's name and the partner.
  void startTrade(const std::string& userName, const std::string& partnerName,
                  const orvix::kernel::bxMPID& partner);
  // The question box of another player's trade request, kept until the
  // trade starts or ends; null when it is closed.
  void setRequestBox(orvix::engine::CMsgBox* box);
  orvix::engine::CMsgBox* requestBox() const;
  // Every flag, amount, cell and slot back to empty; while the user is in
  // a trade, its flag is cleared and every offered slot and pet unlocked.
  // A trade request's question still open is closed unanswered: the trade
  // it asked about has started, or the trade has ended.
  void resetTrade();
  static void hide();

  // ---- the user's requests ----
  // Six checks, then 175 (hints for the refusals).
  void addItem(uint8_t inventorySlot, uint8_t tradeSlot);
  // 177 for a trade slot that holds an offered item.
  void removeItem(uint8_t tradeSlot);
  // 183, without a test.
  void removePet(uint8_t petSlot);
  // 179 when the typed money differs from the last sent or echoed.
  void sendGold();
  // 187: 3 bytes unchecked; 27 with the offer when checked, after which
  // the box stays unchecked until the server's 188.
  void sendGoodsConfirm(bool checked);
  void sendConfirm();
  // The typed money: decimal digits up to 2^32 - 1; any other text is 0.
  static uint32_t readMoney(std::string_view text);

  // ---- the confirmations ----
  void setSelfGoodsConfirm(bool confirmed);
  void setTargetGoodsConfirm(bool confirmed);
  void setTargetConfirm(bool confirmed);
  // Either offer changed: every confirmation withdrawn.
  void offerChanged();

  // ---- server messages ----
  // Each takes the whole message (its id first) and its length; a short
  // message is refused (-1) with its record's line, a slot outside the
  // trade's with an Error line; 0 when handled.
  int32_t OnA2CTradePlayerAddItem(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerRemoveItem(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerGold(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerAddPet(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerRemovePet(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerConfirm(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradePlayerConfirmGoods(const uint8_t* message, uint32_t length);
  int32_t OnA2CTradeEnd(const uint8_t* message, uint32_t length);

  // ---- queries ----
  bool isInventorySlotInTrade(uint8_t slot) const;
  bool isPetInTrade(uint8_t petIndex) const;
  // The first trade slot without an offered item, 255 for none.
  uint8_t firstFreeTradeSlot() const;
  bool canChangeGoods() const { return selfGoodsConfirmed_ == 0; }
  orvix::engine::GUI_cell* getSelfItemCell() const { return selfItemCell_.get(); }
  orvix::engine::GUI_cell* getSelfPetCell() const { return selfPetCell_.get(); }
  orvix::engine::GUI_cell* getTargetItemCell() const { return targetItemCell_.get(); }
  orvix::engine::GUI_cell* getTargetPetCell() const { return targetPetCell_.get(); }
  orvix::engine::GUI_checkbox* goodsBox() const { return selfGoodsCheckbox_.get(); }
  orvix::engine::GUI_label* targetGoodsLabel() const { return targetGoodsLabel_.get(); }
  orvix::engine::GUI_label* targetOkLabel() const { return targetOkLabel_.get(); }
  orvix::engine::GUI_button* okButton() const { return okButton_.get(); }
  orvix::engine::GUI_label* titleLabel() const { return titleLabel_.get(); }
  orvix::engine::GUI_edit* selfGoldEdit() const { return selfGoldEdit_.get(); }
  orvix::engine::Widget* targetGoldText() const { return targetGoldText_.get(); }
  const orvix::kernel::bxMPID& partner() const { return partnerId_; }
  const std::array<zephrin::Item, kItemSlots>& targetItems() const { return targetItems_; }
  const std::array<uint8_t, kItemSlots>& selfItemSlots() const { return selfItemSlots_; }
  const std::array<client::characters::ClientPetData, kPetSlots>& targetPets() const {
    return targetPets_;
  }
  const std::array<uint8_t, kPetSlots>& selfPetSlots() const { return selfPetSlots_; }
  uint32_t lastSentGold() const { return lastSentGold_; }
  uint32_t targetGold() const { return targetGold_; }
  uint32_t goldIconSize() const { return goldIconSize_; }
  // The four flags: the user's and the partner's goods confirmation, the
  // user's and the partner's final one.
  bool selfGoodsConfirmed() const { return selfGoodsConfirmed_ != 0; }
  bool targetGoodsConfirmed() const { return targetGoodsConfirmed_ != 0; }
  bool selfConfirmed() const { return selfConfirmed_ != 0; }
  bool targetConfirmed() const { return targetConfirmed_ != 0; }

  // ---- display ----
  void refreshSelfItemCell(uint8_t tradeSlot);
  void refreshTargetItemCell(uint8_t tradeSlot);
  void refreshSelfPetCell(uint8_t petSlot);
  void refreshTargetPetCell(uint8_t petSlot);
  // The periodic work of every game pass: while shown, the tooltip of a
  // hovered timed item redrawn once a second, then sendGold.
  void update();
  void update(uint32_t tickMs);
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgTradePlayer() {
    selfItemSlots_.fill(kNone);
    selfPetSlots_.fill(kNone);
  }

  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onDrop(const orvix::engine::GUIEvent& event);
  // The side a message names: true for the user's own id.
  static bool isUserSide(const orvix::kernel::bxMPID& owner);
  bool usableSelfSlot(uint8_t tradeSlot) const;
  void showNotConfirmed();
  void showTargetGold();
  void clearTargetPet(uint8_t petSlot);
  bool hoveredTimedItem() const;

  orvix::utils::AutoRef<orvix::engine::GUI_edit> selfGoldEdit_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> selfItemCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> selfPetCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> selfGoodsCheckbox_;
  orvix::kernel::bxMPID partnerId_;
  orvix::utils::AutoRef<orvix::engine::Widget> targetGoldText_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> targetItemCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> targetPetCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> targetGoodsLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> targetOkLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> okButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> titleLabel_;
  orvix::engine::DialogHandle requestBox_;
  std::array<zephrin::Item, kItemSlots> targetItems_{};
  std::array<uint8_t, kItemSlots> selfItemSlots_{};
  std::array<client::characters::ClientPetData, kPetSlots> targetPets_{};
  std::array<uint8_t, kPetSlots> selfPetSlots_{};
  uint32_t lastSentGold_ = 0;
  uint32_t targetGold_ = 0;
  uint8_t selfConfirmed_ = 0;
  uint8_t targetConfirmed_ = 0;
  uint8_t selfGoodsConfirmed_ = 0;
  uint8_t targetGoodsConfirmed_ = 0;
  uint32_t goldIconSize_ = kDefaultGoldIconSize;
  orvix::engine::IntervalTimer promptTimer_;
};

// The trade's rows of the game object's dialog point: "created" and
// "update" (every pass of the game update), "shown" and "hide". False for
// any other operation; answer is what the point hands back.
bool TradePlayerDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Makes the trade the message table's handler of 176 to 191, or removes
// it.
void LinkTradePlayerMessages(bool link);

// The trade group of the game's dialog port, answered by the trade (made
// on first use): the request box kept, the trade's two sides, its showing.
bool TradePlayerPortSetRequestBox(orvix::engine::CMsgBox* box);
bool TradePlayerPortPrepare(const std::string& userName, const std::string& partnerName,
                            const orvix::kernel::bxMPID& partner);
void TradePlayerPortShow();

// Fills the inventory's trade part (answering through the trade once
// made), or empties it.
void FillTradePlayerNeighbours(bool fill);

}  // namespace client::dialogs
