#pragma once
// The widgets of one shop goods entry: the item's icon with the stock left,
// its name in its rarity colour, the purchase condition, the money price in
// a money field and up to four other prices in small icon-and-amount slots,
// each coloured by whether the local player can pay it; and the tooltips
// of these widgets. A shop binds one entry to its layout and clones the
// others from it (createWidget). Main thread only.
#include <cstdint>
#include <string>

#include "client/data/goods.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/item_info.h"

namespace orvix::engine {
class CDlgBase;
struct SuPrompt;
}  // namespace orvix::engine

namespace cvdata {

// The local player as the shop sees it; null (no player) until the game
// sets it.
const TradeCharacter* GetTradeUser();
void SetTradeUser(const TradeCharacter* user);

// A colour of the trade configuration as a tooltip colour, 0xRRGGBBAA.
uint32_t TradeColourRgba(const TradeConfigClient::Colour& colour);

// One non-money price slot: the price's icon and a label with its amount.
class PriceUI {
 public:
  // The icon as item 0 of the cell, without a count.
  void setIcon(int32_t iconId);
  void setPrice(const std::string& text);
  void setLabelColor(const TradeConfigClient::Colour& colour);

  orvix::utils::AutoRef<orvix::engine::GUI_cell> _pCell;
  orvix::utils::AutoRef<orvix::engine::GUI_label> _pLabel;
};

class GoodsUI {
 public:
  static constexpr int kPriceSlots = ClientGoods::kPricePlaces;

  // Creates this entry's widgets in the dialog as copies of the source's,
  // the frame at rect under the source frame's parent, and leaves the entry
  // blank. A missing source widget or a failed copy is logged and skipped;
  // false only without a dialog or when the frame cannot be made.
  bool createWidget(orvix::engine::CDlgBase* dialog, const GoodsUI& source, const int32_t rect[4]);
  // Shows the entry (null: blank).
  void setGoods(const ClientGoods* goods);
  const ClientGoods* goods() const { return goods_; }
  // The tooltip of one of this entry's widgets; false for any other widget
  // or when there is nothing to show.
  bool createPrompt(orvix::engine::Widget* widget, orvix::engine::SuPrompt* prompt);
  // The price lines, each coloured by whether the player can pay it; true
  // when a line was added.
  bool createPricePormpt(orvix::engine::SuPrompt* prompt);
  // The condition line, coloured by whether the player meets it.
  bool createConditionPrompt(orvix::engine::SuPrompt* prompt);

  // Empties the item cell and the three captions, hides the price slots
  // and the cover.
  void clear();
  // The money field's and the price window's laid-out rectangles become
  // the two places the prices swap between.
  void saveEditLogGoldRect();
  void savePriceWindowRect();
  const int32_t* moneyPlace() const { return moneyPlace_; }
  const int32_t* pricePlace() const { return pricePlace_; }

  // Typed member assignment: the member becomes the widget when it is of
  // the member's type, else null.
  static void assign(orvix::utils::AutoRef<orvix::engine::GUI_window>& member,
                     orvix::engine::Widget* widget);
  static void assign(orvix::utils::AutoRef<orvix::engine::GUI_cell>& member,
                     orvix::engine::Widget* widget);
  static void assign(orvix::utils::AutoRef<orvix::engine::GUI_label>& member,
                     orvix::engine::Widget* widget);
  static void assign(orvix::utils::AutoRef<orvix::engine::GUI_editlog>& member,
                     orvix::engine::Widget* widget);

  orvix::utils::AutoRef<orvix::engine::GUI_window> _pWindow;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> _pCellItem;
  orvix::utils::AutoRef<orvix::engine::GUI_label> _pLabelItem;
  orvix::utils::AutoRef<orvix::engine::GUI_label> _pLabelCondition;
  orvix::utils::AutoRef<orvix::engine::GUI_editlog> _pEditLogGold;
  orvix::utils::AutoRef<orvix::engine::GUI_label> _pLabelCover;
  orvix::utils::AutoRef<orvix::engine::GUI_window> _pPriceWindow;
  PriceUI _PriceUI[kPriceSlots];

 private:
  void refresh();
  void showItem(const zephrin::ItemInfoClient& record);
  void showCondition(const TradeCharacter& user);
  void showPrices(const TradeCharacter& user);

  const ClientGoods* goods_ = nullptr;
  int32_t moneyPlace_[4] = {0, 0, 0, 0};
  int32_t pricePlace_[4] = {0, 0, 0, 0};
};

}  // namespace cvdata
