// The user settings file as the shell reads and writes it, on real files:
// each of config.xml's four sections handed to the page that owns it, a
// file the earlier writer left (its own form of an empty account and its
// texts) read the same, saved and read again by fresh pages with every kept
// value unchanged, and texts that are not valid in their file read back.
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "client/config/user_config.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/settings_sections.h"
#include "client/hud/settings/sound_config.h"
#include "hud_dialog_fixture.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/xml_text.h"
#include "recording_sound.h"
#include "support/temp_dir.h"

namespace hud_tests {
namespace {

using client::config::UserConfig;
using client::hud::CDlgSystem_ChatConfig;
using client::hud::CDlgSystem_DisplayConfig;
using client::hud::CDlgSystem_GameConfig;
using client::hud::CDlgSystem_SoundConfig;

// What the four pages keep.
struct KeptSettings {
  std::string account;
  std::array<std::string, CDlgSystem_ChatConfig::kTexts> chat;
  std::array<int, CDlgSystem_SoundConfig::kValues> sound{};
  std::array<int, CDlgSystem_DisplayConfig::kSettingCount> display{};
  bool operator==(const KeptSettings&) const = default;
};

void PrintTo(const KeptSettings& kept, std::ostream* out) {
  *out << "account \"" << kept.account << "\", chat";
  for (const std::string& text : kept.chat) *out << " \"" << text << "\"";
  *out << ", sound";
  for (const int value : kept.sound) *out << " " << value;
  *out << ", display";
  for (const int value : kept.display) *out << " " << value;
}

KeptSettings keptByThePages() {
  KeptSettings kept;
  kept.account = CDlgSystem_GameConfig::Instance()->rememberedAccount;
  for (int i = 0; i < CDlgSystem_ChatConfig::kTexts; ++i)
    kept.chat[static_cast<size_t>(i)] = CDlgSystem_ChatConfig::Instance()->getChatText(i);
  for (int i = 0; i < CDlgSystem_SoundConfig::kValues; ++i)
    kept.sound[static_cast<size_t>(i)] = CDlgSystem_SoundConfig::Instance()->keptValue(i);
  for (int i = 0; i < CDlgSystem_DisplayConfig::kSettingCount; ++i)
    kept.display[static_cast<size_t>(i)] = CDlgSystem_DisplayConfig::Instance()->settingValue(i);
  return kept;
}

// config.xml as the earlier writer wrote it: the account element present
// but empty, ten texts, four sound values, the twenty display attributes.
std::string earlierFile(const std::string& account) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n    <gameconfig>\n"
      "        <account" +
      (account.empty() ? std::string(" />\n") : " value=\"" + account + "\" />\n") +
      "    </gameconfig>\n    <chatconfig>\n";
  for (int i = 0; i < 10; ++i) {
    const std::string value = i == 0   ? "hi &amp; &lt;bye&gt;"
                              : i == 4 ? "\xE4\xB8\xAD\xE6\x96\x87"
                              : i == 7 ? "go &quot;there&quot;"
                                       : "";
    text += "        <chat id=\"" + std::to_string(i) + "\" value=\"" + value + "\" />\n";
  }
  text +=
      "    </chatconfig>\n    <soundconfig>\n        <sound id=\"0\" value=\"1\" />\n"
      "        <sound id=\"1\" value=\"0\" />\n        <sound id=\"2\" value=\"4\" />\n"
      "        <sound id=\"3\" value=\"1\" />\n    </soundconfig>\n"
      "    <displayconfig lod=\"3\" opti_anim=\"5\" rescache=\"0\" cpu=\"15\" viewdis=\"8\" "
      "antialias=\"2\" culldis=\"20\" tex_detail=\"0\" roletex_detail=\"1\" effectdensity=\"3\" "
      "renderquality=\"2\" highqualityshadow=\"1\" waterreflect=\"0\" bloom=\"1\" "
      "deadeffect=\"0\" dof=\"0\" camerapath=\"1\" catoon=\"1\" volumnlight=\"0\" "
      "guiscale=\"6\" />\n</root>\n";
  return text;
}

class SettingsFileTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    orvix::kernel::SetInternalCodePage(65001);
    launcher_.folder("system");
    client::hud::DisplayModeServices modes;
    modes.enumerateModes = [] {
      return std::vector<platform::window::DisplayMode>{{1920, 1080, 60, 24, 4},
                                                        {1280, 720, 60, 24, 4}};
    };
    modes.desktopMode = [](platform::window::DisplayMode* out) {
      *out = {1920, 1080, 60, 24, 4};
      return true;
    };
    modes.launcherFile = launcher_.file("system/launcher_config.xml");
    CDlgSystem_DisplayConfig::setServices(nullptr, modes);
    CDlgSystem_SoundConfig::setSinks(&sound_);
    client::config::UserConfigPaths paths;
    paths.userFolder = "/data/config/user/";
    paths.engineFolder = "/data/config/";
    paths.localFolder = "/data/config";
    config_.setPaths(paths);
    config_.setSections(client::hud::settingsPageSections());
  }
  void TearDown() override {
    destroyPages();
    CDlgSystem_SoundConfig::setSinks(nullptr);
    CDlgSystem_DisplayConfig::setServices(nullptr, {});
    HudDialogTest::TearDown();
  }
  // The next reading starts from pages made afresh, as the next run does.
  static void destroyPages() {
    CDlgSystem_GameConfig::destroy();
    CDlgSystem_ChatConfig::destroy();
    CDlgSystem_SoundConfig::destroy();
    CDlgSystem_DisplayConfig::destroy();
  }
  std::string userFile() const { return config() + "/user/config.xml"; }
  void writeUserFile(const std::string& text) { writeData("user/config.xml", text); }

  orvix::test::TempDir launcher_;
  RecordingSound sound_;
  UserConfig config_;
};

TEST_F(SettingsFileTest, AnEarlierFileReadsTheSameAndKeepsItsValuesThroughASave) {
  std::filesystem::create_directories(config() + "/user");
  for (const std::string account : {"", "hero"}) {
    destroyPages();
    writeUserFile(earlierFile(account));
    ASSERT_TRUE(config_.readConfigXML()) << account;
    KeptSettings expected;
    expected.account = account;
    expected.chat[0] = "hi & <bye>";
    expected.chat[4] = "\xE4\xB8\xAD\xE6\x96\x87";
    expected.chat[7] = "go \"there\"";
    expected.sound = {1, 0, 4, 1};
    expected.display = {3, 5, 0, 15, 8, 2, 20, 0, 1, 3, 2, 1, 0, 1, 0, 0, 1, 1, 0, 6};
    const KeptSettings read = keptByThePages();
    EXPECT_EQ(read, expected) << account;

    ASSERT_TRUE(config_.saveConfigXML()) << account;
    destroyPages();
    ASSERT_TRUE(config_.readConfigXML()) << account;
    EXPECT_EQ(keptByThePages(), read) << account;
  }
  // The saved file: the declaration, the four sections in their order, the
  // ten texts by id and the twenty attributes in the table's order; no
  // account element once none is remembered.
  CDlgSystem_GameConfig::Instance()->rememberedAccount.clear();
  ASSERT_TRUE(config_.saveConfigXML());
  TiXmlDocument saved;
  ASSERT_TRUE(orvix::kernel::ParseXmlText(saved, orvix::test::TempDir::readFile(userFile()),
                                          "the saved settings"));
  const TiXmlDeclaration* declaration = saved.FirstChild()->ToDeclaration();
  ASSERT_NE(declaration, nullptr);
  EXPECT_STREQ(declaration->Encoding(), "utf-8");
  EXPECT_STREQ(declaration->Standalone(), "yes");
  const TiXmlElement* root = saved.FirstChildElement("root");
  ASSERT_NE(root, nullptr);
  std::vector<std::string> sections;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    sections.push_back(e->Value());
  EXPECT_EQ(sections,
            (std::vector<std::string>{"gameconfig", "chatconfig", "soundconfig", "displayconfig"}));
  EXPECT_EQ(root->FirstChildElement("gameconfig")->FirstChildElement(), nullptr);
  int chats = 0;
  for (const TiXmlElement* e = root->FirstChildElement("chatconfig")->FirstChildElement("chat"); e;
       e = e->NextSiblingElement("chat"))
    EXPECT_EQ(std::stoi(e->Attribute("id")), chats++);
  EXPECT_EQ(chats, 10);
  int attributes = 0;
  for (const TiXmlAttribute* a = root->FirstChildElement("displayconfig")->FirstAttribute(); a;
       a = a->Next())
    EXPECT_STREQ(a->Name(),
                 client::config::kDisplayOptions[static_cast<size_t>(attributes++)].name);
  EXPECT_EQ(attributes, 20);
  // The display page's save of the launcher's file travels with it.
  EXPECT_TRUE(launcher_.exists("system/launcher_config.xml"));
}

// configdef.xml stands in for a missing config.xml; what it holds reaches
// the pages and is heard at once.
TEST_F(SettingsFileTest, TheDefaultsFileReachesThePagesAndIsHeard) {
  writeData("configdef.xml",
            "<?xml version=\"1.0\" encoding=\"gb2312\" ?><root><soundconfig>"
            "<sound id=\"0\" value=\"1\" /><sound id=\"1\" value=\"1\" />"
            "<sound id=\"2\" value=\"5\" /><sound id=\"3\" value=\"12\" /></soundconfig>"
            "<chatconfig><chat id=\"3\" value=\"\xD6\xD0\xCE\xC4\" /></chatconfig>"
            "<displayconfig cpu=\"25\" /></root>");
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(sound_.calls, (std::vector<std::string>{"music 5", "sound 10"}));
  EXPECT_EQ(CDlgSystem_ChatConfig::Instance()->getChatText(3), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(CDlgSystem_DisplayConfig::Instance()->settingValue(CDlgSystem_DisplayConfig::kCpu), 20);
}

// Bytes that are not valid in their file's encoding, or a file of an
// encoding not known here, would have been written back into the UTF-8
// file as they were, and its next reading would have failed: every
// setting lost.
TEST_F(SettingsFileTest, TextsNotValidInTheirFileAreSavedSoThatTheFileReadsAgain) {
  const std::string cases[] = {
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><root><gameconfig><account value=\"hero\" />"
      "</gameconfig><chatconfig><chat id=\"1\" value=\"a\xFF\xFE\" /></chatconfig></root>",
      "<?xml version=\"1.0\" encoding=\"gbk\" ?><root><gameconfig><account value=\"\xD6\xD0\" />"
      "</gameconfig></root>",
      "<?xml version=\"1.0\" encoding=\"utf-7\" ?><root><gameconfig>"
      "<account value=\"he\xF2ro\" /></gameconfig></root>",
  };
  std::filesystem::create_directories(config() + "/user");
  for (const std::string& text : cases) {
    destroyPages();
    writeUserFile(text);
    ASSERT_TRUE(config_.readConfigXML()) << text;
    KeptSettings read = keptByThePages();
    EXPECT_NE(read.account, "") << text;
    ASSERT_TRUE(config_.saveConfigXML()) << text;
    destroyPages();
    ASSERT_TRUE(config_.readConfigXML()) << text;
    // The volumes read as 0 (no section) are written as 1.
    read.sound[CDlgSystem_SoundConfig::kMusicVolume] = 1;
    read.sound[CDlgSystem_SoundConfig::kSoundVolume] = 1;
    EXPECT_EQ(keptByThePages(), read) << text;
  }
}

}  // namespace
}  // namespace hud_tests
