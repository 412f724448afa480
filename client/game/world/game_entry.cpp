// Entering the world (GMA2C_PLAYER_LOGIN), the map load with its loading
// bar, and the teleport (GMA2C_PLAYER_TELEPORT). Both messages come from
// outside: they are decoded whole and their positions checked before
// anything changes.
#include <cmath>
#include <cstring>
#include <limits>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/game/level/level_env_link.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/game_point_census.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/net_tcp.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "zephrin/lua_table_codec.h"

namespace cvgame::world {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::math::Vector3f;

// Brings the user into a map, by login or by teleport, behind the loading bar. Both paths check
// their message, call loadBegin to register a completion, run LoadLevel, place the user and finish
// the bar; the completion then reports the loaded map to the server and calls loadEnd. LoadLevel
// compares its arguments with m_nLevelId and m_nHomeID to decide how much to rebuild. A teleport
// with an effect waits in m_pendingTeleport until updatePendingAction has counted its delay down.
// This struct carries the checked login values to either entry branch.
struct EntryFields {
  msg::PlayerLogin message;
  Vector3f position;
  float angle = 0.0f;
};

namespace {

// The user stands where it enters: its destination is its place, so that
// a companion shown beside it (a pet follows the owner's destination) goes
// there and not to where an earlier walk or none pointed.
void standsWhereItEntered(CClientCharUser& user) { user._vDestination = user._vPosition; }

// The body stands at the entry's place and facing before the first frame.
void placeWhereItEntered(CClientCharUser& user) {
  // Position and direction must be set before this call; the step of 0 seconds adds no walking
  // time.
  user._bTransformDirty = 1;
  user.updateMove(0.0f);
}

}  // namespace

// Compares against the room left instead of adding first, because an unsigned sum would wrap to a
// small time. With now at 100, 50 seconds left give 150, while the largest 64-bit value gives that
// maximum.
uint64_t saturatingEndTime(uint64_t nowSeconds, uint64_t secondsLeft) {
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  return secondsLeft > most - nowSeconds ? most : nowSeconds + secondsLeft;
}

// NaN and both infinities fail, and the limit itself still passes on either side of zero.
bool isWorldCoordinate(float value) {
  return std::isfinite(value) && std::fabs(value) <= kMaxWorldCoordinate;
}

float CGame::nowSeconds() const {
  const uint32_t tick = services_.tickMs ? services_.tickMs() : orvix::kernel::GetTickMs();
  // The division is done in float to keep the fraction: tick 12345 gives 12.345 seconds.
  return static_cast<float>(tick) / 1000.0f;
}

void CGame::advanceLoading(int32_t percent) {
  if (services_.loading != nullptr) services_.loading->advance(percent);
}

void CGame::sendMapLoaded(uint8_t afterEntry) {
  if (services_.connection == nullptr) return;
  // The message id goes low byte first, then its high byte, then the flag: 1 after a login, 0
  // after a teleport.
  const uint8_t message[3] = {GMC2A_MAP_LOADED & 0xFF, GMC2A_MAP_LOADED >> 8, afterEntry};
  services_.connection->SendWrapped(message, sizeof message, false);
}

void CGame::pointCameraAt(const Vector3f& target) {
  if (services_.view == nullptr) return;
  // The offset points from the eye to the target, so it is subtracted: target (10, 0, 10) with
  // offset (0, -5, 5) puts the eye at (10, 5, 5).
  const Vector3f eye{target.x - m_vCameraOffset.x, target.y - m_vCameraOffset.y,
                     target.z - m_vCameraOffset.z};
  services_.view->setCameraLookAt(eye, target, {0.0f, 1.0f, 0.0f});
}

Vector3f CGame::groundUnder(const Vector3f& point) const {
  return services_.ground ? services_.ground(point) : point;
}

// ---- entering the world ----

int CGame::OnA2CLoginSuccess(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
  EntryFields entry;
  // A refused message is logged and still returns 0; the world stays as it was.
  if (length < kMinWorldEntryBytes || msg::decode(message, length, entry.message) < 0) {
    LogError("[CGame::OnA2CLoginSuccess] bad length %d\r\n", static_cast<int>(length));
    return 0;
  }
  const msg::PlayerLogin& login = entry.message;
  entry.angle = login.recordF32(230);
  entry.position = {login.recordF32(234), login.recordF32(238), login.recordF32(242)};
  // The angle goes through the same check because the cosine or sine of an infinite or NaN angle
  // would spoil the user's direction.
  if (!isWorldCoordinate(entry.angle) || !isWorldCoordinate(entry.position.x) ||
      !isWorldCoordinate(entry.position.y) || !isWorldCoordinate(entry.position.z)) {
    LogError("[CGame::OnA2CLoginSuccess] bad position\r\n");
    return 0;
  }
  // 1 to 4: the world words, the game stage, the connection, the load.
  m_nWorldWordA = 0;
  m_nWorldWordB = 1;
  // The stage has to change before the bar finishes, since onEnterMapLoaded returns at once
  // outside GAMESTAGE_GAME.
  if (services_.view != nullptr) services_.view->enterGame();
  if (services_.connection != nullptr) {
    if (info != nullptr) services_.connection->hLoginNet = info->handle;
    // Every relay from now on names this role; a full entry needs it as
    // much as a re-entry, or the relays name role 0 until 1315 comes.
    services_.connection->roleMPID = bxMPID{login.role.words[0], login.role.words[1]};
    services_.connection->SetMode(2);
  }
  loadBegin(login.mapId(), &CGame::onEnterMapLoaded);
  advanceLoading(5);
  // A re-entry needs a user to keep; when there is none, the message is handled as a full entry.
  if (login.kind == msg::PlayerLogin::kReentry && m_pUser != nullptr)
    reenterKeepingUser(entry);
  else
    enterAsNewUser(entry);
  // 7. Both kinds.
  if (services_.points != nullptr)
    services_.points->dialogs.call("CDlgChat", "option", login.recordU32(314));
  // enterAsNewUser sets this flag for an entry count of 0. Clearing it here keeps a later re-entry
  // with the same user from adding the play again; the separate intro flag is read in
  // onEnterMapLoaded.
  if (m_pUser != nullptr && m_pUser->_bFirstEntry) {
    if (services_.points != nullptr) services_.points->playModes.call("cartoonplay", "AddPlay");
    m_pUser->_bFirstEntry = 0;
  }
  // Finishing comes last because the completion works with the user and the level set up above.
  if (services_.loading != nullptr && services_.loading->shown()) services_.loading->finish();
  return 0;
}

void CGame::reenterKeepingUser(const EntryFields& entry) {
  const msg::PlayerLogin& login = entry.message;
  CClientCharUser* user = m_pUser;
  // Cleared before the deletions, which could otherwise leave it pointing at a freed character.
  m_pHilightChar = nullptr;
  m_mapFadeIn.clear();
  // The fade-out list's characters are freed here, the script side of each released before its
  // delete; the fade-in map is only emptied.
  for (auto& [character, elapsed] : m_listFadeOut) {
    character->luaCharRelease();
    delete character;
  }
  m_listFadeOut.clear();
  user->StopMove();
  // The user stays; the vehicles it rode go with the rest.
  leaveVehicle(*user);
  // Every character but the user.
  m_mapPlayer.erase(user->getMPID());
  deleteAll(m_mapPlayer);
  deleteAll(m_mapNPC);
  deleteAll(m_mapCorpse);
  deleteAll(m_mapMercenary);
  deleteAll(m_mapVehicle);
  m_pUser = user;
  std::memcpy(userProperty(), login.record, kUserPropertyBytes);
  dialogPort().enableEquip();
  user->MPID = bxMPID{login.user.words[0], login.user.words[1]};
  m_mapPlayer[user->MPID] = user;
  dialogPort().pushUserProperties();
  user->setState(2);
  const int32_t home = static_cast<int32_t>(login.recordU32(402));
  // LoadLevel compares the new home with m_nHomeID, so that member must still hold the old one
  // here. Set too early, a change of home on the same map would look like no change and take the
  // short way out.
  LoadLevel(login.mapId(), home, entry.position.x, entry.position.y, entry.position.z);
  m_nHomeID = home;
  user->setPosition(groundUnder(entry.position));
  standsWhereItEntered(*user);
  // The angle is in radians on the ground plane: 0 faces along +x as (1, 0, 0), a quarter turn
  // faces along +z as (0, 0, 1).
  user->_vDirection = {std::cos(entry.angle), 0.0f, std::sin(entry.angle)};
  placeWhereItEntered(*user);
  user->setFaction(login.faction);
  m_bCameraHold = 0;
  setCameraPreset(-1);
  pointStartCamera(user->_vPosition);
}

void CGame::enterAsNewUser(const EntryFields& entry) {
  const msg::PlayerLogin& login = entry.message;
  // The argument is worked out before m_pUser is replaced, so it tells whether there was a user
  // until now.
  clearWorld(m_pUser == nullptr);
  CClientCharUser* user = new CClientCharUser(0);
  m_pUser = user;
  // A count of 0 marks the first entry and sets two flags, since the play and the intro event are
  // used up at different times.
  if (login.entryCount() == 0) {
    user->_bFirstEntry = 1;
    user->_bFirstEntryIntro = 1;
  }
  user->luaInitialize();
  const uint64_t now = static_cast<uint64_t>(nowSeconds());
  // The message gives seconds left; the game keeps end times on its own clock. At 120.9 seconds
  // the cast drops the fraction, so 30 seconds left end at 150.
  m_nUserEndTimeA = saturatingEndTime(now, login.secondsLeftA);
  m_nUserEndTimeB = saturatingEndTime(now, login.secondsLeftB);
  std::memcpy(userProperty(), login.record, kUserPropertyBytes);
  dialogPort().enableEquip();
  // The class extension stream, when there is one.
  if (!login.classExtension.empty()) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    bool decoded = false;
    if (L != nullptr) {
      // The decoder reads the stream with its length word in front.
      msg::Bytes stream;
      msg::MessageWriter writer(stream);
      // The length word counts the extension alone: 5 bytes of extension make a stream of 9.
      writer.u32(static_cast<uint32_t>(login.classExtension.size()));
      writer.bytes(login.classExtension.data(), login.classExtension.size());
      luabind::object table = luabind::newtable(L);
      decoded = AppendLuaDataStream::stream2LuaTable(table, stream.data(), stream.size());
    }
    if (!decoded)
      LogError(
          "[CGame::OnA2CLoginSuccess]:pMsg->stream2LuaTable() return false! User extdata error! "
          "\r\n");
  }
  // The low half is at 286 and the high half at 290. The high half is widened before the shift, as
  // shifting a 32-bit value by 32 is undefined; low 1 and high 2 give 0x200000001.
  user->_nPlayerSwitch = static_cast<uint64_t>(login.recordU32(286)) |
                         static_cast<uint64_t>(login.recordU32(290)) << 32;
  user->setSex(login.recordU8(56));
  user->setClasses(login.recordU8(57));
  user->MPID = bxMPID{login.user.words[0], login.user.words[1]};
  user->setDBID(login.recordU32(19));
  user->setFaction(login.faction);
  // The name field starts 6 bytes into the record (25 - 19) and is 31 bytes long.
  user->setName(
      msg::fieldText(reinterpret_cast<const char*>(login.record) + (25 - 19), 31).c_str());
  // login.record points at the record itself, so the offset 219 has to be reduced by the record's
  // own offset.
  showUserLook(login.record + (219 - msg::PlayerLogin::kRecordOffset), login.look());
  m_mapPlayer[user->MPID] = user;
  // With the user known by its MPID, the record's values and title go in.
  dialogPort().pushUserProperties();
  if (services_.points != nullptr) {
    // Two bytes make one value, low byte first: 0x34 and 0x12 give 0x1234.
    services_.points->dialogs.call("CDlgPet", "values",
                                   login.recordU8(217) | login.recordU8(218) << 8);
    services_.points->dialogs.call("CDlgItem", "value", login.recordU32(67));
    // The emote book's list, with the scripts' texts.
    services_.points->dialogs.call("CDlgEmote", "rebuildOwnedList", 1);
  }
  // The level node leaves the scene before the load; LoadLevel hands it to the view again through
  // setLevel. A scene root that is not a group is left alone.
  if (services_.view != nullptr)
    if (auto* scene = dynamic_cast<orvix::engine::Group*>(services_.view->sceneRoot()))
      scene->remove(m_lpNodeLevel);
  const int32_t home = static_cast<int32_t>(login.recordU32(402));
  LoadLevel(login.mapId(), home, entry.position.x, entry.position.y, entry.position.z);
  if (services_.points != nullptr) services_.points->dialogs.call("CDlgSamllMap", "reset");
  user->setPosition(groundUnder(entry.position));
  standsWhereItEntered(*user);
  user->_vDirection = {std::cos(entry.angle), 0.0f, std::sin(entry.angle)};
  placeWhereItEntered(*user);
  m_bCameraHold = 0;
  setCameraPreset(-1);
  pointStartCamera(user->_vPosition);
  if (services_.points != nullptr) services_.points->dialogs.call("CDlgPortraitUser", "fill");
  m_nHomeID = home;
  // Used up by the next loadEnd, which restores the chat once and clears the flag.
  m_bRestoreChat = 1;
}

// ---- the map load ----

namespace {
// One value for the whole process, 10 seconds until it is set. loadBegin reads it, so a change
// takes effect from the next load begun.
float& loadingMinimum() {
  static float seconds = 10.0f;
  return seconds;
}
}  // namespace

float LoadingMinimumSeconds() { return loadingMinimum(); }
void SetLoadingMinimumSeconds(float seconds) { loadingMinimum() = seconds; }

// Without a loading bar nothing is registered here, not even the completion. With one, the
// completion and the minimum time are set even if the bar is already up, so a load begun during
// another still names its own completion.
void CGame::loadBegin(int32_t mapId, void (CGame::*completion)()) {
  GameLoading* loading = services_.loading;
  if (loading == nullptr) return;
  loading->setCompletion([this, completion] { (this->*completion)(); });
  loading->setMinimumTime(LoadingMinimumSeconds());
  // Going on with the bar already up would read the GUI root after it was forced visible. A root
  // hidden before the first load would then count as shown, and loadEnd would not hide it again.
  if (loading->shown()) return;
  if (services_.view != nullptr) {
    m_bGuiWasShown = services_.view->guiRootShown() ? 1 : 0;
    if (!m_bGuiWasShown) services_.view->showGuiRoot(true);
  }
  m_fLoadStart = nowSeconds();
  m_bLevelLoaded = 0;
  loading->show(mapId);
}

// Has three cases. With map 3 and home 7 loaded, a call for 3 and 7 only sets the level and its
// collision again; 3 and 8 also refreshes the NPC dots and the home; map 4 rebuilds the level's
// content. An unknown map is logged and leaves m_nLevelId unchanged.
void CGame::LoadLevel(int32_t mapId, int32_t homeId, float x, float y, float z) {
  GamePoint* building = services_.points != nullptr ? &services_.points->freeBuilding : nullptr;
  // The building manager hears setMap on each call, but mapLoaded only when the map or the home
  // differs.
  if (building != nullptr) building->call("CFreeBuildingMgr", "setMap", mapId);
  const bool sameMap = mapId == m_nLevelId;
  if (sameMap && homeId == m_nHomeID) {
    if (services_.view != nullptr) services_.view->setLevel(m_lpNodeLevel.get());
    useLevelCollision();
    return;
  }
  if (sameMap) {
    if (services_.view != nullptr) services_.view->setLevel(m_lpNodeLevel.get());
  } else {
    releaseLevelRecord();
    const std::optional<LevelInfo> level =
        services_.levelOf ? services_.levelOf(mapId) : std::optional<LevelInfo>();
    if (!level) {
      LogInfo("[CGame::LoadLevle] load %d failed...\n", mapId);
    } else {
      m_nLevelId = mapId;
      m_fLevelFloor = level->hasRegion ? level->floor : 0.0f;
      // The view lets go of the level while its node is emptied and filled, and gets it back after
      // the last step.
      if (services_.view != nullptr) services_.view->setLevel(nullptr);
      LogInfo("[CGame::LoadLevel]:load navmesh(mapid:%d) begin! \r\n", mapId);
      loadLevelRecord(mapId);
      LogInfo("[CGame::LoadLevel]:load .lvl(mapid:%d) begin! \r\n", mapId);
      // Only the content goes; the same node is filled again for the new map.
      if (auto* group = dynamic_cast<orvix::engine::Group*>(m_lpNodeLevel.get())) group->clear();
      m_pLevelEnv->attach(m_lpNodeLevel.get());
      advanceLoading(5);
      pointCameraAt({x, y, z});
      advanceLoading(15);
      LogInfo("[CGame::LoadLevel]:load .lvl(mapid:%d) end! \r\n", mapId);
      // Starts the count afresh, so units left from an earlier scene do not move this bar.
      m_nLoadUnits = 0;
      LogInfo("[CGame::LoadLevel]:load %s begin.\r\n", level->sceneFile.c_str());
      if (services_.loadScene)
        services_.loadScene(level->sceneFile, m_lpNodeLevel.get(),
                            [this](int32_t units) { onSceneLoadProgress(units); });
      advanceLoading(40);
      LogInfo("[CGame::LoadLevel]:load %s end.\r\n", level->sceneFile.c_str());
      // Both maps take the region the player enters.
      if (services_.points != nullptr)
        services_.points->dialogs.call("CDlgMap", "region", packFloatPair(x, z));
      advanceLoading(20);
      m_pLevelEnv->attach(m_lpNodeLevel.get());
      advanceLoading(10);
      if (services_.view != nullptr) services_.view->setLevel(m_lpNodeLevel.get());
    }
  }
  useLevelCollision();
  addNpcToDotMap(dialogPort().worldDotMap());
  if (building != nullptr) building->call("CFreeBuildingMgr", "mapLoaded", mapId);
  m_nHomeID = homeId;
}

// Gathers small reports into whole steps of 500 units. Reports of 300 and 400 make 700: the bar
// advances by 1, and the remaining 200 are dropped with the reset. A sum of exactly 500 still
// waits.
void CGame::onSceneLoadProgress(int32_t units) {
  m_nLoadUnits += units;
  if (m_nLoadUnits > 500) {
    advanceLoading(m_nLoadUnits / 500);
    m_nLoadUnits = 0;
  }
}

void CGame::loadEnd() {
  LogInfo("<LoadingConsume>[CGame::loadEnd] LoadingConsume = %f s!\r\n",
          static_cast<double>(nowSeconds() - m_fLoadStart));
  if (services_.view != nullptr) {
    // Keeps the time spent loading from counting as one very long frame.
    services_.view->resetFrameTimer();
    // Undoes the forced showing from loadBegin when the GUI root was hidden before the load.
    if (!m_bGuiWasShown) services_.view->showGuiRoot(false);
  }
  m_bLevelLoaded = 1;
  if (m_bRestoreChat) {
    m_bRestoreChat = 0;
    if (services_.points != nullptr) services_.points->dialogs.call("CDlgChat", "restore");
  }
  if (m_pUser != nullptr) {
    // This is the user's own pending action; the game's m_nPendingAction, which holds a waiting
    // teleport, is a different member.
    m_pUser->_nPendingAction = 0;
    m_pUser->StopMove();
  }
}

void CGame::onEnterMapLoaded() {
  // The game stage may have been left while the bar was up; then nothing is reported or ended
  // here.
  if (client::view::GetGameStage() != client::view::GAMESTAGE_GAME) return;
  sendMapLoaded(1);
  advanceLoading(10);
  if (m_pUser != nullptr && m_pUser->_bFirstEntryIntro)
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(0, 0, 0);
  // Messages already waiting are handled before the quest log is refreshed, so the log can show
  // what they brought.
  if (services_.connection != nullptr) services_.connection->ProcessMessages();
  dialogPort().refreshQuestLog();
  dialogPort().questLogEntersMap();
  advanceLoading(100);
  loadEnd();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr) {
    // The old stack height is kept because the steps below leave different things behind: a value
    // that is no function, an error text, or nothing. lua_settop clears all of them.
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "PLAYER_ENTER_MAP");
    // A script without PLAYER_ENTER_MAP leaves nil here and the call is skipped.
    if (lua_isfunction(L, -1)) {
      lua_pushnumber(L, GetLevelID());
      // The protected call turns a script error into a log line, so the load-finish event below is
      // still posted.
      if (lua_pcall(L, 1, 0, 0) != 0)
        LogError("[CGame::onEnterMapLoaded] PLAYER_ENTER_MAP: %s\r\n", lua_tostring(L, -1));
    }
    lua_settop(L, top);
  }
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_PLAYER_LOADFINISH, 0, 0);
  writeWorldEntryCensus();
}

void CGame::onTeleportLoaded() {
  if (client::view::GetGameStage() != client::view::GAMESTAGE_GAME) return;
  sendMapLoaded(0);
  loadEnd();
}

// ---- teleport ----

int CGame::OnA2CPlayerTeleport(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::Teleport teleport;
  if (length < kMinTeleportBytes || msg::decode(message, length, teleport) < 0) {
    LogError("[CGame::OnA2CPlayerTeleport] bad length %d\r\n", static_cast<int>(length));
    return 0;
  }
  // All three coordinates are checked before the user is stopped or the pending target is written.
  for (const float value : teleport.position)
    if (!isWorldCoordinate(value)) {
      LogError("[CGame::OnA2CPlayerTeleport] bad position\r\n");
      return 0;
    }
  m_bRightDrag = 0;
  if (m_pUser != nullptr) m_pUser->StopMove();
  const Vector3f ground =
      groundUnder({teleport.position[0], teleport.position[1], teleport.position[2]});
  m_pendingTeleport.mapId = static_cast<int32_t>(teleport.mapId);
  // Only the low 16 bits are kept for the waiting teleport: 0x00010005 gives home 5.
  m_pendingTeleport.homeId = static_cast<int32_t>(teleport.homeId & 0xFFFF);
  m_pendingTeleport.position = ground;
  if (services_.points != nullptr) services_.points->dialogs.call("CDlgWait", "close");
  float delay = -1.0f;
  const char* effect = nullptr;
  // The listed kinds play an effect first and wait 1 or 1.5 seconds; for the others effect stays
  // null and the teleport runs at once.
  switch (teleport.kind) {
    case 5:
    case 10:
    case 13:
    case 15:
      delay = 1.0f;
      effect = "teleport";
      break;
    case 12:
      delay = 1.5f;
      effect = "chuansong01";
      break;
    default: break;
  }
  if (effect == nullptr) {
    doTeleport(static_cast<int32_t>(teleport.mapId), static_cast<int32_t>(teleport.homeId),
               ground.x, ground.y, ground.z);
    return 0;
  }
  if (m_pUser != nullptr) m_pUser->setState(2);
  // From here updatePendingAction counts the delay down each time it is called and then runs the
  // teleport.
  m_nPendingAction = 1;
  m_fPendingDelay = delay;
  if (services_.points != nullptr) {
    services_.points->dialogs.call("PendingMessageBox", "close");
    // The id is kept so the effect can be deleted when the wait is over.
    m_pendingTeleport.effectId =
        static_cast<int32_t>(services_.points->effects.call(effect, "AddEffect", -1));
  }
  return 0;
}

void CGame::doTeleport(int32_t mapId, int32_t homeId, float x, float y, float z) {
  if (m_pUser != nullptr) m_pUser->StopMove();
  loadBegin(mapId, &CGame::onTeleportLoaded);
  advanceLoading(10);
  // Map 0 loads nothing and leaves the user in place, but the bar is still begun and finished.
  if (mapId != 0) {
    LoadLevel(mapId, homeId, x, y, z);
    if (m_pUser != nullptr) m_pUser->setPosition({x, y, z});
    updateViewTransform();
    advanceLoading(10);
    advanceLoading(40);
    if (services_.connection != nullptr) services_.connection->ProcessMessages();
    advanceLoading(50);
    // The event carries whole numbers, cut towards zero: x 12.9 gives 12 and z -3.7 gives -3.
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(
        CUSTOMEVENT_TELEPORT_OK, static_cast<int32_t>(x), static_cast<int32_t>(z));
  }
  if (services_.loading != nullptr && services_.loading->shown()) services_.loading->finish();
}

// Returns true only while the wait goes on. A delay of 1.0 with frames of 0.4 seconds leaves 0.6,
// then 0.2, then falls below zero, so the third call teleports and returns false. Without a user
// the count stands still.
bool CGame::updatePendingAction(float frameSeconds) {
  if (m_pUser == nullptr || m_nPendingAction == 0) return false;
  m_fPendingDelay -= frameSeconds;
  if (m_fPendingDelay > 0.0f) return true;
  if (m_nPendingAction == 1) {
    m_pUser->setState(2);
    const PendingTeleport target = m_pendingTeleport;
    // The effect table's ids below 1 name no effect.
    if (target.effectId >= 1 && services_.points != nullptr)
      services_.points->effects.call("teleport", "DelEffect", target.effectId);
    // Forgets the deleted effect, so its id is not used for a second DelEffect.
    m_pendingTeleport.effectId = -1;
    doTeleport(target.mapId, target.homeId, target.position.x, target.position.y,
               target.position.z);
  }
  clearPendingAction();
  return false;
}

}  // namespace cvgame::world
