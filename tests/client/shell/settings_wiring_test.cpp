// The system menu's pages as the client wires them, on real files mounted
// into the kernel's file system: config.xml's sound section read by the
// sound page reaches the background-music player and the audio manager,
// the login's remembered account is the game options page's and travels
// with the file.
#include "client/shell/settings_wiring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/config/user_config.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/sound_config.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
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

class SettingsWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    orvix::engine::registerAudioClasses();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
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

}  // namespace
}  // namespace client::shell
