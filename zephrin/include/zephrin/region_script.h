#pragma once
// The script view of the regions: the classes "CRegion" and "CServerRegion"
// (base "CRegion") in one group, then the global table REGION_LEVEL, made
// anew. Points and centres use the runtime's "Vector3f" class.
struct lua_State;

namespace zephrin {

void registerRegionScript(lua_State* L);
// The table REGION_LEVEL alone, made anew (registerRegionScript sets it
// after the classes).
void registerRegionLevels(lua_State* L);

}  // namespace zephrin
