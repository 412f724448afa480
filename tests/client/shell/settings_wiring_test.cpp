// The system menu's pages as the client wires them, on real files mounted
// into the kernel's file system: config.xml's sound section read by the
// sound page reaches the background-music player and the audio manager,
// the login's remembered account is the game options page's and travels
// with the file, the display page's settings reach the engine's own
// settings, the loading screen's end puts the kept sound back, and an
// effect without its subsystem says so once.
#include "client/shell/settings_wiring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "client/config/user_config.h"
#include "client/game/world/game.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/sound_config.h"
#include "client/shell/loading_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

namespace fs = std::filesystem;
using client::config::UserConfig;
using client::hud::CDlgSystem_GameConfig;
using client::hud::CDlgSystem_SoundConfig;

class SettingsWiring : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    setenv("ALSOFT_DRIVERS", "null", 0);
    orvix::engine::registerAudioClasses();
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/settingslocal");
    ASSERT_TRUE(q5Kernel_MountVFS("/settingslocal", orvix::kernel::VFS_TYPE_PHYSICS,
                                  local_.path().c_str()));
    client::config::UserConfigPaths paths;
    paths.userFolder = "/settingslocal/config/";
    paths.engineFolder = "/settingslocal/data/";
    paths.localFolder = "/settingslocal";
    UserConfig::instance().setPaths(paths);
    client::hud::DisplayModeServices modes;
    local_.folder("system");
    modes.launcherFile = local_.file("system/launcher_config.xml");
    client::hud::CDlgSystem_DisplayConfig::setServices(nullptr, modes);
    WireSettingsPages(view_);
  }
  void TearDown() override {
    for (void (*destroy)() :
         {&CDlgSystem_GameConfig::destroy, &client::hud::CDlgSystem_ChatConfig::destroy,
          &CDlgSystem_SoundConfig::destroy, &client::hud::CDlgSystem_DisplayConfig::destroy})
      destroy();
    CDlgSystem_SoundConfig::setSinks(nullptr);
    client::hud::CDlgSystem_ChatConfig::setSaveUserConfig(nullptr);
    client::hud::CDlgSystem_DisplayConfig::setServices(nullptr, {});
    UserConfig::instance().setSections({});
    UserConfig::instance().setPaths({});
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/settingslocal");
    // The loading screen's wiring gave the program's game its dialog row;
    // a later game of this process would open the program's dialogs.
    cvgame::world::gamePoints().dialogs.set({});
    HudDialogTest::TearDown();
  }

  void writeSound(int musicOn, int soundOn, int musicVolume, int soundVolume) {
    local_.write("config/config.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?><root><soundconfig>"
                 "<sound id=\"0\" value=\"" +
                     std::to_string(musicOn) + "\" /><sound id=\"1\" value=\"" +
                     std::to_string(soundOn) + "\" /><sound id=\"2\" value=\"" +
                     std::to_string(musicVolume) + "\" /><sound id=\"3\" value=\"" +
                     std::to_string(soundVolume) + "\" /></soundconfig></root>");
  }

  orvix::test::TempDir local_;
  client::view::MyView view_;
};

// Music volume and switch reach the background-music player, the effects'
// volume (0 while they are off) the audio manager's master volume.
TEST_F(SettingsWiring, TheSoundSectionIsHeardThroughTheMusicPlayerAndTheAudioManager) {
  orvix::engine::BGMusic& music = orvix::engine::BGMusic::instance();
  orvix::engine::audManager& manager = *orvix::engine::audManager::instance();
  music.setDisabled(false);
  music.setVolume(1.0f);
  const struct {
    int musicOn, soundOn, musicVolume, soundVolume;
    float heardMusic, heardSound;
    bool musicDisabled;
  } cases[] = {
      {1, 1, 4, 7, 0.4f, 0.7f, false},
      {1, 0, 10, 7, 1.0f, 0.0f, false},
      {0, 1, 2, 3, 1.0f, 0.3f, true},    // off: the volume stays
      {1, 1, 99, -5, 1.0f, 0.0f, true},  // clamped to 10 and 0; the switch stays
  };
  for (const auto& c : cases) {
    writeSound(c.musicOn, c.soundOn, c.musicVolume, c.soundVolume);
    ASSERT_TRUE(UserConfig::instance().readConfigXML());
    EXPECT_FLOAT_EQ(music.getVolume(), c.heardMusic) << c.musicOn << c.soundOn;
    EXPECT_FLOAT_EQ(manager.getMasterVolume(), c.heardSound) << c.musicOn << c.soundOn;
    EXPECT_EQ(music.isDisabled(), c.musicDisabled) << c.musicOn << c.soundOn;
  }
  music.setDisabled(false);
  manager.setMasterVolume(1.0f);
}

TEST_F(SettingsWiring, TheRememberedAccountIsTheGamePagesAndTravelsWithTheFile) {
  local_.write("config/config.xml",
               "<root><gameconfig><account value=\"hero\" /></gameconfig></root>");
  ASSERT_TRUE(UserConfig::instance().readConfigXML());
  EXPECT_EQ(CDlgSystem_GameConfig::Instance()->rememberedAccount, "hero");
  CDlgSystem_GameConfig::Instance()->rememberedAccount = "other";
  ASSERT_TRUE(UserConfig::instance().saveConfigXML());
  const std::string saved = orvix::test::TempDir::readFile(local_.path() / "config/config.xml");
  EXPECT_NE(saved.find("<account value=\"other\" />"), std::string::npos) << saved;
  EXPECT_TRUE(fs::exists(local_.path() / "system/launcher_config.xml"));
}

// Each setting through the display page reaches the engine's own setting;
// the anti-aliasing range is the device's number of levels.
TEST_F(SettingsWiring, TheDisplaySettingsReachTheEngine) {
  using client::hud::CDlgSystem_DisplayConfig;
  orvix::glrender::GetRenderConfig()->maxMultisampleLevel = 4;
  WireDisplayPage(view_, false);
  CDlgSystem_DisplayConfig* page = CDlgSystem_DisplayConfig::Instance();
  EXPECT_EQ(page->settingMaximum(CDlgSystem_DisplayConfig::kAntialias), 4);
  orvix::engine::Camera& camera = view_.getMainCamera();
  orvix::engine::Skin2Config& skin = orvix::engine::Skin2Config::getInstance();
  const struct {
    int index, value;
    std::function<float()> engine;
    float expected;
  } cases[] = {
      {0, 5, [] { return orvix::engine::GetCharacterDetailFactor(); }, 30.0f},
      {1, 10, [] { return orvix::engine::GetCharacterAnimationDistance(); }, 60.0f},
      {4, 10, [&camera] { return camera.farPlane; }, 300.0f},
      {5, 3, [] { return float(orvix::glrender::GetD3D9AntiAliasLevel()); }, 3.0f},
      {6, 32, [] { return orvix::engine::Config::instance().getCullDistance(); }, 80.0f},
      {9, 5, [] { return orvix::engine::g_fEffectDensity; }, 1.0f},
      {11, 1, [&skin] { return skin.getShadowHighQuality() ? 1.0f : 0.0f; }, 1.0f},
      {11, 0, [&skin] { return skin.getShadowHighQuality() ? 1.0f : 0.0f; }, 0.0f},
      {12, 1, [&skin] { return std::string(skin.GetTechName(5)) == "refl_refr" ? 1.0f : 0.0f; },
       1.0f},
      // Off with the kept render quality 1 (the default): the normal map.
      {12, 0, [&skin] { return std::string(skin.GetTechName(5)) == "normalmap" ? 1.0f : 0.0f; },
       1.0f},
      {19, 10, [] { return orvix::engine::GetGUIScale(); }, 1.3f},
  };
  for (const auto& c : cases) {
    page->applySetting(c.index, c.value);
    EXPECT_FLOAT_EQ(c.engine(), c.expected) << c.index << " " << c.value;
  }
  // Without the scripts' functions the two calls do nothing.
  EngineDisplaySinks sinks(view_);
  sinks.callRenderQuality(1);
  sinks.callDisplayConfigSaved();
  orvix::engine::SetGUIScale(1.0f);
  orvix::engine::SetAntiAlias(0);
}

// Not the volume from before the load: the sound page's kept settings.
TEST_F(SettingsWiring, TheLoadingScreensEndPutsTheKeptSoundBack) {
  writeLayout("loading.xml", hud_tests::LoadingLayout());
  WireLoadingScreen(view_);
  orvix::engine::audManager& manager = *orvix::engine::audManager::instance();
  const struct {
    int soundOn, volume;
    float before, after;
  } cases[] = {{1, 7, 0.2f, 0.7f}, {0, 7, 0.6f, 0.0f}};
  for (const auto& c : cases) {
    writeSound(1, c.soundOn, 5, c.volume);
    ASSERT_TRUE(UserConfig::instance().readConfigXML());
    manager.setMasterVolume(c.before);
    ScreenLoading loading;
    loading.show(2);
    EXPECT_FLOAT_EQ(manager.getMasterVolume(), 0.0f) << c.soundOn;
    loading.hide();
    EXPECT_FLOAT_EQ(manager.getMasterVolume(), c.after) << c.soundOn;
  }
  manager.setMasterVolume(1.0f);
}

TEST_F(SettingsWiring, AnEffectWithoutItsSubsystemSaysSoOnce) {
  EngineDisplaySinks sinks(view_);
  sinks.setGrassDistance(64.0f);
  sinks.setGrassDistance(32.0f);
  sinks.setTextureDetail(0);
  EngineGameOptionSinks options;
  options.refreshTeamTitles();
  // Without a game, the other players are drawn and the pets' switch is
  // kept here.
  EXPECT_TRUE(options.showOtherPlayers());
  options.setShowOtherPets(false);
  EXPECT_FALSE(options.showOtherPets());
  int grass = 0, texture = 0, titles = 0;
  for (const std::string& line : log.messages()) {
    grass += line.find("grass distance: not in the client yet") != std::string::npos;
    texture += line.find("texture detail level: not in the client yet") != std::string::npos;
    titles += line.find("CGame::refreshTeamTitles: not in the client yet") != std::string::npos;
  }
  // Once per run: the display test may have said the grass already.
  EXPECT_LE(grass, 1);
  EXPECT_EQ(texture, 1);
  EXPECT_EQ(titles, 1);
}

}  // namespace
}  // namespace client::shell
