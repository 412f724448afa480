// config.xml's four sections read into the settings and written back.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "client/config/config_document.h"
#include "orvix/kernel/xml_text.h"
#include "support/capture_appender.h"

namespace {

using client::config::displayOptionIndex;
using client::config::readConfigText;
using client::config::UserSettings;
using client::config::writeConfigText;

constexpr int kUtf8 = 65001;

std::string document(const std::string& body, const char* encoding = "utf-8") {
  return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\" ?>\n<root>" + body +
         "</root>";
}

int display(const UserSettings& settings, const char* name) {
  return settings.display[displayOptionIndex(name)];
}

bool hasLine(const orvix::test::CaptureAppender& log, const std::string& part) {
  for (const std::string& line : log.lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

struct DisplayCase {
  const char* attribute;
  const char* text;
  int expected;
};

TEST(ConfigDocument, DisplayAttributesAreClampedToTheirRange) {
  const DisplayCase cases[] = {
      {"antialias", "99", 8},    {"antialias", "-3", 0},     {"antialias", "4", 4},
      {"lod", "10", 10},         {"lod", "11", 10},          {"guiscale", "7", 7},
      {"cpu", "2147483648", 20}, {"cpu", "-99999999999", 0}, {"camerapath", "1", 1},
      {"culldis", " 32 ", 32},   {"culldis", "3x", 16},      {"culldis", "", 16},
  };
  for (const DisplayCase& c : cases) {
    UserSettings settings;
    const std::string text =
        document(std::string("<displayconfig ") + c.attribute + "=\"" + c.text + "\" />");
    ASSERT_TRUE(readConfigText(text, settings, kUtf8)) << c.attribute << "=" << c.text;
    EXPECT_EQ(display(settings, c.attribute), c.expected) << c.attribute << "=" << c.text;
  }
}

TEST(ConfigDocument, AbsentDisplayAttributesKeepTheirDefaults) {
  UserSettings settings;
  ASSERT_TRUE(readConfigText(document("<displayconfig bloom=\"1\" />"), settings, kUtf8));
  UserSettings expected;
  expected.display[displayOptionIndex("bloom")] = 1;
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(display(settings, "cpu"), 20);
  EXPECT_EQ(display(settings, "culldis"), 16);
}

TEST(ConfigDocument, CpuGivesTheFrameSleep) {
  struct {
    const char* cpu;
    int sleep;
  } cases[] = {{"20", 1}, {"0", 21}, {"10", 11}, {"25", 1}};
  for (const auto& c : cases) {
    UserSettings settings;
    ASSERT_TRUE(readConfigText(document(std::string("<displayconfig cpu=\"") + c.cpu + "\" />"),
                               settings, kUtf8));
    EXPECT_EQ(settings.frameSleepMilliseconds(), c.sleep) << c.cpu;
  }
}

TEST(ConfigDocument, EffectiveValuesFollowBaseAndStep) {
  UserSettings settings;
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(displayOptionIndex("lod")), 30.0f);
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(displayOptionIndex("viewdis")), 225.0f);
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(displayOptionIndex("effectdensity")), 0.8f);
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(displayOptionIndex("guiscale")), 1.0f);
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(displayOptionIndex("tex_detail")), 0.0f);
  EXPECT_FLOAT_EQ(settings.effectiveDisplayValue(20), 0.0f);
  EXPECT_EQ(displayOptionIndex("nothing"), -1);
}

TEST(ConfigDocument, SoundValuesAreReadAsTheyStandAndVolumesWrittenAtLeastOne) {
  UserSettings settings;
  const std::string text = document(
      "<soundconfig><sound id=\"0\" value=\"0\" /><sound id=\"2\" value=\"0\" />"
      "<sound id=\"3\" value=\"-4\" /><sound id=\"1\" value=\"7\" /></soundconfig>");
  ASSERT_TRUE(readConfigText(text, settings, kUtf8));
  EXPECT_EQ(settings.sound, (std::array<int, 4>{0, 7, 0, -4}));
  const std::string written = writeConfigText(settings, kUtf8);
  EXPECT_NE(written.find("<sound id=\"0\" value=\"0\" />"), std::string::npos) << written;
  EXPECT_NE(written.find("<sound id=\"1\" value=\"7\" />"), std::string::npos);
  EXPECT_NE(written.find("<sound id=\"2\" value=\"1\" />"), std::string::npos);
  EXPECT_NE(written.find("<sound id=\"3\" value=\"1\" />"), std::string::npos);
  UserSettings again;
  ASSERT_TRUE(readConfigText(written, again, kUtf8));
  EXPECT_EQ(again.sound[2], 1);
}

// Ids outside the pages' fields would have indexed past the ten texts and
// the four sound values; they are ignored with an Info line.
TEST(ConfigDocument, IdsOutsideTheFieldsAreIgnoredWithAnInfoLine) {
  orvix::test::CaptureAppender log;
  UserSettings settings;
  const std::string text = document(
      "<chatconfig><chat id=\"10\" value=\"far\" /><chat id=\"-1\" value=\"neg\" />"
      "<chat id=\"x\" value=\"word\" /><chat value=\"none\" /><chat id=\"9\" value=\"last\" />"
      "</chatconfig><soundconfig><sound id=\"4\" value=\"3\" /><sound id=\"-1\" value=\"3\" />"
      "<sound id=\"3\" value=\"6\" /></soundconfig>");
  ASSERT_TRUE(readConfigText(text, settings, kUtf8));
  UserSettings expected;
  expected.chatTexts[9] = "last";
  expected.sound[3] = 6;
  EXPECT_EQ(settings, expected);
  EXPECT_TRUE(hasLine(log, "chat: id \"10\" outside 0..9, element ignored."));
  EXPECT_TRUE(hasLine(log, "chat: id \"-1\" outside 0..9"));
  EXPECT_TRUE(hasLine(log, "chat: id \"x\" outside 0..9"));
  EXPECT_TRUE(hasLine(log, "chat: id \"\" outside 0..9"));
  EXPECT_TRUE(hasLine(log, "sound: id \"4\" outside 0..3, element ignored."));
}

TEST(ConfigDocument, TheAccountNeedsANonEmptyValue) {
  struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {"<gameconfig><account /></gameconfig>", "kept"},
      {"<gameconfig><account value=\"\" /></gameconfig>", "kept"},
      {"<gameconfig></gameconfig>", "kept"},
      {"<gameconfig><account value=\"hero\" /></gameconfig>", "hero"},
  };
  for (const auto& c : cases) {
    UserSettings settings;
    settings.account = "kept";
    ASSERT_TRUE(readConfigText(document(c.body), settings, kUtf8));
    EXPECT_EQ(settings.account, c.expected) << c.body;
  }
  UserSettings none;
  EXPECT_NE(writeConfigText(none, kUtf8).find("<account />"), std::string::npos);
}

TEST(ConfigDocument, ChatTextsAreConvertedFromTheDocumentsEncoding) {
  // "中文" in GBK and in UTF-8.
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
  UserSettings settings;
  ASSERT_TRUE(readConfigText(
      document("<chatconfig><chat id=\"2\" value=\"" + gbk + "\" /></chatconfig>", "gb2312"),
      settings, kUtf8));
  EXPECT_EQ(settings.chatTexts[2], utf8);

  UserSettings same;
  ASSERT_TRUE(readConfigText(
      document("<chatconfig><chat id=\"2\" value=\"" + utf8 + "\" /></chatconfig>"), same, kUtf8));
  EXPECT_EQ(same.chatTexts[2], utf8);

  // The internal code page GBK: a UTF-8 document's text is converted to it,
  // and written back as UTF-8.
  UserSettings internalGbk;
  ASSERT_TRUE(
      readConfigText(document("<chatconfig><chat id=\"2\" value=\"" + utf8 + "\" /></chatconfig>"),
                     internalGbk, 936));
  EXPECT_EQ(internalGbk.chatTexts[2], gbk);
  EXPECT_NE(writeConfigText(internalGbk, 936).find(utf8), std::string::npos);
}

// Text in a foreign or unknown encoding, or bytes that are not UTF-8, were
// kept as they were and written into the UTF-8 document, whose next reading
// then failed: every setting was lost.
TEST(ConfigDocument, TextsThatAreNotUtf8AreWrittenSoThatTheFileReadsAgain) {
  const std::string cases[] = {
      document("<gameconfig><account value=\"hero\" /></gameconfig>"
               "<chatconfig><chat id=\"1\" value=\"a\xFF\xFE\" /></chatconfig>"),
      document("<gameconfig><account value=\"\xD6\xD0\" /></gameconfig>", "gbk"),
      document("<gameconfig><account value=\"he\xF2ro\" /></gameconfig>", "utf-7"),
  };
  for (const std::string& text : cases) {
    UserSettings settings;
    ASSERT_TRUE(readConfigText(text, settings, kUtf8)) << text;
    settings.sound = {1, 1, 5, 5};
    UserSettings again;
    ASSERT_TRUE(readConfigText(writeConfigText(settings, kUtf8), again, kUtf8)) << text;
    EXPECT_EQ(again, settings) << text;
    EXPECT_NE(again.account, "");
  }
}

TEST(ConfigDocument, MissingRootOrMalformedTextReadsNothing) {
  for (const std::string& text : {std::string("<config><gameconfig /></config>"),
                                  std::string("<root><gameconfig>"), std::string()}) {
    UserSettings settings;
    settings.account = "kept";
    EXPECT_FALSE(readConfigText(text, settings, kUtf8)) << text;
    EXPECT_EQ(settings.account, "kept");
  }
}

TEST(ConfigDocument, WritesTheDeclarationAndTheSectionsInOrder) {
  UserSettings settings;
  settings.account = "hero";
  settings.chatTexts[0] = "a<b&\"c\"";
  const std::string text = writeConfigText(settings, kUtf8);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>", 0), 0u)
      << text;
  TiXmlDocument parsed;
  ASSERT_TRUE(orvix::kernel::ParseXmlText(parsed, text));
  std::vector<std::string> sections;
  for (const TiXmlElement* e = parsed.RootElement()->FirstChildElement(); e;
       e = e->NextSiblingElement())
    sections.push_back(e->Value());
  EXPECT_EQ(sections,
            (std::vector<std::string>{"gameconfig", "chatconfig", "soundconfig", "displayconfig"}));
  int chats = 0;
  for (const TiXmlElement* e =
           parsed.RootElement()->FirstChildElement("chatconfig")->FirstChildElement("chat");
       e; e = e->NextSiblingElement("chat"))
    EXPECT_EQ(std::stoi(e->Attribute("id")), chats++);
  EXPECT_EQ(chats, 10);
  int attributes = 0;
  for (const TiXmlAttribute* a =
           parsed.RootElement()->FirstChildElement("displayconfig")->FirstAttribute();
       a; a = a->Next())
    EXPECT_STREQ(a->Name(), client::config::kDisplayOptions[attributes++].name);
  EXPECT_EQ(attributes, 20);

  UserSettings again;
  ASSERT_TRUE(readConfigText(text, again, kUtf8));
  EXPECT_EQ(again, settings);
}

}  // namespace
