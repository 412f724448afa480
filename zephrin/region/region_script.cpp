// The script classes "CRegion" and "CServerRegion". The kernel region comes
// first in the group: a class can only name a base that is already
// registered.
#include "zephrin/region_script.h"

#include <luabind/luabind.hpp>

#include "common/constant_table.h"
#include "orvix/math/vector3f.h"
#include "script/registration_once.h"
#include "zephrin/server_region.h"

namespace zephrin {
namespace {

using orvix::kernel::CRegion;
using orvix::math::Vector3f;

// The distance of a point inside the box (the nearest face), -1 outside.
float isInRegion(const CRegion& region, const Vector3f& point) {
  const float at[3] = {point.x, point.y, point.z};
  float distance = 0.0f;
  return region.getDistance(at, &distance) ? distance : -1.0f;
}

Vector3f boxCentre(const CRegion* region) {
  if (region == nullptr) return Vector3f();
  return Vector3f(region->centre()[0], region->centre()[1], region->centre()[2]);
}

// The box as a table of vectors: min and max corners, centre and half
// extents.
luabind::object boundingBox(const CRegion& region, lua_State* L) {
  const float* c = region.centre();
  const float* h = region.halfExtent();
  luabind::object box = luabind::newtable(L);
  box["min"] = Vector3f(c[0] - h[0], c[1] - h[1], c[2] - h[2]);
  box["max"] = Vector3f(c[0] + h[0], c[1] + h[1], c[2] + h[2]);
  box["center"] = boxCentre(&region);
  box["extent"] = Vector3f(h[0], h[1], h[2]);
  return box;
}

int regionIndex(const CRegion& region) { return region.index(); }
int regionLevel(const CRegion& region) { return region.depth(); }
int levelId(const CRegion& region) { return levelIdOf(&region); }

}  // namespace

void registerRegionLevels(lua_State* L) {
  constants::setConstantTable(L, "REGION_LEVEL",
                              {{"REGION_LEVEL_LAND", REGION_LEVEL_LAND},
                               {"REGION_LEVEL_STATE", REGION_LEVEL_STATE},
                               {"REGION_LEVEL_TOWN", REGION_LEVEL_TOWN},
                               {"REGION_LEVEL_TINY", REGION_LEVEL_TINY},
                               {"REGION_MAX", REGION_MAX}});
}

void registerRegionScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerRegionScript")) return;
  using luabind::class_;
  luabind::module(L)[class_<CRegion>("CRegion")
                         .def("isInRegion", &isInRegion)
                         .def("getBoundingBox", &boundingBox)
                         .def("getBoundingBoxCenter", &boxCentre)
                         .property("_nRegionIndex", &regionIndex)
                         .property("_nRegionLevel", &regionLevel)
                         .property("_nLevelID", &levelId),
                     class_<CServerRegion, CRegion>("CServerRegion")
                         .def("getParent", &CServerRegion::getServerParent)
                         .def("canPK", &CServerRegion::canPK)
                         .def("canDuel", &CServerRegion::canDuel)
                         .def("isPKPunish", &CServerRegion::isPKPunish)];
  registerRegionLevels(L);
}

}  // namespace zephrin
