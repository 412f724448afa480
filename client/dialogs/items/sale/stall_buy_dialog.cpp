// Another player's stall: creation and binding, emptying, the title's
// centred place, showing and hiding (505 for another's stall), the cells,
// the selection and the purchase with its refusals and request 506.
#include <cstdint>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// The coins' icon size of the confirmation's money text.
constexpr int32_t kConfirmIconSize = 14;
// The message box's button set of the confirmation, and the first empty
// inventory slot over every page.
constexpr uint32_t kConfirmButtons = 3;
constexpr uint32_t kAnyPage = 0xFFFFFFFF;
constexpr uint8_t kNoEmptySlot = 255;
// This answer of CDlgPet::freeRows is taken as no room for another pet.
constexpr int32_t kNoPetRow = 127;

// Width of a text in the given font, or 0 if the font or the text is missing. The length passed on
// counts UTF-16 units, not characters.
int32_t fontTextWidth(const char* fontName, const char16_t* text) {
  orvix::font::FontHandle font = orvix::engine::FindGUIFont(fontName);
  if (font == nullptr || text == nullptr) return 0;
  int x = 0, y = 0, width = 0, height = 0, direction = 0;
  int count = 0;
  while (text[count] != u'\0') ++count;
  ovFont_GetTextExtent(font, text, count, &x, &y, &width, &height, &direction, nullptr, 0, 0);
  return width;
}

// setTitle measures through this pointer, which setTextWidth can replace. It is not null at any
// time, so it is called without a test.
CDlgStallBuy::TextWidth g_textWidth = &fontTextWidth;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// Without a game or a user record the gold counts as 0, so anything with a price is too dear.
uint32_t userGold() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

}  // namespace

void CDlgStallBuy::setTextWidth(TextWidth measure) {
  // Null brings back the font's own measure.
  g_textWidth = measure != nullptr ? measure : &fontTextWidth;
}

CDlgStallBuy::~CDlgStallBuy() = default;

bool CDlgStallBuy::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Fetches the controls, any of which may be missing from the layout; the methods below test each
// one before use. The price and the advertisement are only shown, so both are disabled.
void CDlgStallBuy::onInitDlg() {
  itemCell_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("stallbuy.cell.item"));
  petCell_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("stallbuy.cell.pet"));
  price_ = findCtrl("stallbuy.edit.moneynum");
  buy_ = findCtrl("stallbuy.button.buy");
  title_ = findCtrl("stallbuy.statictext.title");
  adLog_ = dynamic_cast<orvix::engine::GUI_editlog*>(findCtrl("stallbuy.editlog.ad"));
  const int32_t yellow[4] = {255, 255, 0, 255};
  if (itemCell_) {
    itemCell_->setItemCount(kItemPlaces);
    itemCell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, yellow, -1);
  }
  if (petCell_) petCell_->setItemCount(kPetPlaces);
  // The dialog selects the cells itself.
  for (orvix::engine::GUI_cell* cell : {itemCell_.get(), petCell_.get()}) {
    if (cell == nullptr) continue;
    // The marks in the two cells are set by ProcessMsg and taken off by clearSelection, so that
    // one choice holds over both grids.
    cell->setManualSelect(true);
    cell->setSelect(-1);
  }
  if (price_) price_->setEnable(false);
  if (adLog_) {
    adLog_->setEnable(false);
    adLog_->setAutoScroll(false);
  }
  // The default stays unless the layout gives the price control a positive fourth rect value,
  // which then sizes the coins in showMoney.
  iconSize_ = kDefaultIconSize;
  const orvix::engine::DlgCtrlDetail* detail = price_ ? GetDlgCtrlDetail(price_.get()) : nullptr;
  if (detail == nullptr)
    orvix::kernel::LogError(
        "[CDlgStallBuy::onInitDlg] GetDlgCtrlDetail(_lpEditPrice) return NULL\r\n");
  else if (detail->rect[3] > 0)
    iconSize_ = static_cast<uint32_t>(detail->rect[3]);
  orvix::engine::CDlgMgr::instance().registerName(this);
  // Comes last, as it empties the controls fetched above and draws the money with iconSize_.
  reset();
}

orvix::engine::CMsgBox* CDlgStallBuy::confirmBox() const {
  return dynamic_cast<orvix::engine::CMsgBox*>(confirmBox_.get());
}

// The header goes with the pet's data: its price of 0 is what marks the place as empty for
// refreshPetCell.
void CDlgStallBuy::clearPet(uint8_t place) {
  petHeaders_[place] = PetHeader{};
  pets_[place] = client::characters::ClientPetData{};
}

// Brings the dialog back to no vendor, no goods and no choice, at creation and at each hiding. It
// forgets the vendor and the confirmation box, so whatever still needs them has to come before it.
void CDlgStallBuy::reset() {
  for (ItemGoods& goods : items_) goods = ItemGoods{};
  for (uint8_t place = 0; place < kPetPlaces; ++place) clearPet(place);
  if (itemCell_) itemCell_->clearItems();
  if (petCell_) petCell_->clearItems();
  if (title_) title_->setCaption("");
  ad_.clear();
  showAd("");
  showMoney(0);
  clearSelection();
  vendor_ = {};
  stallByte_ = 0;
  confirmBox_ = orvix::engine::DialogHandle();
}

void CDlgStallBuy::showAd(const std::string& textOfAd) {
  if (!adLog_) return;
  adLog_->clear();
  // An empty advertisement leaves the log without any line instead of with a blank one.
  if (!textOfAd.empty()) adLog_->addLine(textOfAd.c_str(), true);
}

void CDlgStallBuy::setTitle(const std::string& textOfTitle) {
  if (!title_) return;
  // Has to come before the measuring, which reads the caption back from the control.
  title_->setCaption(textOfTitle.c_str());
  const int32_t width = g_textWidth(title_->getFont().c_str(), title_->getCaptionW().c_str());
  const orvix::engine::GUI_window* window = getWindow();
  const int32_t windowWidth = window != nullptr ? window->getWidth() : 0;
  // Centres the text and keeps its height. In a window 400 wide a text of 100 starts at (300 -
  // kTitleMargin) / 2. Without a window the width is 0 and the place comes out negative.
  title_->setPosition((windowWidth - width - kTitleMargin) / 2, title_->getRect()[1]);
}

void CDlgStallBuy::showMoney(uint32_t amount) {
  if (!price_) return;
  std::string out;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), out,
                                               static_cast<int32_t>(iconSize_));
  // An edit log can show the money text with its coins; any other control gets the bare number as
  // its caption.
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(price_.get())) {
    log->clear();
    log->addLine(out.c_str(), true);
  } else {
    price_->setCaption(std::to_string(amount).c_str());
  }
}

// Both words of the id have to match. Without a user the answer is false, so the stall counts as
// another's.
bool CDlgStallBuy::vendorIsUser() const {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr) return false;
  const orvix::kernel::bxMPID id = user->getMPID();
  return vendor_.words[0] == id.key && vendor_.words[1] == id.index;
}

// Draws one place from its goods. An empty place and an item without a type both clear the cell.
void CDlgStallBuy::refreshItemCell(uint8_t place) {
  if (!itemCell_ || place >= kItemPlaces) return;
  const zephrin::Item& item = items_[place].item;
  const zephrin::ItemInfoClient* type =
      item.nID != 0 ? cvdata::ItemDBClient::instance().getItemInfo(item.nID) : nullptr;
  if (type == nullptr) {
    itemCell_->removeItem(place);
    return;
  }
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  int32_t number = 0;
  bool numbered = false, charged = false;
  if (isStackableKind(*type) && type->wCountOrEndureMax >= 2) {
    number = item.wCountOrEndure;
    // A charged item whose wCurrEndureMax is 1 gets no number.
    numbered = true;
  } else if (isChargedKind(*type) && item.wCurrEndureMax != 1) {
    number = static_cast<int32_t>(item.numberOfUses());
    numbered = charged = true;
  }
  itemCell_->setItem(icon.file.c_str(), iconRect, number, numbered, place, noImage, 0);
  const int32_t green[4] = {0, 255, 0, 255};
  const int32_t yellow[4] = {255, 255, 0, 255};
  // Set at each refresh for either case, so a place that held a charged item goes back to yellow
  // for the next one.
  itemCell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, charged ? green : yellow, place);
  itemCell_->setItemTextRT(place, isEquipmentKind(*type) ? text("STRING_STAR0") : "");
}

void CDlgStallBuy::refreshPetCell(uint8_t place) {
  if (!petCell_ || place >= kPetPlaces) return;
  // A pet place is judged by its price, not by its pet data: a price of 0 means that nothing is
  // offered there.
  if (petHeaders_[place].price == 0) {
    petCell_->removeItem(place);
    return;
  }
  const cvdata::MobInfoClient& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pets_[place].petData._nMobID));
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(mob.icon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  petCell_->setItem(icon.file.c_str(), iconRect, 0, false, place, noImage, 0);
}

void CDlgStallBuy::clearSelection() {
  selection_ = Selection{};
  if (price_) price_->setCaption("");
  // price_ may be null here; the cast then gives null as well and nothing is cleared.
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(price_.get())) log->clear();
  if (buy_) buy_->setEnable(false);
  if (itemCell_) itemCell_->setSelect(-1);
  if (petCell_) petCell_->setSelect(-1);
}

// Makes one place the choice: notes its price, name and count, and shows whether the user can pay.
// A kind or place out of range drops the choice instead. The marks in the cells are the caller's
// task.
void CDlgStallBuy::select(uint8_t kind, uint8_t place) {
  if ((kind == kItem && place >= kItemPlaces) || (kind == kPet && place >= kPetPlaces) ||
      (kind != kItem && kind != kPet)) {
    clearSelection();
    return;
  }
  Selection chosen;
  chosen.kind = kind;
  chosen.place = place;
  if (kind == kItem) {
    const ItemGoods& goods = items_[place];
    const zephrin::ItemInfoClient* type =
        goods.item.nID != 0 ? cvdata::ItemDBClient::instance().getItemInfo(goods.item.nID)
                            : nullptr;
    chosen.price = goods.price;
    chosen.name = type != nullptr ? type->sName : std::string();
    // For kinds that do not stack wCountOrEndure holds endurance, so a stack of 20 counts 20 while
    // a weapon with endurance 35 counts 1.
    chosen.count = type != nullptr && isStackableKind(*type) ? goods.item.wCountOrEndure : 1;
  } else {
    chosen.price = petHeaders_[place].price;
    chosen.name = cvdata::CMobDB::instance()
                      .getMobInfo(static_cast<uint32_t>(pets_[place].petData._nMobID))
                      .name;
    chosen.count = 1;
  }
  chosen.selected = true;
  selection_ = chosen;
  // In the user's own stall the colour and the button are left as they are. For another's, with
  // 500 gold a price of 800 turns red and disables the button, while a price of 500 can still be
  // paid.
  if (!vendorIsUser()) {
    const bool tooDear = chosen.price > userGold();
    if (price_) {
      if (tooDear)
        price_->setTextColor(255, 0, 0, 255, orvix::engine::kAllColourSlots);
      else
        price_->setTextColor(255, 255, 255, 255, orvix::engine::kAllColourSlots);
    }
    if (buy_) buy_->setEnable(!tooDear);
  }
  showMoney(chosen.price);
}

// Checks the choice, the gold and the room in that order, shows the first refusal that applies and
// returns which it was. If none applies it only asks for confirmation; the request is sent by
// onBuyConfirmed.
CDlgStallBuy::Buying CDlgStallBuy::onBuyClicked() {
  auto refuse = [](const char* key) {
    orvix::engine::CMsgBox::Show(text(key), nullptr, 0, nullptr, nullptr, nullptr, nullptr, false,
                                 0);
  };
  if (!selection_.selected) {
    refuse("STRING_STALL_BUY_NOT_SELECT");
    return Buying::NotSelected;
  }
  // The disabled button is not enough: a right click comes here without it, and the gold may have
  // changed since the choice was made.
  if (selection_.price > userGold()) {
    refuse("STRING_STALL_BUY_GOLD_NOT_ENOUGH");
    return Buying::NotEnoughGold;
  }
  if (selection_.kind == kPet) {
    CDlgPet* pets = CDlgPet::Instance();
    if (pets == nullptr || pets->freeRows() == kNoPetRow) {
      refuse("STRING_STALL_BUY_PETFULL");
      return Buying::PetsFull;
    }
  } else {
    const CDlgItem* items = CDlgItem::existing();
    // One empty slot is asked for on any page, even where a stack of the same item might have
    // room.
    if (items == nullptr || items->getFirstEmpty(kAnyPage) == kNoEmptySlot) {
      refuse("STRING_STALL_BUY_INVFULL");
      return Buying::InventoryFull;
    }
  }
  std::string money;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(selection_.price), money,
                                               kConfirmIconSize);
  std::string question;
  const std::string count = std::to_string(selection_.count);
  // A single piece is asked about without a number. The stack's text takes the money, the count
  // and the name, in this order.
  if (selection_.count < 2)
    cvdata::FormatChecked(question, 1024, text("STRING_STALL_BUY_CHECK"),
                          {money.c_str(), selection_.name.c_str()});
  else
    cvdata::FormatChecked(
        question, 1024, text("STRING_STALL_BUY_CHECK_STACK"),
        {money.c_str(), static_cast<int32_t>(selection_.count), selection_.name.c_str()});
  // The box is kept so that Show can close it when the stall is hidden before the user answers.
  confirmBox_ = orvix::engine::DialogHandle(orvix::engine::CMsgBox::Show(
      question.c_str(), nullptr, kConfirmButtons, &CDlgStallBuy::onBuyConfirmed, nullptr, nullptr,
      nullptr, false, 0));
  return Buying::Asked;
}

// The box calls a static function without the dialog's pointer, so the dialog is looked up and an
// answer after its end is ignored.
void CDlgStallBuy::onBuyConfirmed(void*) {
  if (CDlgStallBuy* dialog = existing()) dialog->sendBuy();
}

// Names the goods by vendor, kind and place; neither price nor count goes along. The choice is
// dropped only after the request has been filled from it, and the next purchase needs a new one.
void CDlgStallBuy::sendBuy() {
  sendInventoryRequest(cvgame::msg::StallBuyRequest{.vendor = vendor_,
                                                    .stallByte = stallByte_,
                                                    .kind = selection_.kind,
                                                    .place = selection_.place});
  confirmBox_ = orvix::engine::DialogHandle();
  clearSelection();
}

void CDlgStallBuy::Show(bool show, bool withSound) {
  // Nothing happens when the state stays the same, so hiding a hidden stall does not send a second
  // leave request.
  if (show == isShow()) return;
  if (!show) {
    if (inventory_steps::user() != nullptr) {
      // Has to be asked before reset() clears vendor_, or the user's own stall would look like
      // another's and a leave request would be sent for it.
      if (vendorIsUser()) {
        if (buy_) buy_->setEnable(true);
      } else {
        sendInventoryRequest(cvgame::msg::StallLeaveRequest{});
      }
    }
    // An open question would outlive the stall it is about. It is closed before reset() drops its
    // handle.
    if (orvix::engine::CMsgBox* box = confirmBox()) box->Show(false, false);
    reset();
    CDlgBase::Show(false, withSound);
    return;
  }
  if (itemCell_) itemCell_->setSelect(-1);
  if (petCell_) petCell_->setSelect(-1);
  CDlgBase::Show(true, withSound);
  bringToFront();
}

// A left click chooses a place, closes the stall or buys; a right click on a place chooses and
// asks in one step; drops go to the inventory dialog. 2 marks a click as handled.
int32_t CDlgStallBuy::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  // The cell number is cut to a byte, and select tests its range. A data1 of -1 becomes 255, which
  // is refused as long as a grid has no more than 255 places.
  const auto place = static_cast<uint8_t>(event->data1);
  if (event->type == orvix::engine::kEventClick) {
    if (getWindow() != nullptr && control == getWindow()->getCloseButton().get()) {
      Show(false, true);
      return 2;
    }
    if (itemCell_ && control == itemCell_.get()) {
      // The mark is set before select, because select takes it off again through clearSelection
      // when the place is out of range.
      itemCell_->setSelect(place);
      if (petCell_) petCell_->setSelect(-1);
      select(kItem, place);
      return 2;
    }
    if (petCell_ && control == petCell_.get()) {
      petCell_->setSelect(place);
      if (itemCell_) itemCell_->setSelect(-1);
      select(kPet, place);
      return 2;
    }
    if (buy_ && control == buy_.get()) {
      onBuyClicked();
      return 2;
    }
    return 0;
  }
  // The user cannot buy from the own stall this way, so a right click there goes on to the end and
  // is left unhandled.
  if (event->type == orvix::engine::kEventRightClick && !vendorIsUser()) {
    if (itemCell_ && control == itemCell_.get()) {
      select(kItem, place);
      onBuyClicked();
      return 2;
    }
    if (petCell_ && control == petCell_.get()) {
      select(kPet, place);
      onBuyClicked();
      return 2;
    }
    return 0;
  }
  if (event->type == orvix::engine::kEventDrop) {
    // The inventory dialog's answer is passed on unchanged; without that dialog the drop is left
    // unhandled.
    if (CDlgItem* items = CDlgItem::existing()) return items->dispatchItemDrop(event);
  }
  return 0;
}

}  // namespace client::dialogs
