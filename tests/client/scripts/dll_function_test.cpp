// "dllFunction" against the library built beside this program: the first
// call only loads, later calls run an export by name, and nothing is
// loaded without an absolute configured path.
#include <lua.h>

#include <string>

#include "client/scripts/dll_function.h"
#include "orvix/kernel/core_config.h"
#include "platform/dynamic_library.h"
#include "scripts_fixture.h"

namespace cvscripts::test {
namespace {

using client::scripts::DeveloperLibrary;

// The fixture library's call counter, read through the loaded library.
int fixtureMarks() {
  platform::LibraryHandle library = platform::findLoadedLibrary(DLL_FUNCTION_FIXTURE);
  if (library == nullptr) return -1;
  const int marks = *static_cast<int*>(platform::librarySymbol(library, "dllFixtureMarks"));
  platform::closeLibrary(library);
  return marks;
}

class DllFunctionTest : public ScriptsTest {
 protected:
  // Calls the body with the arguments pushed; the results stay counted and
  // are removed.
  int call(DeveloperLibrary& library, const char* name) {
    const int top = lua_gettop(L);
    if (name != nullptr)
      lua_pushstring(L, name);
    else
      lua_pushnumber(L, 5);
    const int results = library.call(L);
    lua_settop(L, top);
    return results;
  }
};

TEST_F(DllFunctionTest, TheFirstCallOnlyLoadsAndLaterCallsRunTheExport) {
  DeveloperLibrary library(DLL_FUNCTION_FIXTURE);
  const int before = fixtureMarks();  // -1 until loaded, then the count so far
  EXPECT_EQ(call(library, "dllFixtureMark"), 0);
  ASSERT_TRUE(library.loaded());
  const int afterLoad = fixtureMarks();
  if (before >= 0)
    EXPECT_EQ(afterLoad, before);
  else
    EXPECT_EQ(afterLoad, 0);

  EXPECT_EQ(call(library, "dllFixtureMark"), 0);
  EXPECT_EQ(fixtureMarks(), afterLoad + 1);

  EXPECT_EQ(call(library, nullptr), 1);
  EXPECT_EQ(orvix::test::CountLines(log_, "[luaDebugFunction]: Function Name Error"), 1);
  EXPECT_EQ(call(library, "notThere"), 1);
  EXPECT_EQ(orvix::test::CountLines(log_, "[luaDebugFunction]: Function [notThere] no find"), 1);
  EXPECT_EQ(fixtureMarks(), afterLoad + 1);
}

TEST_F(DllFunctionTest, OnlyAnAbsoluteConfiguredPathIsLoaded) {
  struct {
    const char* path;
    const char* line;
  } cases[] = {
      {"", nullptr},
      {"libdl_function_fixture.so", "is not an absolute path, not loaded"},
      {"/nonexistent/libdeveloper.so", "load \"/nonexistent/libdeveloper.so\" failed"},
  };
  for (const auto& c : cases) {
    log_.clear();
    DeveloperLibrary library(c.path);
    // Each call tries to load again and returns nothing.
    EXPECT_EQ(call(library, "dllFixtureMark"), 0);
    EXPECT_EQ(call(library, "dllFixtureMark"), 0);
    EXPECT_FALSE(library.loaded()) << c.path;
    EXPECT_EQ(linesWith(c.line != nullptr ? c.line : "[luaDebugFunction]"),
              c.line != nullptr ? 2 : 0)
        << c.path;
  }
}

TEST_F(DllFunctionTest, TheScriptFunctionReadsItsLibraryFromTheSetting) {
  auto& settings = orvix::kernel::CoreConfig::instance();
  ASSERT_EQ(settings.getStringVar(client::scripts::kDllFunctionSetting), nullptr);
  ASSERT_TRUE(client::scripts::registerDllFunction());
  // Without the setting nothing is loaded, however often it is called.
  ASSERT_TRUE(run("dllFunction('dllFixtureMark') dllFunction('dllFixtureMark')"));
  EXPECT_EQ(linesWith("[luaDebugFunction]"), 0);
  ASSERT_TRUE(run("dllFunction = nil"));
}

}  // namespace
}  // namespace cvscripts::test
