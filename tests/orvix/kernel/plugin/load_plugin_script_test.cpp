// The script function "LoadPlugin": the plug-in, then an export called by name.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lualib.h>
#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/kernel_server.h"
#include "platform/dynamic_library.h"
#include "script/kernel_script.h"
#include "support/capture_appender.h"

namespace {

// No suffix here: the loader appends ".so" itself, while starts() asks for the file by its full
// name and so adds it by hand.
const std::string kPlugin = std::string(ORVIX_PLUGIN_DIR) + "/probe_plugin";

// Reads the counter in the loaded library's own memory. The value is copied before the handle is
// closed, as the pointer leads into the library. -1 means the library is not loaded, so 0 can only
// mean loaded and not yet started.
int starts() {
  platform::LibraryHandle library = platform::findLoadedLibrary((kPlugin + ".so").c_str());
  if (library == nullptr) return -1;
  const int count = *static_cast<int*>(platform::librarySymbol(library, "probePluginStarts"));
  platform::closeLibrary(library);
  return count;
}

class LoadPluginScript : public ::testing::Test {
 protected:
  void SetUp() override { q5Kernel_GetKernelServer()->Initialize(); }
  // Unloading also drops the library's counter. Two tests expect exactly one start, so each must
  // begin with a fresh copy at 0.
  void TearDown() override { q5Kernel_GetKernelServer()->UnloadAllPlugins(); }
};

TEST_F(LoadPluginScript, LoadsThenCallsTheNamedExport) {
  EXPECT_TRUE(orvix::script::LoadPluginAndRun(kPlugin.c_str(), nullptr));
  EXPECT_TRUE(orvix::script::LoadPluginAndRun(kPlugin.c_str(), ""));
  EXPECT_EQ(starts(), 0);
  EXPECT_TRUE(orvix::script::LoadPluginAndRun(kPlugin.c_str(), "probePluginStart"));
  EXPECT_EQ(starts(), 1);
  // The plug-in is loaded by now, so it is the lookup of the export that fails, and the counter
  // stays at 1.
  EXPECT_FALSE(orvix::script::LoadPluginAndRun(kPlugin.c_str(), "noSuchExport"));
  EXPECT_EQ(starts(), 1);
}

TEST_F(LoadPluginScript, RefusesWhatCannotBeLoadedOrNamed) {
  EXPECT_FALSE(orvix::script::LoadPluginAndRun(nullptr, "probePluginStart"));
  EXPECT_FALSE(
      orvix::script::LoadPluginAndRun((std::string(ORVIX_PLUGIN_DIR) + "/none").c_str(), nullptr));
  // A module path that fills the 260-byte file-name buffer with its ".so":
  // the plug-in loads (the system has no such limit) but the lookup refuses.
  std::string longPath = std::string(ORVIX_PLUGIN_DIR) + "/";
  // Padding with slashes brings the name to 256 characters, and ".so" makes 259, which with the
  // closing zero just fills 260 bytes. The sizes are unsigned, so a folder path too long for the
  // sum would wrap round to a huge count.
  longPath.append(256 - longPath.size() - 1, '/');
  longPath += "x";
  ASSERT_EQ((longPath + ".so").size(), 259u);
  EXPECT_FALSE(orvix::script::LoadPluginAndRun(longPath.c_str(), nullptr));  // no such plug-in
  std::string tooLong = std::string(ORVIX_PLUGIN_DIR) + "/";
  // The 15 characters of "probe_plugin.so" are taken off, so the full path has 260 and leaves no
  // room for the closing zero. Repeated slashes count as one, so the path still names the real
  // file.
  tooLong.append(260 - tooLong.size() - std::string("probe_plugin.so").size(), '/');
  tooLong += "probe_plugin";
  ASSERT_EQ((tooLong + ".so").size(), 260u);
  EXPECT_FALSE(orvix::script::LoadPluginAndRun(tooLong.c_str(), nullptr));
  EXPECT_EQ(q5Kernel_GetKernelServer()->GetPluginCount(), 1u) << "the plug-in itself loaded";
}

TEST_F(LoadPluginScript, ScriptsReachItByName) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luabind::open(L);
  orvix::script::regKernelFunctions(L);
  const std::string chunk = "return LoadPlugin('" + kPlugin +
                            "', 'probePluginStart'), LoadPlugin('" + kPlugin +
                            "', 'noSuchExport'), LoadPlugin(nil, nil)";
  ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  // The results lie on the stack in the order of the return list: -3 is the good call, -2 the
  // unknown export and -1 the call with nils.
  EXPECT_TRUE(lua_toboolean(L, -3));
  EXPECT_FALSE(lua_toboolean(L, -2));
  EXPECT_FALSE(lua_toboolean(L, -1));
  EXPECT_EQ(starts(), 1);
  lua_close(L);
}

// The dump itself is tested with the crash reporter; here only that scripts
// reach it (without a reporter it fails with its line and the script goes on).
TEST_F(LoadPluginScript, SaveADumpIsReachedFromScripts) {
  orvix::test::CaptureAppender log;
  orvix::kernel::SetCrashReporterPath("/nonexistent/orvix-crash-reporter");
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luabind::open(L);
  orvix::script::regKernelFunctions(L);
  ASSERT_EQ(luaL_dostring(L, "return SaveADump('pool'), SaveADump()"), 0) << lua_tostring(L, -1);
  EXPECT_FALSE(lua_toboolean(L, -2));
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_close(L);
  const auto messages = log.messages();
  EXPECT_EQ(
      std::count(
          messages.begin(), messages.end(),
          "[SaveADump] Cannot start the crash reporter /nonexistent/orvix-crash-reporter.\r\n"),
      2);
  // The path is not held by an object of this test, so it must be taken back by hand.
  orvix::kernel::SetCrashReporterPath(nullptr);
}

}  // namespace
