#pragma once
// A generated data folder: a private disk folder mounted at "/data/config"
// in the virtual file system for one test, the data tables pointed at it,
// the log captured and the text outputs replaced by recording sinks. The
// process-wide item table starts each test empty, so that it loads from the
// test's own folder and not from what an earlier test left in it; so does
// the process-wide icon table, which reads its file again at its next lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/text_outputs.h"
#include "data_writer.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace cvdata::test {

// What reached one of the outputs.
struct Shown {
  std::string sink;  // "chat", "chatline", "hint", "central", "box"
  std::string text;
  bool asArgument = false;  // handed as the argument of "%s"
  uint32_t rgba = 0;
  CentralHint central;
  std::vector<int32_t> numbers;  // chat line: channel, a, b, c, d
  std::string speaker;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
    SetDataDirectory("/data/config/");
    ItemDBClient::instance() = ItemDBClient();
    CIconRes::instance().Unload();
    codePage_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(65001);
    TextOutputs& outputs = GetTextOutputs();
    outputs.chatSystemLine = [this](const char* format, const char* text) {
      shown_.push_back({"chat", text, std::string(format) == "%s"});
    };
    outputs.chatLine = [this](uint32_t channel, const char* text, const char* speaker, int32_t a,
                              int32_t b, int32_t c, int32_t d) {
      Shown line{"chatline", text};
      line.numbers = {static_cast<int32_t>(channel), a, b, c, d};
      line.speaker = speaker;
      shown_.push_back(line);
    };
    outputs.gameHint = [this](uint32_t rgba, const char* format, const char* text) {
      Shown hint{"hint", text, std::string(format) == "%s"};
      hint.rgba = rgba;
      shown_.push_back(hint);
    };
    outputs.centralHint = [this](const CentralHint& hint) {
      Shown central{"central", hint.text};
      central.rgba = hint.rgba;
      central.central = hint;
      shown_.push_back(central);
    };
    outputs.messageBox = [this](const char* text) { shown_.push_back({"box", text}); };
    log_.clear();
  }
  void TearDown() override {
    ItemDBClient::instance() = ItemDBClient();
    CIconRes::instance().Unload();
    GetTextOutputs() = TextOutputs{};
    orvix::kernel::SetInternalCodePage(codePage_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(disk_.path() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void remove(const std::string& name) { std::filesystem::remove(disk_.path() / name); }

  bool logged(const std::string& message) const { return count(message) != 0; }
  size_t count(const std::string& message) const {
    size_t n = 0;
    for (const std::string& line : log_.messages())
      if (line == message) ++n;
    return n;
  }
  bool loggedPrefix(const std::string& prefix) const {
    for (const std::string& line : log_.messages())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Runs a chunk on the script manager's state.
  void run(const std::string& chunk) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  std::vector<std::string> sinks() const {
    std::vector<std::string> names;
    for (const Shown& shown : shown_) names.push_back(shown.sink);
    return names;
  }

  orvix::test::TempDir disk_;
  orvix::test::CaptureAppender log_;
  std::vector<Shown> shown_;
  int codePage_ = 936;
};

}  // namespace cvdata::test
