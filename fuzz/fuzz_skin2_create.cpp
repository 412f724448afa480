// Material creation texts: with the template factories loaded, the input
// goes through Skin2::CreateSkin2 either as arbitrary bytes (first byte
// even) or as a call sequence over the script interface generated from the
// bytes (first byte odd). Oracle: no fault, and afterwards the material has
// a technique, unless the text took the fallback away.
#include <lauxlib.h>
#include <lua.h>

#include <string>

#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/material_templates.h"

namespace {

constexpr int kInstructionBudget = 200000;

// The fallback of this run; a text that spends its budget may have stopped
// the fallback too, and is not held to the oracle.
constexpr const char* kFallback =
    "function createSkin2_NoTex() orvix_load.skin2:addNewTech('default'):addPass() end";
bool g_budgetSpent = false;

void outOfBudget(lua_State* L, lua_Debug*) {
  g_budgetSpent = true;
  luaL_error(L, "instruction budget spent");
}

lua_State* setUp() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regObjectScript(L);
  orvix::script::regMathTypes(L);
  orvix::engine::registerSkin2Interface(L);
  orvix::engine::registerSkin2Config(L);
  // Nothing a text does may leave the process or grow without bound.
  LuaManager::getInstance()->DoString(
      "os = nil io = nil dofile = nil loadfile = nil require = nil string.rep = nil"
      " debug = nil setmetatable = nil getmetatable = nil");
  return L;
}

// One generated script call from three bytes.
std::string generatedCall(uint8_t op, uint8_t a, uint8_t b) {
  static const char* const names[] = {"'default'", "'shadow'", "'x'", "nil", "''"};
  const std::string i = std::to_string(static_cast<int>(a) - 2);
  const std::string n = std::to_string(b);
  const std::string name = names[a % 5];
  switch (op % 14) {
    case 0: return "t = s:addNewTech(" + name + ")";
    case 1: return "t = s:getTech(" + name + ")";
    case 2: return "p = t and t:addPass()";
    case 3: return "p = t and t:getPass(" + i + ")";
    case 4: return "if t then t:removePass(" + i + ") end";
    case 5: return "if p then p._nStageCount = " + i + " end";
    case 6: return "st = p and p:getStage(" + i + ")";
    case 7:
      return "if st then st._OpColor._nOperate = " + n + " st._OpAlpha._nArg1 = " + i + " end";
    case 8: return "d = p and p:getTextureDef(" + i + ")";
    case 9: return "if d then d:addAnimFiles(" + i + ", 'a;;b;" + n + "') d._nType = " + i + " end";
    case 10: return "if d then d:setTransform(" + i + ", 0, " + n + ", 0, 1, 0) end";
    case 11: return "if t and u then t:assign(u) end u = t";
    case 12: return "s:addVar2(" + name + " or 'v', " + i + ", " + n + ") v = s:getVar('v')";
    default: return "if d then d:copyFrom(d) d._nGetTextureMode = " + i + " end";
  }
}

std::string creationText(const uint8_t* data, size_t size) {
  if (data[0] % 2 == 0) return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text = "local s = orvix_load.skin2 local t, p, st, d, u, v\n";
  for (size_t at = 1; at + 3 <= size; at += 3)
    text += "pcall(function() " + generatedCall(data[at], data[at + 1], data[at + 2]) + " end)\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = setUp();
  if (size == 0 || size > 4096) return 0;
  LuaManager::getInstance()->DoString(orvix::test::kMaterialTemplates);
  LuaManager::getInstance()->DoString(kFallback);
  lua_getglobal(L, "createSkin2_NoTex");
  const int fallback = luaL_ref(L, LUA_REGISTRYINDEX);
  const std::string text = creationText(data, size);
  g_budgetSpent = false;
  lua_sethook(L, &outOfBudget, LUA_MASKCOUNT, kInstructionBudget);
  orvix::engine::Skin2::Ref skin;
  orvix::engine::Skin2::CreateSkin2(skin, text.c_str(), data[0] % 4, nullptr, nullptr);
  lua_sethook(L, nullptr, 0, 0);
  if (!skin) __builtin_trap();
  lua_getglobal(L, "createSkin2_NoTex");
  lua_rawgeti(L, LUA_REGISTRYINDEX, fallback);
  const bool fallbackKept = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  luaL_unref(L, LUA_REGISTRYINDEX, fallback);
  if (fallbackKept && !g_budgetSpent && skin->getTechCount() == 0) __builtin_trap();
  skin->loadToDevice(nullptr);
  skin->chooseTechnique(nullptr);
  LuaManager::getInstance()->DoString("collectgarbage()");
  return 0;
}
