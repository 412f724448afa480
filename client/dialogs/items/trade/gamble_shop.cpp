// The gamble shop: its goods read when the controls are bound, the goods
// cell, the tooltip's price and hint lines, the right click's question
// and the purchase request (480).
#include "client/dialogs/items/gamble_shop.h"

#include <cstdint>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/item_messages.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "script/xml_file.h"

namespace client::dialogs {

namespace {

// Any page of the inventory.
constexpr uint32_t kAnyInventoryPage = 0xFFFFFFFFu;

const char* gambleText(const char* key) { return cvdata::StringRes::instance().getString(key); }

void gambleNotice(const char* key) {
  orvix::engine::CMsgBox::Show(gambleText(key), nullptr, DlgGamable::kNoticeStyle, nullptr, nullptr,
                               nullptr, nullptr, false, 0);
}

int32_t glassBallsHeld() {
  const CDlgItem* items = CDlgItem::Instance();
  return items != nullptr ? items->getItemCount(DlgGamable::kGlassBall) : 0;
}

}  // namespace

DlgGamable::~DlgGamable() = default;

bool DlgGamable::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void DlgGamable::onInitDlg() {
  TiXmlDocument document;
  if (!LoadXML(kGoodsFile, document))
    orvix::kernel::LogError("[DlgGamable::onInitDlg] can't open %s\r\n", kGoodsFile);
  goods_ = ReadGamableGoods(document);
  cell_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl(kGoodsCell));
  if (!cell_) return;
  cell_->clearItems();
  cell_->setItemCount(static_cast<int32_t>(goods_.size()));
  const int32_t noImage[4] = {-1, -1, -1, -1};
  for (size_t i = 0; i < goods_.size(); ++i) {
    const cvdata::IconEntry& icon =
        cvdata::CIconRes::instance().GetIcon(static_cast<int32_t>(goods_[i].icon));
    const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
    cell_->setItem(icon.file.c_str(), iconRect, 1, false, static_cast<int32_t>(i), noImage, 0);
  }
}

bool DlgGamable::inRange(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < goods_.size();
}

orvix::kernel::RandomGenerator& DlgGamable::random() const {
  return random_ != nullptr ? *random_ : orvix::kernel::ProcessRandomGenerator();
}

bool DlgGamable::buildPrompt(int32_t index, orvix::engine::SuPrompt& content) {
  if (!inRange(index)) return false;
  const GamableGood& good = goods_[static_cast<size_t>(index)];
  std::string coins;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(good.price), coins,
                                               kPriceIconSize);
  content.addString(
      cvdata::FormatText(gambleText("STRING_GAMABLE_PRICE"), {coins.c_str()}).c_str());
  // A good without hint lines shows its price alone.
  if (!good.prompts.empty()) {
    const uint32_t pick = random().next(static_cast<uint32_t>(good.prompts.size()));
    content.addString(good.prompts[pick].c_str());
  }
  return true;
}

void DlgGamable::getGood(int32_t index) {
  if (!inRange(index)) {
    // A click may point past the list; the event goes on.
    orvix::kernel::LogError("[DlgGamable::getGood] index slot over.\r\n");
    return;
  }
  const GamableGood& good = goods_[static_cast<size_t>(index)];
  if (static_cast<int64_t>(glassBallsHeld()) >= static_cast<int64_t>(good.price)) {
    orvix::engine::CMsgBox::Show(
        gambleText("STRING_GAMABLE_BUY"), nullptr, kConfirmStyle, &DlgGamable::onBuyConfirmed,
        reinterpret_cast<void*>(static_cast<intptr_t>(index)), nullptr, nullptr, false, 0);
  } else {
    gambleNotice("STRING_GAMABLE_NOGLASS");
  }
}

void DlgGamable::onBuyConfirmed(void* data) {
  if (DlgGamable* shop = existing())
    shop->onBuy(static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
}

bool DlgGamable::onBuy(int32_t index) {
  if (!inRange(index)) return false;
  const GamableGood& good = goods_[static_cast<size_t>(index)];
  if (static_cast<int64_t>(glassBallsHeld()) < static_cast<int64_t>(good.price)) {
    orvix::kernel::LogError("[DlgGamable::onBuy] no glass ball.\r\n");
    return false;
  }
  const CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr || items->getFirstEmpty(kAnyInventoryPage) >= CDlgItem::getInvRoomCount()) {
    gambleNotice("STRING_ITEM_FULL");
    return false;
  }
  cvgame::msg::GambleBuyRequest request;
  request.good = static_cast<uint8_t>(index);
  return sendInventoryRequest(request);
}

int32_t DlgGamable::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  const auto index = static_cast<int32_t>(event->data1);
  switch (event->type) {
    case orvix::engine::kEventClick: {
      const orvix::engine::GUI_window* window = getWindow();
      if (window == nullptr || control != window->getCloseButton().get()) return 0;
      Show(false, true);
      return 2;
    }
    case orvix::engine::kEventMouseEnter: {
      if (control != cell_.get()) return 0;
      orvix::engine::SuPrompt content;
      content.rect[0] = orvix::engine::PositionX(event->data2);
      content.rect[1] = orvix::engine::PositionY(event->data2);
      content.rect[2] = 1;
      content.rect[3] = 1;
      if (buildPrompt(index, content)) orvix::engine::CDlgPrompt::showPrompt(content, 0.0f);
      return 2;
    }
    case orvix::engine::kEventRightClick:
      if (control != cell_.get()) return 0;
      getGood(index);
      return 2;
    default: return 0;
  }
}

bool DlgGamable::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (content != nullptr && control != nullptr && control == cell_.get())
    return buildPrompt(cell_->getHoverSlot(), *content);
  return CDlgBase::OnPrompt(control, content);
}

void DlgGamable::close() {
  if (DlgGamable* shop = existing()) shop->Show(false, true);
}

}  // namespace client::dialogs
