// The script class "CGame" with the image class and its free functions,
// the constant tables of mouse operations, cursors, operate modes and key
// flags, and the axis constants.
#include <cmath>
#include <string>
#include <utility>

#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "client/bindings/binding_steps.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/view/engine_services.h"
#include "client/view/my_view.h"
#include "game_script_members.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/config.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "script/registration_once.h"
#include "script/script_call.h"
#include "zephrin/constant_families.h"

namespace cvgame::world {
namespace {

// Exposes the game object to Lua: small wrappers turn script arguments into calls on the game, the
// main view and the camera. The class members work on the game the script holds, while the free
// functions take no object and fetch the current game or main view themselves, doing nothing, or
// answering -1, when there is none. Control enters through installGameLuaBinding, which files
// regGameLua as a binding step; that step hands the current state to registerGameScript, which
// stores the constants first and the class after them. pushGameObject and gameObjectOf carry the
// game pointer between C++ and a Lua stack.
constexpr int kGameBindingStep = 10;

// Each caller passes its own script name, so the log line tells which function was used too early
// or too late. The result may be null and has to be tested before use.
CGame* gameForScript(const char* function) {
  CGame* game = currentGame();
  if (game == nullptr) orvix::kernel::LogInfo("[%s] there is no game object.\r\n", function);
  return game;
}

void setCharDisappearTime(double seconds) {
  if (CGame* game = gameForScript("setCharDisappearTime")) game->setCharDisappearTime(seconds);
}

void setNPCCorpseGoDownSpeed(double speed) {
  if (CGame* game = gameForScript("setNPCCorpseGoDownSpeed")) game->setNPCCorpseGoDownSpeed(speed);
}

// The current level's base map; -1 without a game object or a level.
int getMapBaseID() {
  const CGame* game = gameForScript("getMapBaseID");
  return game != nullptr ? game->GetMapBaseID() : -1;
}

// The script's signed number becomes the unsigned type in which registerGameScript publishes the
// POSITIVE_AXIS constants. The value goes on without a range check here.
void SetPositiveAxis(int axis) {
  if (CGame* game = gameForScript("SetPositiveAxis"))
    game->setPositiveAxis(static_cast<uint32_t>(axis));
}

// The main camera keeps its field of view and aspect; only the clip
// planes change. The projection divides by far - near: planes other than
// 0 < near < far, both finite, are ignored.
void SetViewFrustumPlane(float zNear, float zFar) {
  // Finiteness is tested first, so NaN and infinity never reach the comparisons. Planes 0.1 and
  // 500 pass; 0 and 500 fail on the near plane, and 5 and 5 fail on the order, where far - near
  // would be a division by zero.
  if (!std::isfinite(zNear) || !std::isfinite(zFar) || !(zNear > 0.0f) || !(zNear < zFar)) {
    orvix::kernel::LogInfo("[SetViewFrustumPlane] %g, %g are no clip planes.\r\n", zNear, zFar);
    return;
  }
  client::view::MyView* view = client::view::GetMainView();
  if (view == nullptr) return;
  // A reference, so the change lands in the view's own camera and not in a copy. Handing fovY and
  // aspect back unchanged is what keeps them, since setPerspective takes all four values together.
  orvix::engine::Camera& camera = view->getMainCamera();
  camera.setPerspective(camera.fovY, camera.aspect, zNear, zFar);
}

// The main camera's bloom post effect, added or taken away.
void EnableBloom(bool enable) {
  if (client::view::MyView* view = client::view::GetMainView())
    view->getMainCamera().setBloomEnabled(enable);
}

bool isAtHome(CGame& game) { return game.isAtHome(); }
int getMaxPlayerLevel(CGame& game) { return static_cast<int>(game.getMaxPlayerLevel()); }
int getLevelId(CGame& game) { return game.GetLevelID(); }

constexpr uint16_t kResetAllMapImplsRequest = 1235;
constexpr uint16_t kQueryAccountPointsRequest = 1410;

// Sends a request that has no body, only its two-byte id with the low byte first. For example 1235
// is 0x04D3 and goes out as D3 04, and 1410 is 0x0582 and goes out as 82 05.
void sendBare(CGame& game, uint16_t id) {
  const uint8_t request[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  game.sendRequest(request, sizeof request);
}
void requestResetAllMapImpls(CGame& game) { sendBare(game, kResetAllMapImplsRequest); }
void queryAccountPoints(CGame& game) { sendBare(game, kQueryAccountPointsRequest); }

// The script gets a reference to the game's own NPC, not a copy, and does not own it. A null NPC
// becomes an empty object, so both lookups below can pass their result through without a test of
// their own.
luabind::object npcObject(lua_State* L, client::characters::CClientCharBase* npc) {
  return npc != nullptr ? luabind::object(L, npc) : luabind::object();
}
luabind::object lookupNpcByDbID(CGame& game, int dbid) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // An entry by entry search, because it goes by the NPC's own database id and not by the map's
  // key. The first match ends it. The script's int is compared as unsigned, so -1 would match only
  // an id of 0xFFFFFFFF.
  for (const auto& [id, npc] : game.m_mapNPC)
    if (npc != nullptr && npc->getDBID() == static_cast<uint32_t>(dbid)) return npcObject(L, npc);
  return luabind::object();
}
luabind::object lookupNpcByMPID(CGame& game, const bxMPID& id) {
  return npcObject(LuaManager::getInstance()->getCurrentState(), game.LookupNPC(id));
}
// Fills the table with the ids of the NPCs of the map, from index 1.
void getNPCListInMap(CGame& game, int mapId, const luabind::object& list) {
  // Anything but a table is ignored without an error. The table is filled and not cleared first:
  // with two NPCs on the map, a list that came with five entries keeps its old entries 3 to 5, so
  // scripts should pass an empty one.
  if (luabind::type(list) != LUA_TTABLE) return;
  int index = 1;
  // The index moves only on a match, which leaves no holes in the list: if the second and fifth
  // records belong to the map, their ids land at 1 and 2.
  for (const auto& [id, info] : game.m_mapNPCInfo)
    if (info.nMapID == mapId) list[index++] = id;
}

// The NPC-information record of the id; a cleared record, which the table
// does not take, for an id it lacks (an added entry would be a nameless
// NPC at 0, 0 on the world map).
const zephrin::NPC_In_Map* npcInfoRecord(CGame& game, int id) {
  // Static, so the pointer is still valid after the return. It is one record shared by all missing
  // ids, and const, so that no caller fills it in for the others.
  static const zephrin::NPC_In_Map kCleared;
  const zephrin::NPC_In_Map* record = game.GetNPCInfo(id);
  return record != nullptr ? record : &kCleared;
}

void openPetDlg(CGame& game) { game.OpenPetDlg(); }
void openItemDlg(CGame& game) { game.OpenItemDlg(); }
// "Sociality.ShowSocialityWindow"() when the table has that function.
void openFriendDlg(CGame&) {
  // The table is checked before its field is read, as indexing a nil global would raise a script
  // error. A missing table or function is passed over without a log line, unlike in
  // callEntryGlobal. The unused game parameter is there because the function is registered as a
  // class member.
  orvix::script::ScriptCall("Sociality.ShowSocialityWindow", [](lua_State* L) {
    luabind::object table = luabind::globals(L)["Sociality"];
    if (luabind::type(table) != LUA_TTABLE) return;
    luabind::object show = table["ShowSocialityWindow"];
    if (luabind::type(show) == LUA_TFUNCTION) show();
  });
}
void setMouseOperation(CGame& game, int mode, bool updateInterface) {
  game.SetMouseOperation(mode, updateInterface);
}
int getMouseOperation(const CGame& game) { return game.m_nMouseOperation; }
int mouseKeyFlag(const CGame& game) { return static_cast<int>(game.m_nInputFlags); }
void changeAmbient(CGame& game, const orvix::math::Vector3f& colour) {
  game.ChangeAmbient(colour.x, colour.y, colour.z);
}
// The sight direction is the stored camera offset as it stands. It is not brought to length 1
// here, so it carries the camera's distance as well as its direction.
const orvix::math::Vector3f& sightDir(const CGame& game) { return game.m_vCameraOffset; }
void cameraHorzTurn(CGame& game, float angle) { game.rotateCamera(angle); }

// The sight keeps its height and horizontal length and turns to the local
// player's facing.
void cameraDirUser(CGame& game) { game.alignCameraToUser(true); }

// A script global called with the arguments, its results dropped: a global
// that is not a function is reported under the missing label, a failing
// call under the call label, and the caller goes on either way.
template <class... Args>
void callEntryGlobal(const char* name, const char* missingLabel, const char* callLabel,
                     Args&&... args) {
  // The global is looked up by name on each call, inside the script call, so a function that a
  // script file has just defined or replaced is the one that runs. The arguments are captured by
  // reference, so a pointer among them still leads to the caller's variable.
  orvix::script::ScriptCall(callLabel, [&](lua_State* L) {
    luabind::object function = luabind::globals(L)[name];
    if (!LuaManager::getInstance()->checkObjType(function, LUA_TFUNCTION, true, missingLabel))
      return;
    function(std::forward<Args>(args)...);
  });
}

// The map-entry bootstrap: "autoexec.lua", "EnterMap", "InitMapPos" with
// the start position, which the local player then takes, facing +z, with
// the sight turned after it.
void ResetUserPos() {
  // autoexec.lua runs before the two globals are looked up, so it can define EnterMap and
  // InitMapPos itself. The file name is appended with no separator added, so the configured path
  // has to end with its own.
  const std::string folder = orvix::engine::Config::instance().getConfigPath();
  LuaUtil::DoFile((folder + "autoexec.lua").c_str());
  callEntryGlobal("EnterMap", "[WinMain]has no such a function:EnterMap", "[WinMain]");
  // The position used when InitMapPos is missing, fails early or leaves it alone. The script
  // receives a pointer to this vector and writes into it: if it sets x to 120 and z to 80, the
  // user is placed at 120, 0, 80.
  orvix::math::Vector3f start(1.0f, 0.0f, 0.0f);
  callEntryGlobal("InitMapPos", "[enterMap]has no such a function:InitMapPos", "[enterMap]",
                  &start);
  // Looked up only after the scripts have run, so both entry functions are called even when there
  // is no game or no user. In that case the start position is simply dropped.
  CGame* game = gameForScript("ResetUserPos");
  if (game == nullptr || game->getUser() == nullptr) return;
  client::characters::CClientCharUser* user = game->getUser();
  user->setPosition(start);
  // The facing must be set before cameraDirUser, which turns the sight to whatever direction the
  // user has at that moment. In the other order the camera would follow the old facing.
  user->setDirection(orvix::math::Vector3f(0.0f, 0.0f, 1.0f));
  cameraDirUser(*game);
}

using zephrin::constants::Constant;
using zephrin::constants::Family;
using zephrin::constants::Store;

// The mouse operations (the count is 32 and the item sign 26, set last),
// the cursor count, the operate modes and the key flags.
constexpr Constant kMouseOperations[] = {{"MOUSEOPERATION_NONE", 0},
                                         {"MOUSEOPERATION_REQUEST2JOINTEAM", 1},
                                         {"MOUSEOPERATION_REQUESTTRADEPLAYER", 2},
                                         {"MOUSEOPERATION_TRADEPLAYER", 3},
                                         {"MOUSEOPERATION_GUILDINVITE", 4},
                                         {"MOUSEOPERATION_PK", 5},
                                         {"MOUSEOPERATION_USERADDFRIEND", 6},
                                         {"MOUSEOPERATION_USERADDTEACHER", 7},
                                         {"MOUSEOPERATION_GIVE", 8},
                                         {"MOUSEOPERATION_GIVEPET", 9},
                                         {"MOUSEOPERATION_TEACHSKILL", 10},
                                         {"MOUSEOPERATION_USESKILL", 11},
                                         {"MOUSEOPERATION_FIX", 12},
                                         {"MOUSEOPERATION_ENCHANT", 13},
                                         {"MOUSEOPERATION_IDENTIFY", 14},
                                         {"MOUSEOPERATION_BINDFREE", 15},
                                         {"MOUSEOPERATION_ADDSKILLPRO", 16},
                                         {"MOUSEOPERATION_FIX_USE_ITEM", 17},
                                         {"MOUSEOPERATION_USE_ITEM", 18},
                                         {"MOUSEOPERATION_DUEL", 19},
                                         {"MOUSEOPERATION_USE_ITEM_IN_BATTLE", 20},
                                         {"MOUSEOPERATION_BATTLE_AUDIENCE", 21},
                                         {"MOUSEOPERATION_OPEN_STALL", 22},
                                         {"MOUSEOPERATION_DUELVERBAL", 23},
                                         {"MOUSEOPERATION_PKVERBAL", 24},
                                         {"MOUSEOPERATION_COUNT", 32},
                                         {"MOUSEOPERATION_SIGN_ITEM", 26}};
// Scripts get only the number of cursors from this table, not a name for each one.
constexpr Constant kCursorTypes[] = {{"CURSORTYPE_COUNT", 46}};
constexpr Constant kOperateModes[] = {
    {"OPERATE_MODE_GAME", 0}, {"OPERATE_MODE_EDIT", 1}, {"OPERATE_MODE_EDIT_MANOR", 2}};
// Each flag is a separate bit, so several fit in one number and can be told apart again:
// KEYFLAG_LEFT with KEYFLAG_LB is 1 + 16 = 17. A further flag would need the next free power of
// two, 64.
constexpr Constant kKeyFlags[] = {{"KEYFLAG_LEFT", 1}, {"KEYFLAG_RIGHT", 2}, {"KEYFLAG_UP", 4},
                                  {"KEYFLAG_DOWN", 8}, {"KEYFLAG_LB", 16},   {"KEYFLAG_RB", 32}};
constexpr Constant kMouseOperationTypes[] = {{"MOUSEOPERATIONTYPE_MOUSEON", 0},
                                             {"MOUSEOPERATIONTYPE_MOUSECLICK", 1}};
// The list that regMouseOperationEnum stores. A constant table defined above reaches the scripts
// only through its row here.
constexpr Family kGameFamilies[] = {{"MOUSEOPERATION", Store::Ordinary, kMouseOperations},
                                    {"MOUSEOPERATIONTYPE", Store::Ordinary, kMouseOperationTypes},
                                    {"CURSORTYPE", Store::Ordinary, kCursorTypes},
                                    {"OPERATE_MODE", Store::Ordinary, kOperateModes},
                                    {"KEY_FLAG", Store::Ordinary, kKeyFlags}};

void regMouseOperationEnum() { zephrin::constants::storeFamilies(kGameFamilies); }

// The form a binding step takes, without arguments. The state is therefore fetched when the step
// runs, not when it is installed, and without a state nothing is registered.
void regGameLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr) registerGameScript(L);
}

}  // namespace

void registerGameScript(lua_State* L) {
  // A refusal ends the call before any constant or class is stored.
  if (!orvix::script::beginScriptRegistration(L, "registerGameScript")) return;
  regMouseOperationEnum();
  const std::pair<const char*, uint32_t> axes[] = {{"POSITIVE_AXIS_X", POSITIVE_AXIS_X},
                                                   {"POSITIVE_AXIS_Z", POSITIVE_AXIS_Z},
                                                   {"POSITIVE_AXIS_OX", POSITIVE_AXIS_OX},
                                                   {"POSITIVE_AXIS_OZ", POSITIVE_AXIS_OZ}};
  // Lua numbers are doubles, which hold any 32-bit unsigned value exactly. lua_setfield pops the
  // number it stores, so the loop leaves the stack at the height it had.
  for (const auto& [name, value] : axes) {
    lua_pushnumber(L, value);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  // A class is registered once per state.
  lua_getfield(L, LUA_GLOBALSINDEX, "CGame");
  // The answer is taken before the pop, while the value is still on the stack. The constants above
  // have been stored again by now even when the class is already there; only the class and the
  // free functions are skipped.
  const bool registered = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (registered) return;
  // The class object collects its members first and enters the Lua state only with the module call
  // below. The members of defineGameScriptMembers and those chained below therefore end up in the
  // same class, and both must be added before that call.
  luabind::class_<CGame> game("CGame");
  defineGameScriptMembers(game);
  // The module has no name, so the classes and the free functions become Lua globals. q5Image is
  // registered without members: scripts can hold and pass such an image but call nothing on it.
  luabind::module(
      L)[luabind::class_<orvix::basic::q5Image>("q5Image"),
         game.def_readwrite("_nOperateMode", &CGame::_nOperateMode)
             .def("LookupNpcByDbID", &lookupNpcByDbID)
             .def("LookupNpcByMPID", &lookupNpcByMPID)
             .def("OpenPetDlg", &openPetDlg)
             .def("OpenItemDlg", &openItemDlg)
             .def("OpenFriendDlg", &openFriendDlg)
             .def("SetMouseOperation", &setMouseOperation)
             .def("getMouseOperation", &getMouseOperation)
             .def("ChangeAmbient", &changeAmbient)
             .def("GetNlevelconfig", &CGame::GetNlevelconfig)
             .def("CameraFollowUser", &CGame::CameraFollowUser)
             .def("CameraDirUser", &cameraDirUser)
             .def("GetNPCInfo", &npcInfoRecord)
             .def("GetLevelID", &getLevelId)
             .def("getNPCListInMap", &getNPCListInMap)
             .def("GetMouseKeyFlag", &mouseKeyFlag)
             .def("cameraHorzTurn", &cameraHorzTurn)
             .def("requestResetAllMapImpls", &requestResetAllMapImpls)
             .def("getSightDir", &sightDir)
             .def("isAtHome", &isAtHome)
             .def("getMaxPlayerLevel", &getMaxPlayerLevel)
             .def("queryAccountPoints", &queryAccountPoints),
         luabind::def("setCharDisappearTime", &setCharDisappearTime),
         luabind::def("setNPCCorpseGoDownSpeed", &setNPCCorpseGoDownSpeed),
         luabind::def("SetPositiveAxis", &SetPositiveAxis),
         luabind::def("getMapBaseID", &getMapBaseID),
         luabind::def("SetUpdateSpeed", &client::view::SetUpdateSpeed),
         luabind::def("SetLoadingMinDur", &SetLoadingMinimumSeconds),
         luabind::def("SetViewFrustumPlane", &SetViewFrustumPlane),
         luabind::def("EnableBloom", &EnableBloom), luabind::def("ResetUserPos", &ResetUserPos)];
}

// The static's initialiser runs on the first call only, so repeated calls set the step once. Its
// value is not needed, and the cast to void keeps the compiler from warning about that.
void installGameLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kGameBindingStep, &regGameLua);
  (void)installed;
}

// The Lua value holds the bare pointer and does not own the game, so it must not be used after the
// game is gone. The class has to be registered in this state beforehand.
void pushGameObject(lua_State* L, CGame* game) { luabind::object(L, game).push(L); }

// The reverse of pushGameObject. A value of another type gives null instead of an exception, so
// the caller has to test the result; the stack is left as it was.
CGame* gameObjectOf(lua_State* L, int index) {
  luabind::object value(luabind::from_stack(L, index));
  return luabind::object_cast_nothrow<CGame*>(value).get_value_or(nullptr);
}

}  // namespace cvgame::world
