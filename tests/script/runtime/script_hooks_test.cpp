// The registration points that higher layers fill: the debugger's list of
// loaded files, further libraries of the main and the worker states, and the
// kernel's hooks.
#include "script/script_hooks.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvix/kernel/kernel_hooks.h"
#include "runtime_fixture.h"
#include "script/lua_util.h"
#include "script/thread_script_state.h"

namespace {

using orvix::script::GetScriptRuntimeHooks;
using orvix::script::ScriptRuntimeHooks;
using orvix::script::SetScriptRuntimeHooks;
using orvix::test::CountLines;
using orvix::test::MountedFolderTest;

// Registers test functions as the script runtime's hooks and checks that loading, state creation
// and shutdown reach them. The file-list and worker tests run in this process, and their fixture
// puts the earlier hooks back. The other tests need a process where no manager exists yet, so
// their bodies run in a child that reports through its exit code. Names given to the file hook
// gather in one global list, which the hook fills under this mutex and which is cleared before
// each load.
std::mutex gAddedMutex;
std::vector<std::string> gAdded;

void recordAdded(const char* name) {
  std::lock_guard<std::mutex> guard(gAddedMutex);
  gAdded.emplace_back(name);
}

void openWorkerExtra(lua_State* L) {
  lua_pushboolean(L, 1);
  lua_setglobal(L, "WorkerExtra");
}

class RuntimeHooks : public MountedFolderTest {
 protected:
  void SetUp() override {
    MountedFolderTest::SetUp();
    // Must be read before the test's own hooks go in: the hooks outlive the fixture, and TearDown
    // would otherwise reinstall recordAdded for later tests.
    saved_ = GetScriptRuntimeHooks();
    ScriptRuntimeHooks hooks;
    hooks.addLoadedFile = recordAdded;
    hooks.openWorkerLibraries = openWorkerExtra;
    SetScriptRuntimeHooks(hooks);
    gAdded.clear();
  }
  void TearDown() override {
    SetScriptRuntimeHooks(saved_);
    MountedFolderTest::TearDown();
  }
  ScriptRuntimeHooks saved_;
};

TEST_F(RuntimeHooks, LoadedFilesReachTheDebuggerList) {
  disk_.write("fine.lua", "HookRan = true");
  disk_.write("fails.lua", "error('no')");
  const struct {
    const char* request;
    std::vector<std::string> added;
  } cases[] = {
      // DoBuffer adds a chunk that ran, DoFile adds every chunk it ran.
      {"/rt/fine.lua", {"/rt/fine.lua", "/rt/fine.lua"}},
      {"/rt/fails.lua", {"/rt/fails.lua"}},
      {"/rt/absent.lua", {}},
  };
  for (const auto& c : cases) {
    gAdded.clear();
    // The result is ignored on purpose, since two of the three requests cannot succeed; only the
    // recorded names count.
    LuaUtil::DoFile(c.request);
    EXPECT_EQ(gAdded, c.added) << c.request;
  }
  gAdded.clear();
  const char text[] = "x = 1";
  // The size leaves out the terminating zero: sizeof text is 6, so 5 bytes are run.
  EXPECT_TRUE(manager_->DoBuffer(text, sizeof text - 1, nullptr));
  EXPECT_TRUE(gAdded.empty()) << "an unnamed buffer is not a file";
}

TEST_F(RuntimeHooks, WorkerStatesOpenTheRegisteredLibraries) {
  bool extra = false;
  // A new thread holds no state yet, so the first request makes one and runs the registered
  // opener. Without it the global would be nil and extra would stay false. The join comes before
  // the check, so reading extra is no race.
  std::thread([&extra] {
    lua_State* L = getThreadScriptState();
    lua_getglobal(L, "WorkerExtra");
    extra = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    releaseThreadScriptState();
  }).join();
  EXPECT_TRUE(extra);
}

class FreshProcess : public ::testing::Test {
 protected:
  // The threadsafe style starts the test program again for the child instead of only forking, so a
  // manager made by earlier tests is not inherited.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

int snapshot(lua_State* L) {
  lua_pushstring(L, "snapshot taken");
  return 1;
}

void openSnapshotLibrary(lua_State* L) {
  static const luaL_Reg functions[] = {{"snapshot", snapshot}, {nullptr, nullptr}};
  luaL_register(L, "lib_snapshot", functions);
}

TEST_F(FreshProcess, MainStateOpensTheRegisteredLibraries) {
  EXPECT_EXIT(
      {
        ScriptRuntimeHooks hooks;
        hooks.openMainLibraries = openSnapshotLibrary;
        SetScriptRuntimeHooks(hooks);
        LuaManager* manager = LuaManager::getInstance();
        const bool ok = manager->DoString("assert(lib_snapshot.snapshot() == 'snapshot taken')");
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcess, KernelShutdownHookShutsTheManagerDown) {
  EXPECT_EXIT(
      {
        orvix::script::InstallKernelScriptHooks();
        const auto hooks = orvix::kernel::GetKernelScriptHooks();
        // Before the manager exists the shutdown hook must not create it.
        orvix::test::CaptureAppender log;
        hooks.shutdownScriptManager();
        const bool quietBefore = CountLines(log, "LuaManager Destroyed.\r\n") == 0 &&
                                 CountLines(log, "LuaManager created.\r\n") == 0;
        hooks.allocScriptStateSlot();
        LuaManager* manager = LuaManager::getInstance();
        hooks.shutdownScriptManager();
        const bool ok = quietBefore && manager->getCurrentState() == nullptr &&
                        CountLines(log, "LuaManager Destroyed.\r\n") == 1;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
