// The sections of another player's appearance pack, applied to the
// character in index order. Each applier reads its own section through the
// pack's reader, which refuses a section that runs past the pack and keeps
// every later one unread.
#include <lua.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_player.h"
#include "client/data/string_res.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "little_endian_fields.h"
#include "orvix/kernel/clock.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/player_appear.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;

namespace {

std::string stallNameText() {
  const char* text = cvdata::StringRes::instance().getString("STRING_STALL_NAME");
  return text != nullptr ? text : "";
}

bxMPID mpidAt(std::span<const uint8_t> bytes, size_t at) {
  return bxMPID{u32At(bytes, at), u32At(bytes, at + 4)};
}

// What every applier works on.
struct AppearTarget {
  CGame& game;
  const GameServices& services;
  CClientCharBase& character;
  CClientCharPlayer* player;  // null for a character that is not a player
  const PlayerAppearPackRead& reader;
};
using Section = std::span<const uint8_t>;
using Applier = void (*)(AppearTarget& to, Section section);

// 0: the name, then the scripts hear of it.
void applyName(AppearTarget& to, Section section) {
  if (section.empty()) return;
  to.character.setName(PlayerAppearPackRead::getNameText(section).c_str());
  orvix::script::ScriptCall("readPlayerName", [&](lua_State* L) {
    if (!pushScriptFunction(L, "lua_buffer.onPlayerNameSet")) return;
    pushUnit(L, &to.character);
    callPushed(L, 1);
  });
}

// 1: the guild.
void applyGuild(AppearTarget& to, Section section) {
  if (!section.empty() && to.player != nullptr) to.player->_nGuildID = u32At(section, 0);
}

// 2: the faction (a player's setter adds its faction effect).
void applyFaction(AppearTarget& to, Section section) {
  if (!section.empty()) to.character.setFaction(u32At(section, 0));
}

// 3: the soul equipment's level.
void applySoulLevel(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const uint8_t level = section[0];
  orvix::script::ScriptCall("SoulEquipment.playSoulEquipLevelupEffect", [&](lua_State* L) {
    if (!pushScriptFunction(L, "SoulEquipment.playSoulEquipLevelupEffect")) return;
    pushUnit(L, &to.character);
    lua_pushnumber(L, level);
    callPushed(L, 2);
  });
}

// 4: the stall's name; a player already in the stall state without one
// shows the default stall name.
void applyStallName(AppearTarget& to, Section section) {
  if (to.player == nullptr) return;
  if (!section.empty())
    to.player->setStallState(PlayerAppearPackRead::getStallNameText(section).c_str());
  else if (to.player->_eState == 10)
    to.player->setStallState(defaultStallName(stallNameText(), to.character.Name).c_str());
}

// 5: a title without properties.
void applyTitle(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const uint8_t titleId = section[0];
  const std::string text = PlayerAppearPackRead::getTitleText(section);
  orvix::script::ScriptCall("Title.setNoPropertyTitle", [&](lua_State* L) {
    if (!pushScriptFunction(L, "Title.setNoPropertyTitle")) return;
    pushUnit(L, &to.character);
    lua_pushnumber(L, titleId);
    lua_pushstring(L, text.c_str());
    callPushed(L, 3);
  });
}

// 6: the shown equipment, entry by entry, then the shown set refreshed.
void applyEquipment(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const PlayerAppearPackRead::EquipEntries entries = PlayerAppearPackRead::getEquipEntries(section);
  const uint32_t owner = to.character.getDBID();
  for (uint32_t i = 0; i < entries.count; ++i) {
    const Section entry = entries.entries.subspan(i * PlayerAppearPackRead::kEquipEntrySize,
                                                  PlayerAppearPackRead::kEquipEntrySize);
    const uint8_t slot = entry[4];
    const uint8_t quality = entry[7];
    if (zephrin::Item* item = to.character.GetEquip(slot); item != nullptr) {
      item->nID = u32At(entry, 0);
      item->cSlot = slot;
      item->wCountOrEndure = u16At(entry, 5);
      item->wFlag = u32At(entry, 8);
      item->nUID = u32At(entry, 12);
    }
    orvix::script::ScriptCall("ItemManager.setEquipQualityLevelByDBID", [&](lua_State* L) {
      if (!pushScriptFunction(L, "ItemManager.setEquipQualityLevelByDBID")) return;
      lua_pushnumber(L, owner);
      lua_pushnumber(L, slot);
      lua_pushnumber(L, quality);
      callPushed(L, 3);
    });
  }
  to.character.setEquipShowSet(to.character._cShowEquipSet, true, true, owner);
}

// 7: its presence alone refreshes the mount's model: the ridden look
// again, when one is held, and the ride's actions.
void applyMount(AppearTarget& to, Section section) {
  if (section.empty()) return;
  CClientCharBase& rider = to.character;
  if (rider._nHorseLook != -1) rider.ShowPetRide(rider._nHorseLook);
  rider.refreshRideAction();
}

// 8: aboard a known vehicle, as a passenger (seat 255) or in a seat.
void applyVehicle(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const uint8_t seat = section[8];
  cvgame::vehicle::CClientCharVehicle* vehicle = to.game.vehicleOf(mpidAt(section, 0));
  if (vehicle == nullptr) return;
  if (seat == 255)
    vehicle->appendPassengerAboard(&to.character);
  else
    vehicle->appendPassenger(&to.character, seat);
}

// 9: the team: its record found by the team's id (made when unknown), its
// name and second text, the captain; the character's team and member
// index, and the captain's team label.
void applyTeam(AppearTarget& to, Section section) {
  zephrin::TeamManager_Local* teams = to.services.teams;
  if (section.empty() || teams == nullptr) return;
  const bxMPID serverId = mpidAt(section, 0);
  const uint8_t memberIndex = section[8];
  const uint8_t captain = section[11];
  bxMPID localId;
  const auto known = teams->_mapTeamLocal.find(serverId);
  if (known != teams->_mapTeamLocal.end() && teams->getTeam(known->second) != nullptr)
    localId = known->second;
  else
    localId = teams->addTeam(serverId);
  zephrin::Team* team = teams->getTeam(localId);
  if (team == nullptr) return;
  team->setName(PlayerAppearPackRead::getTeamText1(section).c_str());
  team->setPassword(PlayerAppearPackRead::getTeamText2(section).c_str());
  if (captain < 5 && captain != team->_cCaptain) team->setCaptain(captain);
  to.character.setTeamMPID(localId);
  to.character._cTeamIndex = static_cast<int8_t>(memberIndex);
  if (team->isCaptain(memberIndex)) to.character.updateTeamTitle();
}

// 10: the scripts' automatic attack.
void applyAutoAttack(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const uint16_t skill = u16At(section, 0);
  const uint8_t flag = section[2];
  CClientCharBase* target = to.character.getTargetObj();
  orvix::script::ScriptCall("Ai.startAutoAttack", [&](lua_State* L) {
    if (!pushScriptFunction(L, "Ai.startAutoAttack")) return;
    pushUnit(L, target);
    lua_pushnumber(L, skill);
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 13.0);
    lua_pushnumber(L, 0);
    pushUnit(L, &to.character);
    lua_pushnumber(L, flag);
    callPushed(L, 7);
  });
}

// 11: the current target.
void applyTarget(AppearTarget& to, Section section) {
  if (!section.empty()) to.character.setTargetInfo(section[8], section[9], mpidAt(section, 0));
}

// 12: a cast in progress, started the normal record's casting time ago.
void applyCast(AppearTarget& to, Section section) {
  if (section.empty()) return;
  const auto a = static_cast<int32_t>(u32At(section, 0));
  const auto b = static_cast<int32_t>(u32At(section, 4));
  const int32_t c = section[8];
  const auto d = static_cast<int32_t>(u32At(section, 9));
  const Section normal(to.reader.normal(), PlayerAppearPackRead::kNormalSize);
  const auto castMs = static_cast<int32_t>(u32At(normal, 75));
  const uint32_t now = to.services.tickMs ? to.services.tickMs() : orvix::kernel::GetTickMs();
  const auto started = static_cast<int32_t>(now - static_cast<uint32_t>(castMs));
  to.character.setSpellValues(a, c, b, started, static_cast<float>(d), static_cast<float>(castMs),
                              false);
}

// The appliers by section index, filled on first use.
const std::array<Applier, PlayerAppearPackFlag::kSections>& appliers() {
  static const std::array<Applier, PlayerAppearPackFlag::kSections> table = {
      applyName,       applyGuild,     applyFaction, applySoulLevel, applyStallName,
      applyTitle,      applyEquipment, applyMount,   applyVehicle,   applyTeam,
      applyAutoAttack, applyTarget,    applyCast};
  return table;
}

}  // namespace

void CGame::decodePlayerAppearPack(CClientCharBase& character, PlayerAppearPackRead& reader) {
  AppearTarget to{*this, services_, character, dynamic_cast<CClientCharPlayer*>(&character),
                  reader};
  const PlayerAppearPackFlag flags = reader.flags();
  for (uint32_t index = 0; index < PlayerAppearPackFlag::kSections; ++index) {
    const Section section = reader.getData(index);
    // A present section that the reader refuses ran past the pack (its
    // line is logged): it and every later one stay unapplied.
    if (section.data() == nullptr && flags.isHaveFlag(index)) return;
    appliers()[index](to, section);
  }
}

void CGame::decodePlayerAppearCast(CClientCharBase& character, PlayerAppearPackRead& reader) {
  AppearTarget to{*this, services_, character, dynamic_cast<CClientCharPlayer*>(&character),
                  reader};
  applyCast(to, reader.getData(12));
}

}  // namespace cvgame::world
