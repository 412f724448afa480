// The server's home messages: their lengths, whether they name this home,
// and what each changes, tells the scripts and refreshes.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/game/handlers/message_handlers.h"
#include "client/game/home/client_home.h"
#include "client/game/messages/home_messages.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace cvgame::home {
namespace {

using orvix::kernel::LogError;

// Calls ItemManager's function with the four numbers under a protected
// call; a missing function is skipped.
void callItemManager(const char* label, const char* dotted, int32_t a, int32_t b, int32_t c,
                     int32_t d, int count) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, dotted, LUA_TFUNCTION)) return;
    function.push(L);
    const int32_t values[] = {a, b, c, d};
    for (int i = 0; i < count; ++i) lua_pushnumber(L, values[i]);
    if (lua_pcall(L, count, 0, 0) != 0) throw luabind::error(L);
  });
}

// A pet slot counts as empty by its unique id alone; the other bytes may still hold the last pet,
// so test through this and not through other fields.
bool emptyPet(const zephrin::PetData& pet) { return pet._nUID == 0; }

// A fixed message of exactly its length, else the line.
template <class Message>
bool exact(const uint8_t* message, uint32_t length, uint32_t wanted, const char* line,
           Message& out) {
  // The length is compared first, so a message of the wrong size is never decoded into out. Both
  // failures give the same log line and the same false, which the handlers turn into -1.
  if (length != wanted || msg::decode(message, length, out) < 0) {
    // The line is passed as an argument and not as the format, so a percent sign in it would be
    // printed and not interpreted.
    LogError("%s", line);
    return false;
  }
  return true;
}

// A message of at least its fields' bytes, else the line naming it.
template <class Message>
bool leastOf(const uint8_t* message, uint32_t length, Message& out) {
  // Only a failed decode is refused here: a message longer than its fields passes, unlike in
  // exact. It suits messages with no single wanted length.
  if (msg::decode(message, length, out) < 0) {
    LogError("[ClientHome] %s: message length is error!\r\n", Message::kName);
    return false;
  }
  return true;
}

}  // namespace

// Calls an optional service, or reports it through absent under the given name when it is not set.
// Whatever the service returns is dropped, so a service whose answer is needed has to be tested
// and called by hand, as inventoryRecord, petRecord and onBuySucceed do.
template <class Service, class... Args>
void ClientHome::use(const Service& service, const char* name, const Args&... args) const {
  if (service)
    service(args...);
  else
    absent(name);
}

void ClientHome::hint(const char* key) const { use(services_.keys.showHint, "showHint", key); }

void ClientHome::formattedHint(const char* key, std::span<const cvdata::FormatArg> values) const {
  use(services_.formattedHint, "formattedHint", key, values);
}

// Gives the live inventory record, which the deposit and withdraw handlers write through. Null
// means a service is missing, the slot is out of range or the service itself gave null, and
// callers then leave everything unchanged.
zephrin::Item* ClientHome::inventoryRecord(uint8_t slot) const {
  if (!services_.keys.inventoryRoom || !services_.inventoryRecord) {
    absent(!services_.keys.inventoryRoom ? "inventoryRoom" : "inventoryRecord");
    return nullptr;
  }
  // The slot must lie under both the fixed limit and the room the inventory has now. With room for
  // 24, slot 23 is looked up and slot 24 gives null.
  if (slot >= kInventorySlotLimit || slot >= services_.keys.inventoryRoom()) return nullptr;
  return services_.inventoryRecord(slot);
}

// The index is handed on without a range test of its own, so callers must be ready for a null
// answer.
zephrin::PetData* ClientHome::petRecord(uint8_t index) const {
  if (!services_.petRecord) {
    absent("petRecord");
    return nullptr;
  }
  return services_.petRecord(index);
}

void ClientHome::itemSound(uint32_t itemId) const {
  use(services_.playItemSound, "playItemSound", itemId);
}

// Picks the handler by the message's id. The answer -1 means the message could not be read or is
// unknown; 0 means it was understood, even when a handler then ignored it because it names another
// home or a slot out of range.
int ClientHome::onMessage(const uint8_t* message, uint32_t length) {
  uint16_t id = 0;
  if (!msg::messageId(message, length, id)) return -1;
  switch (id) {
    case msg::kHomeRentDone: return onRent(message, length);
    case msg::kHomeQueryZone: return onQueryZone(message, length);
    case msg::kHomeMoveItem: return onMoveItem(message, length);
    case msg::kHomeDepositItem: return onDepositItem(message, length);
    case msg::kHomeWithdrawItem: return onWithdrawItem(message, length);
    case msg::kHomeMovePet: return onMovePet(message, length);
    case msg::kHomeDepositPet: return onDepositPet(message, length);
    case msg::kHomeWithdrawPet: return onWithdrawPet(message, length);
    case msg::kHomePayRentalDone: return onPayRental(message, length);
    case msg::kHomeChangeLockDone: return onChangeLock(message, length);
    case msg::kHomeSetSaleDone: return onSetSale(message, length);
    case msg::kHomeKeyFunc: return onKeyFunc(message, length);
    case msg::kHomeFreshItemBox: return onFreshItemBox(message, length);
    case msg::kHomeBuySucceed: return onBuySucceed(message, length);
    case msg::kHomeTeleportFailed: return onTeleportFailed(message, length);
    case msg::kHomeData: return onHomeData(message, length);
    default: break;
  }
  // Home messages without a handler above still answer 0 and are not logged as errors; only an id
  // outside this list reaches the log line and -1.
  for (uint16_t known : msg::kHomeServerMessages)
    if (known == id) return 0;  // taken note of only
  LogError("[ClientHome] message %d is no home message\r\n", static_cast<int>(id));
  return -1;
}

int ClientHome::onRent(const uint8_t* message, uint32_t length) {
  msg::HomeRentDone m;
  if (!exact(message, length, 5, "[ClientHome]OnA2CARent:message length is error!", m)) return -1;
  // The zone's text is kept in a named local, so it lives through the call that formats it.
  const std::string zone = getZoneName(m.home.zone);
  const cvdata::FormatArg values[] = {zone, m.home.address};
  formattedHint("HOME_BUY_SUCCEED", values);
  return 0;
}

int ClientHome::onQueryZone(const uint8_t* message, uint32_t length) {
  msg::HomeQueryZone m;
  if (!exact(message, length, 10, "[ClientHome]OnA2CQueryZone: message length is error!\r\n", m))
    return -1;
  // Only the zone is taken over; the address, items and pets stay as they were.
  _nZone = m.zone;
  return 0;
}

int ClientHome::onMoveItem(const uint8_t* message, uint32_t length) {
  msg::HomeMoveItem m;
  if (!exact(message, length, 7, "[ClientHome]OnA2CMoveItem: message length is error!\r\n", m))
    return -1;
  // A message for another home is well formed but not for this object, so it is logged and
  // answered with 0, not with the -1 of a wrong length.
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CMoveItem: HomeAdress is error!\r\n");
    return 0;
  }
  const uint8_t from = m.fromSlot, to = m.toSlot;
  // Both slots come from the message and index items_ below, so this test must stay ahead of every
  // access.
  if (from >= kHomeItemSlots || to >= kHomeItemSlots) return 0;
  // A move onto the same slot changes no record, yet the script call and both refreshes below
  // still run.
  if (from != to) {
    // An empty target takes the record and an occupied one is swapped. Moving slot 3 to an empty
    // slot 7 leaves the item in 7 and id 0 in 3; with an item already in 7, the two change places.
    if (items_[to].nID == 0) {
      // The record moves; the slot it left keeps its bytes with id 0.
      items_[to] = items_[from];
      items_[from].nID = 0;
    } else {
      std::swap(items_[from], items_[to]);
    }
    // cSlot travelled with the copied or swapped record, so each slot gets its own number back.
    // After the move from 3 to 7, the record in 7 would otherwise still say 3.
    items_[from].cSlot = from;
    items_[to].cSlot = to;
  }
  callItemManager("ClientHome::OnA2CMoveItem", "ItemManager.moveHomeItem", m.home.zone,
                  m.home.address, from, to, 4);
  // The target is empty here when an empty slot was moved, and then there is no item to sound.
  if (items_[to].nID != 0) itemSound(items_[to].nID);
  use(services_.refreshHomeItemCell, "refreshHomeItemCell", from);
  use(services_.refreshHomeItemCell, "refreshHomeItemCell", to);
  return 0;
}

int ClientHome::onDepositItem(const uint8_t* message, uint32_t length) {
  msg::HomeDepositItem m;
  if (!exact(message, length, 7, "[ClientHome]GMA2C_Home_DepositItem: message length is error!\r\n",
             m))
    return -1;
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CDepositItem: Home is error!\r\n");
    return 0;
  }
  zephrin::Item* carried = inventoryRecord(m.inventorySlot);
  // The home slot is range-checked before it is used as an index, and it must be empty, so a
  // deposit never overwrites an item already stored.
  if (carried == nullptr || m.homeSlot >= kHomeItemSlots || items_[m.homeSlot].nID != 0) return 0;
  // The script runs before either record changes, so it still finds the item in the inventory. The
  // move and withdraw handlers call their scripts after the change.
  callItemManager("ClientHome::OnA2CDepositItem", "ItemManager.moveItemToHome", m.home.zone,
                  m.home.address, m.inventorySlot, m.homeSlot, 4);
  // The script may have changed the inventory: the record is asked again.
  carried = inventoryRecord(m.inventorySlot);
  // The second lookup can fail where the first did not; the home slot has not been touched yet, so
  // leaving here changes no record.
  if (carried == nullptr) return 0;
  // The copy has to come before the inventory id is cleared, and it brings the inventory's slot
  // number along, which the next line replaces with the home slot.
  items_[m.homeSlot] = *carried;
  items_[m.homeSlot].cSlot = m.homeSlot;
  carried->nID = 0;
  // The id is read from the home slot, because the inventory record's id is already 0.
  itemSound(items_[m.homeSlot].nID);
  use(services_.refreshInventoryCell, "refreshInventoryCell", m.inventorySlot);
  use(services_.refreshHomeItemCell, "refreshHomeItemCell", m.homeSlot);
  use(services_.refreshCraftingWindows, "refreshCraftingWindows", m.inventorySlot);
  return 0;
}

// Takes an item out of the home. The record put into the inventory is the one the message carries,
// not the copy held in items_, so the server's version wins if the two differ.
int ClientHome::onWithdrawItem(const uint8_t* message, uint32_t length) {
  msg::HomeWithdrawItem m;
  if (!exact(message, length, 80,
             "[ClientHome]GMA2M_Home_WithdrawItem: message length is error!\r\n", m))
    return -1;
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CWithdrawItem: HomeID is error!\r\n");
    return 0;
  }
  zephrin::Item* target = inventoryRecord(m.inventorySlot);
  // The inventory slot must be empty, otherwise the assignment below would destroy the item in it.
  // All three tests come before the first write, so a refused message leaves both sides as they
  // were.
  if (target == nullptr || target->nID != 0 || m.homeSlot >= kHomeItemSlots) return 0;
  *target = m.item;
  target->cSlot = m.inventorySlot;
  // Clearing the id is enough to empty the slot, since the handlers judge an item slot by nID; the
  // remaining bytes stay until the next item replaces them.
  items_[m.homeSlot].nID = 0;
  // Both records have changed by the time the script runs. The home slot goes before the inventory
  // slot, the reverse of the order used for a deposit.
  callItemManager("ClientHome::OnA2CWithdrawItem", "ItemManager.moveHomeToItem", m.home.zone,
                  m.home.address, m.homeSlot, m.inventorySlot, 4);
  // The id comes from the message, as the home slot no longer has one.
  itemSound(m.item.nID);
  use(services_.refreshInventoryCell, "refreshInventoryCell", m.inventorySlot);
  use(services_.refreshHomeItemCell, "refreshHomeItemCell", m.homeSlot);
  use(services_.refreshCraftingWindows, "refreshCraftingWindows", m.inventorySlot);
  return 0;
}

// Works like onMoveItem on the pet slots, but calls no script, sound or refresh.
int ClientHome::onMovePet(const uint8_t* message, uint32_t length) {
  msg::HomeMovePet m;
  if (!exact(message, length, 7, "[ClientHome]OnA2CMovePet:messagelength is error!\r\n", m))
    return -1;
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CMovePet:HomeAddress is error!");
    return 0;
  }
  const uint8_t from = m.fromSlot, to = m.toSlot;
  // With equal slots there is nothing to move or refresh, so the handler leaves early. This also
  // keeps the branch below from clearing the id of a pet copied onto itself.
  if (from >= kHomePetSlots || to >= kHomePetSlots || from == to) return 0;
  if (emptyPet(pets_[to])) {
    pets_[to] = pets_[from];
    pets_[from]._nUID = 0;
  } else {
    std::swap(pets_[from], pets_[to]);
  }
  // The positions came along with the records and are set back to the slots that now hold them.
  pets_[from]._cPos = from;
  pets_[to]._cPos = to;
  return 0;
}

int ClientHome::onDepositPet(const uint8_t* message, uint32_t length) {
  msg::HomeDepositPet m;
  if (!exact(message, length, 7, "[ClientHome]OnA2CDepositPet:message length is error!", m))
    return -1;
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CDepositPet:Home is error!");
    return 0;
  }
  // The slot is checked before the pet is looked up, so a bad slot leaves the player's pet
  // untouched.
  if (m.homeSlot >= kHomePetSlots) return 0;
  zephrin::PetData* pet = petRecord(m.petIndex);
  if (pet == nullptr) return 0;
  // The pet is copied while its id is still there; clearing the id first would store an empty pet.
  // removePet comes last and is given only the index, when the record already counts as empty.
  pets_[m.homeSlot] = *pet;
  pets_[m.homeSlot]._cPos = m.homeSlot;
  pet->_nUID = 0;
  use(services_.removePet, "removePet", m.petIndex);
  return 0;
}

// Takes a pet out of the home. As with a withdrawn item, the message's own record replaces the
// player's, and the home's copy is only marked empty.
int ClientHome::onWithdrawPet(const uint8_t* message, uint32_t length) {
  msg::HomeWithdrawPet m;
  if (!exact(message, length, 117, "[ClientHome]OnA2CWithdrawPet:message length is error!", m))
    return -1;
  if (!m.home.matches(*this)) {
    LogError("[ClientHome]OnA2CWithdrawPet:HomeAdress is error!");
    return 0;
  }
  if (m.homeSlot >= kHomePetSlots) return 0;
  zephrin::PetData* pet = petRecord(m.petIndex);
  if (pet == nullptr) return 0;
  *pet = m.pet;
  // The position inside the message's record is replaced by the index it was stored at. Record and
  // position must be in place before the services below run, as they receive only the index.
  pet->_cPos = m.petIndex;
  use(services_.computePetValues, "computePetValues", m.petIndex);
  pets_[m.homeSlot]._nUID = 0;
  use(services_.addPetToList, "addPetToList", m.petIndex);
  use(services_.computePetValues, "computePetValues", m.petIndex);
  use(services_.showPets, "showPets");
  return 0;
}

// Only tells the player how many weeks were paid; no field of the home changes and the message is
// not compared with this home.
int ClientHome::onPayRental(const uint8_t* message, uint32_t length) {
  msg::HomePayRentalDone m;
  if (!exact(message, length, 3, "[ClientHome]OnA2CPayRental:message length is error!", m))
    return -1;
  const cvdata::FormatArg values[] = {m.weeks};
  formattedHint("HOME_PAY_WEEK_INFO", values);
  return 0;
}

int ClientHome::onChangeLock(const uint8_t* message, uint32_t length) {
  msg::HomeChangeLockDone m;
  if (!exact(message, length, 5, "[ClientHome]OnA2CChangeLock:message length is error!", m))
    return -1;
  const std::string key = HomeKeys::getKeyName(m.home.zone, m.home.address);
  const cvdata::FormatArg values[] = {key};
  formattedHint("HOME_CHANGE_LOCK", values);
  return 0;
}

int ClientHome::onSetSale(const uint8_t* message, uint32_t length) {
  msg::HomeSetSaleDone m;
  if (!exact(message, length, 8, "[ClientHome]OnA2CSetSale:message length is error!", m)) return -1;
  const std::string key = HomeKeys::getKeyName(m.home.zone, m.home.address);
  const cvdata::FormatArg values[] = {key};
  // The flag chooses between the two texts: 0 gives HOME_PLAYER_SETSALE, and 1 or another nonzero
  // value gives HOME_PLAYER_SETUSE.
  formattedHint(m.flag != 0 ? "HOME_PLAYER_SETUSE" : "HOME_PLAYER_SETSALE", values);
  return 0;
}

int ClientHome::onKeyFunc(const uint8_t* message, uint32_t length) {
  msg::HomeKeyFunc m;
  if (!exact(message, length, 16, "[ClientHome]OnA2CHomeKeyFunc:message length is error!", m))
    return -1;
  // The slot is passed on as received, because onKeyFunction does its own range and empty-slot
  // tests.
  keys_.onKeyFunction(m.flag, m.inventorySlot);
  return 0;
}

int ClientHome::onFreshItemBox(const uint8_t* message, uint32_t length) {
  msg::HomeFreshItemBox m;
  if (!exact(message, length, 81, "[ClientHome]OnA2CHomeFreshItemBox:message length is error!", m))
    return -1;
  // Another home's box or a slot out of range is dropped without a log line, unlike in the move,
  // deposit and withdraw handlers.
  if (!m.matches(*this) || m.homeSlot >= kHomeItemSlots) return 0;
  // The slot is replaced whatever it held, and an item with id 0 empties it.
  items_[m.homeSlot] = m.item;
  items_[m.homeSlot].cSlot = m.homeSlot;
  // The script hears of a box only when it became empty. The count of 3 means the last 0 merely
  // fills the parameter and is not pushed.
  if (m.item.nID == 0)
    callItemManager("ClientHome::OnA2CHomeFreshItemBox", "ItemManager.delHomeItem", m.zone,
                    _nAddress, m.homeSlot, 0, 3);
  use(services_.refreshHomeItemCell, "refreshHomeItemCell", m.homeSlot);
  return 0;
}

int ClientHome::onBuySucceed(const uint8_t* message, uint32_t length) {
  msg::HomeBuySucceed m;
  if (!leastOf(message, length, m)) return -1;
  const std::string player = m.playerName();
  const std::string zone = getZoneName(m.zone);
  const std::string style = getStyleName(m.style);
  const cvdata::FormatArg values[] = {player, zone, style};
  // The formatted text is needed for the next call, so this service cannot go through use, which
  // drops results.
  if (!services_.formattedText) {
    absent("formattedText");
    return 0;
  }
  const std::string text = services_.formattedText("HOME_BUY_BROADCAST_SUCCEED", values);
  use(services_.gmHint, "gmHint", text);
  return 0;
}

int ClientHome::onTeleportFailed(const uint8_t* message, uint32_t length) {
  msg::HomeTeleportFailed m;
  if (!leastOf(message, length, m)) return -1;
  // The error code goes to the log only; the player sees the same hint for each code.
  LogError("[ClientHome::onA2CTeleportFailed]: nErrorCode: %d \r\n", m.errorCode);
  hint("HOME_TELEPORT_FAILED");
  return 0;
}

int ClientHome::onHomeData(const uint8_t* message, uint32_t length) {
  msg::HomeDataMessage m;
  if (!leastOf(message, length, m)) return -1;
  // The cast selects the base record's assignment, so the home data is replaced as a whole while
  // what ClientHome adds to it stays.
  static_cast<zephrin::HomeData&>(*this) = m.record;
  // Set only after a message was decoded in full; a short one leaves both the old record and this
  // flag as they were.
  hasHomeData_ = true;
  return 0;
}

// Installs the home's message handler, or replaces it with an empty one when link is false.
void LinkHomeMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::ClientHome, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::ClientHome,
      [](uint16_t, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        // The instance is looked up for each message and not captured, so installing the handler
        // does not itself ask for the home.
        return ClientHome::Instance().onMessage(message, length);
      });
}

}  // namespace cvgame::home
