// The script classes "CClientRegionVector" and "ClientRegion" (step 31 of
// the master registration) and the function "getChildClientRegions" (a
// function of step 13).
#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>

#include "client/data/maps/client_region.h"
#include "orvix/math/vector4f.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace zephrin {
namespace {

using orvix::math::Vector4f;

// Copies the four numbers, so a script holds a value of its own and not a pointer into the region.
Vector4f asVector(const float* range) { return Vector4f(range[0], range[1], range[2], range[3]); }
// The region is not const because getContourRange may store the box in it on the first call;
// mapRange is the same.
Vector4f contourRange(CClientRegion& region) { return asVector(region.getContourRange()); }
Vector4f mapRange(CClientRegion& region) { return asVector(region.getMapRange()); }
const char* contour(const CClientRegion& region) { return region.getContour(); }
const char* contourHighLight(const CClientRegion& region) { return region.getContourHighLight(); }
const char* regionName(const CClientRegion& region) { return region.getRegionName(); }
// Scripts go on to call getContourRange on the result, which needs a region that is not const.
CClientRegion* regionHasMap(const CClientRegion& region) {
  return const_cast<CClientRegion*>(region.getRegionHasMap());
}

// luabind iterates over the container this returns. Handing back the same vector by reference
// avoids walking a temporary copy; the vector must outlive the script's loop.
const CClientRegionVector& iterate(const CClientRegionVector& regions) { return regions; }
unsigned int regionCount(const CClientRegionVector& regions) {
  return static_cast<unsigned int>(regions.size());
}

// The script makes a CClientRegionVector and passes it in to be filled; whatever it held before is
// dropped.
void childClientRegions(const orvix::kernel::CRegion* region, CClientRegionVector& out) {
  getChildClientRegions(region, out);
}

}  // namespace

void regClientRegionLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Nothing is registered without a Lua state or when beginScriptRegistration declines.
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "client regions")) return;
  using luabind::class_;
  using luabind::constructor;
  // luabind looks up the base class while registering, so CServerRegion has to be known to this
  // state already. The property _v4fMiniMapRect gives the contour range, the same as
  // getContourRange; the map range is reached only through getMapRange.
  luabind::module(L)[class_<CClientRegionVector>("CClientRegionVector")
                         .def(constructor<>())
                         .property("iter", &iterate, luabind::return_stl_iterator)
                         .def("size", &regionCount),
                     class_<CClientRegion, CServerRegion>("ClientRegion")
                         .property("_sContour", &contour)
                         .property("_sContourHighLight", &contourHighLight)
                         .property("_v4fMiniMapRect", &contourRange)
                         .property("_sRegionName", &regionName)
                         .def("getContourRange", &contourRange)
                         .def("getMapRange", &mapRange)
                         .def("getRegionHasMap", &regionHasMap)
                         .def("isShowInRegionList", &CClientRegion::isShowInRegionList)
                         .def("getID", &CClientRegion::getID)];
}

// Only describes the function; it exists for scripts once the caller places the returned scope in
// a module.
luabind::scope clientRegionFunctions() {
  return luabind::def("getChildClientRegions", &childClientRegions);
}

}  // namespace zephrin
