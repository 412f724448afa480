// config.xml and configdef.xml on disk, mounted into the kernel's file
// system: which file is read, the attributes cleared, the save and its
// failure, the launcher's three display variables and the pages' hooks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/config/config_document.h"
#include "client/config/user_config.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using client::config::displayOptionIndex;
using client::config::UserConfig;
using client::config::UserConfigHooks;
using client::config::UserConfigPaths;
using client::config::UserSettings;

std::vector<std::string> g_hookCalls;

void recordSysLog(const char* text) { g_hookCalls.push_back(std::string("syslog ") + text); }
void recordMusicVolume(float v) { g_hookCalls.push_back("music " + std::to_string(v)); }
void recordMusicDisabled(bool d) { g_hookCalls.push_back(d ? "music off" : "music on"); }
void recordSoundVolume(float v) { g_hookCalls.push_back("sound " + std::to_string(v)); }
void recordFrameSleep(int ms) { g_hookCalls.push_back("sleep " + std::to_string(ms)); }
void recordCameraPaths(bool on) { g_hookCalls.push_back(on ? "paths on" : "paths off"); }

bool ownerWritable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

std::string configText(const char* cpu) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><root><displayconfig cpu=\"") +
         cpu + "\" /></root>";
}

// Every hook recording into g_hookCalls.
UserConfigHooks recordingHooks() {
  UserConfigHooks hooks;
  hooks.addSysLog = recordSysLog;
  hooks.setMusicVolume = recordMusicVolume;
  hooks.setMusicDisabled = recordMusicDisabled;
  hooks.setSoundVolume = recordSoundVolume;
  hooks.setFrameSleep = recordFrameSleep;
  hooks.setCameraPathsEnabled = recordCameraPaths;
  return hooks;
}

class UserConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/cfglocal");
    q5Kernel_CreateDirectory("/cfgdata");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/cfglocal", orvix::kernel::VFS_TYPE_PHYSICS, local_.path().c_str()));
    ASSERT_TRUE(
        q5Kernel_MountVFS("/cfgdata", orvix::kernel::VFS_TYPE_PHYSICS, data_.path().c_str()));
    UserConfigPaths paths;
    paths.userFolder = "/cfglocal/config/";
    paths.engineFolder = "/cfgdata/config/";
    paths.localFolder = "/cfglocal";
    paths.launcherConfig = launcherFile().string();
    config_.setPaths(paths);
    config_.setHooks(recordingHooks());
    g_hookCalls.clear();
  }
  void TearDown() override {
    orvix::kernel::q5VFS* files = q5Kernel_GetKernelServer()->GetFileSystem();
    files->UnmountVFS("/cfglocal");
    files->UnmountVFS("/cfgdata");
  }

  fs::path userFile() const { return local_.path() / "config" / "config.xml"; }
  fs::path defaultFile() const { return data_.path() / "config" / "configdef.xml"; }
  fs::path launcherFile() const { return local_.path() / "system" / "launcher_config.xml"; }

  orvix::test::TempDir local_;
  orvix::test::TempDir data_;
  UserConfig config_;
};

TEST_F(UserConfigFiles, WithoutConfigXmlTheDefaultsComeFromConfigdefAndTheFirstSaveCreatesIt) {
  data_.write("config/configdef.xml", configText("0"));
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(config_.settings().frameSleepMilliseconds(), 21);
  EXPECT_FALSE(fs::exists(userFile()));
  ASSERT_TRUE(config_.saveConfigXML());
  ASSERT_TRUE(fs::exists(userFile()));
  UserSettings written;
  ASSERT_TRUE(
      client::config::readConfigText(orvix::test::TempDir::readFile(userFile()), written, 65001));
  EXPECT_EQ(written, config_.settings());
}

TEST_F(UserConfigFiles, ConfigXmlWinsOverConfigdefAndAMalformedOneFallsBack) {
  data_.write("config/configdef.xml", configText("0"));
  local_.write("config/config.xml", configText("15"));
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(config_.settings().frameSleepMilliseconds(), 6);

  local_.write("config/config.xml", "<root><displayconfig cpu=\"15\"");
  UserConfig second;
  second.setPaths(config_.paths());
  ASSERT_TRUE(second.readConfigXML());
  EXPECT_EQ(second.settings().frameSleepMilliseconds(), 21);
}

TEST_F(UserConfigFiles, NeitherFileReadableKeepsTheDefaultsWithAnInfoLine) {
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(config_.readConfigXML());
  EXPECT_EQ(config_.settings(), UserSettings());
  bool found = false;
  for (const std::string& line : log.lines())
    found |= line.find(
                 "[CDlgSystem::readConfigXML]Create failed, open "
                 "/data/config/config.xml|configdef.xml failed\n") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_TRUE(g_hookCalls.empty());
}

TEST_F(UserConfigFiles, AFileWithoutRootReadsNothing) {
  local_.write("config/config.xml",
               "<?xml version=\"1.0\" ?><config><displayconfig cpu=\"0\" /></config>");
  EXPECT_FALSE(config_.readConfigXML());
  EXPECT_EQ(config_.settings(), UserSettings());
}

TEST_F(UserConfigFiles, AReadOnlyConfigXmlIsMadeWritableBeforeReadingAndSaving) {
  local_.write("config/config.xml", configText("10"));
  fs::permissions(userFile(), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_TRUE(ownerWritable(userFile()));
  EXPECT_EQ(fs::status(userFile()).permissions() & fs::perms::group_write, fs::perms::none);

  fs::permissions(userFile(), fs::perms::owner_read);
  ASSERT_TRUE(config_.saveConfigXML());
  EXPECT_TRUE(ownerWritable(userFile()));
}

// Only a regular config.xml inside the local folder has its write bit
// added: a link that leads out of the folder leaves its target alone.
TEST_F(UserConfigFiles, ALinkOutOfTheLocalFolderIsNotMadeWritable) {
  orvix::test::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "precious.xml";
  elsewhere.write("precious.xml", configText("10"));
  fs::permissions(target, fs::perms::owner_read);
  fs::create_directories(userFile().parent_path());
  fs::create_symlink(target, userFile());
  orvix::test::CaptureAppender log;
  config_.readConfigXML();
  EXPECT_FALSE(ownerWritable(target));
  bool found = false;
  for (const std::string& line : log.lines())
    found |=
        line.find("left as it is: not a regular file inside the local folder") != std::string::npos;
  EXPECT_TRUE(found);
}

// A config.xml whose folder is not below the local folder is not touched.
TEST_F(UserConfigFiles, AConfigXmlOutsideTheLocalFolderIsNotMadeWritable) {
  local_.write("config/config.xml", configText("10"));
  fs::permissions(userFile(), fs::perms::owner_read);
  UserConfigPaths paths = config_.paths();
  paths.localFolder = "/cfgdata";
  config_.setPaths(paths);
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_FALSE(ownerWritable(userFile()));
}

TEST_F(UserConfigFiles, AFailedSaveWritesTheChatLogLine) {
  fs::create_directories(userFile());  // a folder where the file should be
  EXPECT_FALSE(config_.saveConfigXML());
  ASSERT_FALSE(g_hookCalls.empty());
  EXPECT_EQ(g_hookCalls.back(), "syslog Save to '/cfglocal/config/config.xml' failed.");
}

TEST_F(UserConfigFiles, TheLauncherDisplayVariablesTravelWithTheSave) {
  local_.write("system/launcher_config.xml",
               "<?xml version=\"1.0\" ?><config><integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
               "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"3\" />"
               "<string name=\"launcher_own\" value=\"kept\" /></config>");
  local_.write("config/config.xml", configText("10"));
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(config_.launcherDisplay(), (client::config::LauncherDisplay{3, -1, 1}));

  config_.launcherDisplay().fullScreenModeIndex = 5;
  config_.launcherDisplay().fullScreen = 0;
  ASSERT_TRUE(config_.saveConfigXML());
  orvix::kernel::CoreConfig saved(fs::relative(launcherFile(), q5Kernel_GetKernelDir()).c_str());
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_WINDOWED"), 3);
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_FULLSCREEN"), 5);
  EXPECT_EQ(saved.getIntegerVar("IS_FULL_SCREEN"), 0);
  ASSERT_NE(saved.getStringVar("launcher_own"), nullptr);
  EXPECT_STREQ(saved.getStringVar("launcher_own"), "kept");
}

TEST_F(UserConfigFiles, EmbeddedTheFullScreenFlagIsNeitherReadNorWritten) {
  local_.write("system/launcher_config.xml",
               "<?xml version=\"1.0\" ?><config><integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
               "</config>");
  config_.setEmbedded(true);
  config_.readConfigXML();
  EXPECT_EQ(config_.launcherDisplay().fullScreen, 0);
  ASSERT_TRUE(config_.saveConfigXML());
  orvix::kernel::CoreConfig saved(fs::relative(launcherFile(), q5Kernel_GetKernelDir()).c_str());
  EXPECT_EQ(saved.getIntegerVar("IS_FULL_SCREEN"), 1);
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_WINDOWED"), -1);
}

TEST_F(UserConfigFiles, ThePagesApplyWhatTheyRead) {
  struct {
    const char* sound;
    const char* display;
    std::vector<std::string> calls;
  } cases[] = {
      {"<sound id=\"0\" value=\"1\" /><sound id=\"1\" value=\"1\" /><sound id=\"2\" value=\"5\" />"
       "<sound id=\"3\" value=\"0\" />",
       "cpu=\"20\" camerapath=\"1\"",
       {"music 0.500000", "sound 0.000000", "sleep 1", "paths on"}},
      {"<sound id=\"0\" value=\"0\" /><sound id=\"1\" value=\"0\" /><sound id=\"3\" value=\"9\" />",
       "cpu=\"0\"",
       {"music off", "sound 0.000000", "sleep 21", "paths off"}},
      {"<sound id=\"1\" value=\"1\" /><sound id=\"3\" value=\"7\" />",
       "",
       {"music 1.000000", "sound 0.700000", "sleep 1", "paths off"}},
  };
  for (const auto& c : cases) {
    local_.write("config/config.xml", std::string("<root><soundconfig>") + c.sound +
                                          "</soundconfig><displayconfig " + c.display +
                                          " /></root>");
    UserConfig fresh;
    fresh.setPaths(config_.paths());
    fresh.setHooks(recordingHooks());
    g_hookCalls.clear();
    ASSERT_TRUE(fresh.readConfigXML());
    EXPECT_EQ(g_hookCalls, c.calls) << c.sound;
  }
}

TEST(ResolutionText, AnIndexOutsideTheListSelectsTheDefaultMode) {
  const client::config::DisplayMode modes[] = {{800, 600}, {1024, 768}, {1280, 720}};
  EXPECT_EQ(client::config::resolutionText(modes, 3, 1, 0), "1024*768");
  EXPECT_EQ(client::config::resolutionText(modes, 3, -1, 2), "1280*720");
  EXPECT_EQ(client::config::resolutionText(modes, 3, 3, 0), "800*600");
  EXPECT_EQ(client::config::resolutionText(modes, 0, 0, 0), "");
}

}  // namespace
