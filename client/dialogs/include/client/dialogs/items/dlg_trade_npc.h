#pragma once
// CDlgTradeNPC ("npctrade.xml"): the shop of the NPC the player talks to.
// It shows the NPC's goods list ten goods to a page (entry 0 bound to the
// layout's template controls, entries 1..9 cloned from it on a grid of two
// columns), asks the server for a page whose goods it does not know or
// whose stock may have changed (1397), buys goods (249: a click, or a
// typed count with Shift held), sells inventory items (250) with the
// scripts' confirmation, and buys the last sold item back (251). The
// repair operations (CDlgTradeNPCFix below) work on its repair buttons and
// repair rate. Requests change nothing here: the server's answers do.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/data/trade_ui/goods_ui.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/item.h"

namespace cvdata {
class GoodsList;
}

namespace client::dialogs {

class CDlgTradeNPC : public SingleDialog<CDlgTradeNPC> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgTradeNPC";
  static constexpr std::string_view kLayout = "npctrade.xml";
  static constexpr int32_t kPageGoods = 10;
  static constexpr uint8_t kNone = 255;
  // The location code of a goods entry's item cell and of the buy-back
  // cell, for drags onto the inventory.
  static constexpr uint8_t kLocationGoods = 5;
  static constexpr uint8_t kLocationBuyBack = 4;
  static constexpr uint32_t kBuyBackPeriodMs = 1000;
  // How long a page request is awaited on the HUD clock.
  static constexpr uint32_t kPageWaitMs = 10000;
  // The tooltip colour keys of the buy-back price: affordable or not.
  static constexpr uint32_t kPriceColour = 21;
  static constexpr uint32_t kPriceColourShort = 25;
  // The largest count the Shift buy's box takes, in digits.
  static constexpr int32_t kShiftBuyDigits = 3;

  ~CDlgTradeNPC() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // Hides the shop when it exists.
  static void close();

  // ---- the list and its pages ----
  void setGoodsListId(uint32_t listId) { goodsListId_ = listId; }
  uint32_t getGoodsListId() const { return goodsListId_; }
  void setTitle(const std::string& title);
  void setRepairRate(uint8_t rate) { repairRate_ = rate; }
  uint8_t repairRate() const { return repairRate_; }
  int32_t pageCount() const { return pageCount_; }
  int32_t currentPage() const { return currentPage_; }
  bool waitingForPage() const { return waitingForPage_; }
  uint8_t selectedGoods() const { return selectedGoods_; }
  // The shop without and with its two repair buttons (shown and brought
  // to the front).
  void openAsShop();
  void openAsRepairShop();
  // Page 1..pageCount: shown at once when its goods are known with an
  // unlimited stock, else asked for (1397; flag 1 when none is known,
  // 0 for a stock refresh). Nothing while a page is awaited.
  void turnPage(int32_t page);
  // The current page drawn from the list; the wait ends.
  void refreshPage();
  void refreshPageIfIdle();
  // The HUD clock's check of an awaited page: after kPageWaitMs the wait
  // ends with an Info line and turns work again.
  void checkPageWait(uint32_t nowMs);
  // Mode 1 selects entry index (its cell shows the frame), mode 0 none.
  void select(int32_t mode, int32_t index);
  // The goods an entry shows (null for none).
  const cvdata::ClientGoods* entryGoods(int32_t entry) const;
  const cvdata::GoodsUI& entry(int32_t index) const { return goods_[index]; }

  // ---- buying ----
  // The eight checks, then 249 with the goods' own index.
  void BuyItem(uint8_t entry, uint8_t slot, int32_t count);
  // The Shift buy of an entry: the count box for a stack, else a hint.
  void shiftBuy(uint8_t entry);
  // The count box's OK: its text read by readCount.
  void onShiftBuyInput();
  // A typed count: decimal digits that stand for at most 2^31 - 1; any
  // other text (overflowing too) counts as 0.
  static int32_t readCount(std::string_view text);

  // ---- selling and buying back ----
  // The scripts' confirmation (ItemManager.checkNeedShowEnsure), then
  // SellItem. False for a slot outside the inventory.
  bool sellItem(uint8_t slot);
  void SellItem(uint8_t slot);
  void closeSellConfirm();
  bool sellConfirmOpen() const { return sellConfirmBox_ != nullptr; }
  // The inventory's count handler: a record that equals the pending sale
  // in all 73 bytes becomes the buy-back item.
  void onItemSold(const zephrin::Item& record);
  void restoreItem(uint8_t slot);
  // The buy-back item, or null.
  zephrin::Item* getLastSellGood();
  const zephrin::Item& lastSoldItem() const { return lastSoldItem_; }
  const zephrin::Item& pendingSale() const { return pendingSale_; }
  // The buy-back price: PRICE_SOLD_TO_NPC, times the count of a stack;
  // in 64 bits.
  static uint64_t buyBackPrice(const zephrin::Item& record);
  // Once a second while shown: a timed buy-back item that expired goes.
  void checkLastSellItem();
  void checkLastSellItem(uint32_t tickMs, uint32_t serverSeconds);
  // The tooltip colour key of the buy-back price (21 or 25).
  uint32_t restorePriceColour() const;

  // ---- widgets ----
  orvix::engine::GUI_cell* restoreCell() const { return restoreCell_.get(); }
  orvix::engine::GUI_button* buyButton() const { return buyButton_.get(); }
  orvix::engine::GUI_button* restoreButton() const { return restoreButton_.get(); }
  orvix::engine::GUI_button* prevPageButton() const { return prevPageButton_.get(); }
  orvix::engine::GUI_button* nextPageButton() const { return nextPageButton_.get(); }
  orvix::engine::GUI_button* fixButton() const { return fixButton_.get(); }
  orvix::engine::GUI_button* allFixButton() const { return allFixButton_.get(); }
  orvix::engine::GUI_label* pagesLabel() const { return pagesLabel_.get(); }
  orvix::engine::GUI_label* titleLabel() const { return title_.get(); }
  orvix::engine::GUI_window* loadingWindow() const { return loadingWindow_.get(); }
  // The entry whose item cell the widget is, or -1.
  int32_t entryOfCell(const orvix::engine::Widget* widget) const;

  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

  // The world's reset: both records forgotten, the shop hidden.
  void reset();

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgTradeNPC() = default;

  cvdata::GoodsList& goodsList() const;
  int32_t onClick(const orvix::engine::GUIEvent& event);
  void showRepairButtons(bool shown);
  void showLoadingWindow();
  void showEmptyPage();
  void drawBuyBackCell();
  void clearBuyBackCell();
  static void onSellConfirmed(void* data);
  static void onSellCancelled(void* data);

  orvix::engine::CDlgBase* sellConfirmBox_ = nullptr;
  uint8_t selectedGoods_ = kNone;
  uint8_t sellConfirmSlot_ = kNone;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> restoreCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> title_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> buyButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> restoreButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_window> loadingWindow_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> prevPageButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> nextPageButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> pagesLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> fixButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> allFixButton_;
  std::array<cvdata::GoodsUI, kPageGoods> goods_;
  uint32_t goodsListId_ = 0;
  int32_t pageCount_ = 0;
  int32_t currentPage_ = 0;
  zephrin::Item lastSoldItem_{};
  zephrin::Item pendingSale_{};
  uint8_t repairRate_ = 0;
  bool waitingForPage_ = false;
  uint32_t pageAskedAtMs_ = 0;
  orvix::engine::IntervalTimer buyBackTimer_;
  bool buyBackTimerStarted_ = false;
};

// The repair operations at the shop: on the shop's repair buttons and
// repair rate, the inventory's records and the equipment's 28 records.
namespace CDlgTradeNPCFix {
// The repairable kinds, the flag of an item never repaired and the
// maximum of an item without wear.
inline constexpr uint32_t kRepairableKinds = 0x600FFF;
inline constexpr uint32_t kNeverRepaired = 0x800;
inline constexpr uint16_t kNoWear = 65535;
inline constexpr int32_t kEquipSlots = 28;
inline constexpr uint8_t kHoly1 = 12;
inline constexpr uint8_t kHoly2 = 13;
// The repair price formula.
inline constexpr int32_t kPriceFormula = 15;

// 321 for a damaged inventory item, else the hint of the reason.
void fixItem(uint8_t slot);
// 343 for a damaged equipment record (slot 0..27); never a hint for one
// that needs nothing.
void fixEquip(uint8_t slot);
void fixAllEquip();
// Formula 15 on (endurance, maximum, repair rate, price), truncated; 0
// for an item that needs no repair and for a result that is no finite
// number.
uint32_t getFixPrice(const zephrin::Item* record);
// The sum of the 28 records' truncated prices, in 64 bits.
uint64_t getPriceToFixAllEquip();
// While the shop is shown: its repair-all button enabled when a worn item
// has a price.
void Show();
}  // namespace CDlgTradeNPCFix

// The shop's rows of the game object's dialog points: "CDlgTradeNPC"
// ("created", "shown", "update": the buy-back check and the page wait)
// and "CDlgNPCShop" ("reset": the world's reset; "shown", "hide"). False
// for any other name or operation.
bool NpcShopDialogCall(std::string_view name, std::string_view operation, int64_t value,
                       int64_t& answer);

// The shop group of the game's dialog port, answered by the shop (made on
// first use where the group makes it).
void NpcShopPortSetTitle(const std::string& title);
bool NpcShopPortShown();
uint32_t NpcShopPortListId();
bool NpcShopPortWaitingPage();
void NpcShopPortCreate();
void NpcShopPortSetFlag(uint8_t flag);
void NpcShopPortSetListId(uint32_t listId);
// The VIP shop, shown and in front: with its repair buttons in the open
// mode kShopOpenWithRepair, without them in any other (mode 0 leaves them
// to the NPC's type, and the VIP shop has no NPC).
inline constexpr uint8_t kShopOpenWithRepair = 2;
void NpcShopPortShowToFront(uint8_t openMode);
void NpcShopPortOpen(bool withRepair);
void NpcShopPortRefreshPage();
// The NPC service dialogs' close of the shop, when the user's contact ends
// or changes: a shown shop hides (and its hiding ends the contact unless
// the game is switching NPCs); a hidden one is left as it is, the
// inventory too.
void NpcShopServiceClose();

// Fills the NPC shop's neighbour part (answering through the shop once
// made) and the item texts' price colour answer, or empties both.
void FillNpcShopNeighbours(bool fill);

}  // namespace client::dialogs
