// The world map and the mini-map on the game's dialog rows, the dialog
// port's map group and the local player's route rows.
#include "client/shell/map_wiring.h"

#include <climits>

#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "client/game/world/game.h"
#include "client/game/world/game_points.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/maps/small_map_script.h"
#include "client/hud/maps/world_map.h"
#include "client/shell/game_map_world.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::hud::CDlgMap;
using client::hud::CDlgSamllMap;

cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

// The screen point of a "mouse" row: x in the high, y in the low 32 bits.
void unpackPoint(int64_t value, int32_t& x, int32_t& y) {
  // For example 0x0000006400000032 gives x = 100 and y = 50. The mask drops x before the low word
  // is cast, so a y of 0xFFFFFFFF comes out as -1.
  x = static_cast<int32_t>(value >> 32);
  y = static_cast<int32_t>(value & 0xFFFFFFFF);
}

// The local player's dot on the mini-map (after a reset took every dot).
void addLocalPlayerDot(CDlgSamllMap& map) {
  // Without a game or a user no dot is added, so this may be called before the player has entered
  // the world.
  cvgame::world::CGame* current = game();
  if (current != nullptr && current->getUser() != nullptr)
    map.addChar(MapCharacterOf(*current->getUser()));
}

// The region of the loaded level under (x, z) on both maps: the world
// map's rectangle without a picture, the mini-map's without a name.
void giveRegionToMaps(int64_t value) {
  cvgame::world::CGame* current = game();
  if (current == nullptr) return;
  float x = 0.0f, z = 0.0f;
  cvgame::world::unpackFloatPair(value, x, z);
  // The row carries only x and z; the height comes from the user, or is 0 when there is none.
  // FindRegion gets a full 3D point, so the height is part of the lookup.
  const float y = current->getUser() != nullptr ? current->getUser()->_vPosition.y : 0.0f;
  const orvix::math::Vector3f at(x, y, z);
  zephrin::CClientRegion* region =
      cvdata::CLevelRes::instance().FindRegion(current->GetLevelID(), INT_MAX, &at);
  // A point outside every region leaves both maps with the region they had; only the log tells of
  // it.
  if (region == nullptr) {
    orvix::kernel::LogInfo("[CDlgMap] level %d has no region at (%.1f, %.1f)\r\n",
                           current->GetLevelID(), static_cast<double>(x), static_cast<double>(z));
    return;
  }
  CDlgMap::Instance()->setMap("", region);
  const float* range = region->getMapRange();
  CDlgSamllMap::Instance()->setMapRect("", "", range[0], range[1], range[2], range[3]);
}

// True means that the operation is known, even when the map does not exist or is hidden and
// nothing was done. Only "shown" writes the answer; for the rest the caller's 0 stands.
bool worldMapRow(std::string_view operation, int64_t value, int64_t& answer) {
  float x = 0.0f, z = 0.0f;
  if (operation == "update") {
    // The row carries milliseconds and the map takes seconds: 16 becomes 0.016. A map that was not
    // created is not created for a frame update.
    if (CDlgMap* map = CDlgMap::existing()) map->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  if (operation == "setUserDirAngle") {
    cvgame::world::unpackFloatPair(value, x, z);
    // The world map turns the direction into an angle, and the mini-map is given that result. The
    // world map must therefore be set first, or the mini-map would get the angle of the previous
    // call.
    CDlgMap* map = CDlgMap::Instance();
    map->setUserDirAngle(x, z);
    if (CDlgSamllMap* small = CDlgSamllMap::existing())
      small->setUserDirAngle(map->getUserDirAngle());
    return true;
  }
  if (operation == "showTargetHint") {
    cvgame::world::unpackFloatPair(value, x, z);
    CDlgMap::Instance()->showTargetHint(x, z);
    return true;
  }
  if (operation == "setAutoMoveStart" || operation == "setAutoMoveTarget") {
    cvgame::world::unpackFloatPair(value, x, z);
    CDlgMap* map = CDlgMap::Instance();
    if (operation == "setAutoMoveStart")
      map->setAutoMoveStart(x, z);
    else
      map->setAutoMoveTarget(x, z);
    return true;
  }
  if (operation == "setAutoMoveState") {
    // The row holds the state alone, so the data goes as 0 and the raise flag as 1.
    SetWorldMapAutoMoveState(static_cast<int32_t>(value), 0, 1);
    return true;
  }
  if (operation == "region") {
    giveRegionToMaps(value);
    return true;
  }
  if (operation == "shown") {
    answer = CDlgMap::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "show" || operation == "hide") {
    // "show" with a value of 0 hides the map, just as "hide" does with any value.
    if (operation == "show" && value != 0)
      OpenWorldMapAtPlayer(1, 1);
    else
      HideWorldMap();
    return true;
  }
  if (operation == "mouse") {
    int32_t px = 0, py = 0;
    unpackPoint(value, px, py);
    // The isShow() test comes first because existing() is used here without a null check.
    if (CDlgMap::isShow()) CDlgMap::existing()->OnMouseMove(px, py);
    return true;
  }
  return false;
}

// The mini-map keeps the same contract as worldMapRow: true for a known operation whether or not
// it had an effect, false for an unknown one.
bool smallMapRow(std::string_view operation, int64_t value, int64_t& answer) {
  if (operation == "update") {
    if (CDlgSamllMap* map = CDlgSamllMap::existing())
      map->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  if (operation == "shown") {
    answer = CDlgSamllMap::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "show" || operation == "hide") {
    if (operation == "show") {
      // The player's dot is added before the window is shown, so the map opens with it already in
      // place. Hiding works only on an existing map.
      CDlgSamllMap* map = CDlgSamllMap::Instance();
      addLocalPlayerDot(*map);
      map->Show(true, false);
    } else if (CDlgSamllMap* map = CDlgSamllMap::existing()) {
      map->Show(false, false);
    }
    return true;
  }
  if (operation == "showTargetHint") {
    float x = 0.0f, z = 0.0f;
    cvgame::world::unpackFloatPair(value, x, z);
    CDlgSamllMap::Instance()->showTargetHint(x, z);
    return true;
  }
  if (operation == "reset") {
    // clearAll() takes the player's own dot too, so it is put back at once; the other characters
    // come back through "addChar" rows.
    if (CDlgSamllMap* map = CDlgSamllMap::existing()) {
      map->clearAll();
      addLocalPlayerDot(*map);
    }
    return true;
  }
  if (operation == "addChar") {
    cvgame::world::CGame* current = game();
    // The value is the whole 64-bit MPID, read back as unsigned. A character the game does not
    // know is skipped, and the row still counts as handled.
    client::characters::CClientCharBase* character =
        current != nullptr
            ? current->LookupChar(orvix::kernel::bxMPID::fromValue(static_cast<uint64_t>(value)))
            : nullptr;
    if (character != nullptr) CDlgSamllMap::Instance()->addChar(MapCharacterOf(*character));
    return true;
  }
  if (operation == "removeDot") {
    // Dots go by a 32-bit id, so this row's value is cut to its low 32 bits, unlike the full MPID
    // of "addChar".
    if (CDlgSamllMap* map = CDlgSamllMap::existing()) map->removeChar(static_cast<int32_t>(value));
    return true;
  }
  if (operation == "mouse") {
    int32_t x = 0, y = 0;
    unpackPoint(value, x, y);
    if (CDlgSamllMap::isShow()) CDlgSamllMap::existing()->OnMouseMove(x, y);
    return true;
  }
  return false;
}

}  // namespace

bool MapDialogCall(std::string_view name, std::string_view operation, int64_t value,
                   int64_t& answer) {
  // The answer is cleared before the name is looked at, so it is 0 even when the call returns
  // false.
  answer = 0;
  if (name == CDlgMap::kFamilyClass) return worldMapRow(operation, value, answer);
  if (name == CDlgSamllMap::kFamilyClass) return smallMapRow(operation, value, answer);
  return false;
}

// ---- the dialog port's map group ----

orvix::engine::GUI_dotmap* WorldMapDotMap() { return CDlgMap::Instance()->dotMap(); }

// The state is narrowed to one byte, so it must stay within 0 to 255: 256 would arrive as 0. Any
// raise value but 0 counts as true.
void SetWorldMapAutoMoveState(int32_t state, int32_t data, int32_t raise) {
  CDlgMap::Instance()->setAutoMoveState(static_cast<uint8_t>(state), static_cast<uint32_t>(data),
                                        raise != 0);
}

void SetSmallMapDotImage(const orvix::kernel::bxMPID& npc, const std::string& image) {
  // The dot is found by the key part of the MPID, the same id that RemoveSmallMapDot uses. Without
  // a map or its dot map the image is dropped, not kept for later.
  CDlgSamllMap* map = CDlgSamllMap::existing();
  if (map != nullptr && map->dotMap() != nullptr)
    map->dotMap()->setDotStyle(static_cast<int32_t>(npc.key), image.c_str());
}

void SetSmallMapRegion(const std::string& name, const std::string& prompt, uint32_t colour) {
  // The colour goes between the two texts here, while this function takes it last.
  CDlgSamllMap::Instance()->setMapName(name.c_str(), colour, prompt.c_str());
}

void RemoveSmallMapDot(const orvix::kernel::bxMPID& id) {
  if (CDlgSamllMap* map = CDlgSamllMap::existing()) map->removeChar(static_cast<int32_t>(id.key));
}

void SetSmallMapMail(int32_t newMails) { CDlgSamllMap::Instance()->setNewMailCount(newMails); }

// Only a filter standing on the forgotten type is moved on by one step; a filter on another type
// is left alone.
void SmallMapProfessionForgotten(uint16_t type) {
  CDlgSamllMap* map = CDlgSamllMap::existing();
  if (map != nullptr && map->getNPCTypeFilter() == type) map->cycleNPCTypeFilter();
}

bool WorldMapShown() { return CDlgMap::isShow(); }

// The script-style integers become flags: 0 is false and any other number true.
void OpenWorldMapAtPlayer(int32_t first, int32_t second) {
  CDlgMap::Instance()->luaShowMap(first != 0, second != 0);
}

void HideWorldMap() {
  if (CDlgMap* map = CDlgMap::existing()) map->Show(false, true);
}

void ZoomMiniMap(float factor) {
  CDlgSamllMap* map = CDlgSamllMap::Instance();
  // Only the direction counts: 1.5 and 3.0 both make one zoomIn() call, and a factor of exactly
  // 1.0 zooms out.
  if (factor > 1.0f)
    map->zoomIn();
  else
    map->zoomOut();
}

// ---- the local player's route ----

// A map without its dot map (a layout without it) draws no route.
void ClientUserDialogs::showPathOnMaps(const std::vector<orvix::math::Vector3f>& path) {
  // Each map is checked by itself, so one that is absent or lacks its dot map does not stop the
  // other from drawing the route.
  CDlgMap* world = CDlgMap::existing();
  if (world != nullptr && world->dotMap() != nullptr) world->setPathDots(path);
  CDlgSamllMap* small = CDlgSamllMap::existing();
  if (small != nullptr && small->dotMap() != nullptr) small->setPathDots(path);
}

void ClientUserDialogs::clearPathOnMaps() {
  // The tests match those of showPathOnMaps, so path dots are cleared under the same conditions
  // under which they are set.
  CDlgMap* world = CDlgMap::existing();
  if (world != nullptr && world->dotMap() != nullptr) world->getPathDot().removeDots();
  CDlgSamllMap* small = CDlgSamllMap::existing();
  if (small != nullptr && small->dotMap() != nullptr) small->getPathDot().removeDots();
}

void WireMaps() {
  // Both maps are handed a pointer to this object; being static, it stays valid after this
  // function returns.
  static GameMapWorld world;
  client::hud::SetMapWorld(&world);
  client::hud::SetSmallMapWorld(&world);
  for (const char* point : {"GameDialogs.CDlgMap", "GameDialogs.CDlgSamllMap",
                            "GameDialogPort.CDlgMap", "GameDialogPort.CDlgSamllMap"})
    orvix::kernel::MarkPointFilled(point);
}

}  // namespace client::shell
