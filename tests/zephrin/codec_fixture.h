// The manager's state with "luaBuffer" registered, message-class stubs and
// helpers that move bytes between the tests and the codec.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "script/lua_buffer_script.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/lua_msg_buffer.h"

namespace zephrin::test {

// Message classes as the game's scripts would write them. "Echo" objects
// keep the text of the data they were made of and send it back; the class
// remembers the last view it was handed. "Broken" raises when called.
inline constexpr const char* kMessageClassStubs = R"lua(
local texts = setmetatable({}, {__mode = "k"})
local echoMethods = {}
function echoMethods.getRegName(self) return "Echo" end
function echoMethods.createBuffForLuaMsg(self, out)
  local text = texts[self]
  out.Size = #text
  out:SetString(0, text)
end
function makeEcho(text)
  local object = newproxy(true)
  getmetatable(object).__index = echoMethods
  texts[object] = text
  return object
end
function echoText(object) return texts[object] end
Echo = setmetatable({getRegName = echoMethods.getRegName,
                     createBuffForLuaMsg = echoMethods.createBuffForLuaMsg},
  {__call = function(class, view)
     Echo.lastView = view
     return makeEcho(view:GetString(0) .. "/" .. view.Size)
   end})
Broken = setmetatable({getRegName = echoMethods.getRegName,
                       createBuffForLuaMsg = echoMethods.createBuffForLuaMsg},
  {__call = function(class, view) Broken.lastView = view; error("broken class") end})
NotAClass = {}
)lua";

class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    lua_getglobal(L, "luaBuffer");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) orvix::kernel::regLuaBuffer(L);
    ASSERT_TRUE(manager_->DoString(kMessageClassStubs));
    top_ = lua_gettop(L);
    log_.clear();
  }
  void TearDown() override { EXPECT_EQ(lua_gettop(L), top_) << "the stack was left changed"; }

  luabind::object eval(const std::string& expression) {
    const std::string chunk = "__codec_value = " + expression;
    EXPECT_TRUE(manager_->DoString(chunk.c_str())) << expression;
    return manager_->getGlobals()["__codec_value"];
  }
  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  // A script expression's value as a boolean (false when it fails).
  bool check(const std::string& expression) {
    return luabind::type(eval("(" + expression + ") == true")) == LUA_TBOOLEAN &&
           luabind::object_cast<bool>(eval("(" + expression + ") == true"));
  }

  static std::string bytesOf(const LuaMsgBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.used());
  }
  static void fill(LuaMsgBuffer& buffer, const std::string& bytes) {
    buffer.clear();
    buffer.append(bytes.data(), bytes.size());
  }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
  int top_ = 0;
  orvix::test::CaptureAppender log_;
};

}  // namespace zephrin::test
