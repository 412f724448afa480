// The program's own installation: the classes it registers with the
// object factory, the kernel step's hooks, and the user configuration's
// and script values' hooks, each through the function the program calls.
#include "client/shell/program_wiring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/magic_effect_tuning.h"
#include "client/config/user_config.h"
#include "client/data/text_outputs.h"
#include "client/scripts/load_const_values.h"
#include "client/view/my_view.h"
#include "orvix/engine/character/atlas_layout.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace client::shell::test {
namespace {

namespace fs = std::filesystem;

// One class of each module the program starts: images and codecs, the
// render system, the network transports, effects, audio, the engine's
// classes (which the font system's start hands to the factory), the
// world's height field, the characters, the interface's widgets and nodes.
constexpr const char* kProgramClasses[] = {
    "q5Image",      "IPNGCodec",       "q5RenderGL",       "IGLWindow",     "IGLDevice",
    "NetTCPSelect", "BlackBackGround", "AudioDevice_al",   "Nsnd",          "Group",
    "Nhud3d",       "Ntextsegment",    "HeightField",      "Ncharsimple",   "GUI_label",
    "GUI_edit",     "GUI_window",      "GUIVNode_desktop", "GUIVNode_edit", "GUISkin",
};

[[noreturn]] void failInChild(const std::string& what) {
  std::fprintf(stderr, "registration check failed: %s\n", what.c_str());
  std::_Exit(1);
}

// The font system's start registers the engine's classes once per
// process, so the registration is checked in a fresh copy of the program.
void registerInAFreshProcess() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::kernel::q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  if (factory == nullptr) failInChild("no factory");
  for (const char* name : kProgramClasses)
    if (factory->IsClassRegistered(name)) failInChild(std::string(name) + " before");
  RegisterClientClasses();
  std::vector<std::string> missing;
  for (const char* name : kProgramClasses)
    if (!factory->IsClassRegistered(name)) missing.emplace_back(name);
  for (const std::string& name : missing) std::fprintf(stderr, "missing %s\n", name.c_str());
  if (!missing.empty()) failInChild("classes missing");
  std::fprintf(stderr, "registration checked\n");
  std::_Exit(0);
}

TEST(ProgramClasses, TheProgramsRegistrationMakesEveryModulesClasses) {
  // "threadsafe" runs the statement in a newly started copy of this program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(registerInAFreshProcess(), ::testing::ExitedWithCode(0), "registration checked");
}

// The kernel step registers the program's classes and, without the
// "hdtex" pack, hands the smaller sizes to the single-batch avatars'
// texture layout.
TEST(ProgramInitHooks, TheKernelStepRegistersTheClassesAndLimitsTheAvatarTextures) {
  const InitClientHooks hooks = ProgramInitClientHooks();
  ASSERT_TRUE(hooks.registerClasses);
  using Registration = void (*)();
  const Registration* registration = hooks.registerClasses.target<Registration>();
  ASSERT_NE(registration, nullptr);
  EXPECT_EQ(*registration, &RegisterClientClasses);
  // The engine's configuration and the resource groups keep their own
  // steps.
  EXPECT_FALSE(hooks.readEngineConfig);
  EXPECT_FALSE(hooks.checkResourceGroups);

  ASSERT_TRUE(hooks.limitCharacterTextures);
  orvix::engine::AtlasLayout::resetDefaults();
  const int32_t sizes[6] = {512, 512, 512, 512, 256, 256};
  hooks.limitCharacterTextures(sizes);
  const orvix::engine::AtlasLayout& layout = orvix::engine::AtlasLayout::cv();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(layout.size(i), sizes[i]) << i;
  orvix::engine::AtlasLayout::resetDefaults();
}

// The display steps start the remote store's background fetcher; without
// a remote store at "/data" (a developer's run) there is nothing to fetch.
TEST(ProgramRemoteStoreHooks, WithoutARemoteStoreNothingIsFetchedInTheBackground) {
  q5Kernel_GetKernelServer()->Initialize();
  DisplayHooks hooks;
  AddRemoteStoreHooks(hooks);
  ASSERT_TRUE(hooks.startPreDownload);
  orvix::test::CaptureAppender log;
  hooks.startPreDownload();
  EXPECT_TRUE(
      log.contains("[AppStart] No remote store: nothing is fetched in the background.\r\n"));
  EXPECT_FALSE(log.contains("the predownload thread starts."));
}

// The configuration the program wires writes through the view's save
// service, and a save that fails reaches the chat log as a system line.
class ProgramConfigWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/wiredlocal");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/wiredlocal", orvix::kernel::VFS_TYPE_PHYSICS, local_.path().c_str()));
    client::config::UserConfigPaths paths;
    paths.userFolder = "/wiredlocal/config/";
    paths.engineFolder = "/wiredlocal/data/";
    paths.localFolder = "/wiredlocal";
    client::config::UserConfig::instance().setPaths(paths);
    cvdata::GetTextOutputs().chatSystemLine = [this](const char* format, const char* text) {
      lines_.push_back(std::string(format) + "|" + text);
    };
  }
  void TearDown() override {
    cvdata::GetTextOutputs().chatSystemLine = nullptr;
    client::config::UserConfig::instance().setHooks({});
    client::config::UserConfig::instance().setPaths({});
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/wiredlocal");
  }

  orvix::test::TempDir local_;
  std::vector<std::string> lines_;
};

TEST_F(ProgramConfigWiring, AFailedSaveIsAChatLogSystemLine) {
  client::view::MyView view;
  WireUserConfigAndScriptValues(view);
  ASSERT_TRUE(view.services().saveUserConfig);
  view.services().saveUserConfig();
  const fs::path file = local_.path() / "config" / "config.xml";
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(lines_.empty());

  // A folder where the file should be: the save fails.
  fs::remove(file);
  fs::create_directories(file);
  view.services().saveUserConfig();
  EXPECT_EQ(lines_, std::vector<std::string>{"%s|Save to '/wiredlocal/config/config.xml' failed."});
}

// The script values' magic-effect hook fills the combat text tuning.
TEST_F(ProgramConfigWiring, TheScriptValuesReadTheCombatTextTuning) {
  client::view::MyView view;
  WireUserConfigAndScriptValues(view);
  LuaManager* manager = LuaManager::getInstance();
  ASSERT_NE(manager->getCurrentState(), nullptr);
  ASSERT_TRUE(manager->DoString(
      "Global_Config = { EffectMode_0 = { nDuration = 2, MAGICEFFECT_0_SPEED = 90, "
      "nMaxColumn = 2, nMaxOffsetY = 60, nLineHeight = 12, offsetX = {7, 8} } }"));
  client::scripts::loadLuaConstValue();
  EXPECT_EQ(client::characters::magicEffectTuning().offsetX, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(client::characters::magicEffectTuning().duration, 2.0f);
  EXPECT_TRUE(manager->DoString("Global_Config = nil"));
  client::characters::resetMagicEffectTuning();
  client::scripts::setScriptValueHooks({});
}

}  // namespace
}  // namespace client::shell::test
