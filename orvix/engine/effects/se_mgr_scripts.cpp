// Effect scripts: Lua texts run as coroutines of the main state that sleep
// through "SESleep" and are resumed by the frame update, and the manager's
// script interface.
#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <exception>
#include <iterator>
#include <luabind/luabind.hpp>

#include "orvix/engine/effects/se_mgr.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

lua_State* mainState() {
  LuaManager* scripts = LuaManager::getInstance();
  return scripts != nullptr ? scripts->getMainState() : nullptr;
}

// The text on top of the state's stack, for messages.
const char* topText(lua_State* L) {
  const char* text = L != nullptr && lua_gettop(L) > 0 ? lua_tostring(L, -1) : nullptr;
  return text != nullptr ? text : "";
}

void logCallFailure(const char* call, const char* what) {
  LogError("[LUA]error occurred when call %s. bug: %s !\r\n", call, what);
}

// Resumes the coroutine with no arguments, with the script mode of the
// floating-point unit and the main state's stack top restored afterwards.
// A run-time error is one Error line with the interpreter's message under
// the caller's name. The interpreter's answer: LUA_YIELD, 0 or an error.
int resumeScript(lua_State* thread, const char* caller) {
  lua_State* L = mainState();
  const int top = L != nullptr ? lua_gettop(L) : 0;
  int status = 0;
  {
    orvix::kernel::FpuControlGuard guard;
    status = lua_resume(thread, 0);
    if (status != 0 && status != LUA_YIELD) LogError("[%s]%s.\r\n", caller, topText(thread));
  }
  if (L != nullptr) lua_settop(L, top);
  return status;
}

// The glue of the script class: parent nil is the root.
SEMgr* scriptManager() { return &SEMgr::instance(); }
void scriptAddScript(const char* text) { SEMgr::instance().AddScript(text); }

}  // namespace

void SEMgr::dropScript(std::map<lua_State*, ScriptState>::iterator at) {
  if (lua_State* L = mainState()) luaL_unref(L, LUA_REGISTRYINDEX, at->second.anchor);
  scripts_.erase(at);
}

void SEMgr::AddScript(const char* text) {
  lua_State* L = mainState();
  if (L == nullptr || text == nullptr) return;
  const int top = lua_gettop(L);
  try {
    orvix::kernel::FpuControlGuard guard;
    lua_State* thread = lua_newthread(L);
    ScriptState entry;
    entry.thread = thread;
    entry.anchor = luaL_ref(L, LUA_REGISTRYINDEX);
    entry.startedInAdvance = advancingScripts_;
    auto at = scripts_.insert_or_assign(thread, entry).first;
    if (luaL_loadbuffer(thread, text, std::strlen(text), nullptr) != 0) {
      LogError("[SEMgr::AddScript]%s.\r\n", topText(thread));
      lua_pop(thread, 1);
      dropScript(at);
    } else {
      const int status = resumeScript(thread, "SEMgr::AddScript");
      // The script may have ended while another one ran inside it; look
      // its entry up again.
      auto now = scripts_.find(thread);
      if (status != LUA_YIELD && now != scripts_.end()) dropScript(now);
    }
  } catch (const std::exception& error) {
    logCallFailure("SEMgr::AddScript", error.what());
  } catch (...) {
    logCallFailure("SEMgr::AddScript", topText(L));
  }
  lua_settop(L, top);
}

int SEMgr::Sleep(lua_State* L) {
  try {
    orvix::kernel::FpuControlGuard guard;
    const int count = lua_gettop(L);
    if (count != 1) {
      LogError("[SEMgr::Sleep]: parameter number(%d) error! \r\n", count);
      return 0;
    }
    if (lua_isnumber(L, 1) == 0) {
      LogError("[[SEMgr::Sleep]: parameter's type error! \r\n");
      return 0;
    }
    SEMgr& manager = instance();
    auto at = manager.scripts_.find(L);
    if (at == manager.scripts_.end()) return 0;
    at->second.state = 1;
    at->second.sleepTime = static_cast<float>(lua_tonumber(L, 1));
    at->second.slept = 0.0f;
  } catch (const std::exception& error) {
    logCallFailure("SEMgr::Sleep", error.what());
    return 0;
  } catch (...) {
    logCallFailure("SEMgr::Sleep", topText(L));
    return 0;
  }
  return lua_yield(L, 0);
}

bool SEMgr::ScriptState::update(float dt) {
  if (state == 1) {
    slept += dt;
    if (sleepTime > slept) return true;
    state = 0;
    try {
      if (resumeScript(thread, "SEMgr::ScriptState::update") == LUA_YIELD) return true;
    } catch (const std::exception& error) {
      logCallFailure("SEMgr::ScriptState::update lua_resume", error.what());
    } catch (...) {
      logCallFailure("SEMgr::ScriptState::update lua_resume", topText(thread));
    }
  }
  LogInfo("SEMgr::ScriptState::update done!!!!!!!!!\r\n");
  return false;
}

void SEMgr::updateScripts(float dt) {
  // A script may start others while it runs: the map keeps this entry in
  // place, so the next one is taken after it has run, and the new ones
  // wait for the next frame.
  advancingScripts_ = true;
  for (auto at = scripts_.begin(); at != scripts_.end();) {
    if (at->second.startedInAdvance) {
      ++at;
      continue;
    }
    const bool goesOn = at->second.update(dt);
    auto next = std::next(at);
    if (!goesOn) dropScript(at);
    at = next;
  }
  advancingScripts_ = false;
  for (auto& [thread, entry] : scripts_) entry.startedInAdvance = false;
}

void SEMgr::registerScript(lua_State* L) {
  if (L == nullptr) return;
  lua_pushcclosure(L, &SEMgr::Sleep, 0);
  lua_setfield(L, LUA_GLOBALSINDEX, "SESleep");
  using luabind::class_;
  using luabind::def;
  luabind::module(L)[class_<SEMgr>("SEMgr")
                         .def("GetRoot", &SEMgr::GetRoot)
                         .def("Add", &SEMgr::Add)
                         .def("AddNode", &SEMgr::AddNode)
                         .def("AddTransform", &SEMgr::AddTransform)
                         .def("Remove", &SEMgr::Remove)
                         .def("Report", &SEMgr::report),
                     def("AddScript", &scriptAddScript)];
  luabind::globals(L)["g_SEMgr"] = scriptManager();
}

}  // namespace orvix::engine
