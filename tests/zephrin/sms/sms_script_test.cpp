// The SMS records as the scripts see them.
#include "zephrin/sms_script.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "zephrin/sms_setup.h"

namespace {

// Drives the SMS records from Lua through their luabind bindings. The first test works on the
// manager's state: it registers the classes in one call, then a script walks from the setup down
// to its nested records. There a record reached through another must be the owner's own part and
// not a copy, so that a change made through it shows when read again from the owner. The second
// test adds the classes one by one to a fresh state.
TEST(SmsScript, ClassesAndNestedRecords) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  ASSERT_NE(L, nullptr);
  zephrin::registerSmsScript(L);
  // The script leans on edge values. 40 digits are cut to 29, and there is no window 7, so
  // Period(7) gives window 0, which is closed. With window 2 set to minutes 480 to 1320, 8:00 is
  // minute 480 and still outside, while 8:01 is inside. A failed assert ends the chunk, so the
  // steps after it do not run.
  const char* script = R"lua(
    local setup = CSmsSetup()
    local info = setup._smsInfoToFriend
    local personal = info._personalInfo
    assert(personal:setPhoneNumber(string.rep("7", 40)) == true)
    assert(personal:getPhoneNumber() == string.rep("7", 29))
    assert(setup._smsInfoToFriend._personalInfo:getPhoneNumber() == string.rep("7", 29))
    local period = info._smsPeriod
    assert(period:setOpen(2, 1) and not period:setOpen(2, 1))
    assert(period:Period(2):getOpen() == 1 and period:Period(7):getOpen() == 0)
    assert(period:Period(2):getEndTime() == 1439)
    assert(period:setStartTime(2, 480) and period:setEndTime(2, 1320))
    assert(not period:timeOKToSendSMS(8, 0) and period:timeOKToSendSMS(8, 1))
    assert(setup:addToBlacklist(12) and setup:inBlacklist(12) and setup:delFromBlacklist(12))
    assert(setup:getSmsTemplate(5) == nil)
    local entry = setup:getSmsTemplate(0)
    assert(entry:setName("greeting") and entry:getName() == "greeting" and entry:getID() == 0)
    assert(setup:setTemplate(0, 0, "hello") and entry:getContent() == "hello")
    setup = nil
    info = nil
    collectgarbage()
    -- the records handed out keep their owner alive
    assert(personal:getPhoneNumber() == string.rep("7", 29))
    assert(entry:getContent() == "hello")
    local alone = SMSPersonalInfo()
    assert(alone:setArea(3) and alone:getArea() == 3 and alone:getRoleID() == 0)
    assert(CSmsInfoToFriend()._smsPeriod:isAllowAllTime())
    assert(COnePeriod():getEndTime() == 1439)
    assert(CSmsTemplate():setContent("x"))
    assert(CSmsPeriod():getID() == 0)
  )lua";
  EXPECT_TRUE(manager->DoString(script));
}

// One class at a time, in the registration's order, on a state of its own:
// each step adds its class and nothing of a later one, and the nested
// records of the last class work once all are in.
TEST(SmsScript, TheClassesRegisterOneAtATimeInOrder) {
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  // luabind must set up its own data in the state before a module can be registered there.
  luabind::open(L);
  // The position of each name must match its SmsClass number, since k picks both.
  const char* names[zephrin::kSmsClassCount] = {"COnePeriod",       "CSmsPeriod",
                                                "SMSPersonalInfo",  "CSmsTemplate",
                                                "CSmsInfoToFriend", "CSmsSetup"};
  const auto global = [L](const char* name) {
    lua_getglobal(L, name);
    const bool there = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return there;
  };
  for (int k = 0; k < zephrin::kSmsClassCount; ++k) {
    luabind::module(L)[zephrin::smsClassScope(static_cast<zephrin::SmsClass>(k))];
    // After k = 2 the first three names exist and CSmsTemplate is still nil.
    for (int other = 0; other < zephrin::kSmsClassCount; ++other)
      EXPECT_EQ(global(names[other]), other <= k) << "after " << names[k] << ": " << names[other];
  }
  ASSERT_EQ(luaL_dostring(L,
                          "local s = CSmsSetup() "
                          "ok = s._smsInfoToFriend._personalInfo:setArea(4) and "
                          "s:getSmsTemplate(0):setName('n')"),
            0)
      << lua_tostring(L, -1);
  // The chunk sets ok without local, so it outlives the chunk as a global.
  lua_getglobal(L, "ok");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  lua_close(L);
}

}  // namespace
