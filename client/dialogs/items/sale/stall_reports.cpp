// The own stall's reports and upkeep: sales, a viewer, timed goods running
// out, the tooltip, and the ways in (the game's dialog point and the
// inventory's and pet page's stall part).
#include <cstdint>
#include <string>
#include <utility>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/game/world/game.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

namespace {

// The money text of coins at this icon size in the sale hints.
constexpr int32_t kHintIconSize = 14;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The name of the player of the MPID in view (the user's own too), or the
// text of UNKOWN_PLAYER.
std::string playerName(const cvgame::msg::Mpid& id) {
  const orvix::kernel::bxMPID mpid{id.words[0], id.words[1]};
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr) {
    // The user is compared first and the other players are looked up only when that fails. With no
    // game running, or an id that matches nobody, control falls through to the fallback text, so
    // callers get something to print in either case.
    if (const client::characters::CClientCharUser* user = game->getUser();
        user != nullptr && user->getMPID() == mpid)
      return user->Name;
    if (const client::characters::CClientCharPlayer* player = game->LookupPlayer(mpid))
      return player->Name;
  }
  return text("UNKOWN_PLAYER");
}

// The coin count is handed on as a signed 32-bit number, so it arrives unchanged only up to
// 2147483647.
std::string money(uint32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), out, kHintIconSize);
  return out;
}

}  // namespace

// Reports one sale and empties the place it came from. Price and inventory slot are read from
// lastItems_ or lastPets_, while the cleared entry is the one in items_ or pets_. A kind that is
// neither item nor pet changes nothing and still returns true; false is kept for a place outside
// the grid.
bool CDlgStall::onGoodsSold(uint8_t kind, uint8_t place, const cvgame::msg::Mpid& buyer,
                            uint32_t id) {
  const bool item = kind == cvgame::msg::kStallGoodsItem;
  const bool pet = kind == cvgame::msg::kStallGoodsPet;
  // Each kind has its own number of places, so the bound depends on the kind. The test must
  // precede the branches below, which index the arrays with place unchecked.
  if ((item && place >= kItemPlaces) || (pet && place >= kPetPlaces)) {
    orvix::kernel::LogError("[CDlgStall::onGoodsSold] kind %d position %d is outside the stall\r\n",
                            kind, place);
    return false;
  }
  const std::string name = playerName(buyer);
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (item) {
    const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(id);
    // An id without an item type gives an empty name, and the hint is still shown with the buyer
    // and the price.
    const std::string itemName = type != nullptr ? type->sName : std::string();
    // The string made by money() lives until the end of this whole statement, so its c_str() stays
    // valid during the call. Keeping that pointer in a variable beforehand would leave it
    // dangling.
    strings.ShowHintM("STRING_STALL_SALEOUT_ITEM", name.c_str(), name.c_str(),
                      money(lastItems_[place].price).c_str(), itemName.c_str());
    // The goods were locked in the inventory while on sale; the lock is lifted by inventory slot,
    // which is a different number from the stall place.
    if (CDlgItem* items = CDlgItem::existing())
      items->setInvItemIsLock(lastItems_[place].slot, false);
    // The entry keeps its own place number and the other fields go to zero. update and
    // createPromptInfo take price 0 as a place without goods. The cell is refreshed afterwards so
    // that it is drawn from the emptied entry.
    items_[place] = Entry{0, place, 0};
    refreshItemCell(place);
  } else if (pet) {
    const std::string mobName = cvdata::CMobDB::instance().getMobInfo(id).name;
    strings.ShowHintM("STRING_STALL_SALEOUT_PET", name.c_str(), name.c_str(),
                      money(lastPets_[place].price).c_str(), mobName.c_str());
    if (CDlgPet* pets = CDlgPet::existing())
      pets->table().setStallLock(lastPets_[place].slot, false);
    pets_[place] = Entry{0, place, 0};
    refreshPetCell(place);
  }
  return true;
}

// Only a message that cannot be decoded gives -1. A viewer who is not among the known players is
// logged and gives 0, the same as a hint that was shown.
int32_t CDlgStall::onA2COtherView(const uint8_t* message, uint32_t length) {
  cvgame::msg::StallOtherView view;
  if (cvgame::msg::decode(message, length, view) < 0) return -1;
  const orvix::kernel::bxMPID mpid{view.viewer.words[0], view.viewer.words[1]};
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const client::characters::CClientCharPlayer* viewer =
      game != nullptr ? game->LookupPlayer(mpid) : nullptr;
  if (viewer == nullptr) {
    orvix::kernel::LogError("Stall's Viewer(MPID:%d) is not find! \r\n", mpid.key);
    return 0;
  }
  cvdata::StringRes::instance().ShowHintM("STALL_OTHERVIEW", viewer->Name.c_str());
  return 0;
}

void CDlgStall::update(bool force) {
  // Two clocks are passed on: the millisecond tick paces the passes, and the server's time decides
  // whether goods have run out.
  update(force, orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

// Does one upkeep pass over the goods. A hidden stall is skipped unless force is set, and force
// also bypasses the period.
void CDlgStall::update(bool force, uint32_t tickMs, uint32_t serverSeconds) {
  if (!isShow() && !force) return;
  // An unforced first call only starts the period and leaves, so the first regular pass comes one
  // period later. A forced first call starts it and carries on with the pass.
  if (!checkTimer_.started()) {
    // The period starts at the first pass.
    checkTimer_.start(kCheckPeriodMs, tickMs);
    if (!force) return;
  } else if (!force && !checkTimer_.check(tickMs)) {
    return;
  }
  const orvix::engine::Widget* hovered = isPromptShown() ? getPromptWidget() : nullptr;
  const int32_t hoveredPlace = promptData1();
  CDlgItem* items = CDlgItem::existing();
  // Places without a price are skipped, and so is all item work while there is no inventory
  // dialog, because the item records live there and the stall only knows their slots.
  for (uint8_t place = 0; place < kItemPlaces; ++place) {
    if (items_[place].price == 0 || items == nullptr) continue;
    zephrin::Item* record = items->GetInvItem(items_[place].slot);
    if (record == nullptr) continue;
    // The tooltip is rebuilt only for the place under the pointer, and only if its item has time
    // left that is not frozen; other tooltips would come out the same.
    if (hovered != nullptr && hovered == itemCell_.get() && hoveredPlace == place &&
        record->nTime > 0 && !record->bFreeze)
      setPromptDirty(true);
    // A false result means the item has run out, and its goods leave the stall. This comes after
    // the tooltip test, which still needs the place's goods.
    if (!record->updateExpiry(serverSeconds)) removeItemGoods(place);
  }
  // Pets get no expiry test here; a pass only renews the tooltip of the pet under the pointer.
  for (uint8_t place = 0; place < kPetPlaces; ++place)
    if (pets_[place].price != 0 && hovered != nullptr && hovered == petCell_.get() &&
        hoveredPlace == place)
      setPromptDirty(true);
  // A forced pass renews the item tooltip whatever lies under the pointer, including untimed
  // items, which the loop above passes over.
  if (force && hovered != nullptr && hovered == itemCell_.get()) setPromptDirty(true);
}

bool CDlgStall::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

// The base class gets the first chance, and its true ends the matter. Otherwise the control
// decides between the item and pet grids, and false means there is nothing to show: another
// control, an empty place or a missing record.
bool CDlgStall::createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t place = promptData1();
  if (itemCell_ && control == itemCell_.get()) {
    // The place comes from the prompt as a signed number, so both ends are tested before it is
    // used as an index.
    if (place < 0 || place >= kItemPlaces || items_[place].price == 0) return false;
    const CDlgItem* items = CDlgItem::existing();
    const zephrin::Item* record =
        items != nullptr ? items->GetInvItem(items_[place].slot) : nullptr;
    if (record == nullptr || record->nID == 0) return false;
    orvix::kernel::LogError("[CDlgStall::createPromptInfo] - create prompt info!\n");
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->setItemExtraPrompt(items_[place].slot);
    cvdata::SuPromptLines lines(*content);
    // The stall price goes into the item prompt. If the prompt cannot be made, the comparison with
    // worn equipment is skipped as well.
    if (!cvdata::ItemDBClient::instance().createItemPrompt(record, &lines, items_[place].price,
                                                           nullptr, 0))
      return false;
    if (CDlgEquip* equip = CDlgEquip::Instance())
      equip->addEquipComparePrompt(record->nID, -1, lines);
    return true;
  }
  if (petCell_ && control == petCell_.get()) {
    if (place < 0 || place >= kPetPlaces || pets_[place].price == 0) return false;
    CDlgPet* pets = CDlgPet::existing();
    ClientPetData* pet = pets != nullptr ? pets->table().pet(pets_[place].slot) : nullptr;
    // pet can be non-null only when pets is, so the right-hand side needs no test of its own for
    // pets.
    return pet != nullptr && pets->getPetPrompt(*pet, *content, pets_[place].price);
  }
  return false;
}

// ---- the ways in ----

bool StallDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  // The return value says whether the operation name is known, and answer carries the result. With
  // no stall, update and reset do nothing but still return true with answer 0.
  answer = 0;
  CDlgStall* stall = CDlgStall::existing();
  if (operation == "created") {
    answer = stall != nullptr ? 1 : 0;
  } else if (operation == "update") {
    if (stall != nullptr) stall->update(false);
  } else if (operation == "shown") {
    answer = CDlgStall::isShow() ? 1 : 0;
  } else if (operation == "reset") {
    if (stall != nullptr) stall->reset();
  } else {
    return false;
  }
  return true;
}

namespace {

// code and position are written only when the widget is one of the two grids; on false the
// caller's values are left as they were.
bool locateStallWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                       int32_t& position) {
  // The drop rules' codes of the stall's item and pet grids.
  constexpr uint8_t kItemGrid = 11, kPetGrid = 12;
  const CDlgStall* stall = CDlgStall::existing();
  if (stall == nullptr || widget == nullptr) return false;
  if (widget == stall->itemCell())
    code = kItemGrid;
  else if (widget == stall->petCell())
    code = kPetGrid;
  else
    return false;
  position = cell;
  return true;
}

// For entries that need a stall to work on. Those that forget a slot, hide the window or remove a
// pet by index test existing() instead and do nothing without a stall.
CDlgStall* stall() { return CDlgStall::Instance(); }

}  // namespace

void FillStallNeighbours(bool fill) {
  DialogNeighbours::Stall& part = Neighbours().stall;
  if (!fill) {
    // The permission to open is the user's part, not the stall's.
    auto canOpen = std::move(part.canOpen);
    // Assigning a fresh part drops every callback at once, so canOpen has to be moved out before
    // this line and put back after it.
    part = DialogNeighbours::Stall{};
    part.canOpen = std::move(canOpen);
    return;
  }
  // Takes an inventory slot, unlike returnEntry below, which takes a place in the stall. The two
  // numbers are not interchangeable.
  part.forgetSlot = [](uint8_t slot) {
    if (CDlgStall* dialog = CDlgStall::existing()) dialog->removeItemGoodsBySlot(slot);
  };
  part.locate = &locateStallWidget;
  part.shown = [] { return CDlgStall::isShow(); };
  part.show = [] { stall()->Show(true, true); };
  part.hide = [] {
    if (CDlgStall* dialog = CDlgStall::existing()) dialog->Show(false, true);
  };
  part.add = [](uint8_t kind, uint8_t slot, int32_t place, uint8_t flag) {
    return stall()->prepareGoods(kind, slot, static_cast<uint8_t>(place), flag != 0);
  };
  part.priceEntered = [] {
    stall()->onPriceEntered(client::hud::CInputBox::Instance()->getText());
  };
  part.moveEntry = [](uint8_t from, uint8_t to) { stall()->moveItemGoods(from, to); };
  part.movePetEntry = [](uint8_t from, uint8_t to) { stall()->movePetGoods(from, to); };
  part.returnEntry = [](uint8_t place) { stall()->removeItemGoods(place); };
  // A negative index is dropped before the narrowing to 8 bits, where -1 would turn into slot 255.
  part.removePet = [](int32_t index) {
    if (CDlgStall* dialog = CDlgStall::existing(); dialog != nullptr && index >= 0)
      dialog->removePetGoodsBySlot(static_cast<uint8_t>(index));
  };
  // A negative place also sets the last argument, so that prepareGoods can tell it from a real
  // place: -1 arrives as place 255 with the flag true, and 3 arrives as 3 with the flag false.
  part.preparePet = [](int32_t index, int32_t place) {
    return stall()->prepareGoods(CDlgStall::kKindPet, static_cast<uint8_t>(index),
                                 static_cast<uint8_t>(place), place < 0);
  };
  // The price counts only if the goods still waiting for one are this very pet. An answer for
  // another slot, or one that comes while an item is waiting, is ignored.
  part.petPriceEntered = [](int32_t index, const std::string& price) {
    CDlgStall* dialog = stall();
    if (dialog->pending().kind == CDlgStall::kKindPet &&
        dialog->pending().slot == static_cast<uint8_t>(index))
      dialog->onPriceEntered(price);
  };
  part.returnPetEntry = [](uint8_t place) { stall()->removePetGoods(place); };
}

}  // namespace client::dialogs
