// The local player's members on the current map and its regions: the base
// map, the client map of a log-book entry, the region the server confirmed
// and its ancestors, and the region kinds that the siege war and the manor
// ask for. The first parameter is the local player.
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "client/data/maps/map_info.h"

namespace client::characters {
namespace {

using zephrin::CClientRegion;

const cvdata::MapInfo* currentMap() { return characterWorld().currentMapInfo(); }

int mapBaseId(const CClientCharUser&) {
  const cvdata::MapInfo* map = currentMap();
  return map != nullptr ? map->base : -1;
}

// The client map of a log-book entry; -1 when the log book has none.
int clientMapFromServer(const CClientCharUser&, int entry) {
  return cvdata::CLevelRes::instance().getBookPointMap(entry);
}

// The client region of the index the server confirmed, in the current
// map's region tree; null without a map or when the index is not one.
CClientRegion* curRegion(const CClientCharUser& user) { return user.confirmedRegion(); }

// Walking up from the current region, the one at that depth of the tree.
CClientRegion* curRegionByLevel(const CClientCharUser& user, int level) {
  for (CClientRegion* region = curRegion(user); region != nullptr;
       region = region->getClientParent())
    if (region->depth() == level) return region;
  return nullptr;
}

template <int32_t Purpose>
bool inRegionOf(const CClientCharUser& user) {
  return user.getCurRegionProperty2() == Purpose;
}
constexpr int32_t kSiegeWar = 1;
constexpr int32_t kManorPlant = 2;
constexpr int32_t kManorBuild = 3;

// Whether the player may attack the character, by the character's faction.
bool attackable(CClientCharUser& user, CClientCharBase* target) {
  return target != nullptr && user.getAttackable(static_cast<int32_t>(target->getFaction()));
}

}  // namespace

void addUserMapAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("getMapBaseID", &mapBaseId)
      .def("GetClientMapFromServer", &clientMapFromServer)
      .def("getCurRegion", &curRegion)
      .def("getCurClientRegionByLevel", &curRegionByLevel)
      .def("isInSiegeWarRegion", &inRegionOf<kSiegeWar>)
      .def("isInManorPlantRegion", &inRegionOf<kManorPlant>)
      .def("isInManorBuildRegion", &inRegionOf<kManorBuild>)
      .def("getAttackable", &attackable);
}

}  // namespace client::characters
