// The item mall's cart: additions with their checks and refusal boxes,
// taking units out, emptying, the bag-room check and the confirmation
// before the purchase request, the counted purchase and the balances.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/hud/common/input_box.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Changes the cart through the store and keeps the window in step: each accepted change redraws
// the touched cart line, the costs and, if its page is showing, the good's slot. Clicks, drops and
// typed counts end in addToCart, where a negative count takes units out. Buying runs in stages:
// bag check, confirmation box, then the request, which locks the buy button until enableCartBuy
// frees it.
constexpr uint32_t kConditionFreeFlag = 0x4;
constexpr uint32_t kConditionKeepFlags = 0x700;
constexpr uint8_t kSexConditionKind = 3;
constexpr uint8_t kJobConditionKind = 2;

void mallNotice(const std::string& text) {
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, CItemMall::kNoticeStyle, nullptr, nullptr,
                               nullptr, nullptr, false, 0);
}

const char* mallString(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The use conditions of kinds 3 and 2 of the good's known items, on the
// player, without a hint.
std::string mallConditionRefusal(const cvgame::msg::MallGood& good) {
  CDlgItem* items = CDlgItem::Instance();
  // With no item dialog the conditions can't be tested, so nothing is refused here.
  if (items == nullptr) return {};
  for (const cvgame::msg::MallContained& contained : good.contained) {
    const zephrin::ItemInfoClient* type =
        cvdata::ItemDBClient::instance().getItemInfo(contained.itemId);
    if (type == nullptr) continue;
    // Flags 0x4 alone exempt an item from the test. Any bit of 0x700 beside it, as in 0x104,
    // brings the test back.
    if ((type->flags & kConditionFreeFlag) != 0 && (type->flags & kConditionKeepFlags) == 0)
      continue;
    for (size_t i = 0; i < std::size(type->useCondition); ++i) {
      const uint8_t kind = type->useCondition[i];
      if (kind != kSexConditionKind && kind != kJobConditionKind) continue;
      if (items->testCondition(kind, type->useConditionValue[i], 0, 0, CDlgItem::kUserPlayer,
                               CDlgItem::kTargetSelf, CDlgItem::UseTarget{}, type))
        continue;
      // The first failed condition decides. What goes back is a string key, not the text;
      // addToCart looks it up, and an empty result means no refusal.
      return kind == kSexConditionKind ? "STRING_NEED_SEX" : "STRING_NEED_TARGET_JOB";
    }
  }
  return {};
}

}  // namespace

void CItemMall::addToCart(int32_t category, int32_t index, int32_t count) {
  // The store decides and calls mallConditionRefusal itself, so the cart's rules stay in one place
  // and this method only reports and redraws.
  const ItemMallStore::Added added = store_.addToCart(category, index, count, mallConditionRefusal);
  if (!added.found) return;
  if (!added.refusal.empty()) {
    // This text has a place for the good's name, so it goes through FormatText; the other refusals
    // are shown as they stand.
    if (added.refusal == "MALL_AMOUNT_NOT_ENOUGH")
      mallNotice(cvdata::FormatText(mallString("MALL_AMOUNT_NOT_ENOUGH"), {added.refusalName}));
    else
      mallNotice(mallString(added.refusal.c_str()));
    return;
  }
  refreshCartSlot(added.line);
  refreshCosts();
  // A good's index runs through its whole category. Index 2 * kPageGoods + 3 is slot 3 of page 2,
  // and is redrawn only while that page is showing.
  if (category == store_.category() && index / kPageGoods == store_.page())
    refreshSlot(index % kPageGoods);
}

void CItemMall::addToCartLine(int32_t line, int32_t count) {
  if (line < 0 || line >= kCartLines) return;
  const ItemMallStore::CartLine& entry = store_.line(line);
  // A free line names no good, so there is nothing to add to or take from.
  if (entry.isFree()) return;
  addToCart(entry.category, entry.index, count);
}

void CItemMall::clearCart() {
  // The store hands back the category and index of the goods that were in the cart; those on the
  // showing page are redrawn.
  for (const auto& [category, index] : store_.clearCart())
    if (category == store_.category() && index / kPageGoods == store_.page())
      refreshSlot(index % kPageGoods);
  if (cartGrid_) cartGrid_->clearItems();
  refreshCosts();
}

bool CItemMall::bagTakesCart() const {
  const std::map<uint32_t, int64_t> brought = store_.itemsBrought();
  if (brought.empty()) return true;
  CDlgItem* items = CDlgItem::Instance();
  // Without the item dialog the room can't be checked, and the answer is no, so buy() stops with
  // the no-space notice.
  if (items == nullptr) return false;
  std::vector<uint32_t> ids;
  std::vector<int32_t> counts;
  for (const auto& [id, units] : brought) {
    ids.push_back(id);
    // Units are summed in 64 bits but the bag check takes 32. A sum of 3,000,000,000 is held at
    // 2,147,483,647 instead of turning negative.
    counts.push_back(static_cast<int32_t>(std::min<int64_t>(units, INT32_MAX)));
  }
  return items->checkCanAddItemList(ids, counts);
}

void CItemMall::buy() {
  if (store_.nothingToPay()) return;
  if (!bagTakesCart()) {
    mallNotice(mallString("MALL_NO_EMPTY_SPACE"));
    return;
  }
  const std::string text =
      cvdata::FormatText(mallString("MALL_BUY_ITEM_MAKESURE_STR"),
                         {store_.pointsNeeded(), store_.bonusNeeded(), store_.bonusGained()});
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, kConfirmStyle, &onBuyConfirmed, nullptr,
                               nullptr, nullptr, false, 0);
}

// The box reaches the mall that exists when its OK is pressed.
void CItemMall::onBuyConfirmed(void*) {
  // existing() may give null: the mall can be gone by the time OK is pressed, and then nothing is
  // sent.
  if (CItemMall* mall = existing()) mall->sendBuy();
}

void CItemMall::sendBuy() {
  cvgame::msg::MallBuy request;
  request.text = store_.buyText();
  if (request.text.empty()) return;
  sendInventoryRequest(request);
  // Locked after sending so a second press can't repeat the request. Opening the window or the
  // enableCartBuy dialog call unlocks it.
  if (buyButton_) buyButton_->setEnable(false);
}

void CItemMall::enableCartBuy() {
  if (buyButton_) buyButton_->setEnable(true);
}

void CItemMall::askBuyCount() {
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  box->show(mallString("MALL_INPUT_A_NUM"), "1", orvix::engine::kEditModeNumber,
            ItemMallStore::kMostCounted, false, nullptr, nullptr, nullptr);
  if (auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input")))
    edit->setMaxLength(kCountDigits);
  // Both windows are looked up again when OK is pressed, not captured, since either may have gone
  // while the box was open.
  box->setOkCallback([] {
    hud::CInputBox* typedBox = hud::CInputBox::existing();
    CItemMall* mall = existing();
    if (typedBox != nullptr && mall != nullptr) mall->onBuyCountTyped(typedBox->getText());
  });
  box->bringToFront();
}

void CItemMall::onBuyCountTyped(const std::string& typed) {
  const std::optional<int32_t> count = ItemMallStore::readCount(typed);
  if (!count) return;
  // menuSlot_ is set by the right click that opened the goods menu; a value outside the page names
  // no good.
  if (menuSlot_ < 0 || menuSlot_ >= kPageGoods) return;
  const int32_t index = store_.page() * kPageGoods + menuSlot_;
  const std::optional<cvgame::msg::MallGood> good = store_.goodAt(store_.category(), index);
  if (!good) return;
  if (good->stock == 0) {
    mallNotice(mallString("MALL_COUNT_ZERO"));
    return;
  }
  // With 5 in stock, typing 6 is refused here and 5 goes on. A negative stock passes both stock
  // tests.
  if (good->stock >= 1 && good->stock < *count) {
    mallNotice(cvdata::FormatText(mallString("MALL_AMOUNT_NOT_ENOUGH"), {good->name}));
    return;
  }
  addToCart(store_.category(), index, *count);
}

void CItemMall::addPoints(int32_t n) {
  // Changes are dropped while the window is hidden; opening through the balance reply sets the
  // balances afresh.
  if (!CDlgBase::isShow()) return;
  store_.addPoints(n);
  if (remainPrice_) remainPrice_->setCaption(std::to_string(store_.points()).c_str());
}

void CItemMall::addBonus(int32_t n) {
  if (!CDlgBase::isShow()) return;
  store_.addBonus(n);
  if (remainBonus_) remainBonus_->setCaption(std::to_string(store_.bonus()).c_str());
}

}  // namespace client::dialogs
