// The own stall's dialog: creation and binding, showing and hiding with
// the inventory and the pet dialog, emptying, the buttons' requests and
// the events of its grids.
#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// What shownIndex gives when no pet is out; requestStall takes back a pet at any other index.
constexpr int32_t kNoPetShown = 127;

template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const char* name) {
  // Null both when the control is missing and when it has another type, which is why users of the
  // bound controls test them first.
  return dynamic_cast<Control*>(dialog.findCtrl(name));
}

std::string editText(orvix::engine::GUI_edit* edit) {
  if (edit == nullptr) return std::string();
  edit->prepareCaption();
  return edit->getCaption();
}

void enable(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

// Takes exactly size() bytes, with no closing zero.
cvgame::msg::Bytes bytesOf(const std::string& text) {
  return cvgame::msg::Bytes(text.begin(), text.end());
}

// CallBack.canStall(): false stops the opening; a missing function or one
// of another type is logged and does not.
bool scriptAllowsStall() {
  // Stays true unless canStall itself answers false, so a script that lacks the function does not
  // block the stall.
  bool allowed = true;
  orvix::script::ScriptCall("CDlgStall::requestStall", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object owner = manager->getGlobals()["CallBack"];
    if (luabind::type(owner) != LUA_TTABLE) {
      manager->checkObjType(owner, LUA_TTABLE, true, "CDlgStall::requestStall");
      return;
    }
    const luabind::object function = owner["canStall"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, "CDlgStall::requestStall")) return;
    allowed = luabind::call_function<bool>(function);
  });
  return allowed;
}

}  // namespace

CDlgStall::CDlgStall() {
  // Each entry carries its own place number, in the current lists and the last taken-off ones
  // alike. Code that empties or moves an entry has to write the number again.
  for (uint8_t i = 0; i < kItemPlaces; ++i) items_[i].place = lastItems_[i].place = i;
  for (uint8_t i = 0; i < kPetPlaces; ++i) pets_[i].place = lastPets_[i].place = i;
}

CDlgStall::~CDlgStall() = default;

bool CDlgStall::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgStall::onInitDlg() {
  itemCell_ = bound<orvix::engine::GUI_cell>(*this, "stall.cell.item");
  petCell_ = bound<orvix::engine::GUI_cell>(*this, "stall.cell.pet");
  start_ = findCtrl("stall.button.start");
  cancel_ = findCtrl("stall.button.cancel");
  renew_ = findCtrl("stall.button.adrenew");
  titleEdit_ = bound<orvix::engine::GUI_edit>(*this, "stall.edit.stallnametext");
  adEdit_ = bound<orvix::engine::GUI_edit>(*this, "stall.edit.stalladtext");
  const int32_t yellow[4] = {255, 255, 0, 255};
  if (itemCell_) {
    itemCell_->setItemCount(kItemPlaces);
    itemCell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, yellow, -1);
  }
  if (petCell_) petCell_->setItemCount(kPetPlaces);
  orvix::engine::CDlgMgr::instance().registerName(this);
  // Comes after the binding, because it empties the grids and edits and sets the buttons to the
  // closed look through the bound controls.
  reset();
}

// Start works while the stall is closed, cancel and renew while it is open. The title is fixed for
// an open stall, but the ad's edit is left as it is, so that renewAd can send a new text.
void CDlgStall::setOpenLook(bool open) {
  open_ = open;
  enable(start_.get(), !open);
  enable(cancel_.get(), open);
  enable(renew_.get(), open);
  if (titleEdit_) {
    titleEdit_->setEnable(!open);
    const int32_t level = open ? kGreyedTitle : kWhiteTitle;
    titleEdit_->setColor(level, level, level, level);
  }
}

void CDlgStall::reset() {
  // Only the stall's own locks go: a slot may be locked for another use.
  if (CDlgItem* items = CDlgItem::existing())
    for (const Entry& entry : items_)
      if (entry.price != 0) items->setInvItemIsLock(entry.slot, false);
  // The entries are emptied after the unlocking above, which reads their slots. The other way
  // round the prices would be 0 and the items would stay locked.
  for (uint8_t i = 0; i < kItemPlaces; ++i) items_[i] = lastItems_[i] = Entry{0, i, 0};
  for (uint8_t i = 0; i < kPetPlaces; ++i) pets_[i] = lastPets_[i] = Entry{0, i, 0};
  if (itemCell_) itemCell_->clearItems();
  if (petCell_) petCell_->clearItems();
  if (titleEdit_) titleEdit_->setCaption("");
  if (adEdit_) adEdit_->setCaption("");
  setOpenLook(false);
  if (CDlgPet* pets = CDlgPet::existing()) pets->table().clearStallLocks();
  // Forgets goods that were given a place but still wait for their price.
  pending_ = Pending{};
}

void CDlgStall::storeTexts() {
  title_ = editText(titleEdit_.get());
  ad_ = editText(adEdit_.get());
}

bool CDlgStall::userKeepsStall() {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  return user != nullptr && user->_eState == kStallState;
}

// What hiding does depends on open_. A closed stall is emptied and its goods are released; an open
// one keeps goods, texts and locks, and just leaves the screen along with the pet dialog and the
// inventory.
void CDlgStall::Show(bool show, bool withSound) {
  CDlgPet* pets = CDlgPet::Instance();
  if (show) {
    CDlgTradePlayer::hide();
    if (!open_ && pets != nullptr) pets->Show(true, withSound);
    if (pets != nullptr) pets->lockButtons();
    if (titleEdit_) titleEdit_->setCaption(title_.c_str());
    if (adEdit_) adEdit_->setCaption(ad_.c_str());
  } else {
    if (pets != nullptr) pets->Show(false, withSound);
    if (!open_) {
      // The texts have to be read before the reset, which blanks both edits. They outlive it in
      // title_ and ad_, and the next showing puts them back.
      storeTexts();
      const std::string title = title_, ad = ad_;
      reset();
      title_ = title;
      ad_ = ad;
      if (pets != nullptr) pets->unlockButtons();
      // Goes further than reset, which frees just the slots of the stall's own goods.
      if (CDlgItem* items = CDlgItem::existing()) items->clearAllLocks();
    }
  }
  if (CDlgItem* items = CDlgItem::Instance()) items->Show(show, withSound);
  CDlgBase::Show(show, withSound);
  // Last, because the pet dialog and the inventory were shown just before and the stall should lie
  // above them.
  if (show) bringToFront();
}

// The checks run from cheap to final, and the request leaves after all have passed. Shown pets are
// taken back before the script is asked, so they are already put away when it refuses.
CDlgStall::Opening CDlgStall::requestStall() {
  if (inventory_steps::user() == nullptr || !Neighbours().stallCanOpen())
    return Opening::NotAllowed;
  storeTexts();
  // The size counts bytes, not characters, and a title of exactly kTitleRoom bytes is already too
  // long. The ad follows the same rule.
  if (title_.size() >= kTitleRoom) {
    hint("STRING_STALL_TITLE_SIZE_ERROR");
    return Opening::TitleTooLong;
  }
  if (ad_.size() >= kAdRoom) {
    hint("STRING_STALL_AD_SIZE_ERROR");
    return Opening::AdTooLong;
  }
  cvgame::msg::StallStartRequest request;
  request.title = bytesOf(title_);
  request.ad = bytesOf(ad_);
  // Free places are left out. Each entry sent holds its price, place and slot, so gaps between the
  // goods are kept.
  for (const Entry& entry : items_)
    if (entry.price != 0) request.items.push_back(entry);
  for (const Entry& entry : pets_)
    if (entry.price != 0) request.pets.push_back(entry);
  if (request.items.empty() && request.pets.empty()) {
    hint("STRING_STALL_NEED_GOOD");
    return Opening::NoGoods;
  }
  if (CDlgPet* pets = CDlgPet::existing()) {
    if (pets->shownIndex(false) != kNoPetShown) {
      pets->takeBackShownPet(false);
      hint("STALL_PET_UNSHOW");
    }
    if (pets->shownIndex(true) != kNoPetShown) {
      pets->takeBackShownPet(true);
      hint("STALL_LANSQUENET_UNSHOW");
    }
  }
  if (!scriptAllowsStall()) return Opening::RefusedByScript;
  sendInventoryRequest(request);
  // Sent means just that the request has left; the dialog takes its open look in onA2CStallStart.
  return Opening::Sent;
}

bool CDlgStall::renewAd() {
  // Checked in a local copy first, so an ad that is too long leaves the last good one in ad_.
  const std::string ad = editText(adEdit_.get());
  if (ad.size() >= kAdRoom) {
    hint("STRING_STALL_AD_SIZE_ERROR");
    return false;
  }
  ad_ = ad;
  sendInventoryRequest(cvgame::msg::StallAdRenewRequest{.ad = bytesOf(ad_)});
  // ad_ must be set by now, because refreshOwnAd reads the text back from this dialog.
  if (CDlgStallBuy::isShow()) CDlgStallBuy::existing()->refreshOwnAd();
  hint("STRING_STALL_ADRENEW");
  return true;
}

// The look stays open until onA2CStallCancel. Show(true) skips the pet dialog while open_ is set,
// so it is shown here separately.
void CDlgStall::cancelStall() {
  if (inventory_steps::user() == nullptr) return;
  sendInventoryRequest(cvgame::msg::StallCancelRequest{});
  if (CDlgPet* pets = CDlgPet::Instance()) pets->Show(true, true);
  Show(true, true);
}

void CDlgStall::onA2CStallStart() {
  // Must come before the hiding: with open_ still false, Show would reset the stall and unlock
  // goods that have just gone on sale.
  setOpenLook(true);
  Show(false, true);
}

// Goods, prices and locks stay, so the same stall can be started again; they go when the closed
// stall is hidden.
void CDlgStall::onA2CStallCancel() {
  setOpenLook(false);
  if (CDlgItem::isShow()) CDlgItem::existing()->updateStallButton();
}

// Returns 2 for an event handled here and 0 for one that is not; a drop passed on gives the pet
// dialog's answer.
int32_t CDlgStall::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  if (event->type == orvix::engine::kEventClick) {
    if (getWindow() != nullptr && control == getWindow()->getCloseButton().get()) {
      Show(false, true);
      return 2;
    }
    if (control == start_.get()) {
      requestStall();
      return 2;
    }
    if (control == cancel_.get()) {
      cancelStall();
      return 2;
    }
    if (control == renew_.get()) {
      renewAd();
      return 2;
    }
    return 0;
  }
  if (event->type == orvix::engine::kEventRightClick) {
    const bool onItems = itemCell_ && control == itemCell_.get();
    const bool onPets = petCell_ && control == petCell_.get();
    if (!onItems && !onPets) return 0;
    // Goods of a running stall cannot be taken off. The click still counts as handled, after a
    // hint.
    if (userKeepsStall()) {
      hint("STRING_STALL_STATE_CANNOT_CHANGE");
      return 2;
    }
    const auto place = static_cast<uint8_t>(event->data1);
    if (onItems)
      removeItemGoods(place);
    else
      removePetGoods(place);
    // The prompt may describe the goods just taken off, so it is closed with them.
    orvix::engine::CDlgPrompt::hidePrompt();
    return 2;
  }
  if (event->type == orvix::engine::kEventDrop) {
    CDlgItem* items = CDlgItem::existing();
    // A drag that began in the inventory's grid is offered to the item dialog first. When that
    // returns 0, or the drag came from elsewhere, the pet dialog gets the event.
    if (items != nullptr && event->data1Widget.get() == items->getCellGrid() &&
        items->dispatchItemDrop(event) != 0)
      return 2;
    if (CDlgPet* pets = CDlgPet::existing()) return pets->ProcessMsg(event);
    return 0;
  }
  return 0;
}

}  // namespace client::dialogs
