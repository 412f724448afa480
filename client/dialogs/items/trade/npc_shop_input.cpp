// The NPC shop's input and tooltips: the buttons, the entries' item cells
// (a click selects, a right or double click buys, with Shift through the
// count box), the buy-back cell, and the tooltips of the entries, of the
// buy-back item and of the repair-all button.
#include <algorithm>
#include <limits>
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/held_keys.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/world/game.h"
#include "items/trade/npc_shop_steps.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

constexpr int32_t kCoinIconSize = 14;

// Both steps stand alone: without a running game the mouse operation stays as it was, but the
// equipment dialog still opens.
void startRepairMode() {
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->SetMouseOperation(CDlgEquip::kMouseRepairAtShop, false);
  if (CDlgEquip* equip = CDlgEquip::Instance()) equip->Show(true, true);
}

}  // namespace

// The result is 2 when the event hit one of the shop's own controls, even if nothing came of it,
// and 0 when the event is left unused.
int32_t CDlgTradeNPC::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDoubleClick: {
      orvix::engine::Widget* widget = event->widget.get();
      // The cell is tested for being bound before the comparison. Otherwise an unbound cell and an
      // event without a widget, both null, would count as a hit and buy the item back.
      if (restoreCell_ && widget == restoreCell_.get()) {
        restoreItem(kNone);
        return 2;
      }
      const int32_t entry = entryOfCell(widget);
      if (entry < 0) return 0;
      if (shiftHeld())
        shiftBuy(static_cast<uint8_t>(entry));
      else
        BuyItem(static_cast<uint8_t>(entry), kNone, 1);
      return 2;
    }
    default: return 0;
  }
}

int32_t CDlgTradeNPC::onClick(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  if (buyButton_ && widget == buyButton_.get()) {
    // The button buys one of the selected entry. With no selection the press is still taken, but
    // nothing is bought.
    if (selectedGoods_ != kNone) BuyItem(selectedGoods_, kNone, 1);
    return 2;
  }
  if (restoreButton_ && widget == restoreButton_.get()) {
    restoreItem(kNone);
    return 2;
  }
  // A single click on the buy-back cell is taken without effect. Buying back needs the restore
  // button, or a right or double click handled in ProcessMsg.
  if (restoreCell_ && widget == restoreCell_.get()) return 2;
  if (nextPageButton_ && widget == nextPageButton_.get()) {
    // No range test is needed here, since turnPage drops a page below 1 or past the last, and any
    // page while another is awaited. On page 3 of 3 this asks for page 4 and nothing changes.
    turnPage(currentPage_ + 1);
    return 2;
  }
  if (prevPageButton_ && widget == prevPageButton_.get()) {
    turnPage(currentPage_ - 1);
    return 2;
  }
  if (fixButton_ && widget == fixButton_.get()) {
    startRepairMode();
    return 2;
  }
  if (allFixButton_ && widget == allFixButton_.get()) {
    CDlgTradeNPCFix::fixAllEquip();
    return 2;
  }
  const int32_t entry = entryOfCell(widget);
  if (entry < 0) return 0;
  // Mode 1 marks the entry's cell, unmarks the others and stores the index that the buy button
  // reads later.
  select(1, entry);
  return 2;
}

// ---- tooltips ----

bool CDlgTradeNPC::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

// The first source that knows the control fills the content: the base dialog, then the goods
// entries, the buy-back cell and the repair-all button. False means that none of them supplied a
// tooltip.
bool CDlgTradeNPC::createPromptInfo(orvix::engine::Widget* control,
                                    orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  for (cvdata::GoodsUI& entry : goods_)
    if (entry.createPrompt(control, content)) return true;
  if (restoreCell_ && control == restoreCell_.get()) {
    if (lastSoldItem_.nID == 0) return false;
    callShopItemManager("setTradeLastItemEnchantPrompt", "CDlgTradeNPC::createPromptInfo");
    cvdata::SuPromptLines lines(*content);
    if (!cvdata::ItemDBClient::instance().createItemPrompt(&lastSoldItem_, &lines, 0, nullptr, 0))
      return false;
    // The comparison with worn equipment goes below the item's own lines, so it is added only once
    // those were made.
    if (CDlgEquip* equip = CDlgEquip::Instance())
      equip->addEquipComparePrompt(lastSoldItem_.nID, -1, lines);
    return true;
  }
  if (allFixButton_ && control == allFixButton_.get()) {
    const uint64_t price = CDlgTradeNPCFix::getPriceToFixAllEquip();
    std::string money;
    cvdata::StringRes& strings = cvdata::StringRes::instance();
    // The sum has 64 bits but the money text takes a signed 32-bit amount, so it is capped before
    // the cast. A sum of 3000000000 is shown as 2147483647 instead of turning negative.
    strings.getTokenMoneyString(
        static_cast<int32_t>(std::min<uint64_t>(price, std::numeric_limits<int32_t>::max())), money,
        kCoinIconSize);
    cvdata::SuPromptLines lines(*content);
    lines.AddLine(strings.getString("PRICE_TO_FIX"), money.c_str());
    return true;
  }
  return false;
}

}  // namespace client::dialogs
