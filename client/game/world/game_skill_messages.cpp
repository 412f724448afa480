// Skill and combat messages: casts and their ends, skill effects, the use
// of a skill, spell delays and breaks, targets, entity states, battle
// starts and ends and integer properties. The scripts of the characters
// and "SKILLEFFECT" do the visible work; the dialogs are reached through
// the dialogs point, a skill named by its key (id << 8 | level).
#include <lua.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/actor_move.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "client/game/world/skill_effect_attack.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CHARTYPE_VEHICLE;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// The first three values go to setAction and the two below them to setState. The series are
// separate: 5 appears in both with different uses, so a value must not move from one call to the
// other.
constexpr int32_t kActionStand = 0;
constexpr int32_t kActionCastSelf = 5;
constexpr int32_t kActionCasting = 27;
constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateCasting = 5;
// The effect kind that runs the server's quest script first, and the one
// that a vehicle hands on to the vehicles in its seats.
constexpr uint16_t kQuestScriptEffect = 100;
// The skill effect's entries follow the id, the count, the target kind and
// the target MPID.
constexpr size_t kSkillEffectEntriesAt = 12;
constexpr uint16_t kSeatVehicleEffect = 150;
// The type flag of a skill that is used again as soon as its cast ends.
constexpr int64_t kRepeatAfterCast = 0x200;
// Property ids from here on are script columns.
constexpr uint16_t kFirstScriptColumn = 72;

// The reference to an array of exactly three floats lets the compiler refuse a bare pointer or an
// array of another length.
orvix::math::Vector3f vector(const float (&values)[3]) {
  return orvix::math::Vector3f(values[0], values[1], values[2]);
}

// The id is widened to 64 bits before the shift, so its upper bits are not lost. Id 300 at level 5
// gives 300 * 256 + 5 = 76805; shifting right by 8 gives the id back, and the low byte is the
// level.
int64_t skillKey(uint32_t id, uint8_t level) { return static_cast<int64_t>(id) << 8 | level; }

// "SKILLEFFECT.useSkillInfoByCombat"(source, {target}, value, a, b).
void tellCombat(const CClientCharBase* source, const CClientCharBase* target,
                const cvgame::msg::SkillEffect::Record& record) {
  // Looked up by name at each call; no reference of it is kept.
  orvix::script::ScriptCall("SKILLEFFECT.useSkillInfoByCombat", [&](lua_State* L) {
    if (!pushTableFunction(L, "SKILLEFFECT", "useSkillInfoByCombat")) return;
    pushUnit(L, source);
    // The script takes a list of targets, so the single target is wrapped in a table of one.
    // lua_rawseti pops the unit and leaves the table on the stack as the second argument.
    lua_createtable(L, 1, 0);
    pushUnit(L, target);
    lua_rawseti(L, -2, 1);
    lua_pushinteger(L, record.scriptValue);
    lua_pushinteger(L, record.scriptByteA);
    lua_pushinteger(L, record.scriptByteB);
    // The five arguments are the source, the target table and the three numbers of the record. The
    // count has to follow any change to the pushes above.
    callPushed(L, 5);
  });
}

}  // namespace

// ---- casts ----

int CGame::onA2CSkillCast(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SkillCast record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* caster = LookupPlayer(toMpid(record.caster));
  if (caster == nullptr) return -1;
  // Kind 1 animates the player and kind 2 the player's pet. Another kind animates nobody, yet
  // still reaches the progress step below.
  if (record.castKind == 1) {
    // A cast that takes time plays the casting action, an instant one (castMs 0) the short action.
    caster->setAction(record.castMs != 0 ? kActionCasting : kActionCastSelf, 1);
  } else if (record.castKind == 2) {
    // The service, when set, decides which pet is meant; otherwise the player object is asked.
    // Either may give null, and then no pet is animated.
    CClientCharBase* pet = services_.petShown ? services_.petShown(caster) : caster->GetPetShow();
    if (pet != nullptr) pet->setAction(kActionCasting, 1);
  }
  // Only a timed cast of the user opens the progress display and enters the casting state;
  // onA2CSkillCastEnd undoes both. An instant cast leaves the state alone.
  if (record.castMs != 0 && caster == m_pUser) {
    if (services_.points != nullptr) {
      services_.points->dialogs.call("DlgWait", "showProgress", record.castMs);
      services_.points->dialogs.call("DlgWait", "completionSendsCastComplete");
    }
    // This stands outside the dialogs test, so the state changes even when there are no dialogs.
    m_pUser->setState(kStateCasting);
  }
  return 0;
}

// The message is encoded from a default-constructed record, so nothing about the cast is filled in
// here.
void CGame::sendCastComplete() {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::CastComplete{}, bytes);
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Any player found goes back to standing; what follows that is for the user alone. A caster that
// is not found counts as handled (0), whereas onA2CSkillCast answers -1 for it.
int CGame::onA2CSkillCastEnd(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SkillCastEnd record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* caster = LookupPlayer(toMpid(record.caster));
  if (caster == nullptr) return 0;
  caster->setAction(kActionStand, 1);
  if (caster != m_pUser) return 0;
  GamePoint* dialogs = services_.points != nullptr ? &services_.points->dialogs : nullptr;
  if (dialogs != nullptr) dialogs->call("DlgWait", "closeProgress");
  // The state is reset before the return for absent dialogs, so the user cannot stay in the
  // casting state for lack of them.
  m_pUser->setState(kStateIdle);
  if (dialogs == nullptr) return 0;
  // The skill book's record; -1 when it has none.
  const int64_t key = skillKey(record.skillId, record.level);
  const int64_t flags = dialogs->call("CDlgSkill", "typeFlags", key);
  // The sign has to be tested by itself: -1 has every bit set, so the flag test alone would take a
  // skill without a record for a repeating one.
  if (flags < 0 || (flags & kRepeatAfterCast) == 0) return 0;
  // A fresh action-bar entry: kind 0, origin 1 for the user's own cast.
  const int64_t origin = record.origin == cvgame::msg::SkillCastEnd::kOriginUser ? 1 : 2;
  // The origin sits above the low 32 bits and the skill key within them. The user's own cast of
  // skill 300 at level 5 gives 4294967296 + 76805 = 4295044101. The key must stay below bit 32,
  // which holds for ids of up to 24 bits.
  const int64_t entry = origin << 32 | key;
  // Validate goes first and Use follows with the same entry, whatever Validate answers.
  dialogs->call("ActionBarInfo", "Validate", entry);
  dialogs->call("ActionBarInfo", "Use", entry);
  return 0;
}

// ---- skill effects ----

int CGame::OnA2CSkillEffect(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SkillEffect record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* target = LookupChar(record.targetType, toMpid(record.target));
  if (target == nullptr) {
    LogError("[CGame::OnA2CSkillEffect]: can not find target! \r\n");
    return -1;
  }
  // The attack record lives only until this lambda returns, so AddMagicEffect must not keep the
  // pointer it is given.
  auto show = [](CClientCharBase* on, const cvgame::msg::SkillEffect::Record& effect) {
    const client::characters::AttackRecord attack = attackOfEffect(effect);
    on->AddMagicEffect(static_cast<int16_t>(effect.kind), static_cast<int32_t>(effect.first),
                       static_cast<int32_t>(effect.second), &attack);
  };
  // The passengers are gathered once, before the first effect is shown. The list stays empty for a
  // target that is no vehicle, and the seat loop below then does nothing.
  std::vector<CClientCharBase*> seats;
  if (auto* vehicle = target->GetCharType() == CHARTYPE_VEHICLE
                          ? dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(target)
                          : nullptr)
    for (uint8_t index = 0; index < cvgame::vehicle::kMaxVehicleSeats; ++index) {
      cvgame::vehicle::ClientSeat* seat = vehicle->getSeat(index);
      // The first missing seat ends the list, so the position in the list equals the seat number.
      if (seat == nullptr) break;
      // An empty seat is kept as a null entry; leaving it out would shift later passengers onto
      // the wrong records.
      seats.push_back(seat->getPassenger());
    }
  // The loop runs by index because the quest script branch also needs the record's place in the
  // raw message.
  for (size_t index = 0; index < record.records.size(); ++index) {
    const cvgame::msg::SkillEffect::Record& effect = record.records[index];
    if (effect.kind == kQuestScriptEffect && services_.questScriptEffect) {
      // The decoder has read every entry, so the message holds this one.
      std::array<uint8_t, cvgame::msg::SkillEffect::kRecordSize> entry;
      // The raw bytes are copied, not the decoded fields. Record 2, for example, starts at 12 + 2
      // * kRecordSize.
      std::memcpy(entry.data(),
                  message + kSkillEffectEntriesAt + index * cvgame::msg::SkillEffect::kRecordSize,
                  entry.size());
      services_.questScriptEffect(record.targetType, toMpid(record.target), entry);
    }
    // This runs for every kind, so a quest script effect is shown as well, after its script
    // service was called.
    show(target, effect);
    // The effect is passed on only to passengers that are vehicles themselves. With four seats and
    // two records, seats 0 and 1 can take records 0 and 1, and seats 2 and 3 get nothing.
    if (effect.kind == kSeatVehicleEffect) {
      // Seat i takes record i, and only a record the message holds.
      for (size_t seat = 0; seat < seats.size() && seat < record.records.size(); ++seat)
        if (seats[seat] != nullptr && seats[seat]->GetCharType() == CHARTYPE_VEHICLE)
          show(seats[seat], record.records[seat]);
    }
    // The source is looked up only when the record asks for the script. If it is not found, the
    // script call is left out, but the effect has already been shown.
    if (effect.scriptFlag == 1)
      if (CClientCharBase* source = LookupChar(effect.sourceType, toMpid(effect.source)))
        tellCombat(source, target, effect);
  }
  return 0;
}

// ---- the use of a skill ----

int CGame::OnA2CUseSkill(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::UseSkill record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* skillUser = LookupChar(record.userType, toMpid(record.user));
  // A missing user of the skill is logged and answered with 0, not with the -1 that stands for an
  // undecodable message.
  if (skillUser == nullptr) {
    LogInfo(
        "[CGame::OnA2CUseSkill]: NULL == p_skilluser. usertype = %d, usermpid = <%d - %d> ! "
        "skillid = %d, skilllv = %d\r\n",
        record.userType, static_cast<int>(record.user.words[0]),
        static_cast<int>(record.user.words[1]), static_cast<int>(record.skillId), record.level);
    return 0;
  }
  if (m_pUser == nullptr) {
    LogInfo("[CGame::OnA2CUseSkill]: NULL == puser!");
    return 0;
  }
  const orvix::math::Vector3f position = vector(record.position);
  const orvix::math::Vector3f aim = vector(record.aim);
  client::characters::ActorMove* move = skillUser->getActorMove();
  if (skillUser->GetCharType() == CHARTYPE_VEHICLE) {
    // The seat whose skill the vehicle uses, for its scripts.
    if (auto* vehicle = dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(skillUser))
      vehicle->_cSeatUsingSkill = record.vehicleFlag;
    // The vehicle the user rides is not turned or moved by this message; another vehicle is given
    // the position and aim through its synchronisation.
    const bool usersVehicle = m_pUser->_mpidVehicle == skillUser->MPID;
    if (!usersVehicle && move != nullptr) move->_syn.synDir(position, aim);
  } else if (skillUser != m_pUser) {
    // Another character with a running synchronisation gets the position and aim through it.
    // Without one it is stopped first and then placed directly, and the aim is not used. The
    // user's own character falls in neither branch and stays where it is.
    if (move != nullptr && move->_syn._nSynState != 0) {
      move->_syn.synDir(position, aim);
    } else {
      skillUser->StopMove();
      skillUser->setPosition(position);
    }
  }
  std::vector<CClientCharBase*> targets;
  // Targets that are not found are left out, so the script's list can be shorter than the
  // message's and its positions need not match.
  for (const cvgame::msg::UseSkill::Target& one : record.targets)
    if (CClientCharBase* found = LookupChar(one.type, toMpid(one.id))) targets.push_back(found);
  orvix::script::ScriptCall("CGame::OnA2CUseSkill", [&](lua_State* L) {
    if (!pushActorMethod(L, *skillUser, "setSpellValues")) return;
    pushUnit(L, skillUser);
    lua_createtable(L, static_cast<int>(targets.size()), 0);
    for (size_t i = 0; i < targets.size(); ++i) {
      pushUnit(L, targets[i]);
      // Lua lists start at 1, so targets[0] becomes entry 1.
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    // The value passes through the signed 32-bit type, so 0xFFFFFFFF reaches the script as -1. The
    // argument order from here on is the one setSpellValues receives and must not change on one
    // side only.
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<int32_t>(record.castValue)));
    lua_pushnumber(L, record.skillId);
    lua_pushinteger(L, record.level);
    lua_pushinteger(L, record.secondByte);
    lua_pushnumber(L, record.secondValue);
    luabind::object(L, vector(record.point)).push(L);
    lua_pushboolean(L, record.flag != 0);
    callPushed(L, 10);
  });
  return 0;
}

// ---- spell delays and breaks ----

int CGame::onA2CSpellDelay(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SpellDelay record;
  // The length must match exactly, so a longer message is refused too, and decode runs only after
  // that test.
  if (length != cvgame::msg::SpellDelay::kSize ||
      cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::onA2CSpellDelay]: pack length error!. \r\n");
    return -1;
  }
  const bxMPID id = toMpid(record.who);
  // Only players (1) and NPCs (2) are looked up. Another kind leaves null and ends as an unknown
  // character does, with 0 and no log line.
  CClientCharBase* character = record.kind == 1   ? LookupPlayer(id)
                               : record.kind == 2 ? LookupNPC(id)
                                                  : nullptr;
  if (character == nullptr) return 0;
  character->playerSkillBarChangeTime(static_cast<int32_t>(record.skillId),
                                      static_cast<int32_t>(record.delay));
  return 0;
}

// The break is told to any character found, while the skill bar and the hint change only when the
// user or the user's vehicle was using that very skill.
int CGame::onA2CSpellBroken(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SpellBroken record;
  if (length != cvgame::msg::SpellBroken::kSize ||
      cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::onA2CSpellBroken]: pack length error!. \r\n");
    return -1;
  }
  CClientCharBase* character = LookupChar(record.entityType, toMpid(record.who));
  if (character == nullptr) return 0;
  const auto skill = static_cast<int32_t>(record.skillId);
  // Comparing the skill in use keeps a break of some other skill from clearing the bar of the one
  // now running.
  if (character->isUserOrUserVehicle() &&
      character->getSkillUsing() == static_cast<uint32_t>(record.skillId)) {
    // The same call that onA2CSpellDelay makes with the message's delay is made here with a time
    // of 0.
    character->playerSkillBarChangeTime(skill, 0);
    if (services_.points != nullptr)
      services_.points->dialogs.call("ActionBarInfo", "rememberSkill", -1);
    if (services_.showHint)
      services_.showHint("SPELL_BROKEN");
    else
      cvdata::StringRes::instance().ShowHint("SPELL_BROKEN");
  }
  // This comes after the comparison with getSkillUsing above and does not depend on its outcome.
  character->onSkillBroken(record.skillId);
  return 0;
}

// ---- targets, states and battles ----

int CGame::OnA2CTargetSet(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TargetSet record;
  if (length != cvgame::msg::TargetSet::kSize || cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::OnA2CTargetSet]: pack length error!. \r\n");
    return -1;
  }
  const bxMPID chooserId = toMpid(record.chooser);
  CClientCharBase* chooser = nullptr;
  // Kinds 1, 2 and 7 are a player, an NPC and a mercenary. Another kind leaves the chooser null,
  // and the message is then ignored without a log line.
  switch (record.chooserKind) {
    case 1:
      // The user is compared directly first, so LookupPlayer is asked only for other players.
      if (m_pUser != nullptr && m_pUser->MPID == chooserId) {
        chooser = m_pUser;
      } else if ((chooser = LookupPlayer(chooserId)) == nullptr) {
        LogInfo("[CGame::OnA2CTargetSet]: pOwner is not exist.\n");
      }
      break;
    case 2:
      if ((chooser = LookupNPC(chooserId)) == nullptr)
        LogInfo("[CGame::OnA2CTargetSet]: pNpc is not exist.\n");
      break;
    case 7:
      if ((chooser = lookupMercenary(chooserId)) == nullptr)
        LogInfo("[CGame::OnA2CTargetSet]: pMercenary is not exist.\n");
      break;
    default: break;
  }
  if (chooser != nullptr)
    chooser->setTargetInfo(record.targetType, record.targetIndex, toMpid(record.target));
  return 0;
}

// An unknown character is answered with 1 here, unlike the battle handlers below, which answer 0
// in that case.
int CGame::onA2CEntityState(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::EntityState record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* character = LookupChar(record.entityType, toMpid(record.who));
  if (character == nullptr) return 1;
  character->setState(record.state);
  return 0;
}

int CGame::onA2CBattleStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::BattleStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (CClientCharBase* character = LookupChar(record.entityType, toMpid(record.who)))
    character->onBattleStart();
  return 0;
}

// A character that is not found is passed over, and the message still counts as handled.
int CGame::onA2CBattleEnd(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::BattleEnd record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (CClientCharBase* character = LookupChar(record.entityType, toMpid(record.who)))
    character->onBattleFinish(1);
  return 0;
}

// ---- integer properties ----

int CGame::onA2CEntityProInteger(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  using cvgame::msg::EntityProInteger;
  // The count byte at 11 gives the length the message must have.
  const uint32_t expected =
      length > 11 ? EntityProInteger::sizeFor(message[11]) : EntityProInteger::kHeadSize;
  EntityProInteger record;
  // A message too short to hold the count byte is measured against the head size. The length test
  // comes first, so decode sees only messages whose length fits their count. A refusal is logged
  // and answered with 0.
  if (length != expected || cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::onA2CEntityProInteger]: pack size(should:%d, now:%d) error! \r\n",
             static_cast<int>(expected), static_cast<int>(length));
    return 0;
  }
  const bxMPID id = toMpid(record.who);
  // For this entity type the id names a pet by its index, so no character is looked up and the
  // pointer stays null. The uses of character below must therefore stay behind the userPet test.
  const bool userPet = record.entityType == EntityProInteger::kUserPet;
  CClientCharBase* character = nullptr;
  if (!userPet) {
    character = LookupChar(record.entityType, id);
    if (character == nullptr) {
      LogError("[CGame::onA2CEntityProInteger]: entity(type:%d key:%d index:%d) not find! \r\n",
               record.entityType, static_cast<int>(id.key), static_cast<int>(id.index));
      return 0;
    }
  }
  GamePoint* dialogs = services_.points != nullptr ? &services_.points->dialogs : nullptr;
  for (const EntityProInteger::Record& property : record.records) {
    // Ids 0 to 71 go to the character or the pet dialog; from 72 on they go to the scripts,
    // counted from 0, so id 75 becomes column 3.
    if (property.id < kFirstScriptColumn) {
      if (!userPet) {
        character->updatePro(property.id, static_cast<int32_t>(property.value));
      } else if (dialogs != nullptr) {
        // The pet index (the MPID's first word), the id and the value.
        dialogs->call("CDlgPet", "setProperty",
                      static_cast<int64_t>(id.key & 0xFFFF) << 48 |
                          static_cast<int64_t>(property.id) << 32 | property.value);
      }
      continue;
    }
    static constexpr const char* kColumn = "ClassExt.OnPlayerExtDataColumn";
    // The script gets the column and the value only; the entity of the message is not among the
    // arguments.
    orvix::script::ScriptCall(kColumn, [&](lua_State* L) {
      if (!pushScriptFunction(L, kColumn)) return;
      lua_pushinteger(L, property.id - kFirstScriptColumn);
      // The value is turned into a signed number first, so 0xFFFFFFFF arrives as -1.
      lua_pushnumber(L, static_cast<int32_t>(property.value));
      callPushed(L, 2);
    });
  }
  // An entity of type 3 counts here when it carries the user's own MPID. The refresh comes once,
  // after the loop, so the dialog is redrawn with every property already handed over.
  const bool usersPet = record.entityType == 3 && m_pUser != nullptr && m_pUser->MPID == id;
  if ((userPet || usersPet) && dialogs != nullptr) dialogs->call("CDlgPet", "refresh");
  return 0;
}

}  // namespace cvgame::world
