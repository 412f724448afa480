// Other players coming into view and leaving it: their appearance cache,
// the requests for what the cache lacks, and the common fade steps of
// every character kind.
#include <lua.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <span>

#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/game_view_port.h"
#include "little_endian_fields.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// A frame longer than this skips the fades: characters appear at once and
// leave at once.
constexpr float kLongFrameSeconds = 0.8f;
// Where the stamps lie in the normal record.
constexpr size_t kDetailStampAt = 3, kEquipStampAt = 7;
// Mercenaries fade in without being shown first.
constexpr int32_t kMercenaryType = 7;

// The dotted script function with the character's script value and, when
// given, a number; a failure is logged under the name.
void tellScripts(const char* dotted, const CClientCharBase& character, const double* number) {
  // The argument count passed to callPushed has to match what was pushed: the unit alone makes
  // one, the unit and a number make two. When pushScriptFunction returns false, nothing more is
  // pushed and no call is made.
  orvix::script::ScriptCall(dotted, [&](lua_State* L) {
    if (!pushScriptFunction(L, dotted)) return;
    pushUnit(L, &character);
    if (number != nullptr) lua_pushnumber(L, *number);
    callPushed(L, number != nullptr ? 2 : 1);
  });
}

}  // namespace

// Looks up without inserting, so asking for an unknown player gives null and leaves the cache
// unchanged. The map keeps ownership; the pointer is borrowed and is good only as long as the
// entry stays.
PlayerAppearPackRead* CGame::appearDetail(uint32_t databaseId) const {
  const auto found = m_mapAppearDetail.find(databaseId);
  return found != m_mapAppearDetail.end() ? found->second.get() : nullptr;
}

// Matches by address and leaves the opacity as it is. A character that is not in the list is no
// error.
void CGame::removeFromFadeOut(CClientCharBase* character) {
  m_listFadeOut.remove_if([character](const auto& entry) { return entry.first == character; });
}

void CGame::removeFromFadeIn(CClientCharBase* character) { m_mapFadeIn.erase(character); }

// The character itself must not be null, since its pets are read from it; either pet may be null
// and is skipped.
void CGame::setOpacityWithPets(CClientCharBase* character, float opacity) {
  for (CClientCharBase* one : {character, character->GetPetShow(),
                               static_cast<CClientCharBase*>(character->getSecondPet())})
    if (one != nullptr) one->setOpacity(opacity);
}

// The map holds a raw pointer, so the entry has to be gone before the character is deleted.
void CGame::addAppearChar(CClientCharBase* character) {
  if (m_fLastFrameSeconds > kLongFrameSeconds) {
    // Running fades are brought to full opacity before the map is emptied; clearing alone would
    // drop them at whatever opacity they had reached.
    for (const auto& [fading, elapsed] : m_mapFadeIn) setOpacityWithPets(fading, 1.0f);
    m_mapFadeIn.clear();
    return;
  }
  // The assignment restarts a fade that is already running: an entry at 0.3 goes back to 0.0.
  m_mapFadeIn[character] = 0.0f;
  if (character->getType() != kMercenaryType) character->setVisible(true);
  character->clearPath();
  character->setAction(0, 1);
}

// After a long frame this deletes the character before it returns, so a caller must copy whatever
// it still needs beforehand and not touch the pointer afterwards.
void CGame::addDisappearChar(CClientCharBase* character) {
  // A character may stand in the list only once: the long-frame branch below deletes each entry,
  // so a duplicate would be deleted twice.
  for (const auto& [fading, elapsed] : m_listFadeOut)
    if (fading == character) {
      LogError("[CGame::addDisappearChar]: add again! char type<%d>, id<%d>, name<%s>, \r\n",
               character->getType(), static_cast<int>(character->getMPID().key),
               character->Name.c_str());
      return;
    }
  if (m_pUser != nullptr && m_pUser->getTargetObj() == character)
    m_pUser->setTargetInfo(0, client::characters::kNoTargetIndex, bxMPID{});
  // The highlight can rest on the character or on either of its pets, so all three are compared;
  // otherwise m_pHilightChar could keep pointing at something that is leaving.
  CClientCharBase* const shown[] = {character, character->GetPetShow(), character->getSecondPet()};
  for (CClientCharBase* one : shown) {
    if (one == nullptr) continue;
    if (m_pHilightChar == one) m_pHilightChar = nullptr;
  }
  if (m_fLastFrameSeconds > kLongFrameSeconds) {
    bool targetLost = m_pUser != nullptr && m_pUser->getTargetObj() == character;
    deleteCharacter(character);
    std::list<std::pair<CClientCharBase*, float>> fading;
    // The entries move to a local list first, so the loop does not walk m_listFadeOut while
    // characters are being deleted, and the member list is already empty by then.
    fading.swap(m_listFadeOut);
    for (const auto& [one, elapsed] : fading) {
      // The target is compared while the character still exists. The |= keeps an earlier match, so
      // one reset after the loop is enough however many characters go.
      targetLost |= m_pUser != nullptr && m_pUser->getTargetObj() == one;
      deleteCharacter(one);
    }
    if (targetLost && m_pUser != nullptr)
      m_pUser->setTargetInfo(0, client::characters::kNoTargetIndex, bxMPID{});
    return;
  }
  m_listFadeOut.emplace_back(character, 0.0f);
}

// Serves a new player and one already known. A missing or outdated detail is requested and applied
// later by updatePlayerAppearDetail; with a current one, a new player gets the whole cached detail
// and a known player only its cast state.
int CGame::OnA2CPlayerOtherAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerOtherAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // 1-2: the cache entry, and what it lacks.
  std::unique_ptr<PlayerAppearPackRead>& entry = m_mapAppearDetail[record.databaseId];
  bool needDetail = entry == nullptr, needEquip = entry == nullptr;
  if (entry == nullptr) entry = std::make_unique<PlayerAppearPackRead>();
  const std::span<const uint8_t> cached(entry->normal(), PlayerAppearPackRead::kNormalSize);
  if (!needDetail) {
    // The stamps are compared before setBuffNormal puts the new message into the entry, since
    // afterwards the old ones are gone. With cached stamps 5 and 9 and a message carrying 6 and 9,
    // the detail is requested but the equipment is not.
    needDetail = u32At(cached, kDetailStampAt) != record.detailStamp;
    needEquip = u32At(cached, kEquipStampAt) != record.equipStamp;
  }
  entry->setBuffNormal(message, length);
  // 3: the player, made when new.
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  const bool made = player == nullptr;
  if (made) {
    player = new CClientCharPlayer(0);
    player->MPID = id;
    addPlayer(player);
    player->luaInitialize();
    // A character just made has no equipment yet, so it is requested even when the cached stamp
    // matches.
    needEquip = true;
  }
  // 4: identity, place, facing; under the players' node.
  player->setDBID(record.databaseId);
  orvix::math::Vector3f at(record.position[0], record.position[1], record.position[2]);
  if (services_.ground) at = services_.ground(at);
  player->setPosition(at);
  orvix::math::Vector3f target;
  // The target coordinates are copied bit for bit into floats, without a numeric conversion.
  std::memcpy(&target.x, &record.moveTarget[0], sizeof(float));
  std::memcpy(&target.y, &record.moveTarget[1], sizeof(float));
  std::memcpy(&target.z, &record.moveTarget[2], sizeof(float));
  player->setDestPos(target);
  player->setDirection(orvix::math::Vector3f(record.facing[0], record.facing[1], record.facing[2]));
  player->setParentNode(m_lpNodePlayer.get());
  // 5: shown and faded in, its ability, its points.
  player->refreshHeadText();
  // This comes before the fade in starts, so the player never stands in both fade collections,
  // where one would work against the other.
  removeFromFadeOut(player);
  addAppearChar(player);
  if (record.ability != 0) player->useAbility(static_cast<int32_t>(record.ability), 0, 0, 1);
  player->setHP(static_cast<int32_t>(record.hp));
  player->setMP(static_cast<int32_t>(record.mp));
  player->setEP(static_cast<int32_t>(record.ep));
  if (services_.characterInSight) services_.characterInSight(player);
  // 6: the scripts hear of it.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_OTHER_PLAYER_APPEAR,
                                                             record.databaseId, 0);
  // 7-8: what the cache lacks is asked for; what it holds is applied.
  if (needDetail)
    sendAppearRequest(cvgame::msg::kRequestAppearDetail, record.databaseId);
  else if (made)
    applyPlayerAppearDetail(record.databaseId);
  else
    decodePlayerAppearCast(*player, *entry);
  // Decided apart from the detail, so one message can lead to two requests, one or none.
  if (needEquip) sendAppearRequest(cvgame::msg::kRequestEquipData, record.databaseId);
  return 0;
}

// Any id other than kRequestAppearDetail sends the equipment request. Without a connection nothing
// is sent and the caller is not told.
void CGame::sendAppearRequest(uint16_t id, uint32_t databaseId) {
  if (services_.connection == nullptr) return;
  cvgame::msg::Bytes bytes;
  if (id == cvgame::msg::kRequestAppearDetail)
    cvgame::msg::encode(cvgame::msg::RequestAppearDetail{databaseId}, bytes);
  else
    cvgame::msg::encode(cvgame::msg::RequestEquipData{databaseId}, bytes);
  services_.connection->SendWrapped(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
}

int CGame::updatePlayerAppearDetail(orvix::netio::NetInfo*, const uint8_t* message,
                                    uint32_t length) {
  // The length is tested before the database id is read from bytes 2 to 5.
  if (message == nullptr || length < 78) {
    LogError("[CGame::updatePlayerAppearDetail] <C> <qorwen> pack size error!\r\n");
    return -1;
  }
  const uint32_t databaseId = u32At(std::span<const uint8_t>(message, length), 2);
  PlayerAppearPackRead* entry = appearDetail(databaseId);
  // A detail pack can only add to an entry that an appear message has already created; this path
  // never creates one.
  if (entry == nullptr) {
    LogError(
        "[CGame::updatePlayerAppearDetail] <C> <qorwen> player <%d> not found in cache pack!\r\n",
        static_cast<int>(databaseId));
    return -1;
  }
  // A pack outside 80..763 bytes is not stored; the one cached before stays.
  if (!entry->setBuffDetail(message, length)) return -1;
  applyPlayerAppearDetail(databaseId);
  return 0;
}

// Works from the cache alone, so it serves both a pack that has just been stored and an older one
// applied to a newly made player.
void CGame::applyPlayerAppearDetail(uint32_t databaseId) {
  PlayerAppearPackRead* entry = appearDetail(databaseId);
  if (entry == nullptr) {
    LogError(
        "[CGame::updatePlayerAppearDetail] <C> <qorwen> player <%d> not found in cache pack!\r\n",
        static_cast<int>(databaseId));
    return;
  }
  const std::span<const uint8_t> normal(entry->normal(), PlayerAppearPackRead::kNormalSize);
  // The player is found by the two id halves in the normal record, at bytes 11 and 15, not by the
  // database id. It may have left before the detail arrived, and then nothing is applied.
  CClientCharPlayer* player = LookupPlayer(bxMPID{u32At(normal, 11), u32At(normal, 15)});
  if (player == nullptr) {
    LogError("[CGame::updatePlayerAppearDetail] <C> <qorwen> player not found!\r\n");
    return;
  }
  // No pack was ever stored for this entry: only the sections' walk, which
  // finds none.
  const std::span<const uint8_t> head = entry->detail();
  if (head.size() >= PlayerAppearPackRead::kHeadSize) {
    player->setExtValue(u32At(head, 8));
    showCharLook(player, m_lpNodePlayer.get(), head[6], nullptr);
    player->setMaxHP(static_cast<int32_t>(u32At(head, 43)));
    player->setMaxMP(static_cast<int32_t>(u32At(head, 47)));
    player->setMaxEP(static_cast<int32_t>(u32At(head, 51)));
    player->setHPRecover(static_cast<int32_t>(u32At(head, 55)));
    player->setMPRecover(static_cast<int32_t>(u32At(head, 59)));
    player->setEPRecover(static_cast<int32_t>(u32At(head, 63)));
    // Only 1 is passed on as it is; every other value becomes 2, so 0 and 3 both give mode 2.
    player->setMoveMode(head[29] == 1 ? 1 : 2);
    player->setMoveSpeed(f32At(head, 30), 1);
    player->setClasses(head[7]);
    player->setLevel(static_cast<int16_t>(u16At(head, 24)));
    player->refreshHeadText();
    uint8_t lookRecord[7];
    // Seven bytes, 17 to 23, which end just before the level at byte 24.
    std::copy_n(head.data() + 17, sizeof lookRecord, lookRecord);
    player->setLookInfo(lookRecord);
    // The low half comes from byte 35 and the high half from byte 39; low 5 and high 1 give
    // 4294967301. The high half is widened before the shift, because shifting a 32-bit value by 32
    // is undefined.
    player->setPlayerSwitch(static_cast<uint64_t>(u32At(head, 35)) |
                            static_cast<uint64_t>(u32At(head, 39)) << 32);
    player->_cPoseValue = head[27];
    player->setState(head[26]);
    // Zero leaves the model variant as it is.
    if (head[28] != 0) player->setModelVariant(head[28]);
    player->setSex(head[12]);
    player->_nPlayerValue = u32At(head, 67);
    player->setPlayerFlag(head[71]);
    player->setBattleState(head[72] != 0, false);
    player->setPeerageExp(u32At(head, 73));
    player->setRace(u32At(head, 13));
    player->_cScriptValue = head[77];
  }
  decodePlayerAppearPack(*player, *entry);
  if (services_.view != nullptr) {
    client::characters::HeadScreenProjection projection;
    if (services_.view->headProjection(projection)) player->updateHeadScreenLayout(projection);
  }
  // Read only after the pack has been decoded, so the scripts get the value the player holds at
  // the end.
  const double pkValue = player->_nPKValue;
  tellScripts("PK.onPlayerPKValueChange", *player, &pkValue);
  tellScripts("Peerage.onOtherPlayerAppear", *player, nullptr);
}

// The player's cache entry is left in place, so a return with unchanged stamps needs no new detail
// request.
int CGame::OnA2COtherPlayerDisappear(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  cvgame::msg::PlayerDisappear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  // A message that names the user's own character is ignored and counts as handled.
  if (m_pUser != nullptr && m_pUser->getMPID() == id) return 0;
  LogInfo("[CGame::OnA2COtherPlayerDisappear] %d \r\n", static_cast<int>(id.key));
  // Compared by id and done before the lookup, so the target is cleared even when no such player
  // is found.
  if (m_pUser != nullptr && m_pUser->TargetType == 1 && m_pUser->TargetID == id)
    m_pUser->setTargetInfo(0, client::characters::kNoTargetIndex, bxMPID{});
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return 0;
  // Copied now because the player may already be deleted when the closing event is posted.
  const uint32_t databaseId = player->getDBID();
  // The scripts are called while the player and its pets still exist, since each pet is handed
  // over as a unit.
  orvix::script::ScriptCall("CGame::OnA2COtherPlayerDisappear", [&](lua_State* L) {
    for (CClientCharBase* pet :
         {player->GetPetShow(), static_cast<CClientCharBase*>(player->getSecondPet())}) {
      if (pet == nullptr || !pushScriptFunction(L, "ClientPet_ExtDataInLua.clearPetStarLevelIcon"))
        continue;
      pushUnit(L, pet);
      lua_pushnumber(L, databaseId);
      callPushed(L, 2);
    }
    if (!pushScriptFunction(L, "ItemManager.clearEquipList")) return;
    lua_pushnumber(L, databaseId);
    callPushed(L, 1);
  });
  if (m_pHilightChar == player) m_pHilightChar = nullptr;
  if (services_.points != nullptr) {
    services_.points->dialogs.call("CDlgStallBuy", "hideFor", databaseId);
    services_.points->dialogs.call("CDlgInfoCard", "hideFor", databaseId);
  }
  leaveVehicle(*player);
  // Taken out before addDisappearChar, which may delete the player and would leave a dead pointer
  // in the fade-in map.
  removeFromFadeIn(player);
  addDisappearChar(player);
  // Erased by the copied id, because the player pointer may no longer be valid here.
  m_mapPlayer.erase(id);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_OTHER_PLAYER_DISAPPEAR,
                                                             databaseId, 0);
  return 0;
}

}  // namespace cvgame::world
