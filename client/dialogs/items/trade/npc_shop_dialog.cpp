// The NPC shop's window: binding the template entry and cloning the nine
// others on the two-column grid, showing and hiding, the pages and their
// requests, the wait for an asked page with the loading window in front
// of the entries, the selection.
#include <algorithm>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/goods_list.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game.h"
#include "client/hud/common/timed_dialogs.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

using orvix::engine::GUI_button;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_label;
using orvix::engine::GUI_window;

namespace {

template <class T>
orvix::utils::AutoRef<T> bind(CDlgTradeNPC& dialog, const char* name) {
  return orvix::utils::AutoRef<T>(dynamic_cast<T*>(dialog.findCtrl(name)));
}

void show(orvix::engine::Widget* widget, bool visible) {
  if (widget != nullptr) widget->setVisible(visible);
}

client::characters::CClientCharUser* localUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// "BeginnersGuide.onDlgTradeNPCShow"() when the guide is a table and the
// member a function.
void tellBeginnersGuide() {
  orvix::script::ScriptCall("[CDlgTradeNPC::Show]", [](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object guide;
    if (!manager->getLuaObj(guide, "BeginnersGuide", LUA_TTABLE)) {
      orvix::kernel::LogInfo("[CDlgTradeNPC::Show] - BeginnersGuide is no table.\r\n");
      return;
    }
    const luabind::object callee = guide["onDlgTradeNPCShow"];
    if (luabind::type(callee) != LUA_TFUNCTION) {
      orvix::kernel::LogInfo(
          "[CDlgTradeNPC::Show] - BeginnersGuide.onDlgTradeNPCShow is no function.\r\n");
      return;
    }
    luabind::call_function<void>(callee);
  });
}

// Ten goods to a page, the last one partly filled.
int32_t pagesOf(int32_t count) {
  return count / CDlgTradeNPC::kPageGoods + (count % CDlgTradeNPC::kPageGoods != 0 ? 1 : 0);
}

}  // namespace

CDlgTradeNPC::~CDlgTradeNPC() = default;

bool CDlgTradeNPC::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgTradeNPC::onInitDlg() {
  restoreCell_ = bind<GUI_cell>(*this, "npctrade.cell.restore");
  title_ = bind<GUI_label>(*this, "npctrade.statictext.title");
  buyButton_ = bind<GUI_button>(*this, "npctrade.button.buy");
  restoreButton_ = bind<GUI_button>(*this, "npctrade.button.restore");
  loadingWindow_ = bind<GUI_window>(*this, "npctrade.window.loading");
  prevPageButton_ = bind<GUI_button>(*this, "npctrade.button.prepage");
  nextPageButton_ = bind<GUI_button>(*this, "npctrade.button.nextpage");
  pagesLabel_ = bind<GUI_label>(*this, "npctrade.button.pages");
  fixButton_ = bind<GUI_button>(*this, "npctrade.button.fix");
  allFixButton_ = bind<GUI_button>(*this, "npctrade.button.allfix");

  cvdata::GoodsUI& first = goods_[0];
  cvdata::GoodsUI::assign(first._pWindow, findCtrl("npctrade.window.templete"));
  cvdata::GoodsUI::assign(first._pCellItem, findCtrl("npctrade.cell.item.templete"));
  cvdata::GoodsUI::assign(first._pLabelItem, findCtrl("npctrade.label.item.templete"));
  cvdata::GoodsUI::assign(first._pLabelCondition, findCtrl("npctrade.label.condition.templete"));
  cvdata::GoodsUI::assign(first._pEditLogGold, findCtrl("npctrade.editlog.gold.templete"));
  cvdata::GoodsUI::assign(first._pPriceWindow, findCtrl("npctrade.window.price.templete"));
  cvdata::GoodsUI::assign(first._pLabelCover, findCtrl("npctrade.label.cover.templete"));
  for (int32_t i = 0; i < cvdata::GoodsUI::kPriceSlots; ++i) {
    const std::string cell = "npctrade.cell.price.templete." + std::to_string(i + 1);
    const std::string label = "npctrade.label.price.templete." + std::to_string(i + 1);
    cvdata::GoodsUI::assign(first._PriceUI[i]._pCell, findCtrl(cell.c_str()));
    cvdata::GoodsUI::assign(first._PriceUI[i]._pLabel, findCtrl(label.c_str()));
  }
  if (first._pWindow) {
    const int32_t* at = first._pWindow->getRect();
    for (int32_t i = 1; i < kPageGoods; ++i) {
      const int32_t rect[4] = {at[0] + (i % 2) * at[2], at[1] + (i / 2) * at[3], at[2], at[3]};
      goods_[i].createWidget(this, first, rect);
    }
  } else {
    orvix::kernel::LogError("[CDlgTradeNPC::OnInitDlg] npctrade.window.templete is missing.\r\n");
  }
  if (first._pEditLogGold) first.saveEditLogGoldRect();
  if (first._pPriceWindow) first.savePriceWindowRect();
  if (first._pLabelCover) first._pLabelCover->setEnable(false);
  first.setGoods(nullptr);
  clearBuyBackCell();
  orvix::engine::CDlgMgr::instance().registerName(this);
}

void CDlgTradeNPC::close() {
  if (CDlgTradeNPC* shop = existing()) shop->Show(false, true);
}

void CDlgTradeNPC::setTitle(const std::string& title) {
  if (title_) title_->setCaption(title.c_str());
}

cvdata::GoodsList& CDlgTradeNPC::goodsList() const {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  cvdata::GoodsListManager& lists =
      game != nullptr ? game->goodsLists() : cvdata::GoodsListManager::instance();
  return lists.getList(goodsListId_);
}

// ---- showing ----

void CDlgTradeNPC::Show(bool show, bool withSound) {
  if (show) {
    pageCount_ = pagesOf(goodsList().count());
    dialogs::show(pagesLabel_.get(), false);
    // An opening starts on page 1 of its list whatever page of a list
    // shown before was awaited.
    waitingForPage_ = false;
    if (pageCount_ == 0)
      showEmptyPage();
    else
      turnPage(1);
    select(0, 0);
    if (CDlgItem* items = CDlgItem::Instance()) items->Show(true, withSound);
    tellBeginnersGuide();
    CDlgBase::Show(true, withSound);
    return;
  }
  client::characters::CClientCharUser* user = localUser();
  if (user != nullptr) user->setShopDiscount(0.0f);
  dialogs::show(loadingWindow_.get(), false);
  waitingForPage_ = false;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr && !game->npcSwitching()) {
    if (user != nullptr) user->npcContactOver();
    if (CDlgItem::isShow()) CDlgItem::existing()->Show(false, withSound);
  }
  closeSellConfirm();
  CDlgBase::Show(false, withSound);
}

void CDlgTradeNPC::showRepairButtons(bool shown) {
  dialogs::show(fixButton_.get(), shown);
  dialogs::show(allFixButton_.get(), shown);
}

void CDlgTradeNPC::openAsShop() {
  Show(true, true);
  showRepairButtons(false);
  bringToFront();
}

void CDlgTradeNPC::openAsRepairShop() {
  Show(true, true);
  showRepairButtons(true);
  CDlgTradeNPCFix::Show();
  bringToFront();
}

// ---- pages ----

void CDlgTradeNPC::turnPage(int32_t page) {
  if (waitingForPage_ || page < 1 || page > pageCount_) return;
  showLoadingWindow();
  waitingForPage_ = true;
  pageAskedAtMs_ = client::hud::HudClockMs();
  currentPage_ = page;
  const int32_t first = page * kPageGoods - kPageGoods;
  cvdata::GoodsList& list = goodsList();
  bool known = false;
  bool limited = false;
  for (int32_t i = first; i < first + kPageGoods; ++i) {
    const cvdata::ClientGoods* goods = list.getGoods(i);
    if (goods == nullptr || goods->goodsId() == 0) continue;
    known = true;
    if (goods->getStock() >= 0) limited = true;
  }
  if (known && !limited) {
    refreshPage();
    return;
  }
  // The list's indexes are bytes on the wire: the pages of a list stop
  // at entry 255.
  sendInventoryRequest(cvgame::msg::NpcGoodsPage{.listId = goodsListId_,
                                                 .first = static_cast<uint8_t>(first),
                                                 .count = kPageGoods,
                                                 .flag = static_cast<uint8_t>(known ? 0 : 1)});
}

// Entries 1..9 are made after the layout is read, and so drawn after the
// loading window: it goes in front of them each time it shows.
void CDlgTradeNPC::showLoadingWindow() {
  GUI_window* loading = loadingWindow_.get();
  if (loading == nullptr) return;
  loading->setVisible(true);
  if (orvix::engine::Container* parent = loading->getParent()) parent->setFrontChild(loading);
}

void CDlgTradeNPC::refreshPage() {
  cvdata::GoodsList& list = goodsList();
  // The list may have been sized again since the shop opened (an opening
  // of another NPC's shop on the same list): it is measured again, and the
  // current page kept within its pages.
  pageCount_ = pagesOf(list.count());
  currentPage_ = std::clamp(currentPage_, 1, std::max(pageCount_, 1));
  if (pagesLabel_) {
    pagesLabel_->setVisible(true);
    pagesLabel_->setCaptionF("%d/%d", currentPage_, pageCount_);
  }
  dialogs::show(loadingWindow_.get(), false);
  waitingForPage_ = false;
  for (int32_t i = 0; i < kPageGoods; ++i) {
    const cvdata::ClientGoods* goods = list.getGoods(i + currentPage_ * kPageGoods - kPageGoods);
    // Goods whose data has not come show nothing.
    goods_[i].setGoods(goods != nullptr && goods->goodsId() != 0 ? goods : nullptr);
  }
}

// A list without goods has no page to turn to: the shop stands on page 1
// with blank entries, so that none keeps goods of the list shown before.
void CDlgTradeNPC::showEmptyPage() {
  dialogs::show(loadingWindow_.get(), false);
  waitingForPage_ = false;
  currentPage_ = 1;
  for (cvdata::GoodsUI& entry : goods_) entry.setGoods(nullptr);
}

void CDlgTradeNPC::refreshPageIfIdle() {
  if (!waitingForPage_) refreshPage();
}

void CDlgTradeNPC::checkPageWait(uint32_t nowMs) {
  if (!waitingForPage_ || nowMs - pageAskedAtMs_ < kPageWaitMs) return;
  orvix::kernel::LogInfo(
      "[CDlgTradeNPC::checkPageWait] page %d of list %u was not answered in %u ms: the wait "
      "ends.\r\n",
      currentPage_, goodsListId_, kPageWaitMs);
  waitingForPage_ = false;
  dialogs::show(loadingWindow_.get(), false);
}

void CDlgTradeNPC::select(int32_t mode, int32_t index) {
  const bool selecting = mode == 1 && index >= 0 && index < kPageGoods;
  selectedGoods_ = selecting ? static_cast<uint8_t>(index) : kNone;
  for (int32_t i = 0; i < kPageGoods; ++i) {
    GUI_cell* cell = goods_[i]._pCellItem.get();
    if (cell == nullptr) continue;
    cell->setShowSelect(selecting && i == index);
    cell->setSelect(selecting && i == index ? 0 : -1);
  }
}

const cvdata::ClientGoods* CDlgTradeNPC::entryGoods(int32_t entry) const {
  return entry >= 0 && entry < kPageGoods ? goods_[entry].goods() : nullptr;
}

int32_t CDlgTradeNPC::entryOfCell(const orvix::engine::Widget* widget) const {
  if (widget == nullptr) return -1;
  for (int32_t i = 0; i < kPageGoods; ++i)
    if (goods_[i]._pCellItem.get() == widget) return i;
  return -1;
}

void CDlgTradeNPC::reset() {
  lastSoldItem_.clear();
  pendingSale_.clear();
  clearBuyBackCell();
  if (isShow()) Show(false, true);
}

}  // namespace client::dialogs
