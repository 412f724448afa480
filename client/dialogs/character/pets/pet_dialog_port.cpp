// What the pet messages ask of the client, as the pet dialog answers it:
// the running game's local player and characters, the string table, the
// script events and scripts, the quest log, the inventory's skill card,
// the action bars and the neighbours.
#include <lua.h>

#include <cstring>
#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/lua_table_codec.h"

namespace client::dialogs {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

// The user is looked up afresh on each call and not kept, so the pointer follows the running game.
// It is null when no game is running.
CClientCharUser* localUser() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// The first word is the key and the second the index. isLocalPlayer compares the words in this
// same order, so the two must change together.
orvix::kernel::bxMPID toMpid(const cvgame::msg::Mpid& player) {
  orvix::kernel::bxMPID id;
  id.key = player.words[0];
  id.index = player.words[1];
  return id;
}

CClientCharBase* playerOf(const cvgame::msg::Mpid& player) {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->LookupPlayer(toMpid(player)) : nullptr;
}

// A global table's function, nil when either is missing.
luabind::object scriptFunction(lua_State* L, const char* table, const char* name) {
  // The type is tested before the table is indexed, because indexing a nil global raises a Lua
  // error. The unset object returned for a missing table or function is what is_valid() detects in
  // the caller.
  const luabind::object global = luabind::globals(L)[table];
  if (luabind::type(global) != LUA_TTABLE) return luabind::object();
  luabind::object function = global[name];
  return luabind::type(function) == LUA_TFUNCTION ? function : luabind::object();
}

// A fresh table from an extension stream (its length word in front);
// false when it does not decode.
bool decodeStream(const cvgame::msg::Bytes& stream, luabind::object& table) {
  return orvix::script::ScriptCallResult("CDlgPet::stream2LuaTable", false, [&](lua_State* L) {
    // The table is created inside the script call because it needs the Lua state. It is replaced
    // before decoding starts, so after a false result it may be partly filled, and both callers
    // drop it.
    table = luabind::newtable(L);
    return AppendLuaDataStream::stream2LuaTable(table, stream.data(), stream.size());
  });
}

}  // namespace

bool CDlgPet::isLocalPlayer(const cvgame::msg::Mpid& player) {
  const CClientCharUser* user = localUser();
  if (user == nullptr) return false;
  // Both words have to match; without a local user no player counts as local.
  const orvix::kernel::bxMPID id = user->getMPID();
  return id.key == player.words[0] && id.index == player.words[1];
}

void CDlgPet::playEffect(const cvgame::msg::Mpid& player, int32_t effect) {
  // The effect number is narrowed to 16 bits for the character, and a player the game does not
  // find is passed over silently.
  if (CClientCharBase* character = playerOf(player))
    character->AddMagicEffect(static_cast<int16_t>(effect), 0, 0, nullptr);
}

void CDlgPet::showHint(const std::string& key, const std::vector<std::string>& args) {
  pet_services::ShowHint(key, args);
}

bool CDlgPet::hasUser() { return localUser() != nullptr; }

bool CDlgPet::levelHintSuppressed() { return pet_services::LevelHintSuppressed(); }

int64_t CDlgPet::expCeiling(int32_t level, int32_t mobId) { return PetExpCeiling(level, mobId); }

void CDlgPet::clearAttribute(int32_t index, const char* name) {
  // Attributes are cleared in the "EXTRA" group, the one the detail panel and the tooltips read
  // their effective values from. Once cleared, such a value reads as the default those callers
  // pass.
  if (ClientPetData* record = table_.pet(index)) PetClearAttribute(*record, "EXTRA", name);
}

void CDlgPet::otherPlayerPetFaith(const cvgame::msg::Mpid& player, uint16_t /*faith*/) {
  // The pet characters keep no faith of their own: the other player's shown
  // pet is only looked up, and its head display follows its own values.
  (void)playerOf(player);
}

void CDlgPet::queueEvent(int32_t event, int32_t index) {
  // The pet index travels as the event's first number; the second is fixed at 0.
  pet_services::PostCustomEvent(static_cast<uint32_t>(event), index, 0);
}

void CDlgPet::guideEvent(const char* name) {
  // The event name does double duty: it labels the script call and is the argument the guide
  // receives. Each step of BeginnersGuide.Guide.onCEvent is checked, so the event is simply
  // dropped when the guide is not loaded or lacks the handler.
  orvix::script::ScriptCall(name, [&](lua_State* L) {
    const luabind::object guide = luabind::globals(L)["BeginnersGuide"];
    if (luabind::type(guide) != LUA_TTABLE) return;
    const luabind::object table = guide["Guide"];
    if (luabind::type(table) != LUA_TTABLE) return;
    const luabind::object onEvent = table["onCEvent"];
    if (luabind::type(onEvent) != LUA_TFUNCTION) return;
    luabind::call_function<void>(onEvent, name);
  });
}

void CDlgPet::refreshQuestMarks() { pet_services::RefreshNpcQuestMarks(); }

// These methods forward to the neighbouring dialogs through Neighbours(), which keeps the pet page
// free of direct ties to the composite box, the stall and the skill panel.
void CDlgPet::compositeClear() { Neighbours().compositeBoxClearAll(); }
bool CDlgPet::compositeShown() { return Neighbours().compositeBoxShown(); }
void CDlgPet::compositeResultPet(int32_t index) { Neighbours().compositeBoxResultPet(index); }
void CDlgPet::compositeResultItem(int32_t slot) { Neighbours().compositeBoxResultItem(slot); }
void CDlgPet::compositeResultFailed() { Neighbours().compositeBoxResultFailed(); }
void CDlgPet::stallRemovePet(int32_t index) { Neighbours().stallRemovePet(index); }
bool CDlgPet::skillPanelShowsPet(int32_t index) {
  return Neighbours().petSkillPanelShownFor(index);
}
void CDlgPet::pointSkillPanel(int32_t index) { Neighbours().petSkillPanelSetPet(index); }

bool CDlgPet::makeSkillCard(int32_t inventorySlot, uint16_t skillId, uint8_t level) {
  CDlgItem* inventory = CDlgItem::existing();
  // The range is checked before the slot is narrowed to a byte; otherwise slot 256 would become 0
  // and another item would be changed.
  if (inventory == nullptr || inventorySlot < 0 || inventorySlot > UINT8_MAX) return false;
  zephrin::Item* item = inventory->GetInvItem(static_cast<uint8_t>(inventorySlot));
  // An item whose nID is 0 counts as an empty slot.
  if (item == nullptr || item->nID == 0) return false;
  // The filled card is the type the empty card's first function names.
  if (const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item->nID))
    item->nID = type->valueX[0];
  // The skill is written after the type has changed, and the cell is redrawn last, so it shows the
  // finished card. When the empty card has no type record its nID stays, but the skill is still
  // stored.
  item->setSkillId(skillId);
  item->setSkillLevel(level);
  inventory->updateCell(inventorySlot);
  return true;
}

void CDlgPet::updateBarSkillLevel(uint16_t /*skillId*/, uint8_t /*from*/, uint8_t /*to*/) {
  // The bars read the pet's skill levels from the table when redrawn.
  pet_services::RefreshActionBars();
}

void CDlgPet::refreshActionBar() { pet_services::RefreshActionBars(); }

std::string CDlgPet::skillName(uint16_t skillId) {
  CDlgSkill* book = CDlgSkill::Instance();
  // The name is taken from the level 1 record, whatever level the pet has learned. An unknown
  // skill, or no skill book, gives an empty string.
  const SkillInfoClient* record = book != nullptr ? book->GetSkillInfoClient(skillId, 1) : nullptr;
  if (record == nullptr) return {};
  // The length is bounded by the array's size, so a name that fills it without a terminating zero
  // is still read correctly.
  return std::string(record->name, strnlen(record->name, sizeof record->name));
}

bool CDlgPet::setShownCharacterFaith(bool second, uint16_t /*faith*/) {
  // Nothing is written here: the result only says whether the asked-for pet character, the second
  // or the first, is present.
  const CClientCharUser* user = localUser();
  if (user == nullptr) return false;
  // The character's head display reads the table's faith.
  return second ? user->getSecondPet() != nullptr : user->GetPetShow() != nullptr;
}

void CDlgPet::joinBattleCallback(int32_t index, int32_t flag) {
  CClientCharUser* user = localUser();
  orvix::script::ScriptCall("CDlgPet::OnA2CPetJoinBattle", [&](lua_State* L) {
    const luabind::object callback = scriptFunction(L, "CallBack", "onSetPetJoinBattle");
    // When the script defines no such callback, joining the battle goes on without telling it.
    if (!callback.is_valid()) return;
    luabind::call_function<void>(callback, user, index, flag);
  });
}

bool CDlgPet::acceptPetList(const cvgame::msg::Bytes& stream) {
  luabind::object table;
  // False covers three cases: the stream does not decode, there is no local user, or the user
  // turns the list down.
  if (!decodeStream(stream, table)) return false;
  CClientCharUser* user = localUser();
  return user != nullptr && user->acceptPetClassExtList(table);
}

int32_t CDlgPet::initAddedPet(int32_t index, const cvgame::msg::Bytes& stream) {
  // The result is 0 when the extension is accepted, 1 when the pet is missing or the stream does
  // not decode, and 2 when the decoded table is refused.
  ClientPetData* record = table_.pet(index);
  if (record == nullptr) return 1;
  // The script data is set up before the extension table is put into it. No source record is
  // given, unlike in select(), where the working copy is set up from the table's pet.
  PetLuaInitData(*record, nullptr);
  luabind::object table;
  if (!decodeStream(stream, table)) return 1;
  return PetAcceptClassExt(*record, table) ? 0 : 2;
}

int32_t CDlgPet::petTitle(int32_t index) {
  const ClientPetData* record = table_.pet(index);
  // A missing pet reads as title 0, so callers cannot tell it from a pet whose title value is 0.
  return record != nullptr ? PetClassExtValue(*record, "TITLE") : 0;
}

std::string CDlgPet::initialName(int32_t index) {
  const ClientPetData* record = table_.pet(index);
  return record != nullptr ? PetInitName(*record) : std::string();
}

void CDlgPet::sendRename(int32_t index, const std::string& name) {
  cvgame::msg::PetRenameRequest request;
  request.index = static_cast<uint8_t>(index);
  // One byte fewer than the field holds is copied at most, leaving room for a terminating zero. In
  // a field of 32 bytes, a name of 40 would be cut to 31; the count is in bytes, not characters.
  std::memcpy(request.name, name.data(), std::min(name.size(), sizeof request.name - 1));
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int32_t CDlgPet::petTask(int32_t mobId) {
  CQuestManage* quests = CQuestManage::existing();
  // Without a quest log the answer is -1.
  return quests != nullptr ? quests->onPetAdd(static_cast<uint32_t>(mobId)) : -1;
}

void CDlgPet::checkTask(int32_t task) {
  // Without a quest log the check is skipped.
  if (CQuestManage* quests = CQuestManage::existing()) quests->checkTaskAndLog(task);
}

}  // namespace client::dialogs
