// Every script of the differential corpus, replayed in one state with the
// collector running and then stopped, followed by the reference audit: no
// object may end with a count below its holders, whatever the scripts did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core_fixture.h"
#include "support/capture_appender.h"

namespace {

class CorpusAudit : public orvix::test::ScriptCore,
                    public ::testing::WithParamInterface<const char*> {};

TEST_P(CorpusAudit, ScriptLeavesEveryCountAtLeastItsHolders) {
  std::string path = std::string(ORVIX_LUA_CORPUS_DIR) + "/" + GetParam() + ".lua";
  // silence the scripts' output: only the counts matter here
  lua_pushnil(L);
  lua_setglobal(L, "print");
  run("print = function() end io.write = function() end");
  // the collector stepping all the time, at its defaults, then stopped
  for (int mode = 0; mode < 3; mode++) {
    lua_gc(L, mode < 2 ? LUA_GCRESTART : LUA_GCSTOP, 0);
    lua_gc(L, LUA_GCSETPAUSE, mode == 0 ? 0 : 200);
    lua_gc(L, LUA_GCSETSTEPMUL, mode == 0 ? 1000 : 200);
    ASSERT_EQ(luaL_loadfile(L, path.c_str()), 0) << lua_tostring(L, -1);
    int status = lua_pcall(L, 0, 0, 0);
    if (status != 0) lua_pop(L, 1);  // a script may end in an error on purpose
    for (const std::string& problem : orvix::test::AuditReferences(L)) ADD_FAILURE() << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, CorpusAudit,
                         ::testing::Values("closures", "coroutines", "debuglib", "errors",
                                           "gc_weak", "language", "metatables", "numbers",
                                           "strings", "tables", "extra_arguments",
                                           "syntax_errors"));

}  // namespace

namespace {

using Stress = orvix::test::ScriptCore;

TEST_F(Stress, FreesAtZeroMeetFinalisersMetamethodsAndCoroutines) {
  orvix::test::CaptureAppender log;
  std::string path = std::string(ORVIX_RUNTIME_TEST_DIR) + "/stress.lua";
  for (int mode = 0; mode < 3; mode++) {
    lua_gc(L, mode < 2 ? LUA_GCRESTART : LUA_GCSTOP, 0);
    lua_gc(L, LUA_GCSETPAUSE, mode == 0 ? 0 : 200);
    lua_gc(L, LUA_GCSETSTEPMUL, mode == 0 ? 1000 : 200);
    ASSERT_EQ(luaL_loadfile(L, path.c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 1);  // the finaliser that built a table ran once
    lua_pop(L, 1);
    for (const std::string& problem : orvix::test::AuditReferences(L)) ADD_FAILURE() << problem;
  }
  // the finaliser that raised an error was reported, not propagated
  EXPECT_TRUE(log.contains("finaliser failed"));
}

}  // namespace
