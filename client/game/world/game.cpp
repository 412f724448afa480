// The game object: fields, lookups, the level node tree, the world reset and
// the stage changes.
#include "client/game/world/game.h"

#include <cmath>
#include <cstring>

#include "client/characters/char_collision.h"
#include "client/characters/client_char_user.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/level/level_env_link.h"
#include "client/game/vehicle/vehicle_world.h"
#include "game_team_world.h"
#include "game_user_messages.h"
#include "game_vehicle_world.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/node.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "zephrin/formula_manager.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace cvgame::world {
namespace {

using orvix::kernel::LogInfo;

CGame* g_current = nullptr;

CGame::NodeRef createNode(const char* className, const char* name) {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(className, name);
  CGame::NodeRef node(dynamic_cast<orvix::engine::Node*>(made.get()));
  if (node == nullptr)
    LogInfo("[CGame::createLevelNodes] no node of class %s for %s.\r\n", className, name);
  return node;
}

orvix::engine::Group* asGroup(orvix::engine::Node* node) {
  return dynamic_cast<orvix::engine::Group*>(node);
}

void appendTo(orvix::engine::Node* parent, const CGame::NodeRef& child) {
  if (orvix::engine::Group* group = asGroup(parent); group != nullptr && child != nullptr)
    group->append(child);
}

void removeFrom(orvix::engine::Node* parent, const CGame::NodeRef& child) {
  if (orvix::engine::Group* group = asGroup(parent); group != nullptr && child != nullptr)
    group->remove(child);
}

uint32_t configInterval(const char* name) {
  int32_t value = 0;
  if (orvix::kernel::CoreConfig::instance().tryGetIntegerVar(name, &value))
    return static_cast<uint32_t>(value);
  return 5000;
}

// The dialogs that the world reset resets, in order.
constexpr const char* kResetDialogs[] = {
    "CDlgCompositeBox", "CDlgGemRemove", "CDlgItem",         "CDlgMailInbox",   "CDlgMailSend",
    "CDlgEquip",        "CDlgBank",      "CQuestManage",     "CDlgSoce_Friend", "CDlgProfession",
    "CDlgSale",         "CDlgStall",     "CDlgStallBuy",     "CDlgGuild",       "CDlgPet",
    "CDlgSamllMap",     "DlgBuffer",     "CDlgPortraitUser", "CDlgLogBook",     "CDlgMobBook",
    "CDlgNPCShop",      "CDlgSpeedBar",  "DlgTeamHeadIcon"};
constexpr const char* kChatDialogs[] = {"CDlgChat", "CDlgChatLog", "DlgBugleChatLog"};
// The dialogs shown on entering the game stage, in order.
constexpr const char* kEnterDialogs[] = {"CDlgSamllMap",    "CDlgPortraitUser", "CDlgChatLog",
                                         "DlgBugleChatLog", "CDlgSpeedBar",     "CDlgMainToolbar",
                                         "CDlgBackground",  "DlgBuffer",        "CDlgWebNotice"};
// The in-game dialogs hidden on leaving it (the chat input too, which the
// map's load shows: it would stay over the login screen).
constexpr const char* kLeaveDialogs[] = {"CDlgSamllMap",      "CDlgPortraitUser", "CDlgChatLog",
                                         "DlgBugleChatLog",   "CDlgSpeedBar",     "CDlgMainToolbar",
                                         "CDlgBackground",    "DlgBuffer",        "CDlgWebNotice",
                                         "CDlgBeginnerGuide", "CDlgChat"};

}  // namespace

int64_t GamePoint::call(std::string_view name, std::string_view operation, int64_t value) {
  if (handler_) return handler_(name, operation, value);
  notes_.note(name, operation);
  return 0;
}

CGame* currentGame() { return g_current; }

CClientCharUser* currentUser() { return g_current != nullptr ? g_current->getUser() : nullptr; }

bool currentDialogReset() { return g_current != nullptr && g_current->isDialogReset(); }

void sendToCurrentGame(const uint8_t* bytes, uint32_t length) {
  if (g_current != nullptr) g_current->sendRequest(bytes, length);
}

CGame::CGame(GameServices services) : services_(std::move(services)) {
  m_pUserRecord = services_.userRecord;
  if (m_pUserRecord == nullptr) {
    m_ownUserRecord = std::make_unique<zephrin::PlayerData>();
    m_pUserRecord = m_ownUserRecord.get();
  }
  m_vCameraOffset = {-5.4f, -2.7f, -5.4f};
  m_fViewScale = 1.0f;
  m_fLastValue = -1.0f;
  m_nHomeID = -1;
  m_nPendingAction = 0;
  m_nPublicChannelInterval = configInterval("PUBLIC_CHANNEL_INTERVAL");
  m_nCurMapChannelInterval = configInterval("CUR_MAP_CHANNEL_INTERVAL");
  m_pLevelEnv = std::make_unique<cvgame::level::CLevelEnvLink>(
      nullptr, nullptr, [this] { return m_lpNodePlayer.get(); });
  g_current = this;
  client::characters::setCharacterWorld(this);
  vehicleWorld_ = makeGameVehicleWorld(*this);
  cvgame::vehicle::setVehicleWorld(vehicleWorld_.get());
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::CGame,
      [this](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
        return handleMessage(id, info, message, length);
      });
  attachTeamWorld(*this, services_);
  attachUserMessages(*this);
  setScriptGlobal(true);
}

CGame::~CGame() {
  detachTeamWorld(*this);
  detachUserMessages();
  // The question box's answers would reach a game that is gone.
  if (orvix::engine::CMsgBox* box = resurrectionQuestion())
    orvix::engine::CDlgMgr::instance().destroyDialog(box);
  if (services_.points != nullptr)
    services_.points->freeBuilding.call("CFreeBuildingMgr", "release");
  clearWorld(false);
  attachGroups(false);
  // The characters let go of the scene's space and of their jump probe,
  // made once for the process: the view deletes the game in its teardown.
  releaseLevelRecord();
  client::characters::setCharCollisionSpace(nullptr);
  client::characters::releaseCharCollisionGeoms();
  m_refNodeDetach = nullptr;
  m_lpNodeLevel = nullptr;
  m_lpNodeNPC = nullptr;
  m_lpNodePlayer = nullptr;
  m_lpNodePet = nullptr;
  m_lpNodeEffect = nullptr;
  m_lpNodeVehicle = nullptr;
  setScriptGlobal(false);
  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::CGame, {});
  if (&client::characters::characterWorld() == this) client::characters::setCharacterWorld(nullptr);
  if (&cvgame::vehicle::vehicleWorld() == vehicleWorld_.get())
    cvgame::vehicle::setVehicleWorld(nullptr);
  if (g_current == this) g_current = nullptr;
}

void CGame::setScriptGlobal(bool set) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  if (set) {
    lua_getfield(L, LUA_GLOBALSINDEX, "CGame");
    const bool registered = !lua_isnil(L, -1);
    lua_settop(L, top);
    if (!registered) {
      LogInfo("[CGame::CGame] the script class CGame is not registered: no g_pClientGame.\r\n");
      return;
    }
    pushGameObject(L, this);
    lua_setfield(L, LUA_GLOBALSINDEX, "g_pClientGame");
  } else {
    lua_getfield(L, LUA_GLOBALSINDEX, "g_pClientGame");
    const bool ours = !lua_isnil(L, -1) && gameObjectOf(L, -1) == this;
    lua_settop(L, top);
    if (ours) {
      lua_pushnil(L);
      lua_setfield(L, LUA_GLOBALSINDEX, "g_pClientGame");
    }
  }
  lua_settop(L, top);
}

// ---- access ----

int32_t CGame::GetLevelID() const { return m_nLevelId; }

uint32_t CGame::nowMs() const {
  return services_.tickMs ? services_.tickMs() : orvix::kernel::GetTickMs();
}

const zephrin::NPC_In_Map* CGame::GetNPCInfo(int32_t id) const {
  const auto found = m_mapNPCInfo.find(id);
  return found != m_mapNPCInfo.end() ? &found->second : nullptr;
}

bool CGame::isAtHome() const {
  if (m_nHomeID < 1) return false;
  int32_t home = 0;
  std::memcpy(&home, userProperty() + kUserPropertyHomeId, sizeof home);
  return m_nHomeID == home;
}

orvix::math::Vector3f CGame::getPositiveAxisDir() const {
  switch (m_nPositiveAxis) {
    case POSITIVE_AXIS_X: return {1.0f, 0.0f, 0.0f};
    case POSITIVE_AXIS_OX: return {-1.0f, 0.0f, 0.0f};
    case POSITIVE_AXIS_OZ: return {0.0f, 0.0f, -1.0f};
    default: return {0.0f, 0.0f, 1.0f};
  }
}

void CGame::setPositiveAxis(uint32_t axis) {
  if (axis >= POSITIVE_AXIS_X && axis <= POSITIVE_AXIS_OZ) m_nPositiveAxis = axis;
}

bool CGame::getFirstPressPos(int32_t& x, int32_t& y) const {
  if (!m_bFirstPressSet) return false;
  x = m_firstPress[0];
  y = m_firstPress[1];
  return true;
}

// ---- lookups ----

namespace {
template <class Map>
auto findIn(const Map& map, const bxMPID& id) -> typename Map::mapped_type {
  const auto found = map.find(id);
  return found != map.end() ? found->second : nullptr;
}
}  // namespace

CClientCharPlayer* CGame::LookupPlayer(const bxMPID& id) const { return findIn(m_mapPlayer, id); }
CClientCharBase* CGame::LookupNPC(const bxMPID& id) const { return findIn(m_mapNPC, id); }
CClientCharBase* CGame::lookupCorpse(const bxMPID& id) const { return findIn(m_mapCorpse, id); }
CClientCharBase* CGame::lookupVehicle(const bxMPID& id) const { return findIn(m_mapVehicle, id); }

CClientCharBase* CGame::lookupMercenary(const bxMPID& id) const {
  for (const auto& [key, mercenary] : m_mapMercenary)
    if (key.key == id.key && key.index == id.index) return mercenary;
  return nullptr;
}

CClientCharPlayer* CGame::LookupPlayerByDBID(uint32_t databaseId) const {
  for (const auto& [id, player] : m_mapPlayer)
    if (player->getDBID() == databaseId) return player;
  return nullptr;
}

void CGame::forEachPlayer(const std::function<void(CClientCharBase&)>& visit) {
  for (const auto& [id, player] : m_mapPlayer)
    if (player != nullptr && player != m_pUser) visit(*player);
}

CClientCharPlayer* CGame::LookupPlayerByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& [id, player] : m_mapPlayer)
    if (player->Name == name) return player;
  return nullptr;
}

CClientCharBase* CGame::LookupChar(uint8_t type, const bxMPID& id) const {
  switch (type) {
    case ENTITY_NONE: return nullptr;
    case ENTITY_PLAYER: return LookupPlayer(id);
    case ENTITY_NPC: return LookupNPC(id);
    case ENTITY_PET: {
      CClientCharPlayer* player = LookupPlayer(id);
      if (player == nullptr || !services_.petShown) return nullptr;
      return services_.petShown(player);
    }
    case ENTITY_CORPSE: return lookupCorpse(id);
    case ENTITY_MERCENARY: return lookupMercenary(id);
    case ENTITY_VEHICLE: return lookupVehicle(id);
    default: {
      // At most once per type and second: the type comes from outside.
      const uint32_t now = services_.tickMs ? services_.tickMs() : orvix::kernel::GetTickMs();
      auto [last, fresh] = m_entityTypeLogged.try_emplace(type, now);
      if (fresh || now - last->second >= 1000) {
        last->second = now;
        LogInfo("[CGame::LookupChar]: entity type(%d) error! \r\n", type);
      }
      return nullptr;
    }
  }
}

// ---- characters ----

void CGame::addPlayer(CClientCharPlayer* player) {
  CClientCharPlayer*& slot = m_mapPlayer[player->getMPID()];
  if (slot == player) return;
  if (slot != nullptr) deleteCharacter(slot);
  slot = player;
  player->luaCharInitialize();
}

namespace {
template <class Map, class Character>
void putInto(Map& map, Character* character, CGame& game, void (CGame::*erase)(CClientCharBase*)) {
  auto& slot = map[character->getMPID()];
  if (slot == character) return;
  if (slot != nullptr) (game.*erase)(slot);
  slot = character;
  // The character enters the world: its scripts hear of it.
  character->luaCharInitialize();
}
}  // namespace

void CGame::addNPC(CClientCharBase* npc) { putInto(m_mapNPC, npc, *this, &CGame::deleteCharacter); }
void CGame::addCorpse(CClientCharBase* corpse) {
  putInto(m_mapCorpse, corpse, *this, &CGame::deleteCharacter);
}
void CGame::addMercenary(CClientCharBase* mercenary) {
  putInto(m_mapMercenary, mercenary, *this, &CGame::deleteCharacter);
}
void CGame::addVehicle(CClientCharBase* vehicle) {
  putInto(m_mapVehicle, vehicle, *this, &CGame::deleteCharacter);
}

void CGame::setUser(CClientCharUser* user) {
  m_pUser = user;
  // A new user is drawn whole until the camera comes near it.
  m_fUserCameraAlpha = 1.0f;
  m_bUserShownByCamera = true;
  if (user != nullptr) addPlayer(user);
}

void CGame::deleteCharacter(CClientCharBase* character) {
  if (character == m_pHilightChar) m_pHilightChar = nullptr;
  if (character == m_pUser) m_pUser = nullptr;
  m_mapFadeIn.erase(character);
  // The character leaves the world: its scripts let it go.
  character->luaCharRelease();
  delete character;
}

template <class Map>
void CGame::deleteAll(Map& map) {
  Map taken;
  taken.swap(map);
  for (auto& entry : taken) deleteCharacter(entry.second);
}

// ---- stage and world ----

bool CGame::createLevelNodes() {
  NodeRef* const fields[] = {&m_lpNodeLevel, &m_lpNodePlayer,  &m_lpNodePet,
                             &m_lpNodeNPC,   &m_lpNodeVehicle, &m_lpNodeEffect};
  for (size_t i = 0; i < kLevelNodeNames.size(); ++i) {
    *fields[i] = nullptr;  // released first, so that the name makes a new node
    *fields[i] = createNode(i == 0 ? "Ntransform" : "Group", kLevelNodeNames[i]);
  }
  return true;
}

void CGame::clearWorld(bool clearChat) {
  GamePoint* dialogs = services_.points != nullptr ? &services_.points->dialogs : nullptr;
  auto dialog = [dialogs](const char* name, const char* operation) {
    if (dialogs != nullptr) dialogs->call(name, operation);
  };
  // 1. The chat filter, the highlight and the user.
  dialog("CDlgChatFilter", "reset");
  m_pHilightChar = nullptr;
  m_pUser = nullptr;
  // 2. Every character in the maps (the user among the players).
  deleteAll(m_mapPlayer);
  deleteAll(m_mapNPC);
  deleteAll(m_mapCorpse);
  // The team records are the team manager's: only their entries go.
  m_mapTeam.clear();
  deleteAll(m_mapMercenary);
  deleteAll(m_mapVehicle);
  // 3. The fades.
  m_mapFadeIn.clear();
  std::list<std::pair<CClientCharBase*, float>> fading;
  fading.swap(m_listFadeOut);
  for (auto& [character, elapsed] : fading) {
    character->luaCharRelease();
    delete character;
  }
  // No combat text outlives the scene it rose in.
  CClientCharBase::clearEffectTexts();
  // 4. The world flags and words; the interface root shown.
  m_bShowOtherPlayer = 1;
  m_bShowOtherPet = 1;
  m_bWorldFlag = 1;
  m_nWorldWordA = 0;
  m_nWorldWordB = 1;
  m_bLayoutSaved = 0;
  m_bPetLevelHintSuppressed = 0;
  if (services_.view != nullptr) services_.view->showGuiRoot(true);
  // 5. The in-game dialogs.
  for (const char* name : kResetDialogs) dialog(name, "reset");
  if (clearChat)
    for (const char* name : kChatDialogs) dialog(name, "reset");
  // The hint lines and the guide's buttons.
  dialog("CGameHint", "clear");
  dialog("CDlgBeginnerGuideHint", "clear");
  dialog("SpeechBubbles", "clear");
  dialog("PendingMessageBox", "close");
  dialog("CDlgBattleBonuds", "hide");
  // 6. The input state.
  m_fLeftHeld = 0.0f;
  m_fRightHeld = 0.0f;
  m_nMouseOperation = 0;
  m_fLastValue = -1.0f;
  m_nInputFlags = 0;
  m_bLeftDrag = 0;
  m_bRightDrag = 0;
  m_bThirdDrag = 0;
  m_ptButtonDown[0] = m_ptButtonDown[1] = 0;
  m_bInputFlag = 0;
  m_bPendingFlag = 0;
  m_bFirstPressSet = 0;
  // 7. The pending action ends.
  clearPendingAction();
  m_fPendingDelay = 0.0f;
  // 8. The registered script objects and the team head icons.
  dialog("ScriptObjects", "release");
  dialog("DlgTeamHeadIcon", "clear");
}

void CGame::attachGroups(bool attach) {
  if (services_.view == nullptr) return;
  orvix::engine::Node* scene = services_.view->sceneRoot();
  orvix::engine::Node* effects = services_.view->effectRoot();
  if (attach) {
    appendTo(scene, m_lpNodeNPC);
    appendTo(scene, m_lpNodePlayer);
    // The pets' models hang under their own group: without it in the
    // scene no pet would ever be drawn.
    appendTo(scene, m_lpNodePet);
    appendTo(scene, m_lpNodeVehicle);
    appendTo(effects, m_lpNodeEffect);
  } else {
    removeFrom(scene, m_lpNodePlayer);
    removeFrom(scene, m_lpNodeNPC);
    removeFrom(scene, m_lpNodePet);
    removeFrom(scene, m_lpNodeVehicle);
    removeFrom(effects, m_lpNodeEffect);
  }
}

void CGame::setInGame(bool enter) {
  GamePoints* points = services_.points;
  auto dialog = [points](const char* name, const char* operation) {
    if (points != nullptr) points->dialogs.call(name, operation);
  };
  if (enter) {
    if (client::view::GetGameStage() == client::view::GAMESTAGE_GAME) return;
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    zephrin::FormulaManager& formulas = services_.formulas != nullptr
                                            ? *services_.formulas
                                            : zephrin::FormulaManager::getInstance();
    loadCharParamTable(formulas, charParams_);
    if (m_lpNodeLevel == nullptr) createLevelNodes();
    m_nViewMode = 0;
    setCameraPreset(-1);
    attachGroups(true);
    if (points != nullptr) points->effects.call("SEMgr", "setEffectGroup");
    clearWorld(false);
    for (const char* name : kEnterDialogs) dialog(name, "show");
    return;
  }
  dialog("CDlgSpeedBar", "reset");
  clearWorld(false);
  for (const char* name : kLeaveDialogs) dialog(name, "hide");
  attachGroups(false);
  if (points != nullptr) points->effects.call("SEMgr", "reset");
  if (services_.view != nullptr) services_.view->stopCameraPath();
}

// ---- script values ----

bool CGame::setCharDisappearTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 3.4e38) {
    LogInfo("[setCharDisappearTime] %g is no fade time; it stays %g.\r\n", seconds,
            static_cast<double>(m_fFadeOutTime));
    return false;
  }
  m_fFadeOutTime = static_cast<float>(seconds);
  return true;
}

bool CGame::setNPCCorpseGoDownSpeed(double speed) {
  if (!std::isfinite(speed) || std::fabs(speed) > 3.4e38) {
    LogInfo("[setNPCCorpseGoDownSpeed] %g is no speed; it stays %g.\r\n", speed,
            static_cast<double>(m_fSinkSpeed));
    return false;
  }
  m_fSinkSpeed = static_cast<float>(speed);
  return true;
}

bool CGame::CameraFollowUser() {
  if (m_pUser != nullptr) updateViewTransform();
  return true;
}

void CGame::ChangeAmbient(float r, float g, float b) { m_pLevelEnv->changeAmbient(r, g, b); }

orvix::engine::Node* CGame::GetNlevelconfig() { return m_pLevelEnv->getLevelConfig(); }

// ---- view and character world ----

bool CGame::localPlayerPosition(orvix::math::Vector3f& out) {
  if (m_pUser == nullptr) return false;
  out = m_pUser->_vPosition;
  return true;
}

CClientCharBase* CGame::GetUser() { return m_pUser; }

CClientCharBase* CGame::playerById(const bxMPID& id) { return LookupPlayer(id); }
CClientCharBase* CGame::playerByDBID(uint32_t dbid) { return LookupPlayerByDBID(dbid); }

CClientCharBase* CGame::LookupChar(const bxMPID& id) {
  if (CClientCharBase* found = LookupPlayer(id)) return found;
  if (CClientCharBase* found = LookupNPC(id)) return found;
  if (CClientCharBase* found = lookupCorpse(id)) return found;
  if (CClientCharBase* found = lookupMercenary(id)) return found;
  return lookupVehicle(id);
}

int32_t CGame::getStage() { return client::view::GetGameStage(); }

void CGame::removeAttachedEffects(const CClientCharBase* owner) {
  (void)owner;
  if (services_.points != nullptr) services_.points->effects.call("SEMgr", "removeAttached");
}

}  // namespace cvgame::world
