// The script class "CGame", its free functions and the axis constants.
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "client/bindings/binding_steps.h"
#include "client/game/world/game.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

namespace cvgame::world {
namespace {

constexpr int kGameBindingStep = 10;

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

void SetPositiveAxis(int axis) {
  if (CGame* game = gameForScript("SetPositiveAxis"))
    game->setPositiveAxis(static_cast<uint32_t>(axis));
}

// The main camera keeps its field of view and aspect; only the clip
// planes change.
void SetViewFrustumPlane(float zNear, float zFar) {
  client::view::MyView* view = client::view::GetMainView();
  if (view == nullptr) return;
  orvix::engine::Camera& camera = view->getMainCamera();
  camera.setPerspective(camera.fovY, camera.aspect, zNear, zFar);
}

bool isAtHome(CGame& game) { return game.isAtHome(); }
int getMaxPlayerLevel(CGame& game) { return static_cast<int>(game.getMaxPlayerLevel()); }
int getLevelId(CGame& game) { return game.GetLevelID(); }

void regGameLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr) registerGameScript(L);
}

}  // namespace

void registerGameScript(lua_State* L) {
  const std::pair<const char*, uint32_t> axes[] = {{"POSITIVE_AXIS_X", POSITIVE_AXIS_X},
                                                   {"POSITIVE_AXIS_Z", POSITIVE_AXIS_Z},
                                                   {"POSITIVE_AXIS_OX", POSITIVE_AXIS_OX},
                                                   {"POSITIVE_AXIS_OZ", POSITIVE_AXIS_OZ}};
  for (const auto& [name, value] : axes) {
    lua_pushnumber(L, value);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  // A class is registered once per state.
  lua_getfield(L, LUA_GLOBALSINDEX, "CGame");
  const bool registered = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (registered) return;
  luabind::module(L)[luabind::class_<CGame>("CGame")
                         .def_readwrite("_nOperateMode", &CGame::_nOperateMode)
                         .def("GetLevelID", &getLevelId)
                         .def("CameraFollowUser", &CGame::CameraFollowUser)
                         .def("isAtHome", &isAtHome)
                         .def("getMaxPlayerLevel", &getMaxPlayerLevel)
                         .def("ChangeAmbient", &CGame::ChangeAmbient)
                         .def("GetNlevelconfig", &CGame::GetNlevelconfig),
                     luabind::def("setCharDisappearTime", &setCharDisappearTime),
                     luabind::def("setNPCCorpseGoDownSpeed", &setNPCCorpseGoDownSpeed),
                     luabind::def("SetPositiveAxis", &SetPositiveAxis),
                     luabind::def("SetLoadingMinDur", &SetLoadingMinimumSeconds),
                     luabind::def("SetViewFrustumPlane", &SetViewFrustumPlane)];
}

void installGameLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kGameBindingStep, &regGameLua);
  (void)installed;
}

void pushGameObject(lua_State* L, CGame* game) { luabind::object(L, game).push(L); }

CGame* gameObjectOf(lua_State* L, int index) {
  luabind::object value(luabind::from_stack(L, index));
  return luabind::object_cast_nothrow<CGame*>(value).get_value_or(nullptr);
}

}  // namespace cvgame::world
