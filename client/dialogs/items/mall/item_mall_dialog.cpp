// The item mall's window: binding its controls, showing and hiding, the
// balance and page replies, the pages with their tabs and page text, the
// goods slots, the cart slots and the cost texts.
#include <string>

#include "client/data/icon_res.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/messages/mall_messages.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::GUI_button;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_checkbox;
using orvix::engine::Widget;

namespace {

// Binds the mall's controls by name and draws the store's data into them. Controls that can't be
// bound stay empty references, and the drawing code skips them. The balance reply opens the window
// and asks for a page; the page reply stores it and shows it. Turning to a page the store lacks
// sends a request and changes nothing until the reply comes back through the same path. Slot
// drawing reads the store's current category and page, so these are set before any slot is
// redrawn.
template <class T>
orvix::utils::AutoRef<T> bindMallControl(CItemMall& mall, const std::string& name) {
  Widget* found = mall.findCtrl(name.c_str());
  // A cast of null gives null, so an absent control and one of the wrong type end the same way: a
  // log line and an empty reference.
  T* control = dynamic_cast<T*>(found);
  if (control == nullptr)
    orvix::kernel::LogInfo("[CItemMall::onInitDlg] %s is missing.\r\n", name.c_str());
  return orvix::utils::AutoRef<T>(control);
}

void setMallText(Widget* widget, const std::string& text) {
  // Null is accepted, so callers can pass a control that was never bound.
  if (widget != nullptr) widget->setCaption(text.c_str());
}

void showMallCaption(Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

std::string numberText(int64_t value) { return std::to_string(value); }

// The good's icon in a grid slot; the count shown when asked.
void putMallIcon(GUI_cell& grid, int32_t slot, uint32_t iconId, int32_t count, bool showCount) {
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(iconId);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  grid.setItem(icon.file.c_str(), iconRect, count, showCount, slot, noImage, 0);
}

}  // namespace

CItemMall::~CItemMall() = default;

bool CItemMall::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CItemMall::onInitDlg() {
  rotateLeft_ = bindMallControl<GUI_button>(*this, "mall.button.preview.rotateleft");
  rotateRight_ = bindMallControl<GUI_button>(*this, "mall.button.preview.rotateright");
  revert_ = bindMallControl<GUI_button>(*this, "mall.button.preview.revert");
  recharge_ = bindMallControl<GUI_button>(*this, "mall.button.cart.recharge");
  clear_ = bindMallControl<GUI_button>(*this, "mall.button.cart.clear");
  buyButton_ = bindMallControl<GUI_button>(*this, "mall.button.cart.buy");
  pageUp_ = bindMallControl<GUI_button>(*this, "mall.button.itemlist.pageup");
  pageDown_ = bindMallControl<GUI_button>(*this, "mall.button.itemlist.pagedown");
  exit_ = bindMallControl<GUI_button>(*this, "mall.button.itemlist.exit");
  goodsGrid_ = bindMallControl<GUI_cell>(*this, "mall.cell.itemlist.item");
  cartGrid_ = bindMallControl<GUI_cell>(*this, "mall.cell.cart.container");
  // The grids get their slot counts at binding, before any icon is put into them.
  if (goodsGrid_) goodsGrid_->setItemCount(kPageGoods);
  if (cartGrid_) cartGrid_->setItemCount(kCartLines);
  pageLabel_ = bindMallControl<Widget>(*this, "mall.label.itemlist.page");
  needPrice_ = bindMallControl<Widget>(*this, "mall.cost.needPrice");
  needBonus_ = bindMallControl<Widget>(*this, "mall.cost.needBonus");
  remainPrice_ = bindMallControl<Widget>(*this, "mall.cost.remainPrice");
  remainBonus_ = bindMallControl<Widget>(*this, "mall.cost.remainBonus");
  addBonus_ = bindMallControl<Widget>(*this, "mall.cost.addBonus");
  for (int32_t s = 0; s < kPageGoods; ++s) {
    const std::string n = std::to_string(s);
    SlotTexts& texts = slots_[static_cast<size_t>(s)];
    texts.name = bindMallControl<Widget>(*this, "mall.label.itemlist.name" + n);
    texts.price = bindMallControl<Widget>(*this, "mall.label.itemlist.price" + n);
    texts.nowPrice = bindMallControl<Widget>(*this, "mall.label.itemlist.Nowprice" + n);
    texts.bonus = bindMallControl<Widget>(*this, "mall.label.itemlist.bonus" + n);
    texts.giveBonus = bindMallControl<Widget>(*this, "mall.label.itemlist.Givebonus" + n);
    texts.priceCaption = bindMallControl<Widget>(*this, "mall.label.price" + n);
    texts.nowPriceCaption = bindMallControl<Widget>(*this, "mall.label.Nowprice" + n);
    texts.bonusCaption = bindMallControl<Widget>(*this, "mall.label.bonus" + n);
    texts.giveBonusCaption = bindMallControl<Widget>(*this, "mall.label.Givebonus" + n);
  }
  for (int32_t c = 0; c < kCategories; ++c)
    tabs_[static_cast<size_t>(c)] =
        bindMallControl<GUI_checkbox>(*this, "mall.checkbox.itemlist.type" + std::to_string(c));
  bindPreview();
  store_.clearCart();
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// ---- showing ----

void CItemMall::Show(bool show, bool withSound) {
  // The cart is emptied on each call, even when the window is already in the wanted state, so Show
  // can't serve as a plain refresh.
  store_.clearCart();
  if (cartGrid_) cartGrid_->clearItems();
  // This writes "0" into the balance texts, so real balances must be written after Show, as
  // OnA2CQueryAccount does.
  emptyCostTexts();
  if (show) {
    enableCartBuy();
    resetPreview();
    recomputePreviewScale();
  } else {
    // The pages are dropped on hiding, so the next opening asks the server for them again rather
    // than showing old stock and prices.
    store_.freePages();
    if (goodsGrid_) goodsGrid_->clearItems();
    // A turn button held while the window hides would otherwise leave its flag set, and the figure
    // would turn on at the next opening.
    turningLeft_ = false;
    turningRight_ = false;
  }
  // The base is called only on a real change, so a repeated call resets the contents without
  // showing or hiding again.
  if (CDlgBase::isShow() != show) CDlgBase::Show(show, withSound);
}

void CItemMall::emptyCostTexts() {
  for (Widget* text : {needPrice_.get(), needBonus_.get(), remainPrice_.get(), remainBonus_.get()})
    setMallText(text, "0");
  // The gained bonus is blank rather than "0", the same as refreshCosts shows when nothing is
  // gained.
  setMallText(addBonus_.get(), "");
}

// ---- the server's messages ----

void CItemMall::OnA2CQueryAccount(const uint8_t* message, uint32_t length) {
  cvgame::msg::MallAccount account;
  // A message that fails to decode changes nothing and doesn't open the window.
  if (cvgame::msg::decode(message, length, account) < 0) return;
  if (!CDlgBase::isShow()) {
    // The balance reply is what opens the mall. Its goods come in a later page reply, for the
    // store's current category and page.
    askForPage(store_.category(), store_.page());
    Show(true, true);
  }
  // This must follow Show, which resets both balance texts to "0".
  store_.setBalances(account.points, account.bonus);
  setMallText(remainPrice_.get(), numberText(account.points));
  setMallText(remainBonus_.get(), numberText(account.bonus));
}

void CItemMall::OnA2CQueryMallItem(const uint8_t* message, uint32_t length) {
  cvgame::msg::MallPage page;
  if (cvgame::msg::decode(message, length, page) < 0) return;
  // A page the store turns down is ignored, and the page on view stays.
  if (!store_.storePage(page)) return;
  const auto category = static_cast<int32_t>(page.category);
  const auto number = static_cast<int32_t>(page.page);
  // showPage is used only when the store now holds the page. Otherwise it would ask the server
  // again, and a reply that leaves no page would start an endless round of requests.
  if (store_.hasPage(category, number)) {
    showPage(category, number);
    return;
  }
  // With no page held, the tab and slots are still drawn, from the store's current place.
  checkTab(category);
  setMallText(pageLabel_.get(), store_.pageText());
  for (int32_t s = 0; s < kPageGoods; ++s) refreshSlot(s);
}

void CItemMall::askForPage(int32_t category, int32_t page) {
  sendInventoryRequest(
      cvgame::msg::MallAskPage{static_cast<uint32_t>(category), static_cast<uint32_t>(page)});
}

// ---- pages ----

void CItemMall::checkTab(int32_t category) {
  // The tabs act as one choice: the tab of the given category is checked and the others are
  // unchecked.
  for (int32_t c = 0; c < kCategories; ++c)
    if (GUI_checkbox* tab = tabs_[static_cast<size_t>(c)].get()) tab->setChecked(c == category);
}

void CItemMall::showPage(int32_t category, int32_t page) {
  // With no page in the store the request goes out and the current page stays on view. The reply
  // calls this method again, and then the page is found.
  if (!store_.hasPage(category, page)) {
    askForPage(category, page);
    return;
  }
  // This comes before the drawing below, because pageText and refreshSlot read the current
  // category and page from the store.
  store_.setCurrent(category, page);
  checkTab(category);
  setMallText(pageLabel_.get(), store_.pageText());
  for (int32_t s = 0; s < kPageGoods; ++s) refreshSlot(s);
}

void CItemMall::pageUp() {
  const int32_t page = store_.page();
  // On page 0 the same page is shown again, so the number never falls below zero.
  showPage(store_.category(), page >= 1 ? page - 1 : page);
}

void CItemMall::pageDown() {
  const int32_t page = store_.page();
  // On the category's last page the same page is shown again. With last page 4, page 3 goes to 4
  // and 4 stays at 4.
  showPage(store_.category(), page < store_.lastPage(store_.category()) ? page + 1 : page);
}

void CItemMall::refreshSlot(int32_t slot) {
  if (slot < 0 || slot >= kPageGoods) return;
  SlotTexts& texts = slots_[static_cast<size_t>(slot)];
  // Slot 2 of page 1 is index kPageGoods + 2 of the category. Past the last good there is no
  // value, and the slot is emptied.
  const std::optional<cvgame::msg::MallGood> good =
      store_.goodAt(store_.category(), store_.page() * kPageGoods + slot);
  const bool shown = good.has_value();
  if (goodsGrid_) {
    if (shown) {
      // The stock is drawn as the icon's count, except for a good of unlimited stock, which shows
      // no number.
      putMallIcon(*goodsGrid_, slot, good->icon, good->stock,
                  good->stock != ItemMallStore::kUnlimited);
      // Badges count from 1, so badge 1 takes kBadgeIcons[0]. Zero, or a number past the table,
      // draws none.
      if (good->badge >= 1 && good->badge <= kBadgeIcons.size())
        if (orvix::engine::GUI_cell_data* cell = goodsGrid_->getItemAt(slot)) {
          const cvdata::IconEntry& badge =
              cvdata::CIconRes::instance().GetIcon(kBadgeIcons[good->badge - 1]);
          const int32_t source[4] = {badge.left, badge.top, badge.width, badge.height};
          // The top right quarter of the cell.
          const int32_t half[2] = {goodsGrid_->getCellWidth() / 2, goodsGrid_->getCellHeight() / 2};
          // Given as x, y, width and height: a cell of 40 by 40 puts the badge at {20, 0, 20, 20}.
          const int32_t placement[4] = {half[0], 0, half[0], half[1]};
          cell->setBadge(badge.file.c_str(), source, placement);
        }
    } else {
      // An empty slot loses its icon too, or the last page's good would stay visible there.
      goodsGrid_->removeItem(slot);
    }
  }
  // The texts are blanked for an empty slot, so a short last page keeps nothing from the page
  // before it.
  setMallText(texts.name.get(), shown ? good->name : "");
  setMallText(texts.price.get(), shown ? numberText(good->listPrice) : "");
  setMallText(texts.nowPrice.get(), shown ? numberText(good->price) : "");
  setMallText(texts.bonus.get(), shown ? numberText(good->bonusPrice) : "");
  setMallText(texts.giveBonus.get(), shown ? numberText(good->bonusGiven) : "");
  // Captions are hidden, not blanked, since this code never writes their words and could not put
  // them back.
  for (Widget* caption : {texts.priceCaption.get(), texts.nowPriceCaption.get(),
                          texts.bonusCaption.get(), texts.giveBonusCaption.get()})
    showMallCaption(caption, shown);
}

// ---- the cart's slots and the costs ----

void CItemMall::refreshCartSlot(int32_t line) {
  if (!cartGrid_ || line < 0 || line >= kCartLines) return;
  const ItemMallStore::CartLine& entry = store_.line(line);
  // Taking the last unit out frees the line, and its icon must then go.
  if (entry.isFree()) {
    cartGrid_->removeItem(line);
    return;
  }
  putMallIcon(*cartGrid_, line, entry.good.icon, entry.quantity, true);
}

// Shows what the cart costs and what would be left after paying. The remaining balances come from
// pointsLeft and bonusLeft here, whereas the balance reply writes the full amounts.
void CItemMall::refreshCosts() {
  setMallText(needPrice_.get(), numberText(store_.pointsNeeded()));
  setMallText(needBonus_.get(), numberText(store_.bonusNeeded()));
  setMallText(remainPrice_.get(), numberText(store_.pointsLeft()));
  setMallText(remainBonus_.get(), numberText(store_.bonusLeft()));
  // A gain of 15 reads "+15"; zero leaves the text blank.
  setMallText(addBonus_.get(),
              store_.bonusGained() >= 1 ? "+" + numberText(store_.bonusGained()) : "");
}

}  // namespace client::dialogs
