// The give dialog: its opening for a target and an item, the count box's
// bounds while typing, OK's checks of both sides and its request (351),
// and closing.
#include "client/dialogs/items/dlg_give.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/typed_number.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// The title's room: the format with the target's name.
constexpr size_t kTitleBytes = 255;

cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

// A box's text as it stands.
std::string boxText(orvix::engine::Widget* box) {
  if (box == nullptr) return std::string();
  box->prepareCaption();
  return box->getCaption();
}

void setShown(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

void showNumber(orvix::engine::Widget* box, int64_t value) {
  if (box != nullptr) box->setCaptionString(std::to_string(value));
}

}  // namespace

CDlgGive::~CDlgGive() = default;

bool CDlgGive::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgGive::onInitDlg() {
  ok_ = findCtrl("give.button.ok");
  cancel_ = findCtrl("give.button.cancel");
  title_ = findCtrl("give.label.title");
  itemLabel_ = findCtrl("give.label.item");
  countBox_ = dynamic_cast<orvix::engine::GUI_edit*>(findCtrl("give.edit.item"));
  countLabel_ = findCtrl("give.label.itemcount");
  goldBox_ = findCtrl("give.edit.gold");
  if (countBox_) countBox_->setTextChanged([this] { onCountChanged(); });
  bringToFront();
}

bool CDlgGive::open(const orvix::kernel::bxMPID& target, uint8_t slot) {
  cvgame::world::CGame* current = game();
  const client::characters::CClientCharPlayer* player =
      current != nullptr ? current->LookupPlayer(target) : nullptr;
  if (player == nullptr) return false;
  targetName_ = player->Name;
  targetKind_ = kPlayerTarget;
  open_ = 1;
  target_ = target;
  if (title_) {
    std::string title;
    cvdata::FormatChecked(title, kTitleBytes,
                          cvdata::StringRes::instance().getString("GIVE_PLAYER"),
                          {targetName_.c_str()});
    title_->setCaptionString(title);
  }
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record =
      items != nullptr && slot != kNoItem ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) {
    slot_ = kNoItem;
    itemType_ = 0;
    count_ = maxCount_ = 0;
    gold_ = 0;
    showNumber(goldBox_.get(), 0);
    // The hidden count box reads as no count, whatever it showed before.
    showNumber(countBox_.get(), 0);
    showItemControls(false);
  } else {
    const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(record->nID);
    slot_ = slot;
    itemType_ = record->nID;
    gold_ = 0;
    count_ = maxCount_ = type != nullptr && isStackableKind(*type) ? record->wCountOrEndure : 1;
    if (itemLabel_) itemLabel_->setCaptionString(type != nullptr ? type->sName : std::string());
    showNumber(countBox_.get(), count_);
    showNumber(goldBox_.get(), gold_);
    showItemControls(true);
  }
  Show(true, true);
  cvdata::CIconRes::instance().setCursorType(kOpenCursor);
  return true;
}

void CDlgGive::showItemControls(bool shown) {
  setShown(countLabel_.get(), shown);
  setShown(countBox_.get(), shown);
  setShown(itemLabel_.get(), shown);
}

void CDlgGive::onCountChanged() {
  const TypedNumber typed = ReadTypedNumber(boxText(countBox_.get()));
  // A text beyond the range is shown as the count it counts for, even
  // when that count stands already.
  if (typed.value == count_ && typed.fits) return;
  count_ = std::clamp(typed.value, 0, std::max(maxCount_, 0));
  showNumber(countBox_.get(), count_);
}

bool CDlgGive::refusedByUserState() {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  const char* key = user->isDead()                ? "CAN_NOT_GIVE_WHEN_DEAD"
                    : user->_eState == kPrayState ? "CAN_NOT_GIVE_WHEN_PRAY"
                    : user->_bBattling == 1       ? "CAN_NOT_GIVE_WHEN_BATTLE"
                                                  : nullptr;
  if (key == nullptr) return false;
  hint(key);
  close();
  return true;
}

bool CDlgGive::refusedByTargetState() {
  cvgame::world::CGame* current = game();
  const client::characters::CClientCharPlayer* target =
      current != nullptr ? current->LookupPlayer(target_) : nullptr;
  if (target == nullptr) return false;
  const char* key = target->_bBattling == 1         ? "CAN_NOT_GIVE_WHEN_TARGET_BATTLE"
                    : target->_eState == kPrayState ? "CAN_NOT_GIVE_WHEN_TARGET_PRAY"
                                                    : nullptr;
  if (key == nullptr) return false;
  hint(key);
  return true;
}

bool CDlgGive::give() {
  cvgame::world::CGame* current = game();
  if (inventory_steps::user() == nullptr || current == nullptr) return false;
  if (refusedByUserState() || refusedByTargetState()) return false;
  const TypedNumber typedGold = ReadTypedNumber(boxText(goldBox_.get()));
  const TypedNumber typedCount = ReadTypedNumber(boxText(countBox_.get()));
  const int64_t g = typedGold.value, n = typedCount.value;
  const zephrin::PlayerData* record = current->userRecord();
  // The money as the record keeps it, an unsigned count of coins.
  const int64_t money = record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
  const int64_t keptCount = std::max<int64_t>(std::min<int64_t>(n, maxCount_), 0);
  const int64_t keptGold = g > money ? money : std::max<int64_t>(g, 0);
  const bool countFits = typedCount.fits && n >= 0 && n <= maxCount_;
  const bool goldFits = typedGold.fits && g >= 0 && g <= money;
  if (!countFits || !goldFits) {
    showNumber(goldBox_.get(), keptGold);
    showNumber(countBox_.get(), keptCount);
    return false;
  }
  if (n == 0 && g == 0) return false;
  count_ = static_cast<int32_t>(n);
  gold_ = static_cast<int32_t>(g);
  cvgame::msg::ItemGiveRequest request;
  request.targetKind = targetKind_;
  request.target = {{target_.key, target_.index}};
  request.slot = slot_;
  request.count = static_cast<uint32_t>(n);
  request.gold = static_cast<uint32_t>(g);
  sendInventoryRequest(request);
  close();
  inventory_steps::hintWith("GIVE_APPLY", targetName_.c_str());
  return true;
}

void CDlgGive::close() {
  open_ = 0;
  Show(false, true);
  if (cvgame::world::CGame* current = game()) current->SetMouseOperation(0, true);
}

int32_t CDlgGive::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  if (control == ok_.get()) {
    give();
    return 2;
  }
  const orvix::engine::GUI_window* window = getWindow();
  if (control == cancel_.get() ||
      (window != nullptr && control == window->getCloseButton().get())) {
    close();
    return 2;
  }
  return 0;
}

}  // namespace client::dialogs
