#pragma once
// What the characters need of the game around them, without depending on
// the game object: the local player, lookups by entity id, the game stage,
// the level record, the position hook and the list of scene effects that
// hang on characters. The game object implements it and sets it at
// start-up; until then, and whenever it is cleared, an empty world answers
// nothing and writes one Info line per operation and run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/vector3f.h"

namespace cvdata {
class MapInfo;
}
namespace orvix::engine {
class Node;
}

namespace client::characters {

class CClientCharBase;
class CClientCharNPC;

// What the world knows of an NPC by its database id.
struct NpcWorldInfo {
  uint16_t monsterId = 0;     // monster record of the NPC's look and race
  uint32_t functionWord = 0;  // the NPC's functions
  uint32_t kind = 0;          // the NPC's description kind
  float bodyWidth = 0.0f;
};

// The information of an NPC from the values of its npc.xml row: the
// monster record is the upper 16 bits of value 1, the functions are value
// 2, the kind is the description type.
NpcWorldInfo MakeNpcWorldInfo(int32_t value1, int32_t value2, int32_t descriptionType,
                              float bodyWidth);

// The game stage in which the world is shown and played.
inline constexpr int32_t kGameStageInGame = 4;

class CharacterWorld {
 public:
  virtual ~CharacterWorld() = default;
  // The local player; null while there is none.
  virtual CClientCharBase* GetUser() = 0;
  // The world character with the id; null when the world has none.
  virtual CClientCharBase* LookupChar(const orvix::kernel::bxMPID& id) = 0;
  // The level being played; 0 while none is loaded.
  virtual int32_t getLevel() = 0;
  // The game stage (4 in game).
  virtual int32_t getStage() = 0;
  // A world character moved to a new position.
  virtual void onCharPositionChanged(CClientCharBase* character) = 0;
  // Removes every record of the scene effects attached to characters whose
  // owner is the character, taking its node out of the scene.
  virtual void removeAttachedEffects(const CClientCharBase* owner) = 0;

  // The player and the mercenary with the id; null when the world has
  // none. They answer nothing, with one Info line per operation and run,
  // until the game object overrides them.
  virtual CClientCharBase* playerById(const orvix::kernel::bxMPID& id);
  virtual CClientCharBase* mercenaryById(const orvix::kernel::bxMPID& id);
  // The player with the database id; null when the world has none. It
  // answers nothing, with one Info line per run, until the game object
  // overrides it.
  virtual CClientCharBase* playerByDBID(uint32_t dbid);
  // Visits every other player in the world (the local player not among
  // them). It visits none, with one Info line per run, until the game
  // object overrides it.
  virtual void forEachPlayer(const std::function<void(CClientCharBase& player)>& visit);
  // The NPC information of a database id; null without one.
  virtual const NpcWorldInfo* npcInfo(uint32_t dbid);
  // Whether the local player can gather at the node.
  virtual bool canGatherNode(CClientCharNPC& node);
  // The loot bag leaves the loot-bag index.
  virtual void removeLootBag(const orvix::kernel::bxMPID& bag);
  // An NPC's faction changed: its quest marks and map entry follow.
  virtual void onNpcFactionChanged(CClientCharNPC& npc);
  // What the local player's properties ask: the quest signs of the NPC
  // (all NPCs for null), the head names of all NPCs and of all players,
  // and what shows by the player's level, refreshed.
  virtual void checkNpcQuestState(CClientCharNPC* npc);
  virtual void refreshNpcNames();
  virtual void refreshPlayerNames();
  virtual void onUserLevelChanged();

  // What movement asks of the game. Each answers nothing, with one Info
  // line per operation and run, until the game object overrides it.
  // Turns the camera about +Y by the angle (radians) and refreshes it.
  virtual void rotateCamera(float angle);
  // The direction the camera looks in; false when there is none.
  virtual bool cameraDirection(orvix::math::Vector3f& direction);
  // The bottom of the level's bounding box; false without a level.
  virtual bool levelFloor(float& y);
  // The highest level a player can reach (the game's start value, 100,
  // until the game object answers).
  virtual int32_t maxPlayerLevel();
  // Sends a client request of the local player, wrapped into a relay in
  // the world.
  virtual void sendRequest(const uint8_t* bytes, uint32_t length);
  // Whether the current map lets the local player move by itself
  // ("canautomove"); false without a level.
  virtual bool canAutoMove();
  // The level table's record of the current map (its mount quality,
  // mercenary flag, base map, purpose and region tree); null without a
  // level.
  virtual const cvdata::MapInfo* currentMapInfo();
  // What the region tracking of the local player asks of the game: the
  // background music switched to a region's play list, and the small
  // map's region row (the region's name and the PK prompt in the colour
  // 0xRRGGBB).
  virtual void switchRegionMusic(const std::vector<std::string>& playlist);
  virtual void showSmallMapRegion(const char* name, const char* prompt, uint32_t colour);
  // The path over the current level's navigation mesh from start to end,
  // beginning with the start; empty when there is none.
  virtual std::vector<orvix::math::Vector3f> findPath(const orvix::math::Vector3f& start,
                                                      const orvix::math::Vector3f& end);
  // Whether the point lies on the current level's navigation mesh within
  // the tolerance.
  virtual bool isOnMesh(const orvix::math::Vector3f& point, float tolerance);
  // The height of the nearest polygon of the navigation mesh within the
  // extents (1, 2, 1) of the point; false without a mesh or polygon.
  virtual bool navMeshHeight(const orvix::math::Vector3f& point, float& y);
  // Whether the current level has a navigation mesh.
  virtual bool hasNavMesh();
  // The terrain height within 5.0 of the position; false without terrain.
  virtual bool terrainHeight(const orvix::math::Vector3f& position, float& y);
  // Whether the level has water at x, z.
  virtual bool hasWater(float x, float z);
  // The map dialog's sign of the local player turns to the heading.
  virtual void setUserDirAngle(float x, float z);
  // A walk to a clicked map point started: the world map records the start
  // and the target and enters its automatic-move state, and both maps show
  // the target.
  virtual void onMapWalkStarted(const orvix::math::Vector3f& start,
                                const orvix::math::Vector3f& target);
  // The game's aiming mode (2 while bones follow the aim).
  virtual int32_t aimingMode();
  // The node under which the world shows the character's model (the
  // game's figure of it); null when it shows none. The world keeps it.
  virtual orvix::engine::Node* shownModelNode(const CClientCharBase& character);
  // What the head texts ask: whether the local player's side is hostile
  // to the character ("Actor.isHostile"), the character under the mouse
  // (null: none) and the switch that shows every name.
  virtual bool isHostile(CClientCharBase& character);
  virtual CClientCharBase* mouseOverChar();
  virtual bool showAllNames();
  // The world character of the entity type (1 player, 2 NPC, 3 a player's
  // shown pet, 6 corpse, 7 mercenary, 8 vehicle) and id; null when the
  // world has none. Until the game object overrides it, type 0 finds none
  // and any other type the character with the id, with one Info line per
  // run.
  virtual CClientCharBase* lookupCharByType(uint8_t type, const orvix::kernel::bxMPID& id);

  // What the local player's contacts and requests ask of the game. Each
  // does nothing and answers false, null or 0, with one Info line per
  // operation and run, until the game object overrides it.
  // Walks the local player to the character (null: the ground under the
  // mouse) and records the arrival action (0 none); false when the walk
  // cannot start (showErrors shows why).
  virtual bool moveToEntity(CClientCharBase* target, int32_t arrivalAction, bool checkMove,
                            int32_t unused, bool showErrors);
  // Contacts the NPC: out of reach the local player walks there first.
  virtual void contactNPC(CClientCharBase* npc, bool flag);
  // Opens (renew false) or renews the NPC's conversation.
  virtual bool clickNPCSelectDialog(const orvix::kernel::bxMPID& npc, bool renew);
  // The NPC dialog with the text for the NPC in contact of the database id.
  virtual bool luaNpcDialog(uint32_t npcDBID, const std::string& text);
  // The team, trade, duel (mode 4, 8 or 9) and battle-audience requests to
  // the player, after their own checks; true when sent or walking there.
  virtual bool teamRequest(CClientCharBase* player);
  virtual bool tradeRequest(CClientCharBase* player);
  virtual bool pkRequest(CClientCharBase* player, int32_t mode);
  virtual bool battleAudienceRequest(CClientCharBase* player);
  // Boarding a vehicle without a seat and leaving it.
  virtual void enterVehicleAboard(const orvix::kernel::bxMPID& vehicle);
  virtual void leaveVehicleAboard();
  // Whether the vehicle takes characters aboard and has room; its squared
  // contact distance (0 for none).
  virtual bool canBoardVehicle(CClientCharBase& vehicle);
  virtual float vehicleContactDisSq(CClientCharBase& vehicle);
  // The NPC in view with the database id; null without one.
  virtual CClientCharBase* npcByDBID(uint32_t dbid);
  // A message box with the text; with a confirmation, a question whose
  // confirming button runs it.
  virtual void messageBox(const std::string& text, std::function<void()> confirmed);
  // Whether the world map is shown.
  virtual bool worldMapShown();
};

// Writes the Info line of an operation that nobody answers, once per name
// and run.
void noteUnansweredWorld(const char* operation);

// The world in force; never null (the empty world when none is set).
CharacterWorld& characterWorld();
// Sets the world; null sets the empty world again. Main thread only.
void setCharacterWorld(CharacterWorld* world);

}  // namespace client::characters
