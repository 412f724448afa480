#pragma once
// The headless game with recording notices and recording script modules
// "lua_buffer", "Encourage" and "Battlefield": each function notes its
// call (arguments as text, an MPID object as "mpid<key>:<index>") in the
// global "calls", and answers true, or false or raises an error when the
// test sets its mode. "lua_buffer.getAcceptBuffData" answers the global
// table "accept". The cached references point at the recorders and are
// emptied again afterwards.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/scripts/cached_functions.h"
#include "player_notice_fixture.h"
#include "script/kernel_script.h"

namespace cvgame::world::test {

class ScriptNoticeTest : public PlayerNoticeTest {
 protected:
  void SetUp() override {
    PlayerNoticeTest::SetUp();
    // The script class "MPID" that the handlers' arguments need.
    orvix::script::regKernelScript(lua_);
    ASSERT_TRUE(run(kRecorders));
    for (const auto& [dotted, table, function] : kCached)
      client::scripts::cachedFunction(dotted) = luabind::globals(lua_)[table][function];
  }
  void TearDown() override {
    for (const auto& [dotted, table, function] : kCached)
      client::scripts::cachedFunction(dotted) = luabind::object();
    EXPECT_TRUE(
        run("lua_buffer, Encourage, Battlefield = nil, nil, nil\n"
            "calls, modes, accept, acceptText = nil, nil, nil, nil"));
    PlayerNoticeTest::TearDown();
  }
  bool run(const std::string& chunk) {
    const int top = lua_gettop(lua_);
    const bool ok = luaL_dostring(lua_, chunk.c_str()) == 0;
    if (!ok) ADD_FAILURE() << lua_tostring(lua_, -1);
    lua_settop(lua_, top);
    return ok;
  }
  // The recorder's calls in order.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    const luabind::object list = luabind::globals(lua_)["calls"];
    for (luabind::iterator it(list), end; it != end; ++it)
      out.push_back(luabind::object_cast<std::string>(*it));
    return out;
  }
  // Sets how the recorder of the name answers: "false" or "error".
  void setMode(const std::string& name, const std::string& mode) {
    ASSERT_TRUE(run("modes['" + name + "'] = '" + mode + "'"));
  }
  // The accept table's fields that are set, "key=value" in record order.
  std::string acceptFields() { return evaluate("return acceptText()"); }
  // The failure line of a script call under the label.
  static std::string failure(const std::string& label) {
    return "[LUA]error occurred when call " + label + ". bug: ";
  }
  static cvgame::msg::Bytes bytes(std::initializer_list<uint8_t> values) { return values; }

 private:
  struct Cached {
    const char* dotted;
    const char* table;
    const char* function;
  };
  static constexpr Cached kCached[] = {
      {"lua_buffer.getAcceptBuffData", "lua_buffer", "getAcceptBuffData"},
      {"lua_buffer.onA2CLuaBuffGain", "lua_buffer", "onA2CLuaBuffGain"},
      {"lua_buffer.onA2CLuaBuffUpdate", "lua_buffer", "onA2CLuaBuffUpdate"},
      {"lua_buffer.onA2CLuaBuffLost", "lua_buffer", "onA2CLuaBuffLost"},
      {"Encourage.onEncourageDataChange", "Encourage", "onEncourageDataChange"},
      {"Encourage.onSelectEncourage", "Encourage", "onSelectEncourage"},
      {"Battlefield.onUpperLimitHonorChange", "Battlefield", "onUpperLimitHonorChange"},
  };
  static constexpr const char* kRecorders = R"(
calls, modes, accept = {}, {}, {}
local function text(value)
  if type(value) == 'userdata' then return 'mpid' .. value._Key .. ':' .. value._Index end
  return tostring(value)
end
local function recorder(name, answer)
  return function(...)
    local line = name
    for i = 1, select('#', ...) do line = line .. ' ' .. text((select(i, ...))) end
    calls[#calls + 1] = line
    if modes[name] == 'error' then error(name .. ' broken') end
    if modes[name] == 'false' then return false end
    return answer()
  end
end
local function yes() return true end
lua_buffer = {getAcceptBuffData = recorder('accept', function() return accept end),
              onA2CLuaBuffGain = recorder('gain', yes),
              onA2CLuaBuffUpdate = recorder('update', yes),
              onA2CLuaBuffLost = recorder('lost', yes)}
Encourage = {onEncourageDataChange = recorder('change', yes),
             onSelectEncourage = recorder('select', yes),
             onRechargeDataChange = recorder('recharge', yes)}
Battlefield = {onUpperLimitHonorChange = recorder('honor', yes)}
local keys = {'_nID', '_nTime', '_nValue1', '_nValue2', '_nValue3', '_nValue4', '_nIndex', '_nStack'}
function acceptText()
  local parts = {}
  for _, key in ipairs(keys) do
    if accept[key] ~= nil then parts[#parts + 1] = key .. '=' .. tostring(accept[key]) end
  end
  return table.concat(parts, ' ')
end
)";
};

}  // namespace cvgame::world::test
