// CClientCharUser: the region it stands in. Each move far enough looks up
// the deepest region of the level at the new position and reports a new
// one to the server (1191); the server's confirmation (1192) switches the
// background music, shows the region's name and PK kind on the small map
// and as a hint, and tells the world map's script.
#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "client/data/string_res.h"
#include "client/game/messages/login_messages.h"
#include "move/move_math.h"
#include "script/script_call.h"

namespace client::characters {

using orvix::math::Vector3f;
using zephrin::CClientRegion;

namespace {

// A move within this squared distance of the last check keeps its region.
constexpr float kRegionCheckDistanceSq = 0.5f;

// The string keys of a region's PK kind: its name and its prompt.
struct PkKindKeys {
  const char* name;
  const char* prompt;
};

PkKindKeys pkKindKeys(int32_t kind) {
  switch (kind) {
    case 0:
    case 1: return {"REGION_PK_SAFE", "REGION_PK_SAFE_PROMPT"};
    case 2:
    case 3: return {"REGION_PK_FREE", "REGION_PK_FREE_PROMPT"};
    case 6:
    case 7: return {"REGION_PK_COMMON", "REGION_PK_COMMON_PROMPT"};
    default: return {"REGION_PK_UNKNOW", "REGION_PK_UNKNOW_PROMPT"};
  }
}

// The current map's region tree; null without a map. The tree's lookup
// reads it only, though the kernel declares it without const.
orvix::kernel::CRegionManager* currentRegions() {
  const cvdata::MapInfo* map = characterWorld().currentMapInfo();
  return map != nullptr ? const_cast<zephrin::CClientRegionManager*>(&map->regions) : nullptr;
}

// Property 2 of the region when it is a client region, else the current
// map's purpose (0 without a map).
int32_t purposeOf(const orvix::kernel::CRegion* found) {
  if (const auto* region = dynamic_cast<const CClientRegion*>(found))
    return region->property().getProperty(zephrin::REGION_PRO_PURPOSE);
  const cvdata::MapInfo* map = characterWorld().currentMapInfo();
  return map != nullptr ? map->purpose : 0;
}

}  // namespace

bool CClientCharUser::setPosition(const Vector3f& position) {
  const bool set = CClientCharPlayer::setPosition(position);
  // A position that is not finite would leave every later distance
  // undefined, and the region would never be checked again.
  if (!move_math::finite(position) ||
      move_math::sub(position, _vRegionCheckPos).LengthSquared() <= kRegionCheckDistanceSq)
    return set;
  if (orvix::kernel::CRegionManager* regions = currentRegions()) {
    const orvix::kernel::CRegion* found = regions->findRegion(&position.x, _nRegionIndexByPos);
    if (found != nullptr && found->index() != _nRegionIndexByPos)
      setRegionIndexByPos(found->index());
  }
  _vRegionCheckPos = position;
  return set;
}

void CClientCharUser::setRegionIndexByPos(int32_t index) {
  if (index == _nRegionIndexByPos) return;
  _nRegionIndexByPos = index;
  if (index == _nRegionIndex) return;
  cvgame::msg::RegionByPosition request;
  request.regionIndex = index;
  request.position[0] = _vPosition.x;
  request.position[1] = _vPosition.y;
  request.position[2] = _vPosition.z;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  charKindPoints().sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int32_t CClientCharUser::onChangeRegion(int32_t index) {
  if (index == _nRegionIndex) return 0;
  _nRegionIndex = index;
  onRegionChanged();
  if (hasPath()) refreshPathDots();
  return 0;
}

CClientRegion* CClientCharUser::confirmedRegion() const {
  const orvix::kernel::CRegionManager* regions = currentRegions();
  if (regions == nullptr || _nRegionIndex < 0) return nullptr;
  return dynamic_cast<CClientRegion*>(regions->getRegion(_nRegionIndex));
}

void CClientCharUser::onRegionChanged() {
  const CClientRegion* region = confirmedRegion();
  if (region == nullptr) return;
  CharacterWorld& world = characterWorld();
  const std::string& music = region->getMusic();
  if (!music.empty()) world.switchRegionMusic({music});

  const PkKindKeys keys = pkKindKeys(region->property().getProperty(zephrin::REGION_PRO_FLAG_PK));
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  const cvdata::StringResEntry* entry = strings.findEntry(keys.name);
  const uint32_t entryColour = entry != nullptr ? entry->colour : strings.defaultEntry().colour;
  // Copied: a missing key's text lives in a buffer that the next lookup
  // overwrites.
  const std::string kindName = strings.getString(keys.name);
  const std::string prompt = strings.getString(keys.prompt);
  const char* regionName = region->getRegionName();
  world.showSmallMapRegion(regionName, prompt.c_str(), entryColour);
  const uint32_t colour = entryColour << 8 | 0xFF;
  strings.ShowHintM("REGION_NAME", colour, regionName, colour, kindName);
  notifyWorldMapRegion(region->getRegionHasMap());
}

void CClientCharUser::notifyWorldMapRegion(const CClientRegion* region) {
  if (region == nullptr) return;
  orvix::script::ScriptCall("WorldMap.onPlayerChangeRegion", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "WorldMap", "onPlayerChangeRegion")) return;
    luabind::object(L, const_cast<CClientRegion*>(region)).push(L);
    detail::protectedCall(L, 1);
  });
}

int32_t CClientCharUser::getCurRegionProperty2() const { return purposeOf(confirmedRegion()); }

int32_t CClientCharUser::getRegionProperty2At(const Vector3f& position) const {
  orvix::kernel::CRegionManager* regions = currentRegions();
  if (regions == nullptr || !move_math::finite(position)) return purposeOf(nullptr);
  return purposeOf(regions->findRegion(&position.x, _nRegionIndexByPos));
}

}  // namespace client::characters
