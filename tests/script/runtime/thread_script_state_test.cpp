// Script states of threads other than the main thread.
#include "script/thread_script_state.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "script/lua_manager.h"

namespace {

std::string run(lua_State* L, const char* text) {
  if (luaL_loadstring(L, text) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    return "error: " + message;
  }
  std::string result = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not text)";
  lua_pop(L, 1);
  return result;
}

struct WorkerReport {
  lua_State* first = nullptr;
  lua_State* second = nullptr;
  lua_State* afterRelease = nullptr;
  std::string libraries;
  std::string computed;
  std::string mathTypes;
};

// Every worker holds its state at the barrier, so the states compared
// below were all alive at one moment (a freed state's memory may otherwise
// come back to the next thread).
void worker(WorkerReport& report, std::barrier<>& allHoldTheirStates) {
  report.first = getThreadScriptState();
  report.second = getThreadScriptState();
  report.libraries = run(report.first,
                         "return table.concat({type(math), type(string), type(table), "
                         "type(coroutine), type(class), type(os), type(debug), type(io)}, ' ')");
  report.computed = run(report.first, "return string.format('%d', math.floor(10 / 4))");
  // The engine's math types are there too.
  report.mathTypes =
      run(report.first, "local v = Vector3f(3, 4, 0) return tostring(v:Normalize())");
  allHoldTheirStates.arrive_and_wait();
  releaseThreadScriptState();
  report.afterRelease = getThreadScriptState();
  // The thread ends without a release: its state goes with the thread.
}

TEST(ThreadScriptStates, MainThreadUsesTheMainState) {
  LuaManager* manager = LuaManager::getInstance();
  EXPECT_EQ(getThreadScriptState(), manager->getMainState());
  allocScriptStateSlot();  // harmless when repeated
  EXPECT_EQ(getThreadScriptState(), manager->getMainState());
}

TEST(ThreadScriptStates, EachWorkerGetsItsOwnState) {
  lua_State* main = LuaManager::getInstance()->getMainState();
  std::vector<WorkerReport> reports(4);
  std::barrier<> allHoldTheirStates(static_cast<std::ptrdiff_t>(reports.size()));
  std::vector<std::thread> threads;
  for (auto& report : reports)
    threads.emplace_back(worker, std::ref(report), std::ref(allHoldTheirStates));
  for (auto& thread : threads) thread.join();

  for (size_t i = 0; i < reports.size(); ++i) {
    const WorkerReport& r = reports[i];
    ASSERT_NE(r.first, nullptr);
    EXPECT_NE(r.first, main);
    EXPECT_EQ(r.first, r.second) << "a second request gives the same state";
    EXPECT_NE(r.afterRelease, nullptr);
    EXPECT_EQ(r.libraries, "table table table table function nil nil nil");
    EXPECT_EQ(r.computed, "2");
    EXPECT_EQ(r.mathTypes, "5");
  }
  // States held at the same moment are never shared.
  for (size_t i = 0; i < reports.size(); ++i)
    for (size_t j = i + 1; j < reports.size(); ++j) EXPECT_NE(reports[i].second, reports[j].second);
}

TEST(ThreadScriptStates, StoredStateBelongsToWhoeverStoredIt) {
  lua_State* own = luaL_newstate();
  std::thread([own] {
    EXPECT_NE(setThreadScriptState(own), nullptr);
    EXPECT_EQ(getThreadScriptState(), own);
    releaseThreadScriptState();  // must not close a state it did not make
  }).join();
  lua_pushinteger(own, 5);
  EXPECT_EQ(lua_tointeger(own, -1), 5);
  lua_close(own);
}

}  // namespace
