#pragma once
// The home's script classes: "HomeBase" (_nZone, _nAddress), "HomeRent",
// "HomeData", "ClientHome" (_nMapImplID, the requests, the storage slots,
// the key lists and operations, and the answers of the housing features
// the server alone decides) and "HomeKey" (nPos, nStr), with the global
// "g_ClientHome".
struct lua_State;

namespace cvgame::home {

class ClientHome;

// Registers the classes on L's state (once per state) and points
// "g_ClientHome" at home. Nothing for a null state.
void RegisterHomeScript(lua_State* L, ClientHome& home);

// Puts ClientHome::registerScript into step 8 of the master registration
// and answers the item functions' home id ("isPlayerHome") with the home's
// map instance id. Again: no change.
void InstallClientHomeBindings();

}  // namespace cvgame::home
