// Another player's stall: its contents (504), goods gone (507 to the
// buyer, 508), the user's own open stall shown in it, timed goods, the
// tooltips and the ways in (the message table's target and the game's
// dialog point).
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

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
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

namespace msg = cvgame::msg;

namespace {

constexpr int32_t kHintIconSize = 14;
constexpr int32_t kStallState = 10;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

std::string money(uint32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), out, kHintIconSize);
  return out;
}

// The two words keep their order here. lookSelfStallGoods goes the other way, key first and index
// second, and the two must agree, since vendors are compared word by word to tell whose stall is
// shown.
orvix::kernel::bxMPID mpidOf(const msg::Mpid& id) { return {id.words[0], id.words[1]}; }

// The user is tried before the other players. With no game, or when neither has this id, the text
// under UNKOWN_PLAYER stands in for the name, so callers need no check of their own.
std::string playerName(const msg::Mpid& id) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr) {
    if (const client::characters::CClientCharUser* user = game->getUser();
        user != nullptr && user->getMPID() == mpidOf(id))
      return user->Name;
    if (const client::characters::CClientCharPlayer* player = game->LookupPlayer(mpidOf(id)))
      return player->Name;
  }
  return text("UNKOWN_PLAYER");
}

// A global table's function called without arguments when it is one.
void callIfFunction(const char* table, const char* function, const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object owner = LuaManager::getInstance()->getGlobals()[table];
    // The owner has to be a table before it is indexed: indexing nil is a Lua error. A missing
    // table or function ends the call quietly, without a log line.
    if (luabind::type(owner) != LUA_TTABLE) return;
    const luabind::object callee = owner[function];
    if (luabind::type(callee) != LUA_TFUNCTION) return;
    luabind::call_function<void>(callee);
  });
}

std::string mobName(const client::characters::ClientPetData& pet) {
  return cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet.petData._nMobID)).name;
}

}  // namespace

// Returns -1 when the message cannot be decoded. An unknown vendor is logged and answered with 0;
// by then the dialog has been reset, so none of the message's goods are entered.
int32_t CDlgStallBuy::onA2CStallInfo(const uint8_t* message, uint32_t length) {
  msg::StallInfo info;
  if (msg::decode(message, length, info) < 0) return -1;
  // Emptied before anything is filled in, because the message names just the places that hold
  // goods. Without this, goods of the stall looked at before would stay in the other places.
  reset();
  vendor_ = info.vendor;
  stallByte_ = info.stallByte;
  const std::string vendorName = playerName(info.vendor);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const bool known =
      game != nullptr && (game->LookupPlayer(mpidOf(info.vendor)) != nullptr || vendorIsUser());
  if (!known) {
    orvix::kernel::LogError("Stall's Vender(MPID:%d) is not find! \r\n", info.vendor.words[0]);
    return 0;
  }
  setTitle(vendorName + text("STRING_STALL_BUY_TITLE"));
  ad_.assign(info.ad.begin(), info.ad.end());
  showAd(ad_);
  for (const msg::StallItemGoods& goods : msg::stallInfoItems(info)) {
    // The place comes from the message and indexes items_, so it is checked first. One bad entry
    // is skipped and the rest are still shown; the pets below are treated alike, but without a log
    // line.
    if (goods.place >= kItemPlaces) {
      orvix::kernel::LogError("[CDlgStallBuy::onA2CStallInfo]: index(%d) out range! \r\n",
                              goods.place);
      continue;
    }
    // The entry is stored before its cell is refreshed, since refreshItemCell is given nothing but
    // the place.
    items_[goods.place] = {goods.item, goods.price, goods.place};
    refreshItemCell(goods.place);
  }
  for (const msg::StallPetGoods& goods : msg::stallInfoPets(info)) {
    const uint8_t place = goods.place();
    if (place >= kPetPlaces) continue;
    // The third field is byte 4 of the pet's record here; lookSelfStallGoods fills the same field
    // from petData._cPos.
    petHeaders_[place] = {goods.price(), place, goods.record[4]};
    client::characters::ClientPetData& pet = pets_[place];
    pet = client::characters::ClientPetData{};
    // The smaller of the two sizes bounds the copy, so it cannot write past petData. Should
    // petData be the larger, its tail keeps the values of the fresh ClientPetData assigned just
    // above.
    std::memcpy(&pet.petData, goods.record.data(),
                std::min(sizeof pet.petData, size_t{msg::StallPetGoods::kPetSize}));
    // This step gets the pet with its record already copied in, together with the stream that came
    // beside the record in the message.
    Neighbours().tradePartnerPetInit(pet, goods.stream.data(), goods.stream.size());
    refreshPetCell(place);
  }
  // Shown last, when the title, the ad and the cells are filled.
  Show(true, true);
  return 0;
}

// The goods are taken out without a hint, since the box tells the user. The result of onGoodsSold
// is not looked at: the box also appears when the dialog is hidden or shows another vendor by now.
int32_t CDlgStallBuy::onA2CAlreadySale(const uint8_t* message, uint32_t length) {
  msg::StallAlreadySale sale;
  if (msg::decode(message, length, sale) < 0) return -1;
  onGoodsSold(sale.vendor, sale.kind, sale.place, false);
  orvix::engine::CMsgBox::Show(text("STRING_STALL_ALREADY_SALE"), nullptr, 0, nullptr, nullptr,
                               nullptr, nullptr, false, 0);
  return 0;
}

// Returns true when a place was really emptied. A hidden dialog, another vendor, an unknown kind
// or a place outside the stall gives false and changes nothing.
bool CDlgStallBuy::onGoodsSold(const msg::Mpid& vendor, uint8_t kind, uint8_t place,
                               bool withHint) {
  if (!isShow() || !(vendor == vendor_)) return false;
  // Must come before the hint as well as the clearing, because both index by place. An unknown
  // kind passes this test and is turned away, unlogged, by the next one.
  if ((kind == kItem && place >= kItemPlaces) || (kind == kPet && place >= kPetPlaces)) {
    orvix::kernel::LogError(
        "[CDlgStallBuy::onGoodsSold] kind %d position %d is outside the stall\r\n", kind, place);
    return false;
  }
  if (kind != kItem && kind != kPet) return false;
  // The hint has to be made before the place is cleared: the price and the goods' name are read
  // from it. Cleared first, it would report a price of 0.
  if (withHint) {
    const std::string name = playerName(vendor);
    cvdata::StringRes& strings = cvdata::StringRes::instance();
    if (kind == kItem) {
      const zephrin::ItemInfoClient* type =
          cvdata::ItemDBClient::instance().getItemInfo(items_[place].item.nID);
      const std::string itemName = type != nullptr ? type->sName : std::string();
      // The arguments are price, vendor, vendor, goods; the pet hint below keeps the same order.
      // An item type that is not in the database gives an empty goods name, and the hint still
      // appears.
      strings.ShowHintM("STRING_STALL_BUY_ITEM", money(items_[place].price).c_str(), name.c_str(),
                        name.c_str(), itemName.c_str());
    } else {
      strings.ShowHintM("STRING_STALL_BUY_PET", money(petHeaders_[place].price).c_str(),
                        name.c_str(), name.c_str(), mobName(pets_[place]).c_str());
    }
  }
  if (kind == kItem) {
    items_[place] = ItemGoods{};
    refreshItemCell(place);
  } else {
    clearPet(place);
    refreshPetCell(place);
  }
  return true;
}

// Fills this dialog from the entries of the user's own stall instead of a message. Nothing
// happens, not even a reset, unless the user is in the stall state and the stall's dialog can be
// had.
void CDlgStallBuy::lookSelfStallGoods() {
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr || user->_eState != kStallState) return;
  const CDlgStall* stall = CDlgStall::Instance();
  if (stall == nullptr) return;
  reset();
  const orvix::kernel::bxMPID id = user->getMPID();
  vendor_ = {{id.key, id.index}};
  setTitle(user->Name + text("STRING_STALL_BUY_TITLE"));
  ad_ = stall->ad();
  showAd(ad_);
  // Both script calls come before the loops, since the item loop hands the script the new goods
  // one by one through setStallItem; clearing later would come after those calls.
  callIfFunction("ItemManager", "clearStallItemDlg", "CDlgStallBuy::lookSelfStallGoods");
  callIfFunction("ClientPet_ExtDataInLua", "clearExtData4PromptData",
                 "CDlgStallBuy::lookSelfStallGoods");
  const CDlgItem* items = CDlgItem::existing();
  for (const CDlgStall::Entry& entry : stall->itemGoods()) {
    // A price of 0 marks a free place, so such an entry's slot means nothing and must not be
    // looked up.
    if (entry.price == 0 || entry.place >= kItemPlaces) continue;
    const zephrin::Item* record = items != nullptr ? items->GetInvItem(entry.slot) : nullptr;
    // Without an item dialog the record is null for each entry, so the goods are logged and left
    // out one at a time while the dialog still opens.
    if (record == nullptr) {
      orvix::kernel::LogError(
          "[CDlgStallBuy::lookSelfStallGoods]: Stall Item(Inv: %d) info not find! \r\n",
          entry.slot);
      continue;
    }
    items_[entry.place] = {*record, entry.price, entry.place};
    callItemManager("setStallItem", "CDlgStallBuy::lookSelfStallGoods", entry.slot, entry.place);
    refreshItemCell(entry.place);
  }
  CDlgPet* pets = CDlgPet::existing();
  for (const CDlgStall::Entry& entry : stall->petGoods()) {
    if (entry.price == 0 || entry.place >= kPetPlaces) continue;
    const client::characters::ClientPetData* pet =
        pets != nullptr ? pets->table().pet(entry.slot) : nullptr;
    if (pet == nullptr) {
      orvix::kernel::LogError(
          "[Player::lookSelfStallGoods]: Stall Pet(pos: %d) info not find! \r\n", entry.slot);
      continue;
    }
    pets_[entry.place] = *pet;
    petHeaders_[entry.place] = {entry.price, entry.place, pet->petData._cPos};
    refreshPetCell(entry.place);
  }
  Show(true, true);
}

// Does nothing while another player's stall is shown, so a renewed own ad cannot overwrite that
// vendor's. CDlgStall::renewAd calls it after storing the new text.
void CDlgStallBuy::refreshOwnAd() {
  if (!vendorIsUser()) return;
  if (const CDlgStall* stall = CDlgStall::existing()) {
    ad_ = stall->ad();
    showAd(ad_);
  }
}

// Reads two clocks: the tick count paces the checks, the server's time in seconds decides what has
// expired.
void CDlgStallBuy::update(bool force) {
  update(force, orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

void CDlgStallBuy::update(bool force, uint32_t tickMs, uint32_t serverSeconds) {
  if (!isShow() && !force) return;
  // The first call just starts the timer, so an unforced check waits a full period. A forced call
  // goes on at once and, with the timer already running, does not consult it.
  if (!checkTimer_.started()) {
    checkTimer_.start(kCheckPeriodMs, tickMs);
    if (!force) return;
  } else if (!force && !checkTimer_.check(tickMs)) {
    return;
  }
  const orvix::engine::Widget* hovered = isPromptShown() ? getPromptWidget() : nullptr;
  const int32_t hoveredPlace = promptData1();
  for (uint8_t place = 0; place < kItemPlaces; ++place) {
    zephrin::Item& item = items_[place].item;
    if (item.nID == 0) continue;
    // A running time changes the tooltip's text, so the hovered item's prompt is rebuilt. Items
    // without a time, and frozen ones, have nothing to count down and are left alone.
    if (hovered != nullptr && hovered == itemCell_.get() && hoveredPlace == place &&
        item.nTime > 0 && !item.bFreeze)
      setPromptDirty(true);
    if (!item.updateExpiry(serverSeconds)) {
      items_[place] = ItemGoods{};
      refreshItemCell(place);
    }
  }
  for (uint8_t place = 0; place < kPetPlaces; ++place) {
    // A pet with a price stays and has its hovered prompt renewed. A place without one is cleared
    // and its cell refreshed on each check.
    if (petHeaders_[place].price != 0) {
      if (hovered != nullptr && hovered == petCell_.get() && hoveredPlace == place)
        setPromptDirty(true);
      continue;
    }
    clearPet(place);
    refreshPetCell(place);
  }
  // A forced update also renews the prompt of a hovered item that has no running time, which the
  // loop above passes over.
  if (force && hovered != nullptr && hovered == itemCell_.get()) setPromptDirty(true);
}

bool CDlgStallBuy::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

bool CDlgStallBuy::createPromptInfo(orvix::engine::Widget* control,
                                    orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t place = promptData1();
  if (itemCell_ && control == itemCell_.get()) {
    // The range is tested before the place is used as an index. An empty place has no tooltip, and
    // false says so.
    if (place < 0 || place >= kItemPlaces || items_[place].item.nID == 0) return false;
    if (orvix::engine::GUI_cell_data* item = itemCell_->getItemAt(place))
      item->getScreenRect(content->rect);
    callItemManager("setStallItemEnchantPrompt", "CDlgStallBuy::createPromptInfo",
                    items_[place].item.cSlot);
    cvdata::SuPromptLines lines(*content);
    if (!cvdata::ItemDBClient::instance().createItemPrompt(&items_[place].item, &lines,
                                                           items_[place].price, nullptr, 0))
      return false;
    // The comparison with worn equipment follows only when the item's own prompt could be made.
    // Without an equip dialog the prompt stands without it.
    if (CDlgEquip* equip = CDlgEquip::Instance())
      equip->addEquipComparePrompt(items_[place].item.nID, -1, lines);
    return true;
  }
  if (petCell_ && control == petCell_.get()) {
    if (place < 0 || place >= kPetPlaces || petHeaders_[place].price == 0) return false;
    CDlgPet* pets = CDlgPet::Instance();
    return pets != nullptr && pets->getPetPrompt(pets_[place], *content, petHeaders_[place].price);
  }
  return false;
}

// ---- the ways in ----

bool StallBuyDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  // Operations without a result leave this 0. The function returns false just for an unknown
  // operation; a missing dialog still counts as handled, and existing() is used so that "created"
  // can report it.
  answer = 0;
  CDlgStallBuy* dialog = CDlgStallBuy::existing();
  if (operation == "created") {
    answer = dialog != nullptr ? 1 : 0;
  } else if (operation == "update") {
    if (dialog != nullptr) dialog->update(false);
  } else if (operation == "shown") {
    answer = CDlgStallBuy::isShow() ? 1 : 0;
  } else if (operation == "reset") {
    if (dialog != nullptr) dialog->reset();
  } else if (operation == "hideFor") {
    // The value packs both id words, the low 32 bits first: 0x0000000200000005 gives words 5 and
    // 2. It is made unsigned before the shift so that zeros come in from the left.
    const auto word = static_cast<uint64_t>(value);
    const msg::Mpid vendor{{static_cast<uint32_t>(word), static_cast<uint32_t>(word >> 32)}};
    if (dialog != nullptr && CDlgStallBuy::isShow() && dialog->vendor() == vendor)
      dialog->Show(false, true);
  } else {
    return false;
  }
  return true;
}

void LinkStallBuyMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgStallBuy, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgStallBuy,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        switch (id) {
          case msg::kStallInfo: return CDlgStallBuy::Instance()->onA2CStallInfo(message, length);
          case msg::kStallAlreadySale:
            return CDlgStallBuy::Instance()->onA2CAlreadySale(message, length);
          // This message arrives under the buy dialog's target but belongs to the user's own
          // stall, so it is passed to CDlgStall.
          case msg::kStallOtherView: return CDlgStall::Instance()->onA2COtherView(message, length);
          default:
            orvix::kernel::LogInfo("[CDlgStallBuy] message %d is not the stall's, not handled.\r\n",
                                   id);
            return -1;
        }
      });
}

}  // namespace client::dialogs
