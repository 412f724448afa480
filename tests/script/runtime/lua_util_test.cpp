// Running script files of the virtual file system.
#include "script/lua_util.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "runtime_fixture.h"
#include "script/lua_content.h"

namespace {

using orvix::test::CountLines;
using orvix::test::MountedFolderTest;

// Records the kernel's current directory in the global RunDirectory.
int recordDirectory(lua_State* L) {
  char buffer[260] = {};
  q5Kernel_GetCurrentDirectory(buffer, sizeof buffer);
  lua_pushstring(L, buffer);
  lua_setglobal(L, "RunDirectory");
  return 0;
}

class ScriptFiles : public MountedFolderTest {
 protected:
  void SetUp() override {
    MountedFolderTest::SetUp();
    lua_register(L, "recordDirectory", recordDirectory);
    ASSERT_TRUE(manager_->DoString("Ran = nil RunDirectory = nil"));
    log_.clear();
  }

  std::string ran() {
    lua_getglobal(L, "Ran");
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(nothing)";
    lua_pop(L, 1);
    return value;
  }

  void writeContainer(const std::string& name, const std::string& text,
                      orvix::script::LuaContentMode mode) {
    const std::vector<uint8_t> bytes =
        orvix::script::EncodeLuaContent(text.data(), static_cast<uint32_t>(text.size()), mode);
    disk_.write(name, std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(ScriptFiles, EncodedTwinIsPreferred) {
  writeContainer("both.le", "Ran = 'both.le'", orvix::script::kLuaContentZlib);
  disk_.write("both.lua", "Ran = 'both.lua'");
  disk_.write("only.lua", "Ran = 'only.lua'");
  writeContainer("caps.le", "Ran = 'caps.le'", orvix::script::kLuaContentLzma);
  disk_.write("caps.LUA", "Ran = 'caps.LUA'");
  writeContainer("other.le", "Ran = 'other.le'", orvix::script::kLuaContentStored);
  disk_.write("other.txt", "Ran = 'other.txt'");
  writeContainer("direct.le", "Ran = 'direct.le'", orvix::script::kLuaContentStored);
  const struct {
    const char* request;
    const char* ran;
    const char* chunk;
  } cases[] = {
      {"/rt/both.lua", "both.le", "/rt/both.le"},
      {"/rt/only.lua", "only.lua", "/rt/only.lua"},
      {"/rt/caps.LUA", "caps.le", "/rt/caps.le"},
      {"/rt/other.txt", "other.txt", "/rt/other.txt"},
      {"/rt/direct.le", "direct.le", "/rt/direct.le"},
  };
  for (const auto& c : cases) {
    log_.clear();
    ASSERT_TRUE(LuaUtil::DoFile(c.request)) << c.request;
    EXPECT_EQ(ran(), c.ran);
    EXPECT_EQ(CountLines(log_, std::string("[LuaUtil::DoFile]: loading succeed! -- \"") + c.chunk +
                                   "\" \r\n"),
              1)
        << c.request;
  }
}

TEST_F(ScriptFiles, ByteOrderMarkIsReadAsBlanks) {
  disk_.write("marked.lua", "\xEF\xBB\xBFRan = 'marked'");
  EXPECT_TRUE(LuaUtil::DoFile("/rt/marked.lua"));
  EXPECT_EQ(ran(), "marked");
}

TEST_F(ScriptFiles, ScriptRunsInItsOwnDirectory) {
  q5Kernel_CreateDirectory("/rt/sub");
  disk_.write("sub/where.lua", "recordDirectory() Ran = 'where'");
  ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/rt"));
  ASSERT_TRUE(LuaUtil::DoFile("sub/where.lua"));
  lua_getglobal(L, "RunDirectory");
  EXPECT_STREQ(lua_tostring(L, -1), "/rt/sub");
  lua_pop(L, 1);
  char after[260] = {};
  q5Kernel_GetCurrentDirectory(after, sizeof after);
  EXPECT_STREQ(after, "/rt");
}

TEST_F(ScriptFiles, FailuresAreLoggedAndGiveFalse) {
  disk_.write("broken.lua", "Ran = = 'broken'");
  disk_.write("raises.lua", "error('raised by the script')");
  writeContainer("mode7.le", "", orvix::script::kLuaContentStored);
  {
    std::string bytes = disk_.read("mode7.le");
    bytes[4] = 7;
    bytes += "Ran = 'mode 7'";
    disk_.write("mode7.le", bytes);
  }
  writeContainer("damaged.le", std::string(4000, 'x'), orvix::script::kLuaContentZlib);
  {
    std::string bytes = disk_.read("damaged.le");
    disk_.write("damaged.le", bytes.substr(0, bytes.size() - 6));
  }
  const struct {
    const char* request;
    std::vector<std::string> lines;
  } cases[] = {
      {"/rt/missing.lua", {"[luaLoadLuaFile]Open failed /rt/missing.lua.\r\n"}},
      {"/rt/broken.lua",
       {"[LuaManager::DoBuffer]: buffer name(/rt/broken.lua). error: [string "
        "\"/rt/broken.lua\"]:1: "
        "unexpected symbol near '='.\r\n",
        "[LuaUtil::DoFile]: loading failed! -- \"/rt/broken.lua\" \r\n"}},
      {"/rt/raises.lua",
       {"[LuaManager::DoBuffer]: buffer name(/rt/raises.lua). error: [string "
        "\"/rt/raises.lua\"]:1: "
        "raised by the script.\r\n",
        "[LuaUtil::DoFile]: loading failed! -- \"/rt/raises.lua\" \r\n"}},
      {"/rt/mode7.lua", {"[LuaUtil::DoFile]: loading failed! -- \"/rt/mode7.le\" \r\n"}},
      {"/rt/damaged.lua",
       {"[DecodeLuaContent]unzip failed.\r\n",
        "[LuaUtil::DoFile]: loading failed! -- \"/rt/damaged.le\" \r\n"}},
  };
  for (const auto& c : cases) {
    log_.clear();
    EXPECT_FALSE(LuaUtil::DoFile(c.request)) << c.request;
    for (const std::string& line : c.lines)
      EXPECT_EQ(CountLines(log_, line), 1) << c.request << ": " << line;
    EXPECT_EQ(ran(), "(nothing)") << c.request;
  }
  EXPECT_FALSE(LuaUtil::DoFile(nullptr));
  EXPECT_FALSE(LuaUtil::DoFile(""));
}

}  // namespace
