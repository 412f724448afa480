// Script::renewCLua and the loading sequence on script files in temporary
// folders mounted at "/data", "/script" and "/game".
#include <tinyxml.h>

#include <string>
#include <vector>

#include "client/config/user_config.h"
#include "client/scripts/load_scripts.h"
#include "client/scripts/script_reloader.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "scripts_fixture.h"
#include "support/recording_device.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

namespace cvscripts::test {
namespace {

// Puts three temporary folders behind the client's absolute paths, so loading code that opens a
// name such as "/data/script/a.lua" reads a file the test wrote just before. The tests write
// scripts, run the reloader or the whole loading sequence, then check Lua globals through
// globalIs, the recorded hook steps and the log lines.
class ScriptFilesTest : public ScriptsTest {
 protected:
  void SetUp() override {
    ScriptsTest::SetUp();
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    orvix::kernel::SetInternalCodePage(65001);
    for (const auto& [point, folder] : mounts()) {
      // The result is not checked: TearDown unmounts the folders but does not remove these
      // directories, so a later test in the same process can find them already there.
      q5Kernel_CreateDirectory(point);
      ASSERT_TRUE(q5Kernel_MountVFS(point, orvix::kernel::VFS_TYPE_PHYSICS, folder->path().c_str()))
          << point;
    }
    ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/"));
    // Several tests expect an exact number of log lines, so whatever the set up logged has to go
    // first.
    log_.clear();
  }
  void TearDown() override {
    q5Kernel_SetCurrentDirectory("/");
    for (const auto& [point, folder] : mounts())
      q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS(point);
    ScriptsTest::TearDown();
  }
  // SetUp and TearDown both walk this one list, so what gets mounted is also what gets unmounted.
  // The pointers refer to the fixture's own members and own nothing.
  std::vector<std::pair<const char*, orvix::test::TempDir*>> mounts() {
    return {{"/data", &data_}, {"/script", &script_}, {"/game", &game_}};
  }
  // The chunk stores the result in a global that is then read back. When the chunk fails, && stops
  // before the read, so a result left by an earlier call is not taken for this one. Pass a
  // comparison, as the cast expects a Lua boolean.
  bool globalIs(const std::string& expression) {
    return run("__files_check = (" + expression + ")") &&
           luabind::object_cast<bool>(manager_->getGlobals()["__files_check"]);
  }

  // As members the folders last until the fixture is destroyed, which is after TearDown has
  // unmounted them.
  orvix::test::TempDir data_;
  orvix::test::TempDir script_;
  orvix::test::TempDir game_;
};

// Both files set the same global to different texts, so its value tells which of the two ran: a
// relative name goes below "/data/", a name with a leading slash is used unchanged.
TEST_F(ScriptFilesTest, RenewCLuaRunsTheFileBelowDataOrTheNameAsItIs) {
  data_.write("script/a.lua", "order = 'data'");
  script_.write("a.lua", "order = 'script'");
  client::scripts::Script reloader;

  EXPECT_TRUE(reloader.renewCLua("script/a.lua"));
  EXPECT_TRUE(globalIs("order == 'data'"));
  EXPECT_EQ(
      orvix::test::CountLines(log_, "[Script::renewCLua]: Lua(\"/data/script/a.lua\") load! \r\n"),
      1);

  EXPECT_TRUE(reloader.renewCLua("/script/a.lua"));
  EXPECT_TRUE(globalIs("order == 'script'"));
  EXPECT_EQ(orvix::test::CountLines(log_, "[Script::renewCLua]: Lua(\"/script/a.lua\") load! \r\n"),
            1);

  EXPECT_FALSE(reloader.renewCLua("script/none.lua"));
  EXPECT_EQ(orvix::test::CountLines(
                log_, "[Script::renewCLua]: load lua(\"/data/script/none.lua\") error! \r\n"),
            1);
  // This file exists but does not compile; it gives the same false and the same error line as a
  // missing file.
  data_.write("bad.lua", "order = = 1");
  EXPECT_FALSE(reloader.renewCLua("bad.lua"));
  EXPECT_EQ(
      orvix::test::CountLines(log_, "[Script::renewCLua]: load lua(\"/data/bad.lua\") error! \r\n"),
      1);
  EXPECT_FALSE(reloader.renewCLua(nullptr));
}

// A device and a window the test owns, as the view only holds them.
class OwnedDevice : public orvix::test::RecordingDevice {
 public:
  // This reference belongs to the test. References that a holder takes and gives back in pairs
  // leave it in place, so the count does not reach zero while the object is a local variable.
  OwnedDevice() { addRef(); }
};
class OwnedWindow : public orvix::test::RecordingWindow {
 public:
  OwnedWindow(int width, int height) : RecordingWindow(width, height) { addRef(); }
};

// Each function appends to order, which so becomes the trace of the script side. The zero
// SightLengthMax is there to trigger the replacement and its error line.
const char* const kEntry = R"(
order = {"entry"}
Global_Config = {SightLengthMax = 0, sBattleBGMFile = {"battle.ogg"}}
function RenderQuality(q) table.insert(order, "RenderQuality " .. q) end
function SetViewFrustumPlane(n, f) table.insert(order, "SetViewFrustumPlane " .. n .. " " .. f) end
)";

struct LoadRecord {
  std::vector<std::string> steps;
};

// The hooks keep a reference to the record, so it must outlive them; interfaceOk is copied and
// becomes the answer of the interface step.
client::scripts::LoadScriptsHooks recordingHooks(LoadRecord& record, bool interfaceOk) {
  client::scripts::LoadScriptsHooks hooks;
  hooks.setIconAndTitle = [&record] { record.steps.push_back("icon and title"); };
  hooks.initializeInterface = [&record, interfaceOk](const std::string& style) {
    record.steps.push_back("interface " + style);
    return interfaceOk;
  };
  hooks.setCameraLookAt = [&record](const orvix::math::Vector3f& eye,
                                    const orvix::math::Vector3f& target,
                                    const orvix::math::Vector3f& up) {
    // The numbers are cut to integers and the eye's y and z are joined without a space: "look at
    // 26 1 1" means eye y 2, eye z 6, target y 1 and up y 1.
    record.steps.push_back("look at " + std::to_string(int(eye.y)) + std::to_string(int(eye.z)) +
                           " " + std::to_string(int(target.y)) + " " + std::to_string(int(up.y)));
  };
  hooks.setCursorType = [&record](int type) {
    record.steps.push_back("cursor " + std::to_string(type));
  };
  hooks.startRenderThread = [&record] { record.steps.push_back("render thread"); };
  return hooks;
}

TEST_F(ScriptFilesTest, LoadScriptsRunsEveryStepInOrder) {
  script_.write("client/entry.lua", kEntry);
  // Reads a table the entry script makes, so it can only add "autoexec battle.ogg" when the entry
  // script ran before it.
  data_.write("config/autoexec.lua",
              "table.insert(order, 'autoexec ' .. (Global_Config.sBattleBGMFile[1]))");
  game_.write("config/config.xml", "<root><displayconfig cpu=\"0\" /></root>");
  // The file's display section reaches its owner while the scripts load.
  std::string displayRead;
  client::config::UserConfig::instance().setSections(
      {{"displayconfig",
        [&displayRead](const TiXmlElement& element) {
          displayRead = element.Attribute("cpu") != nullptr ? element.Attribute("cpu") : "";
        },
        nullptr}});
  OwnedDevice device;
  OwnedWindow window(320, 200);
  orvix::engine::View view;
  view.attach(&device, &window);
  LoadRecord record;

  ASSERT_TRUE(client::scripts::loadScripts(view, recordingHooks(record, true)));

  EXPECT_EQ(record.steps,
            (std::vector<std::string>{"icon and title", "interface /data/config/guistyle.xml",
                                      "look at 26 1 1", "cursor 1", "render thread"}));
  EXPECT_TRUE(
      globalIs("table.concat(order, ',') == "
               "'entry,autoexec battle.ogg,RenderQuality 0,SetViewFrustumPlane 0.2 200'"));
  EXPECT_TRUE(globalIs("type(ReloadLuaConstValue) == 'function'"));
  // The values after the entry script, then config.xml.
  EXPECT_FLOAT_EQ(client::scripts::scriptConfigValues().sightLengthMax, 10.0f);
  // Exactly one line also shows that the zero was met by a single copy of the values.
  EXPECT_EQ(orvix::test::CountLines(log_, "[Global_Config.SightLengthMax] is Zero!\r\n"), 1);
  EXPECT_EQ(hookCalls().front(), "bgm battle.ogg");
  EXPECT_EQ(displayRead, "0");
  // The main camera: the window's viewport, in the view's list.
  int x = -1, y = -1, w = 0, h = 0;
  // The start values differ from the expected 0, 0, 320, 200, so a viewport that was not filled in
  // would show.
  view.getMainCamera().getViewport(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 320, 200}));
  ASSERT_EQ(view.cameras().size(), 1u);
  EXPECT_EQ(view.cameras()[0], &view.getMainCamera());
  EXPECT_EQ(device.callsStartingWith("EnableLighting").size(), 1u);
  // The list holds the address of the view's own main camera, so it is emptied before the view is
  // destroyed.
  view.cameras().clear();
  // The configuration is one shared instance and its section callback refers to the local
  // displayRead, so the callback must go before the test returns.
  client::config::UserConfig::instance().setSections({});
}

TEST_F(ScriptFilesTest, AnInterfaceThatFailsEndsTheLoadingBeforeAnyScript) {
  script_.write("client/entry.lua", kEntry);
  orvix::engine::View view;
  LoadRecord record;
  EXPECT_FALSE(client::scripts::loadScripts(view, recordingHooks(record, false)));
  EXPECT_EQ(record.steps,
            (std::vector<std::string>{"icon and title", "interface /data/config/guistyle.xml"}));
  // The first line of kEntry sets order, so nil means that not even the entry script ran.
  EXPECT_TRUE(globalIs("order == nil"));
  EXPECT_TRUE(view.cameras().empty());
}

TEST_F(ScriptFilesTest, FailingScriptsAreLoggedAndTheLoadingGoesOn) {
  // No entry script, an autoexec that fails, and no RenderQuality at all.
  data_.write("config/autoexec.lua", "error('autoexec broke')");
  // No device or window is attached here, and the loading still has to reach its last step.
  orvix::engine::View view;
  LoadRecord record;
  EXPECT_TRUE(client::scripts::loadScripts(view, recordingHooks(record, true)));
  EXPECT_EQ(record.steps.back(), "render thread");
  EXPECT_GE(linesWith("autoexec broke"), 1);
  EXPECT_GE(linesWith("RenderQuality"), 1);
  view.cameras().clear();
}

}  // namespace
}  // namespace cvscripts::test
