// The equipment and item messages of the user and of other players: the
// shown set, equipping and unequipping, a player's whole equipment, the
// bank, another player's pet offer and a used item's effect; and the item
// dialogs' services (the tooltip slot, the monster book's teleport check).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/text_format.h"
#include "client/game/messages/item_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace cvgame::world {

using client::characters::kEquipCount;
using orvix::kernel::LogInfo;

namespace {

constexpr int32_t kStateIdle = 2;
// Set by OnA2CItemBank together with the virtual NPC as the user's contact.
constexpr int32_t kStateDialogNpc = 8;
// The virtual NPC of the remote bank: no character stands for it.
constexpr bxMPID kVirtualNpc{0, 0x80000000u};
// The item effect's function kinds: shown (434) and taken away (435).
constexpr uint16_t kEffectShown = 434;
// onC2AUseItemEffect skips item functions of other kinds; these two differ only in the flag the
// script receives.
constexpr uint16_t kEffectTakenAway = 435;
// The monster book's crystal.
constexpr uint32_t kBookCrystal = 20001;
// A hint text's room.
constexpr size_t kHintBytes = 255;

// "ItemManager.setUpdateEquipPlayerDBID"(database id) before a player's
// equipment changes.
void tellEquipPlayer(const char* label, uint32_t databaseId) {
  // The label is the calling handler's name, so a failing script call can be traced to the message
  // behind it. Without the function the call is simply skipped.
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushScriptFunction(L, "ItemManager.setUpdateEquipPlayerDBID")) return;
    lua_pushnumber(L, databaseId);
    callPushed(L, 1);
  });
}

}  // namespace

// The service, when one is set, takes the place of the item database entirely; there is no falling
// back from one to the other. The result can be null for an unknown item, which callers have to
// test.
const zephrin::ItemInfoClient* CGame::itemInfo(uint32_t itemId) const {
  if (services_.itemInfo) return services_.itemInfo(itemId);
  return cvdata::ItemDBClient::instance().getItemInfo(itemId);
}

// Does nothing unless the dialogs currently show this player. It has to run after the equipment
// has changed. The set is read from the character, so withSet relies on _cShowEquipSet being
// current; OnA2CEquipData passes false and leaves the shown set alone.
void CGame::refreshInfoCardEquip(const bxMPID& player, const CClientCharBase& character,
                                 bool withSet) {
  GameDialogPort& port = dialogPort();
  if (!port.showsPlayer(player)) return;
  port.UpdateChangeEquip();
  if (withSet) port.UpdateChangeEquipSet(character._cShowEquipSet);
}

int CGame::OnA2CEquipChange(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipChange record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return 0;
  // Stored for both branches, since refreshInfoCardEquip later hands on this field when an item is
  // equipped or unequipped.
  player->_cShowEquipSet = record.set;
  // The user's own set goes through the dialogs; another player's is applied directly to the
  // character.
  if (player == m_pUser) {
    dialogPort().showEquipSet(record.set, true);
  } else {
    player->setEquipShowSet(record.set, true, true, player->getDBID());
  }
  if (dialogPort().showsPlayer(id)) dialogPort().UpdateChangeEquipSet(record.set);
  return 0;
}

int CGame::OnA2CItemEquip(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemEquip record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return 0;
  // The script hears of the player before the item record is read, so it is told even when the
  // record is then dropped.
  tellEquipPlayer("[CGame::OnA2CItemEquip]", player->getDBID());
  zephrin::Item item;
  item.clear();
  if (item.decode(record.record.data(), static_cast<int32_t>(record.record.size()), false) == 0) {
    LogInfo("[CGame::OnA2CItemEquip] the item record reads as nothing.\r\n");
    return 0;
  }
  // cSlot comes from the message and indexes the equipment array below, so this test must stay
  // ahead of both branches. The highest position let through is kEquipCount - 1.
  if (item.cSlot >= kEquipCount) {
    LogInfo("[CGame::OnA2CItemEquip] equipment position %u is no position.\r\n", item.cSlot);
    return 0;
  }
  // For the user only the two slots are passed on, and the decoded item serves just to give its
  // position. For another player the item itself is copied into the array, before RefreshEquip is
  // told which position changed.
  if (player == m_pUser) {
    dialogPort().OnA2CEquip(item.cSlot, record.inventorySlot);
  } else {
    player->getEquipArray()[item.cSlot] = item;
    player->RefreshEquip(item.cSlot, true, player->getDBID());
  }
  refreshInfoCardEquip(id, *player, true);
  return 0;
}

int CGame::OnA2CItemUnequip(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemUnequip record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return 0;
  tellEquipPlayer("CGame::OnA2CItemUnequip", player->getDBID());
  // Here the position is a field of the message itself, so no item is decoded; it needs the same
  // bound before it indexes the array.
  if (record.position >= kEquipCount) {
    LogInfo("[CGame::OnA2CItemUnequip] equipment position %u is no position.\r\n", record.position);
    return 0;
  }
  if (player == m_pUser) {
    dialogPort().OnA2CUnequip(record.position, record.inventorySlot);
  } else {
    // Emptied first, so that RefreshEquip finds the position already bare.
    player->getEquipArray()[record.position].clear();
    player->RefreshEquip(record.position, true, player->getDBID());
  }
  refreshInfoCardEquip(id, *player, true);
  return 0;
}

// Writes the records straight into the equipment array, for the user as for other players, and
// calls no RefreshEquip. An unknown player gives -1 here, where the equip and unequip handlers
// give 0.
int CGame::OnA2CEquipData(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipData record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return -1;
  zephrin::Item* equipment = player->getEquipArray();
  const auto size = static_cast<int32_t>(record.records.size());
  bool positionLogged = false;
  // The records follow each other without a count, and each decode tells how many bytes it took.
  // With 100 bytes and records of 40 and 60 the offset goes 0, 40, 100, and the loop ends.
  for (int32_t offset = 0; offset < size;) {
    zephrin::Item item;
    item.clear();
    const int32_t used = item.decode(record.records.data() + offset, size - offset, false);
    // Without progress the offset would stay put and the loop would never end. Items stored before
    // this point are kept.
    if (used <= 0) {
      LogInfo("[CGame::OnA2CEquipData] the record at %d reads as nothing; the rest is left.\r\n",
              offset);
      break;
    }
    // Advanced before the position test, so that the continue below moves on to the next record
    // instead of reading the same one again.
    offset += used;
    if (item.cSlot >= kEquipCount) {
      if (!positionLogged)
        LogInfo("[CGame::OnA2CEquipData] equipment position %u is no position.\r\n", item.cSlot);
      // One line per message is enough, however many records have a bad position.
      positionLogged = true;
      continue;
    }
    equipment[item.cSlot] = item;
  }
  refreshInfoCardEquip(id, *player, false);
  return 0;
}

int CGame::OnA2CItemBank(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemBank record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GameDialogPort& port = dialogPort();
  // The windows open before the count is looked at, so an empty bank still appears.
  if (!port.bankShown()) port.showBank();
  if (!port.inventoryShown()) port.showInventory();
  // The remote bank's contact: the virtual NPC, when the world knows it.
  if (m_pUser != nullptr && m_pUser->_mpidContactNPC == bxMPID{} &&
      LookupNPC(kVirtualNpc) != nullptr) {
    // Reached only while the user has no contact; a contact already set is kept, and so is the
    // state.
    m_pUser->setState(kStateDialogNpc);
    m_pUser->_mpidContactNPC = kVirtualNpc;
  }
  // SetBankItemList is not called for a count of zero.
  if (record.count == 0) return 0;
  // As many records as the count says and the bytes hold.
  std::vector<zephrin::Item> items;
  const auto size = static_cast<int32_t>(record.records.size());
  int32_t offset = 0;
  // Either limit ends the loop: a count of 3 with bytes for only two records gives a list of two,
  // and bytes beyond the counted records are ignored.
  while (items.size() < record.count && offset < size) {
    zephrin::Item item;
    item.clear();
    const int32_t used = item.decode(record.records.data() + offset, size - offset, false);
    if (used <= 0) {
      LogInfo("[CGame::OnA2CItemBank] record %zu reads as nothing; the rest is left.\r\n",
              items.size());
      break;
    }
    offset += used;
    items.push_back(item);
  }
  // The span looks into the local vector, so it is valid only until this handler returns; whoever
  // keeps the items must copy them.
  port.SetBankItemList(std::span<const zephrin::Item>(items));
  return 0;
}

int CGame::OnA2CItemDeposit(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemDeposit record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // The source slot comes first: inventory then bank here, bank then inventory for a withdrawal.
  dialogPort().onA2CDeposit(record.inventorySlot, record.bankSlot, record.count);
  return 0;
}

int CGame::OnA2CItemWithdraw(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemWithdraw record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  dialogPort().onA2CWithdraw(record.bankSlot, record.inventorySlot);
  return 0;
}

int CGame::OnA2CItemGivePet(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGivePet record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // The reply is sent from the callback, once there is an answer. The giver is handed back as an
  // argument, so the callback needs nothing of the local record; it does capture this, so the game
  // must still exist when it runs.
  m_answerBoxes.ask(notices().text("GIVE_PET"), toMpid(record.giver),
                    [this](uint8_t answer, const bxMPID& giver) {
                      cvgame::msg::Bytes bytes;
                      cvgame::msg::encode(
                          cvgame::msg::GivePetAnswer{.answer = answer, .giver = toWireMpid(giver)},
                          bytes);
                      sendPlayerRequest(bytes);
                    });
  return 0;
}

int CGame::onC2AUseItemEffect(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::UseItemEffect record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) return -1;
  const zephrin::ItemInfoClient* info = itemInfo(record.itemId);
  if (info == nullptr) return 0;
  // functionId and valueX are read in parallel. If slot 2 holds 435, the script gets valueX[2],
  // the player and false; an item with several such slots causes one call for each.
  for (int slot = 0; slot < 8; ++slot) {
    const uint16_t kind = info->functionId[slot];
    if (kind != kEffectShown && kind != kEffectTakenAway) continue;
    // Each slot's call stands alone: a failing one leaves the next to run.
    orvix::script::ScriptCall(
        "[CGame::onC2AUseItemEffect] Hit_effect.playItemEffectOnChar", [&](lua_State* L) {
          if (!pushTableFunction(L, "Hit_effect", "playItemEffectOnChar")) {
            LogInfo(
                "[CGame::onC2AUseItemEffect] Hit_effect.playItemEffectOnChar is no "
                "function.\r\n");
            return;
          }
          lua_pushnumber(L, static_cast<int32_t>(info->valueX[slot]));
          pushUnit(L, player);
          lua_pushboolean(L, kind == kEffectShown ? 1 : 0);
          // The count must match the three values pushed above: value, unit, flag.
          callPushed(L, 3);
        });
  }
  return 0;
}

void CGame::setItemExtraPrompt(uint32_t slot) {
  orvix::script::ScriptCall("CGame::setItemExtraPrompt", [&](lua_State* L) {
    if (!pushTableFunction(L, "ItemManager", "setItemExtraEnchantPrompt")) return;
    lua_pushnumber(L, slot);
    callPushed(L, 1);
  });
}

void CGame::clearItemExtraPrompt() {
  orvix::script::ScriptCall("CGame::clearItemExtraPrompt", [&](lua_State* L) {
    if (!pushTableFunction(L, "ItemManager", "clearItemExtraPrompt")) return;
    callPushed(L, 0);
  });
}

// Returns whether the teleport may go ahead and fills text with the hint for either outcome. Only
// without a user is text left as it was. The tests run in order, so a user who is neither idle nor
// captain is told only about not being idle.
bool CGame::checkBookTeleport(std::string& text) {
  if (m_pUser == nullptr) return false;
  if (m_pUser->_eState != kStateIdle) {
    text = notices().text("STRING_BOOK_TELEPORT_NOT_IDLE");
    return false;
  }
  // A team's place 0 is its captain's.
  if (m_pUser->isInTeam() && m_pUser->_cTeamIndex != 0) {
    text = notices().text("STRING_BOOK_TELEPORT_NOT_CAPTAIN");
    return false;
  }
  const uint32_t crystals = dialogPort().getItemCount(kBookCrystal);
  // Kept in the member as well as used below; it is refreshed only when the state and team tests
  // have passed.
  m_nBookTeleportCrystals = dialogPort().mobBookTeleportCrystals();
  // At least one crystal must be held even if the price is 0. With a price of 5, holding 5 is
  // enough and 4 is not; with a price of 0, holding none still fails.
  const bool enough = crystals != 0 && crystals >= m_nBookTeleportCrystals;
  // The keys' names are the reverse of their meaning: the string table
  // holds the texts under them so.
  const std::string format =
      notices().text(enough ? "STRING_BOOK_TELEPORT_NOT_ITEM" : "STRING_BOOK_TELEPORT_HAVE_ITEM");
  text.clear();
  // Both texts are given the price, not the number of crystals held.
  cvdata::FormatChecked(text, kHintBytes, format.c_str(), {m_nBookTeleportCrystals});
  return enough;
}

}  // namespace cvgame::world
