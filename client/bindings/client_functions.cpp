// The client function registration (step 13) in its five-part order.
#include "client/bindings/client_functions.h"

#include <lua.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/bindings/binding_points.h"
#include "client/bindings/client_function_groups.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/move_event_triggers.h"
#include "client/data/mob_db.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace cvbind {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// The name is the Lua global that is set to nil while the slot is empty; the log prints it too.
struct ClientObjectSlot {
  const char* name;
  ClientObjectBinding bind = nullptr;
};

// Indexed by the value of ClientObject, so the order must match that enumeration and
// kClientObjectNames.
std::array<ClientObjectSlot, kClientObjectCount>& clientObjectSlots() {
  static std::array<ClientObjectSlot, kClientObjectCount> slots{
      {{"MyView"}, {"g_View"}, {"DLG_POPUPMENU"}}};
  return slots;
}

// Returns the list itself and not a copy, so addClientFunctions changes what the next registration
// reads.
std::vector<FunctionGroupEntry>& functionGroup(FunctionGroup group) {
  // Group 1 starts with the functions built here, then those of the data
  // tables below this library (the maps' region children and move events).
  static std::vector<FunctionGroupEntry> first{&senderFunctions, &zephrin::clientRegionFunctions,
                                               &cvdata::playerMoveFunctions};
  static std::vector<FunctionGroupEntry> second;
  return group == FunctionGroup::First ? first : second;
}

// The whole first group goes ahead of the second, and within a group the order of adding holds.
void registerFunctionGroups(lua_State* L) {
  for (FunctionGroup group : {FunctionGroup::First, FunctionGroup::Second})
    for (FunctionGroupEntry entry : functionGroup(group)) registerClientFunctionsOnce(L, entry);
}

// An empty slot leaves a global nil (a class slot registers nothing).
void bindClientObject(lua_State* L, ClientObject which) {
  const ClientObjectSlot& slot = clientObjectSlots()[static_cast<size_t>(which)];
  if (slot.bind != nullptr) {
    slot.bind(L);
    return;
  }
  LogInfo("[regClientLua] %s has no binding yet; it stays nil\r\n", slot.name);
  if (which == ClientObject::MyViewClass) return;
  lua_pushnil(L);
  // Also clears any value that an earlier script left under this name.
  lua_setglobal(L, slot.name);
}

void registerExperienceTable(lua_State* L) {
  // A second call for the same state ends here, so the classes are not registered twice.
  if (!orvix::script::beginScriptRegistration(L, "registerExperienceTable")) return;
  using cvdata::SkillDBClient;
  luabind::module(
      L)[luabind::class_<zephrin::ExpInfo>("ExpInfo").def_readwrite("_nExp",
                                                                    &zephrin::ExpInfo::_nExp),
         luabind::class_<SkillDBClient>("SkillDB").def("getExpInfo", &SkillDBClient::getExpInfo)];
  // The class has to be registered first, since luabind needs it to convert the pointer. Lua gets
  // a raw pointer and does not own the instance.
  luabind::globals(L)["g_SkillDB"] = &SkillDBClient::instance();
}

}  // namespace

// A null binding empties the slot again and marks the point unfilled. The binding itself runs only
// in regClientLua.
void setClientObjectBinding(ClientObject which, ClientObjectBinding bind) {
  clientObjectSlots()[static_cast<size_t>(which)].bind = bind;
  orvix::kernel::MarkPointFilled(clientObjectPointName(static_cast<int>(which)), bind != nullptr);
}

// Duplicates are looked for in the one group only. An entry in both groups is still registered
// once, at its place in the first, thanks to registerClientFunctionsOnce.
bool addClientFunctions(FunctionGroup group, FunctionGroupEntry entry) {
  std::vector<FunctionGroupEntry>& entries = functionGroup(group);
  if (entry == nullptr || std::find(entries.begin(), entries.end(), entry) != entries.end()) {
    LogError("[addClientFunctions] no entry, or the group holds it already\r\n");
    return false;
  }
  entries.push_back(entry);
  return true;
}

void registerClientFunctionsOnce(lua_State* L, FunctionGroupEntry entry) {
  if (L == nullptr || entry == nullptr) return;
  // The entry's address names its unit: entries are functions of the program.
  const std::string unit =
      "client functions " + std::to_string(reinterpret_cast<std::uintptr_t>(entry));
  // entry() is called only after the guard agrees, so a repeated call builds nothing.
  if (orvix::script::beginScriptRegistration(L, unit.c_str())) luabind::module(L)[entry()];
}

// Constants go in first, then functions, client objects and the experience table. Without a Lua
// state nothing is registered and nothing is logged.
void regClientLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  zephrin::constants::storeFamilies(clientEnumerationTables());
  zephrin::constants::storeGlobals(clientGlobalConstants());
  zephrin::constants::storeFamilies(clientTaskTables());
  registerFunctionGroups(L);
  bindClientObject(L, ClientObject::MyViewClass);
  bindClientObject(L, ClientObject::View);
  bindClientObject(L, ClientObject::PopupMenu);
  registerExperienceTable(L);
}

}  // namespace cvbind
