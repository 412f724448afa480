#pragma once
// CGame, the client's single game object: the local player and every other
// character the server has shown (players, NPCs and monsters, corpses,
// mercenaries, vehicles), the level node tree under which they are drawn,
// the main camera, the input state of the game view and the game stage's
// message guard. The main view creates it through its game factory, calls
// it once per frame in the game stage and deletes it on shutdown.
//
// Parts that are not built yet are reached through the registration points
// of game_points.h. Main thread only, inside the idle pass; no locks.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/character_world.h"
#include "client/game/core/char_param_table.h"
#include "client/game/world/answer_boxes.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_points.h"
#include "client/game/world/game_view_port.h"
#include "client/game/world/script_message_joiner.h"
#include "client/view/view_services.h"
#include "orvix/engine/camera.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"
#include "zephrin/buff_data.h"
#include "zephrin/game_logic_records.h"
#include "zephrin/game_records.h"
#include "zephrin/player_appear.h"

struct lua_State;

namespace client::characters {
class CClientCharBase;
class CClientCharNPC;
class CClientCharPlayer;
class CClientCharUser;
struct UserTargetMemory;
}  // namespace client::characters
namespace cvdata {
class GoodsListManager;
class MapInfo;
}  // namespace cvdata
namespace cvgame::level {
class CLevelEnvLink;
}
namespace cvgame::net {
class CClientNetIO;
}
namespace cvgame::team {
class TeamManager_Client;
}
namespace cvgame::msg {
struct GmCommand;
}
namespace orvix::engine {
class CMsgBox;
class GUI_dotmap;
class Group;
class Node;
}  // namespace orvix::engine
namespace orvix::netio {
struct NetInfo;
}
namespace zephrin {
struct CSmsSetup;
class FormulaManager;
class Team;
struct ItemInfoClient;
}  // namespace zephrin

namespace cvgame::vehicle {
class CClientCharVehicle;
class ClientSeat;
class VehicleWorld;
struct ClientVehicleInfo;
}  // namespace cvgame::vehicle
namespace cvgame::msg {
struct EntityRef;
struct Mpid;
}  // namespace cvgame::msg

namespace cvgame::world {

class GameNotices;
class GmConsoleTargets;

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;

// Entity types of the server messages.
enum EntityType : uint8_t {
  ENTITY_NONE = 0,
  ENTITY_PLAYER = 1,
  ENTITY_NPC = 2,
  ENTITY_PET = 3,
  ENTITY_CORPSE = 6,
  ENTITY_MERCENARY = 7,
  ENTITY_VEHICLE = 8,
};

// The world's positive axis (script constants POSITIVE_AXIS_*).
inline constexpr uint32_t POSITIVE_AXIS_X = 1;
inline constexpr uint32_t POSITIVE_AXIS_Z = 2;
inline constexpr uint32_t POSITIVE_AXIS_OX = 3;
inline constexpr uint32_t POSITIVE_AXIS_OZ = 4;

// The user property record: the character record of the world entry.
inline constexpr size_t kUserPropertyBytes = 715;
// Where the record keeps the id of the user's home, its figure byte and
// its camera-zoom option.
inline constexpr size_t kUserPropertyHomeId = 383;
inline constexpr size_t kUserPropertyFigure = 37;
inline constexpr size_t kUserPropertyZoom = 323;

// The guard's log line for a message outside the game stage.
inline constexpr const char* kGameStageIgnored =
    "GameStage != GAMESTAGE_GAME, ignore this msg.\r\n";

// The names of the level node tree, in creation order.
inline constexpr std::array<const char*, 6> kLevelNodeNames = {
    "cv::CGame::m_lpNodeLevel", "cv::CGame::m_lpNodePlayer",  "cv::CGame::m_lpNodePet",
    "cv::CGame::m_lpNodeNPC",   "cv::CGame::m_lpNodeVehicle", "cv::CGame::m_lpNodeEffect"};

// The loading dialog as the map load drives it: its bar stops at 99 until
// it is finished, and finishing calls its completion.
class GameLoading {
 public:
  virtual ~GameLoading() = default;
  virtual void setCompletion(std::function<void()> completion) = 0;
  virtual bool shown() = 0;
  virtual void show(int32_t mapId) = 0;
  virtual void advance(int32_t percent) = 0;
  virtual void finish() = 0;
  // The least time the dialog stays, in seconds, given with every load; a
  // dialog without a minimum ignores it.
  virtual void setMinimumTime(float /*seconds*/) {}
};

// The minimum loading-screen time in seconds that every map load gives its
// loading dialog: 10 at first; the script function "SetLoadingMinDur" sets
// it.
float LoadingMinimumSeconds();
void SetLoadingMinimumSeconds(float seconds);

// A level as the level loader reads it.
struct LevelInfo {
  std::string sceneFile;
  bool hasRegion = false;
  float floor = 0.0f;  // the lower face of the level's own region
};

// The largest coordinate a world message may carry.
inline constexpr float kMaxWorldCoordinate = 1000000.0f;
// The shortest world entry and teleport messages.
inline constexpr uint32_t kMinWorldEntryBytes = 755;
inline constexpr uint32_t kMinTeleportBytes = 23;
// The load-complete notification.
inline constexpr uint16_t GMC2A_MAP_LOADED = 33;
inline constexpr uint32_t CUSTOMEVENT_TELEPORT_OK = 31;
inline constexpr uint32_t CUSTOMEVENT_PLAYER_LOADFINISH = 57;
inline constexpr uint32_t CUSTOMEVENT_OTHER_PLAYER_APPEAR = 54;
inline constexpr uint32_t CUSTOMEVENT_OTHER_PLAYER_DISAPPEAR = 55;
inline constexpr uint32_t CUSTOMEVENT_NPC_APPEAR = 29;
// The cancel-cast request: the id, the user's MPID, the skill in use.
inline constexpr uint16_t kCancelCastRequest = 1125;
inline constexpr size_t kCancelCastBytes = 14;
// The input flags' bits of the held mouse buttons.
inline constexpr uint32_t KEYFLAG_LB = 16;
inline constexpr uint32_t KEYFLAG_RB = 32;

// "now + seconds left", held at the largest u64.
uint64_t saturatingEndTime(uint64_t nowSeconds, uint64_t secondsLeft);
// A coordinate or angle a world message may carry: finite and within
// kMaxWorldCoordinate.
bool isWorldCoordinate(float value);
// The stall name a player without one shows: the string table's text of
// "STRING_STALL_NAME" with its first "%s" the player's name, at most 45
// bytes. The text is data: nothing else in it is taken as a conversion.
std::string defaultStallName(const std::string& stallNameText, const std::string& playerName);

// The fields of a world entry that the game object reads.
struct EntryFields;

// What the game object is built on.
struct GameServices {
  GameViewPort* view = nullptr;
  GamePoints* points = nullptr;
  // The dialogs' typed port (the game object's own, whose operations answer
  // neutrally, when null).
  GameDialogPort* dialogPort = nullptr;
  // The shops' goods lists (the process's when null).
  cvdata::GoodsListManager* goodsLists = nullptr;
  // The formula manager that takes the job parameter table (the process's
  // when null).
  zephrin::FormulaManager* formulas = nullptr;
  // The shown pet of a player; empty: no player shows one.
  std::function<CClientCharBase*(CClientCharBase* player)> petShown;
  // The skill book's use test of the skill against a chosen target (the
  // hints shown, the target's side, the player's HP); empty: the skill
  // book is asked through the dialogs point.
  std::function<bool(uint16_t skillId, uint8_t level, int32_t targetKind, CClientCharBase* target)>
      skillUseTest;
  // The client connection (none: nothing is sent).
  cvgame::net::CClientNetIO* connection = nullptr;
  GameLoading* loading = nullptr;
  // The level of a map id; none for an unknown map.
  std::function<std::optional<LevelInfo>(int32_t mapId)> levelOf;
  // Loads the scene file into the level node, reporting load units.
  std::function<bool(const std::string& file, orvix::engine::Node* level,
                     const std::function<void(int32_t units)>& progress)>
      loadScene;
  // The milliseconds tick (the kernel's when empty).
  std::function<uint32_t()> tickMs;
  // Notes each step of the frame update as it starts (tests).
  std::function<void(int step)> onUpdateStep;
  // The user's ground under a point (the point itself when empty).
  std::function<orvix::math::Vector3f(const orvix::math::Vector3f&)> ground;
  // The maps table's record of a map id, with its navigation mesh; null
  // for an unknown map (and always when empty).
  std::function<cvdata::MapInfo*(int32_t mapId)> mapRecord;
  // The level's terrain height within 5.0 of a position, and whether water
  // covers x, z; empty: the characters' points answer nothing.
  std::function<bool(const orvix::math::Vector3f& position, float& y)> terrainHeight;
  std::function<bool(float x, float z)> hasWater;
  // The bodies of the messages that open dialogs above the game: 1153
  // (the death) and 1155 (the soul's release); -1 for a refused message.
  // Empty: those messages have no body.
  std::function<int(uint16_t id, const uint8_t* message, uint32_t length)> dialogMessage;
  // A test build's setting: the camera stays where the world entry pointed
  // it, and neither follows nor turns with the user.
  bool holdCamera = false;
  // The client's team manager, which the players' team sections fill and
  // the team requests go through (none: their team records are left alone
  // and nothing is asked of it).
  cvgame::team::TeamManager_Client* teams = nullptr;
  // The hints, boxes and table names of the notices (the process's tables
  // when null).
  GameNotices* notices = nullptr;
  // The ground under the mouse: the mouse ray cast into the level for the
  // contact kind; false without a hit (always when empty).
  std::function<bool(uint32_t contactKind, orvix::math::Vector3f& hit)> groundPick;
  // How far along the ray the ground is: its first contact that is no
  // pass-camera, water or air wall (0x02, 0x08, 0x10) and faces the ray;
  // the largest float without one (always when empty).
  std::function<float(const orvix::math::Vector3f& origin, const orvix::math::Vector3f& direction,
                      float length)>
      groundDistance;
  // Shows a cursor type of the cursor table (empty: nothing is shown).
  std::function<void(int32_t type)> setCursor;
  // The user's walk: to within the distance of the point (near), or to the
  // point with the distance as its tolerance; 0 nothing to do, 1 a walk
  // started, 2 no way. Empty: the user's own walk operations.
  std::function<int32_t(CClientCharBase& user, const orvix::math::Vector3f& point, float distance,
                        bool near)>
      walk;
  // A named effect made at a point with a scale; its id, -1 when none was
  // made. Empty: no effect is made.
  std::function<int32_t(const char* name, const orvix::math::Vector3f& at, float scale)>
      createEffect;
  // A string-table hint (the string table's own when empty).
  std::function<void(const char* key)> showHint;
  // The character action played while gathering at a profession type (the
  // profession table's); empty: none, with one Info line.
  std::function<int32_t(uint16_t professionType)> gatherAction;
  // The pet dialog's name change of one of the user's pets (empty: the
  // change goes to the dialogs point as "CDlgPet" "OnA2CPetNameChange"
  // with the position, without the name).
  std::function<void(int32_t position, const std::string& name)> petNameChange;
  // The item table's record of an id; null for an id it lacks (empty: the
  // process's table, whose default record stands for a missing id).
  std::function<const zephrin::ItemInfoClient*(uint32_t itemId)> itemInfo;
  // The local player's record, the equipment dialog's: the world entry
  // copies the record into it. Null: a game made alone (tests) keeps an
  // empty record of its own.
  zephrin::PlayerData* userRecord = nullptr;
  // The area selection's effects: an effect's world transform set, an
  // effect removed after its fade (seconds), the track effect from the
  // caster's point to a position (its id, -1 when none was made), and the
  // point where an emission from the caster's point along its facing meets
  // the level (false for none). Empty: nothing is moved, removed or made,
  // and no point is found.
  std::function<void(int32_t id, const orvix::math::Matrix44f& world)> effectMatrix;
  std::function<void(int32_t id, float fadeSeconds)> deleteEffect;
  std::function<int32_t(const char* name, CClientCharBase* caster, int32_t point,
                        const orvix::math::Vector3f& at, float speed)>
      emissionEffect;
  std::function<bool(const char* name, CClientCharBase* caster, int32_t point, float speed,
                     bool boneAxis, orvix::math::Vector3f& at)>
      emissionPoint;
  // Whether the skill book holds a record of the skill at the level (its
  // table answers a default record for the others). Empty: no skill has
  // one, and no area selection is confirmed or shown.
  std::function<bool(uint16_t skillId, uint8_t level)> hasSkillRecord;
  // The rank of a monster id (4 captain, 5 elite, 6 boss); empty: the
  // monster table's.
  std::function<int32_t(uint32_t monsterId)> monsterRank;
  // What the GM console does in the client alone (the client's own when
  // null).
  GmConsoleTargets* console = nullptr;
  // Task script calls: a skill effect entry of type 100 for the server's
  // quest script, with the message's target kind and MPID and the whole
  // 32-byte entry. Empty: the entry runs no script.
  std::function<void(uint8_t kind, const bxMPID& target, const std::array<uint8_t, 32>& entry)>
      questScriptEffect;
  // Team head icons: a player or NPC came into sight, so that the team's
  // head icon it carries shows (empty: nothing shows).
  std::function<void(CClientCharBase* character)> characterInSight;
};

// The mouse operations that may aim at the user itself: a skill's target,
// an item's target, an item in battle.
bool MouseModeAimsAtUser(int32_t mode);
// The NPC types whose hover shows their name tooltip (the resource types
// 101, 104, 107 and the types 8, 201, 204, 210, 213).
bool NpcTypeNamedOnHover(uint32_t npcType);

class CGame : public client::view::GameObject, public client::characters::CharacterWorld {
 public:
  using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;
  template <class Character>
  using CharMap = std::map<bxMPID, Character*>;

  explicit CGame(GameServices services);
  ~CGame() override;
  // The main view's game object: the view as its port, the view's
  // connection, the process's registration points (gamePoints). For the
  // view's game factory.
  static std::unique_ptr<client::view::GameObject> onView(client::view::MyView& view);
  // The same with the services the program fills from its subsystems (the
  // loading dialog, the level table, the scene loader, the ground); the
  // view, the points and the connection are set here.
  static std::unique_ptr<client::view::GameObject> onView(client::view::MyView& view,
                                                          GameServices services);
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // ---- access ----
  CClientCharUser* getUser() const { return m_pUser; }
  int32_t GetLevelID() const;
  void setLevelId(int32_t id) { m_nLevelId = id; }
  bool isAtHome() const;
  float getLevelFloor() const { return m_fLevelFloor; }
  orvix::math::Vector3f getPositiveAxisDir() const;
  // Stores 1 to 4; any other value is ignored.
  void setPositiveAxis(uint32_t axis);
  uint32_t positiveAxis() const { return m_nPositiveAxis; }
  uint32_t getMaxPlayerLevel() const { return m_nMaxPlayerLevel; }
  // The milliseconds tick: the services' tick, else the kernel's.
  uint32_t nowMs() const;
  bool getFirstPressPos(int32_t& x, int32_t& y) const;
  // The local player's record (715 bytes), into which the world entry
  // copies the record it gives, as bytes and as its record.
  uint8_t* userProperty() { return reinterpret_cast<uint8_t*>(m_pUserRecord); }
  const uint8_t* userProperty() const { return reinterpret_cast<const uint8_t*>(m_pUserRecord); }
  zephrin::PlayerData* userRecord() { return m_pUserRecord; }
  // The node the shown pet characters hang under.
  orvix::engine::Node* petNode() const { return m_lpNodePet.get(); }
  // While set, the money message shows no coin hint.
  bool coinHintSuppressed() const { return m_bCoinHintSuppressed != 0; }
  void setCoinHintSuppressed(bool suppressed) { m_bCoinHintSuppressed = suppressed ? 1 : 0; }
  // While set, the pets' level-up hint ("PET_LEVEL_UP") is not shown; 0
  // after construction and after the world state's reset.
  bool petLevelHintSuppressed() const { return m_bPetLevelHintSuppressed != 0; }
  void setPetLevelHintSuppressed(bool suppressed) {
    m_bPetLevelHintSuppressed = suppressed ? 1 : 0;
  }
  // While set, hiding an NPC service window (a storage window, the NPC
  // shop) keeps the contact with the NPC: the service switches windows.
  bool npcSwitching() const { return m_bNpcSwitch != 0; }
  void setNpcSwitching(bool switching) { m_bNpcSwitch = switching ? 1 : 0; }

  // ---- lookups (null when nothing matches) ----
  CClientCharPlayer* LookupPlayer(const bxMPID& id) const;
  CClientCharBase* LookupNPC(const bxMPID& id) const;
  CClientCharBase* lookupCorpse(const bxMPID& id) const;
  CClientCharBase* lookupVehicle(const bxMPID& id) const;
  CClientCharBase* lookupMercenary(const bxMPID& id) const;
  CClientCharPlayer* LookupPlayerByDBID(uint32_t databaseId) const;
  CClientCharPlayer* LookupPlayerByName(const std::string& name) const;
  // Type 0: null silently; an unknown type: logged, null.
  CClientCharBase* LookupChar(uint8_t type, const bxMPID& id) const;

  // ---- the player-appearance pack (game_player_appear.cpp) ----
  // The pack's 13 optional sections, in index order, on the character; an
  // absent section does nothing, and a section that runs past the pack
  // leaves it and every later one unapplied.
  void decodePlayerAppearPack(CClientCharBase& character, PlayerAppearPackRead& reader);
  // Only the pack's cast in progress (section 12), as an existing player
  // takes it again.
  void decodePlayerAppearCast(CClientCharBase& character, PlayerAppearPackRead& reader);

  // ---- other players coming into view and leaving it (game_appear.cpp) ----
  // 282: the normal record into the player's cache entry, the player made
  // or refreshed and faded in, and the detail and equipment asked for when
  // the cache lacks them or their stamps changed.
  int OnA2CPlayerOtherAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1327: the detail pack into the cache entry of its database id, applied.
  int updatePlayerAppearDetail(orvix::netio::NetInfo* info, const uint8_t* message,
                               uint32_t length);
  // The cached detail pack's head fields, then its sections, on the player
  // of the cache entry's normal record.
  void applyPlayerAppearDetail(uint32_t databaseId);
  // 287: the player fades out; its cache entry stays.
  int OnA2COtherPlayerDisappear(orvix::netio::NetInfo* info, const uint8_t* message,
                                uint32_t length);
  // The common steps of a character coming into view and leaving it; after
  // a frame of more than 0.8 s they skip the fades.
  void addAppearChar(CClientCharBase* character);
  void addDisappearChar(CClientCharBase* character);
  // The opacity (0..1) on the character, its shown pet and its second pet;
  // each figure takes it when it is next placed.
  void setOpacityWithPets(CClientCharBase* character, float opacity);
  // Unlink a character from the fade lists without deleting it.
  void removeFromFadeOut(CClientCharBase* character);
  void removeFromFadeIn(CClientCharBase* character);
  // 243: the NPC made or refreshed from the NPC information of its NPC id
  // (none: logged and dropped), faded in and set walking; -1 for a short
  // message or a place that is no world coordinate.
  int OnA2CNPCAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 244, 1129, 1148: an NPC, a corpse, a mercenary leaves the view;
  // unknown ones are ignored.
  int OnA2CNPCDisappear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CCorpseDisappear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CMercenaryDisappear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1119: a dead NPC becomes its corpse (-1 for an unknown NPC, 0 and
  // nothing for a living one).
  int OnA2CNPCCreateCorpse(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  void npcToCorpse(CClientCharBase* npc, const bxMPID& corpseId);
  // 1128: the corpse made or refreshed from the NPC information of its NPC
  // id (none: logged and dropped), its bag's loot kept in m_mapItemBySN.
  int OnA2CCorpseAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1147: the mercenary made or refreshed, its master told, faded in.
  int OnA2CMercenaryAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1149, 1183: -1 for an unknown mercenary.
  int OnA2CMercenaryMove(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CMercenaryDirection(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1262: the script buffs of a character that comes into view, to
  // "lua_buffer.onA2CLuaBuffAppear" (-1 for a bad length or an unknown
  // character).
  int onA2CLuaBuffAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // ---- death and resurrection (game_resurrection.cpp) ----
  // 1157: another player offers a resurrection; a question box asks the
  // user (it replaces the box of an earlier offer that is still shown),
  // and the death dialog hides. -1 for a short message.
  int onA2CResurrectByOther(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The question box's two buttons: 1158 with answer 1, or with 0 and the
  // death dialog shown again.
  void acceptResurrection();
  void declineResurrection();
  // The question box of the offer while it is open; null when none.
  orvix::engine::CMsgBox* resurrectionQuestion() const;

  // ---- the buttons in the game view (game_mouse.cpp, game_mouse_right.cpp,
  // game_click_char.cpp) ----
  // A press is remembered (the cursor hidden); its release without a drag
  // is a click on the hovered character or on the ground.
  void OnMouseLBDown(int32_t x, int32_t y) override;
  void OnMouseLBUp(int32_t x, int32_t y) override;
  void OnMouseLBClick(int32_t x, int32_t y);
  // The nearest character whose figure the pointer's ray meets in front
  // of the ground: players with their shown pets, NPCs, corpses,
  // mercenaries and vehicles; the user only in the modes that aim at it
  // (11, 18, 20). Null for none.
  CClientCharBase* pickCharUnderMouse();
  // A left click on a character: "TARGETINFO_LUA_C.onMouseLBClickChar",
  // then what the mouse operation does with the character's type.
  void OnMouseLBClickChar(CClientCharBase* character);
  // The skill of the selection on the clicked character (modes 11, 25);
  // true when the click is used up.
  bool useSkillOnClicked(CClientCharBase* character);
  // The mode's click on a player or the user, an NPC, a pet or lansquenet.
  void clickPlayer(CClientCharBase* character);
  void clickNpc(CClientCharBase* character);
  void clickPet(CClientCharBase* pet);
  // A button's press: the first press of the buttons is remembered (the
  // cursor hidden) and is the press position of both.
  void pressButton(uint32_t button, int32_t x, int32_t y);
  // A button's release: false while it was not held or the other one
  // still is; else the arrow, and the cursor back at the press.
  bool releaseButton(uint32_t button, uint32_t other);
  // The right press uses "RunWall", its release "StopRunWall"; a release
  // without a drag is a right click: the hovered character's menu,
  // attack, contact, vehicle or loot.
  void OnMouseRBDown(int32_t x, int32_t y) override;
  void OnMouseRBUp(int32_t x, int32_t y) override;
  void OnMouseRBClick(int32_t x, int32_t y);
  // The right click's step on the hovered character; true when it ends
  // the click (no loot list on Shift).
  bool rightClickCharacter(CClientCharBase* hovered, int32_t x, int32_t y);
  // The view's right press in a mouse operation: 25 first loses its area
  // effects, and every operation but 28 is cancelled.
  int32_t mouseOperation() override { return m_nMouseOperation; }
  void endMouseOperation() override { clearRegionSelectEffects(); }
  void cancelMouseOperation() override { SetMouseOperation(0, true); }
  // A deactivated window holds no button or key.
  void onWindowActivate(bool active) override;
  // A click in a script-defined operation (above 32) goes to
  // "LuaMouseOperationEvent"(click type, operation, event kind, subject):
  // a character's script object (kinds 0-3, 8, 13), a vehicle (14), a slot
  // or index (4-7), nil for the records of kinds 9-12. Any other kind is
  // logged.
  void LuaControlMouseOperation(int32_t clickType, int32_t eventKind, int32_t operation,
                                CClientCharBase* subject);
  void LuaControlMouseOperation(int32_t clickType, int32_t eventKind, int32_t operation,
                                int32_t index);
  // Whether the user takes no mouse or key input now (none: it takes none).
  bool userInputLocked() const { return m_pUser == nullptr || m_bUserInputLocked != 0; }
  uint8_t m_bUserInputLocked = 0;
  // The pixels moved while a button is held and the camera follows the
  // mouse: 50 make the press a drag.
  int32_t m_nDragDistance = 0;

  // ---- another player's stall, opened by the user (game_user_contact.cpp) ----
  void openPlayerStall(CClientCharBase* player);

  // ---- vehicles and seats (game_vehicles*.cpp) ----
  // The local player's requests; each refusal is an Error line and sends
  // nothing. The two aboard requests set the user's wait flag.
  void requestEnterVehicle(CClientCharBase* vehicle);
  void requestEnterVehicle(const bxMPID& vehicle);
  void requestLeaveVehicle();
  void requestChangeSeat(uint8_t seat);
  void requestChangeVehicle(const bxMPID& vehicle, uint8_t seat);
  void requestAddSeatSkillPoint(uint8_t skill);
  void requestEnterVehicleAboard(const bxMPID& vehicle);
  void requestLeaveVehicleAboard();
  // Whether the character is fading in.
  bool isFadingIn(const CClientCharBase* character) const;
  // The first vehicle in key order with the database id; null for none.
  cvgame::vehicle::CClientCharVehicle* findVehicleByDBID(uint32_t databaseId) const;
  // The vehicle tool bar while the user sits on a seat, else the main
  // tool bar and the experience bar.
  void updateSeatToolbars();
  // The vehicle with the vehicles on its seats (those first) leaves the
  // map; the walk stops at the deepest chain of vehicles.
  void removeVehicle(const bxMPID& id, int depth = 0);
  // A character leaving the world lets go of its seat or its place aboard
  // and forgets its vehicle, so that nothing finds it there again.
  void leaveVehicle(CClientCharBase& character);
  // The vehicle of the MPID in the vehicle map; null for none.
  cvgame::vehicle::CClientCharVehicle* vehicleOf(const bxMPID& id) const;
  // The vehicle records by vehicle id: the tables by default, a test's own
  // lookup when set (an empty one sets the tables again).
  using VehicleRecords = std::function<cvgame::vehicle::ClientVehicleInfo*(int32_t)>;
  void setVehicleRecords(VehicleRecords records) { vehicleRecords_ = std::move(records); }
  cvgame::vehicle::ClientVehicleInfo* vehicleRecord(int32_t id) const;
  // Whether the carrier is the vehicle or rides it, however deep (a seat
  // or a deck there would make a cycle).
  bool ridesOn(CClientCharBase* carrier, const CClientCharBase* vehicle) const;
  // The seated passengers disappear as their own leave messages would
  // make them, vehicles with their own passengers first.
  void disappearSeatedPassengers(cvgame::vehicle::CClientCharVehicle& vehicle, int depth);
  // The passenger named by a message, with the handler's line when absent.
  CClientCharBase* passengerOf(const char* handler, uint32_t type, const bxMPID& id);
  // The "Vehicle" script function with the vehicle, the passenger (nil
  // when null) and, when given, a seat index; a failure logged with the
  // label.
  void callVehicleScript(const char* label, const char* function,
                         cvgame::vehicle::CClientCharVehicle& vehicle, CClientCharBase* passenger,
                         std::optional<uint8_t> seat);
  // The cached "Vehicle.VehicleDlg.refresh" hook.
  void refreshVehicleDialog();
  // The user's seat, or null.
  cvgame::vehicle::ClientSeat* userSeat() const;
  // The vehicle of a passenger message and, when named, its passenger;
  // both null (with the handler's line) when either is missing.
  struct PassengerPair;
  PassengerPair findPassengerPair(const char* handler, const cvgame::msg::Mpid& vehicle,
                                  const cvgame::msg::EntityRef* passenger);
  // The user's wait for an aboard answer ends when the passenger is it.
  void passengerSettled(CClientCharBase* passenger);
  VehicleRecords vehicleRecords_;
  std::unique_ptr<cvgame::vehicle::VehicleWorld> vehicleWorld_;
  int OnA2CVehicleAppear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CVehicleDisappear(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CEnterVehicleFailed(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CEnterVehicleAboardFailed(orvix::netio::NetInfo* info, const uint8_t* message,
                                    uint32_t length);
  int OnA2CVehicleAppendPassenger(orvix::netio::NetInfo* info, const uint8_t* message,
                                  uint32_t length);
  int OnA2CVehicleRemovePassenger(orvix::netio::NetInfo* info, const uint8_t* message,
                                  uint32_t length);
  int OnA2CVehicleRemoveAllPassengers(orvix::netio::NetInfo* info, const uint8_t* message,
                                      uint32_t length);
  int OnA2CVehicleChangePassengerSeat(orvix::netio::NetInfo* info, const uint8_t* message,
                                      uint32_t length);
  int OnA2CVehicleAppendPassengerAboard(orvix::netio::NetInfo* info, const uint8_t* message,
                                        uint32_t length);
  int OnA2CVehicleRemovePassengerAboard(orvix::netio::NetInfo* info, const uint8_t* message,
                                        uint32_t length);
  int OnA2CVehicleRemoveAllPassengersAboard(orvix::netio::NetInfo* info, const uint8_t* message,
                                            uint32_t length);
  int OnA2CVehicleAttribute(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CSeatSkillPointInfo(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CSeatSkillPoint(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CSeatSkillPoints(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The seat camera: set while the local player sits on a seat whose
  // record names a camera bone.
  uint8_t m_bSeatCamera = 0;
  // ---- end of vehicles and seats ----

  // ---- vehicle motion, bone rotations and abilities
  // (game_vehicle_motion*.cpp) ----
  int OnA2CVehicleAction(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTurnBoneRotation(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CAttachBoneRotation(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onVehicleAbilityUse(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onVehicleAbilityUseRun(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onVehicleAbilityUseRunToPos(orvix::netio::NetInfo* info, const uint8_t* message,
                                  uint32_t length);
  int onVehicleAbilityUseTurnToDir(orvix::netio::NetInfo* info, const uint8_t* message,
                                   uint32_t length);
  int onVehicleAbilityUseJump(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // ---- end of vehicle motion ----

  // ---- duels and battles (game_duel*.cpp) ----
  // Checks a challenge of the kind (2, 4 duel, 8 verbal duel, 9 PK
  // verbal) and sends it, or walks the user to a far target to repeat it
  // on arrival; true when it was sent.
  bool PKRequest(CClientCharBase* player, int32_t duelKind);
  // Asks to watch the player's battle; true when it was asked or the user
  // walks there.
  bool requestBattleAudience(CClientCharBase* player);
  void changeMountState();
  void showFalseBattlefieldDlg();
  int onA2CRequestDuel(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CDuelResult(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CDuelBattleValue(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CPKBufRefresh(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The challenge 271, then the user stops and the world map's automatic
  // movement goes off, whatever the send gave.
  void sendChallenge(const bxMPID& target, uint32_t duelKind);
  // The answer 277 to the challenger (1 accept, 0 decline): a refusal,
  // with "OUT_OF_RANGE", when the challenger is gone or farther than 10.
  void answerDuel(const bxMPID& challenger, uint8_t answer);
  // The battle-value question's button: the challenge with the user's
  // last duel kind to the player of the database id, which then reads 10.
  void confirmBattleValue(uint32_t playerDbid);
  // Whether a duel (kinds 4 and 8) between the user and the target is
  // refused by the vehicles, the partner, the states, the switches, the
  // honour or the region; a refusal shows its hint.
  bool duelRefused(CClientCharBase& target);
  // ---- end of duels and battles ----

  // ---- chat (game_chat.cpp, game_chat_received.cpp) and the GM console
  // (game_gm_console.cpp) ----
  // The chat input's line before it is sent: 3 when it is no console
  // command, 0 when the console took it.
  int32_t OnDlgChatBtnSend(const char* line);
  // A chat line on the channel: true when it was handled (sent, or taken as
  // a channel switch or an emote), false when it was refused or empty.
  bool requestChat(int32_t channel, const char* text, const char* target, bool confirmed);
  // The GM console (game_gm_console.cpp, gm_console_*.cpp): the user's GM
  // permission word (0: no GM), its commands' request 422 with a name
  // after its header (the user's own name when the name is empty; a name
  // is cut to its 30 bytes), and its client-side targets (the services',
  // else the client's own).
  uint32_t gmPermission() const;
  void sendGMCommand(const cvgame::msg::GmCommand& command, std::string_view name);
  GmConsoleTargets& consoleTargets() const;
  friend class GmConsole;
  // Forgets the process-wide tick of the last chat line, so that the next
  // line is not too quick (a new run's state; tests).
  static void forgetLastChatLine();
  // The steps of requestChat: the first refusal's hint key of a line on
  // the channel ("" when its hint is already shown, null when none), the
  // world channel's part of it, and the two requests (true).
  const char* chatRefusal(int32_t channel, const char* target, bool confirmed);
  const char* publicChatRefusal(bool confirmed);
  bool sendTeamChat(const char* line);
  bool sendPlayerChat(int32_t channel, const char* line, const char* target);
  // The tick of the last world-channel line, while one was sent.
  std::optional<uint32_t> m_nLastPublicChatTick;
  // 232, 1136: a player's and a team member's line into the chat log (a
  // player's on channels 0, 4 and 17 also in a bubble over it), with its
  // link line; -1 for a bad length or link block.
  int OnA2CChat(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnT2CTeamChat(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 603: an NPC's or a pet's talk-table line in a bubble over it and in
  // the log; an NPC out of sight is named from npc.xml, else "NAME_NULL".
  int OnA2CNPCChat(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1363: the looted item's link text to "LOOT.showLootItemC".
  int onA2CPlayerLootSysChat(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1300: the roll's hint "ROLL_HINT" for a player in sight (the user's
  // without a name).
  int onA2CRoll(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 549: the user may not speak until now plus the minutes.
  int OnA2CNoSpeaking(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The private chat's scripts: "P2PchatShowNewMsg" (true: the friends'
  // list is built again) and "P2PchatDoSend".
  bool P2PchatShowNewMsg();
  void P2PchatDoSend();

  // ---- teams (game_team.cpp) and marriage (game_marriage.cpp) ----
  // The user asks to join the team whose captain the player is (1057,
  // with an empty password): true when it went out or the player is the
  // user; false, with the refused step's hint, otherwise.
  bool TeamRequest(CClientCharBase* player);
  // Stops the user's movement; false without a user.
  bool stopUserMove();
  // "TeamManager.showHideTeamDlg" when there is a user.
  void showHideTeamDlg();
  // A click on another player's team label (the event's widget) asks its
  // team through "TeamManager.requestJoinPlayerTeam"; on the user's own it
  // shows or hides the team dialog. Always false: the click goes on.
  bool clickTeamLabel(const client::view::GuiEvent& event) override;
  // 88, 86, 92, 91, 95, 99, 90, 289: another player's request to join the
  // user's team, a team created, a player's team information, a member
  // added or gone, a team's name, a team result code and a member's hit
  // points. -1 for a message its decoder refuses, before anything changes.
  int OnA2CTeamRequest(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamCreate(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamInfo(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamAddPlayer(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamLeave(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamName(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTeamMessage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2COthersHP(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 510, 512, 513, 528, 531, 532, 534: a proposal to confirm, the other
  // player's no and yes, a wedding's date, a wedding gift, the request for
  // the user's announcement and an announcement shown.
  int onA2CMarriageConfirm(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CMarriageOtherDisagree(orvix::netio::NetInfo* info, const uint8_t* message,
                                 uint32_t length);
  int onA2CMarriageOtherAgree(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CWeddingRequest(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CWeddingGift(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CWeddingEnounce(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CChangeWeddingEnounce(orvix::netio::NetInfo* info, const uint8_t* message,
                                uint32_t length);
  // Sends the typed announcement (533) when it has 1 to 256 bytes; false
  // when nothing was sent.
  bool sendWeddingEnounce(const std::string& text);
  // The team records of the server's team ids that the messages named:
  // pointers into the team manager's records, looked up again at every use
  // (null while the manager holds none), never owned.
  std::map<bxMPID, zephrin::Team*> m_mapTeam;
  // The entry of a server team id, looked up again in the team manager.
  zephrin::Team*& teamEntry(const bxMPID& teamId);
  // The user's team record; null without a user, a team or its record.
  zephrin::Team* userTeam() const;
  // Whether the user is its team's captain (place 0 of its record).
  bool userIsCaptain() const;
  // The join's hint: the user's key for the user, else the other key with
  // the member's name twice (nothing without a member).
  void announceTeamJoin(CClientCharBase* member, const char* userKey, const char* otherKey);
  // 92's hint: back from being away ("teamAfk_c.isBackToTeam") or joined.
  void announceTeamInfo(CClientCharBase* player);
  // The visibility rule on every member in view, and with enterAsFriends
  // their entries in the friends' temporary list.
  void refreshTeamMembers(zephrin::Team& team, bool enterAsFriends);

  // ---- pets and the visibility of others (game_pets.cpp) ----
  // 207, 206, 215, 210, 209, 211: a player's pet shown, hidden, moved,
  // ridden, got off and renamed. An owner that is not in the player map
  // is logged; -1 for a short message or an offset that is no world
  // coordinate, before anything changes.
  int OnA2CPlayerPetShow(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPetShowCancel(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPetMove(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPetRide(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPetRideCancel(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPetNameChange(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The visibility rule on a player, its shown pet and its second pet:
  // the user and its pets are shown with names by its option bit 3;
  // another player is shown when the option of the form is on, when it is
  // in the user's team, or when its state value is at least 1, with names
  // when shown and the user's option bit 5 is set. The player form also
  // refreshes another player's stall sign and team label.
  void updatePlayerVisibility(CClientCharBase* player);
  // The rule's pet form: the player's two pets only.
  void updatePetVisibility(CClientCharBase* player);
  // The option of other players' pets: a change is stored, turning it off
  // shows "TIP_HIDE_OTHERPET", and the pet form runs for every player.
  void setShowOtherPet(bool show);

  // The cache entry of a player's database id; null when none.
  PlayerAppearPackRead* appearDetail(uint32_t databaseId) const;
  // Sends 1328 or 1329 for the database id (nothing without a connection).
  void sendAppearRequest(uint16_t id, uint32_t databaseId);
  // The user's target cleared when it is the character as that type.
  void clearUserTargetIf(CClientCharBase* character, uint8_t type);
  // The user's contact with the NPC ended when it has one.
  void leaveContactWith(CClientCharBase* npc);
  // The highlight, the small-map dot, the fade-in entry and the map's entry
  // go; the character fades out.
  void removeNpcLike(CClientCharBase* character, CharMap<CClientCharBase>& map);

  // ---- player info and properties (game_player_info.cpp) ----
  // 765: the information card, composed and shown in a message box.
  int OnA2CPlayerInfoMessage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPlayerInfo(const std::string& name, uint32_t classCode, int32_t level, uint8_t sex,
                      uint16_t mapId, const std::string& freeText);
  // The job bit of a class code's job: jobs 1 to 4 give bits 0 to 3, job 0
  // gives bit 31, later jobs bit 0.
  static int32_t jobBit(uint32_t job);
  // 380, 381: -1 for a player not in view; the user's properties go to its
  // own operation and the equipment dialog, another player's string
  // properties to that player.
  int OnA2CPlayerPropertyInteger(orvix::netio::NetInfo* info, const uint8_t* message,
                                 uint32_t length);
  int OnA2CPlayerPropertyString(orvix::netio::NetInfo* info, const uint8_t* message,
                                uint32_t length);
  // 376: the player takes the switch word and what shows it follows; 1 in
  // every case, also for a player not in view.
  int OnA2CPlayerSetSwitch(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 775: to the team portraits.
  int OnA2CPlayerAttrChanged(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1386 (exactly 3 bytes), 1033 and 1315 (exactly 10): the highest level
  // and the connection's account and role MPIDs; 41: the account MPID and
  // the connection's mode 1.
  int onA2CPlayerMaxLevel(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onUpdateAccountMpid(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onUpdateRoleMPID(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPlayerSelect(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 822: a box or a hint by the result's low four bits.
  int OnA2CRenameResult(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // A whole message to the dialog that takes it (the dialog bodies of the
  // services, else the dialogs' point).
  void passToDialog(const char* dialog, uint16_t id, const uint8_t* message, uint32_t length);

  // ---- player error notices (game_player_errors.cpp) ----
  // 30: the code's hint, or its special action; 0 for every accepted
  // message.
  int OnA2CPlayerError(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The string-table key of an error code; null for a code without one
  // (302 and above among them).
  static const char* playerErrorKey(uint32_t code);
  // The mouse operation ends: operation 0, nothing pending, the area
  // selection's effects gone and the cursor reset.
  void stopMouseOperation();
  GameNotices& notices() const;
  // The dialogs' typed port: the services' or the game object's own.
  GameDialogPort& dialogPort() const;
  // ---- other players' moves and abilities (game_movement_messages.cpp) ----
  // 285: another player's position (when more than 0.5 away) and wanted
  // direction.
  int OnA2CMove(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 286: a player's position corrected, the user's too unless it is within
  // 10.0 or a battle start is pending.
  int onA2CPointFix(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1177: the user walks to the point until within the distance.
  int onA2CForceMove(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 264: the user may move again.
  int onA2CCanMove(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1120, 1144, 1145, 1146, 1283: a player's ability handed to its movement
  // synchronisation; 1 (not handled) for any other size than the message's.
  int onAbilityUse(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onAbilityUseRun(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onAbilityUseRunToPos(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onAbilityUseTurnToDir(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onAbilityUseJump(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1179: a player turns to the direction; -1 for an unknown player, a
  // direction without length and a turn too small to make.
  int onA2CTurnToTarget(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);

  // ---- walking the user to a character or a point (game_move_to.cpp) ----
  // Without a target: to the ground under the mouse. An NPC is approached
  // to its contact distance, a vehicle to the root of its record's squared
  // contact distance less 0.5, any other character to its position within
  // 5.0. With a target and an arrival action the user remembers both.
  // False when the user may not move or finds no ground or no way (the
  // show-errors flag shows why).
  bool moveToEntity(CClientCharBase* target, int32_t arrivalAction, bool checkMove, int32_t unused,
                    bool showErrors) override;
  // The user's walk (services' walk, else its own operations).
  int32_t walkUser(const orvix::math::Vector3f& point, float distance, bool near);

  // ---- characters (the game object owns them) ----
  void addPlayer(CClientCharPlayer* player);
  void addNPC(CClientCharBase* npc);
  void addCorpse(CClientCharBase* corpse);
  void addMercenary(CClientCharBase* mercenary);
  void addVehicle(CClientCharBase* vehicle);
  // Makes the player map's entry of id the local player.
  void setUser(CClientCharUser* user);

  // ---- stage and world ----
  void setInGame(bool enter) override;
  void clearWorld(bool clearChat);
  bool createLevelNodes();

  // ---- entering the world, level loading and teleport ----
  int OnA2CLoginSuccess(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPlayerTeleport(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  void loadBegin(int32_t mapId, void (CGame::*completion)());
  void LoadLevel(int32_t mapId, int32_t homeId, float x, float y, float z);
  void onSceneLoadProgress(int32_t units);
  void loadEnd();
  void onEnterMapLoaded();
  void onTeleportLoaded();
  void doTeleport(int32_t mapId, int32_t homeId, float x, float y, float z);
  // The pending-action step of the frame update: true while an action
  // waits (the rest of the update is then skipped).
  bool updatePendingAction(float frameSeconds);
  void clearPendingAction();
  // The player quits: pending action 4 holds the rest of the update until
  // the client ends, the waiting box closes, the system menu hides and the
  // main view quits.
  void quitGame() override;
  // The connection closed in the world: it is let go and a box says so;
  // its close takes the client back to the login.
  void onConnectError();
  void onDisconnect() override { onConnectError(); }

  // ---- the frame update ----
  // The sixteen steps, once per frame in the game stage.
  void update(uint32_t tickMs, float frameSeconds) override;
  void updateVehicles(float dt);
  void updatePlayers(float dt);
  void updateNPCs(float dt);
  void updateMercenaries(float dt);
  void updateCorpses(float dt);
  void updateFadeOut(float dt);
  void updateFadeIn(float dt);
  // ---- the hover (game_hover.cpp) ----
  // The mouse moved over the game view: the character under it becomes
  // the hovered one (m_pHilightChar) and glows, the one it left stops.
  // A held button with the mouse-steered camera turns the camera and
  // counts the drag instead; mode 25 picks nothing; then the area effect
  // and the operation's cursor.
  void onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons,
                   int32_t flag) override;
  // The mouse moved over the interface (and, from onMouseMove, over the
  // game view): the dialogs that follow the pointer while they show (the
  // battle bonus choice, the world map and the mini-map).
  void forwardMapMouse(int32_t x, int32_t y) override;
  // The battle bonus choice, while it shows, highlights the character
  // under the screen point ("CDlgBattleBonuds" "point", x in the high and
  // y in the low half).
  void pointBattleBonus(int32_t x, int32_t y);
  // The world map and the mini-map, each while shown, take the screen
  // point ("mouse", packed as for the battle bonus).
  void pointMaps(int32_t x, int32_t y);
  // Makes the character the hovered one (force: even when it already is):
  // the highlight, the head text and a lansquenet's lift follow it.
  void hoverCharacter(CClientCharBase* character, bool force);
  // A held button with the mouse-steered camera (the option byte): the
  // camera turns (and tilts in option 2), the cursor stays at the press,
  // and 50 pixels of movement make the press a drag.
  void steerCameraByMouse(int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t cameraOption);
  // The hovered character is a lansquenet raised by the hover.
  uint8_t m_bHilightLifted = 0;
  // ---- the cursor (game_cursor.cpp) ----
  // The cursor of the mode; in the hover modes the hovered character's
  // cursor and tooltip.
  void resetMouseOpCursor();
  // The hovered NPC's cursor by its NPC type (mode 0 only).
  void setCursorNPC(client::characters::CClientCharNPC* npc);
  // "Actor.isHostile"(user, character); false without a user or function.
  bool isHostile(CClientCharBase* character);
  void setCursor(int32_t type);
  // "PK.PKModeDlg:hide" and "Difficulty:hide", where the scripts have them.
  void hideModeDialogs();
  // A seat without a passenger, in the vehicle or a vehicle it carries.
  bool vehicleHasFreePlace(CClientCharBase* vehicle, int depth = 0);
  // The hovered NPC's effect, its manor prompt and its name tooltip.
  void showNpcHover(client::characters::CClientCharNPC& npc);
  // Whether the character may glow under the mouse: not a gathering node
  // the user cannot gather.
  bool canHighlight(CClientCharBase* character);
  // The camera distance by the wheel (amount: the signed wheel steps).
  void onMouseWheel(int32_t x, int32_t y, int32_t amount, uint32_t buttons, bool shift,
                    bool control) override;
  // ---- skill targeting (game_targeting.cpp) ----
  // The current mouse operation (MOUSEOPERATION_*: 11 use a skill, 14
  // identify, 15 bind-free, 16 add a skill property, 18 use an item).
  int32_t getMouseOperation() const { return m_nMouseOperation; }
  // Switches the mouse operation (nothing when it is the current one).
  // With updateInterface a new operation is marked pending, and 0 clears
  // the mark and the area selection's effects; every change resets the
  // operation's cursor.
  void SetMouseOperation(int32_t mode, bool updateInterface);
  // Starts a skill's area-target selection: the record keeps the state (3
  // from every caller), the source (its value in the low 16 bits, its kind
  // in the high 16 bits; kind 24: an item), the skill key (a skill's id in
  // the high 16 bits and its level in the low ones; an item's id), the
  // target-rule flags and the caster kind. Selection type 1 or 6 makes the
  // mouse operation 11 (a clicked character), 2 makes it 25 and 5 makes it
  // 28 (a ground point, whose effect then shows); any other type changes no
  // mode.
  void beginRegionSelect(uint8_t state, uint32_t source, uint32_t skillKey, uint8_t targetRules,
                         uint8_t casterKind, int32_t type);
  // Ends the selection: the mouse operation ends as after a click (mode 0,
  // its effects removed) and the state becomes 0.
  void endRegionSelect();
  uint8_t regionSelectKind() const { return m_nRegionSelectKind; }
  // The area-selection record a skill's selection keeps: the source value
  // and kind, the skill key (level in its low byte), the skill's
  // target-rule flags (0x02 players, 0x04 pets, 0x80 NPCs and monsters)
  // and the caster kind (0x7F the user, 0x7E its mercenary, 0x7D its
  // vehicle).
  struct RegionSelection {
    uint16_t sourceValue = 0;
    uint16_t sourceKind = 0;
    uint32_t skillKey = 0;
    uint8_t targetRules = 0;
    uint8_t casterKind = 0;
  };
  RegionSelection m_regionSelection;
  // The effects the selection shows: the ground effect's name (empty: none),
  // its id and radius, and the emission track's id (-1: none).
  struct RegionSelectEffects {
    std::string name;
    int32_t effectId = -1;
    double radius = 0.0;
    int32_t trackId = -1;
  };
  RegionSelectEffects m_regionEffects;
  // The caster of the selection's kind: the user, its mercenary or its
  // vehicle; null for none.
  CClientCharBase* regionSelectCaster() const;
  // The ground effect under the mouse (modes 25 and 28): "forbid_select"
  // out of range, "targetselect02" (28) or "region_select" (25) in range,
  // scaled by the skill's radius; in mode 28 the emission track too.
  void updateRegionSelectEffect() override;
  // What "SKILLEFFECT.getClientEffectEmissionDirParam" gives for a skill:
  // the effect name, the caster's point, the speed and whether the bone's
  // axis leads.
  struct EmissionParams {
    std::string name;
    int32_t point = 0;
    float speed = 0.0f;
    bool boneAxis = false;
  };
  // The point an emission of the skill from the caster meets; false when
  // the scripts give no well-formed parameters or the effect table no point.
  bool getEmissionTarget(uint16_t skillId, uint8_t level, CClientCharBase* caster,
                         orvix::math::Vector3f& point, EmissionParams& params);
  // The selected skill used at the chosen point; the selection ends unless
  // a vehicle casts.
  void confirmRegionSelect();
  // Both effects removed at once.
  void clearRegionSelectEffects();
  // One entry of a target list: the entity type (1 player, 2 NPC, 8
  // vehicle), the MPID and the distance from the user.
  struct TargetEntry {
    uint8_t type = 0;
    bxMPID id;
    float distance = 0.0f;
  };
  // The attackable characters within the distance whose direction from the
  // user lies within the half angle (degrees, at most 90) of its facing,
  // nearest first, an entry going before those of equal distance. The list
  // is reused by every call; empty without a user or the scripts'
  // "Actor.isHostile".
  const std::vector<TargetEntry>& SelectTargetList(float maxDistance, float halfAngleDegrees);
  // Tab's cycling through the hostile characters in front of the user and
  // through its team: the entry after the current target, else the first;
  // an empty list keeps the target.
  void selectNextHostileTarget();
  void selectNextTeamTarget();

  // ---- the game-view camera (game_camera_collision.cpp) ----
  // The first-person eye point: the user's eye bone plus 0.2 of its
  // facing; in a vehicle seat the seat's bone of the vehicle moved by the
  // seat's offset. Unchanged when no bone answers.
  void calculateCameraFPV(orvix::math::Vector3f& eye);
  // Pulls the camera in front of what lies between it and the look-at
  // target (at most nine pulls), then fades the user's model as the camera
  // comes near.
  void collideCamera(const orvix::math::Vector3f& target, orvix::math::Vector3f& camera);
  // The user's model faded by the camera's distance from its target: the
  // alpha over the configured fade length beyond the nearest sight, and
  // the model (with its shown pet) hidden at 0.01 or less.
  void fadeUserByCamera(float distance);
  // The camera offset turned to the user's facing (see the source).
  void alignCameraToUser(bool keepLength);
  // The view's ground under a point: a ray from 0.5 above it 10.0 down
  // into the level; -3.4028235e+38 without contact.
  float effectGroundHeight(float x, float y, float z) override;
  // The last alpha given to the user's model and whether the camera
  // shows it.
  float m_fUserCameraAlpha = 1.0f;
  bool m_bUserShownByCamera = true;

  // ---- the characters' boxes (game_char_bounds.cpp) ----
  // The world box (centre x, y, z, then half extents x, y, z) of every
  // player's, NPC's or vehicle's figure that has one, appended.
  void collectPlayerBounds(std::vector<std::array<float, 6>>& boxes) const;
  void collectNPCBounds(std::vector<std::array<float, 6>>& boxes) const;
  void collectVehicleBounds(std::vector<std::array<float, 6>>& boxes) const;
  // A clicked character becomes the user's target and a corpse's loot list
  // opens; a corpse out of reach is walked to first.
  void lootTarget(CClientCharBase* character);
  void contactCorpseForLoot(CClientCharBase* character, int32_t entityType, int32_t extra);
  // ---- loot (game_loot.cpp) and gathering (game_gather.cpp) ----
  // 1132: the corpse's loot right and its bag's entries; 1134: a bag's
  // entries alone. Nothing is stored for a corpse not in view (1132); an
  // entry whose item runs past its 90 bytes is skipped; a repeated (bag,
  // serial number) replaces the entry. -1 for a null or short message.
  int OnA2CLootRight(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CLootsInfo(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1133: the corpse's loot-empty flag; 1383: "LOOT.onResReleased" with
  // the bag, whose loot then goes. -1 for another length than 11 and 10.
  int OnA2CLootsEmpty(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CResReleaseCloseLoot(orvix::netio::NetInfo* info, const uint8_t* message,
                               uint32_t length);
  // 398, 402: a player's gathering starts (the user's with its wait bar)
  // and stops; 1349: the user's steal stops; 397: the hint of the code of
  // a refused gathering. -1 for a short message, before anything changes.
  int OnA2CBeginGather(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CStopGather(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CStopSteal(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CApplyErrorGather(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The hint key of a gathering error code ("GATHER_ERROR_NOSUCCESSD" for
  // a code without its own).
  static const char* gatherErrorKey(uint8_t code);

  // ---- skills and combat (game_skill_messages.cpp, game_battle.cpp,
  // game_skill_scripts.cpp) ----
  // 224, 772: a cast starts and ends (-1 for an unknown caster of 224).
  int onA2CSkillCast(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CSkillCastEnd(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 225: the effects on a target (-1 when the target is not in view).
  int OnA2CSkillEffect(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1121: a skill is used with its targets.
  int OnA2CUseSkill(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1123, 1124: a spell's delay and its break (-1 for a wrong length).
  int onA2CSpellDelay(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CSpellBroken(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1126: a chooser takes a target (-1 for a wrong length).
  int OnA2CTargetSet(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1150: a character's state (1 when the character is not in view).
  int onA2CEntityState(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1151, 1152: a character enters and leaves battle.
  int onA2CBattleStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CBattleEnd(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1160: integer properties of a character or of the user's pet.
  int onA2CEntityProInteger(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 260: the user's battle starts; the message is kept whole.
  int onA2CBattleInfo(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The cast-complete notice 771, sent when the cast's progress completes.
  void sendCastComplete();

  // ---- the timed use of an item (game_item_use.cpp) ----
  // 316, 774: a player's use of an item starts and ends; a player not in
  // view changes nothing.
  int OnA2CItemUse(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CItemUseEnd(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The use-complete notice 773, sent when the item use's progress completes.
  void sendItemUseComplete();

  // ---- NPC goods and teaching lists (game_npc_goods.cpp) and NPC dialogs
  // (game_npc_dialog.cpp) ----
  // 252: goods records and stock into the existing entries of a list from
  // its first index (an index the list lacks is logged and skipped); the
  // shop showing the list refreshes. -1 unless exactly 9 + 34 g + 3 s.
  int OnA2CNPCGoodsList(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1396: the list sized and the user's shop discount set, then the shop
  // of the NPC in contact (or the VIP shop) opens by the open mode and NPC
  // type. 1 for an NPC not in view or not in contact, -1 for a bad length
  // or an NPC type the open mode 0 does not know.
  int onA2CNPCGoodsListNormal(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1314: an NPC's discount; -1 for one not in view.
  int OnA2CNPCDiscount(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 256 and 258: a teacher's list for the NPC in contact (recipes only
  // from NPC type 22) to its teaching dialog, after the NPC's discount.
  int OnA2CNPCTeachSkillsList(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CNPCTeachRecipesList(orvix::netio::NetInfo* info, const uint8_t* message,
                               uint32_t length);
  // The script method "refreshTradeDlg": the shop's page redrawn while it
  // is shown and waits for no page.
  void refreshTradeDlg();
  // The shops' goods lists (the services', else the process's).
  cvdata::GoodsListManager& goodsLists() const;

  // The script method "NPCContact": 1 for the NPC in contact; out of reach
  // the user walks to it (the walk's answer); else the conversation opens
  // (0).
  int32_t NPCContact(client::characters::CClientCharNPC* npc, bool argument);
  // Opens (renew false) or renews the conversation with an NPC in view:
  // the dialog text of its greeting, service line and extra text, the
  // contact (state 8) and request 246; NPCs the scripts do not take go to
  // the user's own contact. False when refused.
  bool clickNPCSelectDialog(const bxMPID& npc, bool renew) override;
  // The text in the NPC dialog for the current contact, an NPC (whose
  // database id must be the id) or an item (the id); false, and a wrong
  // NPC contact cleared, otherwise.
  bool LuaNPCDialog(uint32_t id, const std::string& text);
  // The dialog text of an NPC: "|c0|" greeting, the service line block
  // unless the type is 2 or 40, then the scripts' extra text.
  std::string npcDialogText(client::characters::CClientCharNPC& npc);
  // 255: the conversation with the NPC in contact ends.
  int OnA2CNPCDialogClose(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 628: an NPC acts, walks, speaks, turns or stands; 1 for an NPC not in
  // view, -1 for a point that is no world coordinate.
  int OnA2CNPCAction(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1292: an NPC's coma flag; -1 for one not in view.
  int OnA2CNPCComa(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);

  // ---- items (game_items.cpp), professions, enchanting and stalls
  // (game_crafting.cpp), trade and gifts (game_trade.cpp) ----
  // 340: a player shows another equipment set; the user's goes to the
  // equipment dialog, another player's to its looks.
  int OnA2CEquipChange(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 341, 342: a player puts an item on and takes one off.
  int OnA2CItemEquip(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CItemUnequip(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1264: a player's equipment records into its 28 positions (-1 for a
  // player not in view); a position of 28 or more is logged and skipped,
  // a record that reads as nothing ends the walk.
  int OnA2CEquipData(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 308, 349, 350: the bank opens with its list; its deposits and
  // withdrawals.
  int OnA2CItemBank(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CItemDeposit(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CItemWithdraw(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 355: another player offers a pet; the box's buttons send 356.
  int OnA2CItemGivePet(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1266: a used item's effect on a player, one script call per effect
  // slot (-1 for another length than 14 or a player not in view).
  int onC2AUseItemEffect(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The item scripts' tooltip slot: set for an inventory slot, cleared.
  void setItemExtraPrompt(uint32_t slot);
  void clearItemExtraPrompt();
  // Whether the user may take the monster book's teleport; the reason or
  // the crystals' text goes into text (left alone without a user).
  bool checkBookTeleport(std::string& text);

  // 410, 407, 1313: a player's making starts, ends with its result, is
  // cancelled.
  int OnA2CMakeStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CProfessionStop(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CProfessionMakeCancel(orvix::netio::NetInfo* info, const uint8_t* message,
                                uint32_t length);
  // 404, 414: a player starts enchanting and disenchanting.
  int OnA2CEnchantStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CDisenchantStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 415, 418, 420, 421: the user's profession records.
  int OnA2CProfessionExp(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CProfessionExpLimit(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CProfessionSubType(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CProfessionAddRecipe(orvix::netio::NetInfo* info, const uint8_t* message,
                               uint32_t length);
  // 500, 502 (-1 for a player not in view), 499, 507 (-1 when the user is
  // neither side): stalls open, close, fail to open and sell.
  int OnA2CStallStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CStallCancel(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CStallStartError(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CStallSaleOut(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // An enchanting or disenchanting player: the sound at its place; the
  // user's dialog starts its bar by the port's operation; the player casts
  // with the crafting action, unless another player already casts.
  void startCraftAction(CClientCharBase& player, int64_t sound,
                        void (GameDialogPort::*startProgress)());

  // Asks the target to trade (171) when near, else walks the user to it
  // with the trade remembered for the arrival; false with the refusal's
  // hint.
  bool requestTrade(CClientCharPlayer* target);
  // Opens the give dialog for the target with the picked item, or runs
  // the proposal script for a proposal item; false with the refusal's
  // hint.
  bool Give(CClientCharPlayer* target);
  // 172: another player asks to trade (a blacklisted one is refused at
  // once); 174: the trade starts; 352: another player offers a gift (-1
  // for a giver not in view or amounts that make no offer).
  int OnA2CTradeRequest(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CTradePlayerStart(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int OnA2CPlayerGive(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The question boxes of other players' trade, gift and pet offers.
  AnswerBoxes& answerBoxes() { return m_answerBoxes; }
  // Sends an answer or a request to another player's side whole.
  void sendPlayerRequest(const std::vector<uint8_t>& bytes);
  // The item table's record of an id (see GameServices::itemInfo).
  const zephrin::ItemInfoClient* itemInfo(uint32_t itemId) const;
  // The information card's refresh when it shows the player: its
  // equipment, and with withSet the player's shown set.
  void refreshInfoCardEquip(const bxMPID& player, const CClientCharBase& character, bool withSet);

  // 223 for the skill of the area selection on the target (none: no
  // target) with the pet slot; true when sent.
  bool requestSkillOnTarget(CClientCharBase* target, uint8_t petSlot);
  // The cool-down groups of a skill from "SKILLEFFECT" (0 when the scripts
  // give no number).
  int32_t getSkillCDID(uint16_t skillId, uint8_t level, CClientCharBase* character);
  int32_t getSkillGCDID(uint16_t skillId, uint8_t level);
  // What the user's cool-down record of the id says is left (0 without a
  // user, a record or an answer).
  double getCDRemain(int32_t cooldownId);
  // The per-frame script calls of the cool-downs and bars; "Title" and
  // "lua_buffer" once a second of the tick.
  void updateScriptFrames(uint32_t tickMs, float frameSeconds);
  // The interface as a battle starts.
  void enterBattleInterface();
  // A random NPC-information record when it is a monster's (type 211),
  // else null.
  const zephrin::NPC_In_Map* getRandomMobTemplate() const;
  // The battle information kept from the last 260, and the battle-start
  // effect's id (-1 none).
  const std::vector<uint8_t>& battleInfo() const { return m_pBattleInfo; }
  std::vector<uint8_t> m_pBattleInfo;
  int32_t m_nBattleStartEffect = -1;
  // Whether the item mall was open when the battle started, and whether
  // the interface layout was saved once.
  uint8_t m_bMallWasOpen = 0;
  uint8_t m_bLayoutSaved = 0;

  // ---- tool-bar buttons and dialog toggles ----
  void OnDlgMainToolbarBtnBrellBird();
  void OnDlgMainToolbarBtnSoul();
  void OnDlgMainToolbarBtnCommunity();
  void OnDlgMainToolbarBtnGuild();
  // Each shows its dialog when hidden and hides it when shown.
  void toggleSkillDlg();
  void OpenItemDlg();
  void toggleEquipDlg();
  void OpenPetDlg();
  void toggleSystemDlg();

  // ---- keys (game_keys.cpp) ----
  // Escape, once the interface has passed it on: a cast in progress is
  // cancelled (request 1125); then the focused chat input takes the key,
  // else the front-most shown dialog that is not pinned closes, else the
  // system menu opens or closes. Nothing without a user.
  // The other keys of the game view: the mini-map zoom, chat (Alt+R,
  // Alt+S), duel and give modes (Alt+J, Alt+A), the PK mode (Ctrl+A), Tab's
  // targets; on release Ctrl ends an operation, Alt+Z hides the interface,
  // Alt+L, Alt+X and F10, and the movement keys' bits.
  void OnKeyDown(uint32_t key) override;
  void OnKeyUp(uint32_t key) override;
  // A remembered target becomes the user's again while it still exists.
  void reselectTarget(const client::characters::UserTargetMemory& memory);
  // Every key down but Escape.
  void onViewKeyDown(uint32_t key);
  // Whether the view holds either key down.
  bool keyHeld(uint32_t first, uint32_t second) const;
  void toggleQuestDlg();
  void toggleProfessionDlg();
  void toggleWorldMap();

  // ---- display options and labels ----
  void updateUserNameShow(int32_t value);
  void updatePlayersNameShow(int32_t value);
  void updateNPCsNameShow(int32_t value);
  void updateVehiclesNameShow(int32_t value);
  void updateTeamLabels();
  void setShowOtherPlayer(bool show);
  void applyShadowSetting(int32_t value);
  void updateCharLabels();
  // The view's calls: the four name options in turn, the labels, the
  // shadow setting.
  void updateNamesShow(int show) override;
  void updateLabels() override { updateCharLabels(); }
  void setShadowSetting(int32_t value) override { applyShadowSetting(value); }

  // The dialogs of the frame update's dialog step, in order.
  struct DialogRow {
    const char* name;
    enum When : uint8_t { Created, Shown, Always } when;
    enum Argument : uint8_t { None, FrameTime, Zero } argument;
  };
  static const std::array<DialogRow, 38>& dialogRows();

  // ---- messages ----
  // The handler of every message whose target is the game object; begins
  // with the game-stage guard of the guarded rows.
  int handleMessage(uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message,
                    uint32_t length);

  // ---- script values ----
  // False, with an Info line, for a value that is not finite or not above
  // 0; the old value stays.
  bool setCharDisappearTime(double seconds);
  // False, with an Info line, for a value that is not finite.
  bool setNPCCorpseGoDownSpeed(double speed);
  float fadeOutTime() const { return m_fFadeOutTime; }
  float sinkSpeed() const { return m_fSinkSpeed; }
  bool CameraFollowUser();
  void ChangeAmbient(float r, float g, float b);
  orvix::engine::Node* GetNlevelconfig();

  // ---- camera ----
  // Index -1 takes the user's figure byte; the offset turns to the user's
  // facing.
  void setCameraPreset(int32_t index);
  void updateViewTransform();

  // ---- view ----
  bool hasLocalPlayer() override { return m_pUser != nullptr; }
  bool localPlayerPosition(orvix::math::Vector3f& out) override;

  // ---- the character world ----
  CClientCharBase* GetUser() override;
  CClientCharBase* LookupChar(const bxMPID& id) override;
  CClientCharBase* playerById(const bxMPID& id) override;
  CClientCharBase* mercenaryById(const bxMPID& id) override { return lookupMercenary(id); }
  CClientCharBase* playerByDBID(uint32_t dbid) override;
  // The players of the player map, the local player left out.
  void forEachPlayer(const std::function<void(CClientCharBase& player)>& visit) override;
  int32_t getLevel() override { return GetLevelID() < 0 ? 0 : GetLevelID(); }
  int32_t getStage() override;
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase* owner) override;

  // ---- what movement asks of the game (game_movement.cpp) ----
  // The camera offset turns about +Y by the angle and the view follows.
  void rotateCamera(float angle) override;
  bool cameraDirection(orvix::math::Vector3f& direction) override;
  // m_fLevelFloor while a level is loaded.
  bool levelFloor(float& y) override;
  // The maximum level of message 1386 (game_max_level.cpp).
  int32_t maxPlayerLevel() override;
  // Through the connection, in a relay while in the world.
  void sendRequest(const uint8_t* bytes, uint32_t length) override;
  // The current map record's navigation mesh and "canautomove".
  bool canAutoMove() override;
  // The maps table's record of the current map.
  const cvdata::MapInfo* currentMapInfo() override { return m_pLevel; }
  // ---- the local player's regions (game_regions.cpp) ----
  // The main view's background music takes the region's list; battle
  // music that plays goes on (one Info line names the list's first file).
  void switchRegionMusic(const std::vector<std::string>& playlist) override;
  // The small map's region row, through the dialog port.
  void showSmallMapRegion(const char* name, const char* prompt, uint32_t colour) override;
  std::vector<orvix::math::Vector3f> findPath(const orvix::math::Vector3f& start,
                                              const orvix::math::Vector3f& end) override;
  bool isOnMesh(const orvix::math::Vector3f& point, float tolerance) override;
  bool navMeshHeight(const orvix::math::Vector3f& point, float& y) override;
  bool hasNavMesh() override;
  bool terrainHeight(const orvix::math::Vector3f& position, float& y) override;
  bool hasWater(float x, float z) override;
  // The ground under (x, z) near the reference height y: the terrain's,
  // else the navigation mesh's, else y itself when neither answers.
  float getGroundHeight(float x, float y, float z);
  // The world map's "setUserDirAngle", the direction packed (packFloatPair).
  void setUserDirAngle(float x, float z) override;
  void onMapWalkStarted(const orvix::math::Vector3f& start,
                        const orvix::math::Vector3f& target) override;
  // The NPC-information record of the id; null without one.
  const zephrin::NPC_In_Map* GetNPCInfo(int32_t id) const;
  // ---- what the NPCs ask of the game (game_npc_world.cpp) ----
  // The NPC information of the database id from its record (the monster
  // of value 1's upper half, value 2's functions, the description kind,
  // the body width); null without a record. The answer stays valid until
  // the same id is asked again.
  const client::characters::NpcWorldInfo* npcInfo(uint32_t dbid) override;
  // A gathering node (an NPC of NPC type 4 whose record has kind 33) can
  // be gathered when the inventory holds its tool; false for anything
  // else.
  bool canGatherNode(client::characters::CClientCharNPC& node) override;
  // The bag's loot leaves m_mapItemBySN.
  void removeLootBag(const bxMPID& bag) override;
  // The NPC's quest marks and map dot are refreshed, as when it appears.
  void onNpcFactionChanged(client::characters::CClientCharNPC& npc) override;
  // CheckNPCQuestState for the map's own NPC of the NPC's MPID (nothing
  // for one the map does not hold), or for null.
  void refreshNpcQuestMarks(const client::characters::CClientCharNPC* npc);
  // ---- what the local player's properties ask (game_user_properties.cpp) ----
  // CheckNPCQuestState for the map's own NPC (all NPCs for null).
  void checkNpcQuestState(client::characters::CClientCharNPC* npc) override;
  // The NPC and player name refreshes of the display options.
  void refreshNpcNames() override;
  void refreshPlayerNames() override;
  // The NPCs' names, whose colours follow the level difference to the
  // user, are drawn again.
  void onUserLevelChanged() override;
  // ---- the NPC dot map and quest tags (game_npc_dots.cpp) ----
  // After each map load: the dot map (none: no dots) emptied and
  // "WorldMap.clearNpcDots" called; npc.xml read once into m_mapNPCInfo,
  // each row told to "Task.addNPCToTaskList"; a dot for each NPC of the
  // level or its base map that the map shows, and every NPC told to
  // "WorldMap.addNpcToList". False, with its Info line and no dots, when
  // npc.xml cannot be opened or has no root.
  bool addNpcToDotMap(orvix::engine::GUI_dotmap* dots);
  // The icon of an NPC by its type, quest tag ("Task.onNPCShowTag") and,
  // for a monster, its rank; never null.
  const char* getNPCIconName(uint32_t databaseId, int32_t npcType, int32_t rank);
  // The same icon for a quest tag already asked (the NPC's last
  // "Task.onNPCShowTag", -1 for none): the scripts are not asked again.
  const char* npcIconForTag(int32_t questTag, int32_t npcType, int32_t rank);
  // The NPC's quest tag asked again; with null or a gathering or crafting
  // node, every NPC's tag, small-map dot image and gathering effect, then
  // the quest log's content.
  void CheckNPCQuestState(client::characters::CClientCharNPC* npc);
  // The current map record's base map; -1 without a level.
  int32_t GetMapBaseID() const;
  // "WorldMap.addNpcToList" with the seven values, when the scripts have it.
  void luaAddNpcToList(int32_t npcId, int32_t mapId, float x, float z, float y, int32_t value,
                       bool flag);
  // The NPC ids of npc.xml rows whose coordinates were no finite numbers.
  std::set<int32_t> m_setNpcWithoutPlace;
  // The record of the current map; null without one.
  cvdata::MapInfo* levelRecord() const { return m_pLevel; }

  // ---- the characters' bodies (game_char_looks.cpp) ----
  // The character hangs under the parent node and shows the look (and the
  // look record when given): its own model, placed by its own update.
  void showCharLook(CClientCharBase* character, orvix::engine::Node* parent, uint32_t look,
                    const uint8_t* lookRecord);
  // The node the character's model hangs under; null before its first
  // look.
  orvix::engine::Node* shownModelNode(const CClientCharBase& character) override;
  bool isHostile(CClientCharBase& character) override { return isHostile(&character); }
  CClientCharBase* lookupCharByType(uint8_t type, const bxMPID& id) override {
    return LookupChar(type, id);
  }
  CClientCharBase* mouseOverChar() override { return m_pHilightChar; }
  bool showAllNames() override { return m_bShowAllNames; }

  // ---- the local player's contacts and requests (game_user_contact.cpp) ----
  // The contact of an NPC (NPCContact); the NPC dialog text; the team,
  // trade, duel and battle-audience requests; boarding and leaving a
  // vehicle, its room and contact distance; the NPC of a database id; a
  // message box or question; whether the world map is shown.
  void contactNPC(CClientCharBase* npc, bool flag) override;
  bool luaNpcDialog(uint32_t npcDBID, const std::string& text) override;
  bool teamRequest(CClientCharBase* player) override;
  bool tradeRequest(CClientCharBase* player) override;
  bool pkRequest(CClientCharBase* player, int32_t mode) override;
  bool battleAudienceRequest(CClientCharBase* player) override;
  void enterVehicleAboard(const bxMPID& vehicle) override;
  void leaveVehicleAboard() override;
  bool canBoardVehicle(CClientCharBase& vehicle) override;
  float vehicleContactDisSq(CClientCharBase& vehicle) override;
  CClientCharBase* npcByDBID(uint32_t dbid) override;
  void messageBox(const std::string& text, std::function<void()> confirmed) override;
  bool worldMapShown() override;

  // ---- guild logs, manor records and faction positions (game_guild_logs.cpp) ----
  // The body rows of the guild storage's logs: the plain functions of
  // game_guild_logs.h, which need no game object.
  int guildItemLogBody(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int guildGoldLogBody(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // "Manor.addManorRecord" once without arguments, then once per record
  // with one table filled anew; 1 (not handled) after its work, -1 unless
  // the message is exactly 3 + 44 n bytes.
  int onLog2CManorRecord(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The positions of the user's side, each to
  // "Battlefield.updateMemberDotPos" while the user is in battle (else
  // dropped, 0); -1 on a bad length.
  int onA2CFactionMemberPos(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CFactionPlayerPos(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The temporary faction of a character in view (none in view: nothing,
  // 0); -1 below 13 bytes.
  int OnA2CTempFaction(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // ---- end of guild logs, manor records and faction positions ----

  // ---- the dialog reset (game_dialog_reset.cpp) ----
  // Whether the game hid its dialogs at a battle's start and the world has
  // not been reset since: the NPC dialogs then hide without ending the
  // contact. clearWorld clears it.
  bool isDialogReset() const;
  // ---- end of the dialog reset ----

  // ---- fields (declaration order of the field table) ----
  CClientCharUser* m_pUser = nullptr;
  uint32_t m_nBookTeleportCrystals = 1;
  uint8_t m_bNodeDetachPending = 0;
  float m_fNodeDetachDelay = 0.0f;
  NodeRef m_refNodeDetach;
  uint32_t m_nWorldWordA = 0;
  uint8_t m_nWorldWordB = 1;
  float m_fLoadStart = 0.0f;
  CharMap<CClientCharPlayer> m_mapPlayer;
  uint8_t m_bShowOtherPlayer = 1;
  uint8_t m_bShowOtherPet = 1;
  CharMap<CClientCharBase> m_mapNPC;
  uint8_t m_bWorldFlag = 1;
  std::list<std::pair<CClientCharBase*, float>> m_listFadeOut;
  std::map<CClientCharBase*, float> m_mapFadeIn;
  // The appearance records of the players seen, by database id; kept until
  // the game object goes.
  std::map<uint32_t, std::unique_ptr<PlayerAppearPackRead>> m_mapAppearDetail;
  // The loot of the bags seen, by bag and entry number.
  std::map<bxMPID, std::map<uint8_t, zephrin::LootInfo>> m_mapItemBySN;
  // The script-buff record of the last character that came into view.
  zephrin::LuaBuff_Appear_Cache m_luaBuffAppear;
  // The length of the last frame the update ran, in seconds.
  float m_fLastFrameSeconds = 0.0f;
  float m_fFadeOutTime = 0.4f;
  CharMap<CClientCharBase> m_mapCorpse;
  float m_fSinkSpeed = 0.1f;
  int32_t m_nLevelId = -1;  // the level record's first word; -1 without a level
  int32_t m_nHomeID = -1;
  NodeRef m_lpNodeLevel;
  NodeRef m_lpNodeNPC;
  NodeRef m_lpNodePlayer;
  NodeRef m_lpNodePet;
  NodeRef m_lpNodeEffect;
  std::unique_ptr<cvgame::level::CLevelEnvLink> m_pLevelEnv;
  uint8_t m_bCameraHold = 0;
  // The world entry came before its level's configuration was found.
  bool m_bStartViewPending = false;
  orvix::engine::Camera m_camera;
  float m_fLevelFloor = 0.0f;
  uint8_t m_bPendingFlag = 0;
  uint32_t m_nPendingAction = 0;
  float m_fPendingDelay = 0.0f;
  orvix::math::Vector3f m_vCameraOffset{-5.4f, -2.7f, -5.4f};
  float m_fViewScale = 1.0f;
  float m_fCameraHeight = 0.0f;
  int32_t m_nMouseOperation = 0;
  // A mouse operation waits for its click.
  uint8_t m_bMouseOperationPending = 0;
  // The NPC-information table by NPC id.
  std::map<int32_t, zephrin::NPC_In_Map> m_mapNPCInfo;
  // The NPC information last given for each database id (npcInfo).
  std::map<uint32_t, client::characters::NpcWorldInfo> m_npcWorldInfo;
  uint8_t m_nRegionSelectKind = 0;
  uint32_t m_nInputFlags = 0;
  uint8_t m_bInputFlag = 0;
  int32_t m_ptMouse[2] = {};
  float m_fRightHeld = 0.0f;
  int32_t m_ptButtonDown[2] = {};
  float m_fLeftHeld = 0.0f;
  uint8_t m_bRightDrag = 0;
  uint8_t m_bLeftDrag = 0;
  uint8_t m_bThirdDrag = 0;
  uint32_t m_nViewMode = 0;
  uint8_t m_bLevelLoaded = 0;
  int32_t m_nLoadUnits = 0;
  float m_fLastValue = -1.0f;
  uint8_t m_bGuiWasShown = 0;
  CClientCharBase* m_pHilightChar = nullptr;
  // Every character's name shows while it is set.
  bool m_bShowAllNames = false;
  uint32_t m_nPublicChannelInterval = 5000;
  uint32_t m_nCurMapChannelInterval = 5000;
  uint8_t m_bRestoreChat = 0;
  int32_t _nOperateMode = 0;
  std::map<bxMPID, CClientCharBase*> m_mapMercenary;
  CharMap<CClientCharBase> m_mapVehicle;
  NodeRef m_lpNodeVehicle;
  int32_t m_firstPress[2] = {};
  uint8_t m_bFirstPressSet = 0;
  uint32_t m_nPositiveAxis = POSITIVE_AXIS_Z;
  uint32_t m_nMaxPlayerLevel = 100;
  // The user's two end times (seconds of the tick clock).
  uint32_t m_nLastSlowScriptTick = 0;
  uint32_t m_nLastPlayerTimerTick = 0;
  uint64_t m_nUserEndTimeA = 0;
  uint64_t m_nUserEndTimeB = 0;
  struct PendingTeleport {
    int32_t mapId = 0;
    int32_t homeId = 0;
    orvix::math::Vector3f position;
    int32_t effectId = -1;  // the effect table's -1: none
  } m_pendingTeleport;
  cvdata::MapInfo* m_pLevel = nullptr;  // the maps table's record of the current map
  // The question box of a resurrection offer; null when none is pending.
  orvix::engine::CMsgBox* m_pResurrectBox = nullptr;
  // The question boxes of trade, gift and pet offers (they go with the game).
  AnswerBoxes m_answerBoxes;
  uint8_t m_bCoinHintSuppressed = 0;
  uint8_t m_bPetLevelHintSuppressed = 0;
  uint8_t m_bNpcSwitch = 0;

  // ---- script buffs (game_script_buffs.cpp) and reward and account
  // notices (game_rewards.cpp) ----
  // 1323, 1324: the buff record read into the table that
  // "lua_buffer.getAcceptBuffData" answers (the full record for a gain, the
  // masked fields for an update), then "lua_buffer.onA2CLuaBuffGain" or
  // "onA2CLuaBuffUpdate" with the entity (type and MPID object; the gain's
  // source too). -1 for a short message, no table or a record that does not
  // decode, with its line; nothing is called then.
  int onEntityLuaBuffGain(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onEntityLuaBuffUpdate(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1325 (exactly 12 bytes): "lua_buffer.onA2CLuaBuffLost"(type, MPID,
  // buff number).
  int onEntityLuaBuffLost(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // Each of the reward handlers does nothing and answers 0 without a user.
  // 1341, 1342, 1343: the user's reward record decoded, or its daily or
  // weekly part reset; then "Encourage.onEncourageDataChange"(-1).
  int onA2CEncourageRecord(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CResetEncourageDailyRecord(orvix::netio::NetInfo* info, const uint8_t* message,
                                     uint32_t length);
  int onA2CResetEncourageWeeklyRecord(orvix::netio::NetInfo* info, const uint8_t* message,
                                      uint32_t length);
  // 1345 (at least 4 bytes): the reward's flag set, or the hint
  // "GIVE_ENCOURAGE_FAILED"; then "Encourage.onSelectEncourage"(index).
  int onA2CSelectEncourageRet(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1259 (exactly 6 bytes): the new rewards' marks from the first to the
  // last index cleared.
  int onA2CRestNewEncourage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // 1362 (exactly 14 bytes): the week's and the day's resets when the
  // user's day base is below the week and day numbers, then
  // "Encourage.onEncourageDataChange"(-1). The day base stays.
  int onA2CNormalDailyBaseReset(orvix::netio::NetInfo* info, const uint8_t* message,
                                uint32_t length);
  // 1413 (at least 18 bytes): the four account values, then
  // "Encourage.onRechargeDataChange"() when the scripts have it.
  int onA2CAccountPoints(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);

  // ---- script messages ----
  // A fragment of a script message of the game server (795), the scene
  // server (1229) or the third route (1364), joined in that route's
  // joiner. A complete payload becomes the global table "AcceptMsg" and
  // "NMSG_Accept" is called; -1 for a refused fragment, else 0.
  int onA2CLuaMessage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onSR2CLuaMessage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onM2CLuaMessage(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  ScriptMessageJoiner m_luaMsgGameServer{"[CGame::onA2CLuaMessage]"};
  ScriptMessageJoiner m_luaMsgSceneServer{"[CGame::onSR2CLuaMessage]"};
  ScriptMessageJoiner m_luaMsgThirdRoute{"[CGame::onM2CLuaMessage]"};

  // ---- state notices (game_state_notices.cpp) ----
  // A failed gain, the new-mail sign (at least 9 bytes), the text-message
  // settings (exactly 1266), the resets of instanced maps (1309 exactly 4;
  // 1236 answers 1), the question whether to keep an instance record
  // (exactly 6) and its saving (exactly 4), the home point bound to an
  // item (at least 19, at a world coordinate), an NPC's activity tools (at
  // least 14) and a summons (exactly 106); -1 for what they refuse.
  int onA2CPlayerFailedGain(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CMailNewMailSign(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CSmsSetup(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CResetAllMapImplsSucceed(orvix::netio::NetInfo* info, const uint8_t* message,
                                   uint32_t length);
  int onM2CResetMapImpl(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onPlayerEnterImplHaveRecord(orvix::netio::NetInfo* info, const uint8_t* message,
                                  uint32_t length);
  int onPlayerImplRecordSaved(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CSetHome(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onA2CActivityTools(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  int onVipSummonRequest(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length);
  // The instance question's answers: keep (1311 with 1, then the saved
  // hint with the user's map) or drop (1311 with 0).
  void onKeepImplRecord();
  void onDropImplRecord();
  // A summons box's answers with the box's own 76-byte answer: accepting
  // in battle refuses with "SITUATION_NO_BATTLE".
  void onAcceptSummon(const std::vector<uint8_t>& reply);
  void onRefuseSummon(const std::vector<uint8_t>& reply);
  // A text message to the recipient (792); nothing for a null or empty
  // text.
  void requestSendSms(uint32_t recipient, const char* text);
  // The user's text-message settings; null without a user.
  zephrin::CSmsSetup* smsSetup();
  // The NPC service dialogs hidden and the mail dialogs closed, by role;
  // the manufacture dialog closes once its making ends.
  void closeNpcServiceDialogs();
  void sendKeepImplRecord(uint8_t keep);
  void sendSummonAnswer(uint8_t answer, std::vector<uint8_t> reply);
  // ---- end of state notices ----

  // ---- main tool bar buttons ----
  // The inventory, the quest log, the system menu, the skill book and the
  // equipment each shown when hidden and hidden when shown; the team
  // window through "TeamManager.showHideTeamDlg" when there is a user;
  // the soul swap through "soulsystem.showSwap".
  void OnDlgMainToolbarBtnItem() { OpenItemDlg(); }
  void OnDlgMainToolbarBtnQuest() { toggleQuestDlg(); }
  void OnDlgMainToolbarBtnTeam() { showHideTeamDlg(); }
  void OnDlgMainToolbarBtnSystem() { toggleSystemDlg(); }
  void OnDlgMainToolbarBtnSkill() { toggleSkillDlg(); }
  void OnDlgMainToolbarBtnCharater() { toggleEquipDlg(); }
  void OnDlgMainToolbarBtnSoulExp() { OnDlgMainToolbarBtnSoul(); }
  // ---- end of main tool bar buttons ----

 private:
  // The level's navigation: the old record's mesh goes, the new map's
  // record is taken and its mesh loaded. The characters then collide with
  // the collision space above the level node.
  void releaseLevelRecord();
  void sendCancelCast(uint32_t skillId);
  void loadLevelRecord(int32_t mapId);
  void useLevelCollision();
  void deleteCharacter(CClientCharBase* character);
  template <class Map>
  void deleteAll(Map& map);
  void attachGroups(bool attach);
  void setScriptGlobal(bool set);
  void applyVisibility(CClientCharBase* player, bool playerForm);
  void sendResurrectionAnswer(uint8_t answer);
  float nowSeconds() const;
  void advanceLoading(int32_t percent);
  void sendMapLoaded(uint8_t afterEntry);
  void pointCameraAt(const orvix::math::Vector3f& target);
  // The world entry's camera: the level's fixed view when its configuration
  // names one (its "CamerEye" and "CamerAt" apart), the camera offset then
  // taking the view's direction and length so that following the user
  // keeps it; else the preset's offset pointed at the target. A level whose
  // configuration is not found yet gets it on the frame that finds it.
  void pointStartCamera(const orvix::math::Vector3f& target);
  bool levelFixedView(orvix::math::Vector3f& eye, orvix::math::Vector3f& at) const;
  orvix::math::Vector3f groundUnder(const orvix::math::Vector3f& point) const;
  void reenterKeepingUser(const EntryFields& entry);
  void enterAsNewUser(const EntryFields& entry);
  // The new user's body: the record's look and look record under the
  // players' node.
  void showUserLook(const uint8_t* lookRecord, uint8_t look);

  GameServices services_;
  std::unique_ptr<GameViewPort> ownedView_;  // the port onView made
  // The port whose operations answer neutrally, for services without one.
  mutable std::unique_ptr<GameDialogPort> ownDialogPort_;
  // The record a game made alone keeps; the record handed over otherwise.
  std::unique_ptr<zephrin::PlayerData> m_ownUserRecord;
  zephrin::PlayerData* m_pUserRecord = nullptr;
  static_assert(sizeof(zephrin::PlayerData) == kUserPropertyBytes);
  CharParamLoadState charParams_;
  std::set<uint16_t> hookReported_;
  // When each unknown entity type was last logged (milliseconds).
  mutable std::map<uint8_t, uint32_t> m_entityTypeLogged;
};

// Registers the tables "MOUSEOPERATION", "CURSORTYPE", "OPERATE_MODE" and
// "KEY_FLAG", the four POSITIVE_AXIS_* constants, the script classes
// "q5Image" and "CGame" and the free functions of the game object
// ("ResetUserPos", "SetUpdateSpeed", "SetViewFrustumPlane" among them) in
// the state; the classes only once per state.
void registerGameScript(lua_State* L);

// The binding's registration into step 10 of the master registration
// (once per process).
void installGameLuaBinding();
// The free functions for characters, monsters and experience ("GetUser",
// the lookups, "getMoveToNPCDisByType", ...) in the current state, and
// their place in the first group of the client functions (once per
// process).
void registerGameCharFunctions();
void installGameCharFunctions();
// The free functions for the local player's name and account, the pets'
// compound pairs, the team portraits, the info card and the skill book's
// enchant entries and buffs, in the first group of the client functions
// (once per process); and in the current state alone.
void installGamePlayerFunctions();
void registerGamePlayerFunctions();
// The player pop-up menu's target for "GetPopMenuTargetPlayer", which the
// shell sets once the menu is there (empty: the function notes its name
// and answers nil).
void setPopMenuTargetSource(std::function<CClientCharBase*()> source);
// The game object as a script value, and back (null when the value is no
// game object).
void pushGameObject(lua_State* L, CGame* game);
CGame* gameObjectOf(lua_State* L, int index);

// The process's registration points, which the parts that fill them set.
GamePoints& gamePoints();

// The game object that the free script functions act on (the last one
// constructed and not yet destroyed), or null.
CGame* currentGame();

// The current game's local player, whether its dialogs are being reset, and
// a request sent through its connection: null, false and nothing without a
// game.
CClientCharUser* currentUser();
bool currentDialogReset();
void sendToCurrentGame(const uint8_t* bytes, uint32_t length);

}  // namespace cvgame::world
