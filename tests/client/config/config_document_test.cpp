// The readers config.xml's pages share: whole numbers as the file holds
// them, the code page a document declares, texts converted between code
// pages into strings of their own, and the display option table's names.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <string>

#include "client/config/config_document.h"
#include "client/config/user_settings.h"
#include "orvix/kernel/xml_text.h"

namespace {

using client::config::convertText;
using client::config::documentCodePage;
using client::config::parseInteger;

constexpr int kUtf8 = 65001;
constexpr int kGbk = 936;

TEST(ConfigDocument, NumbersAreWholeDecimalsThatSaturate) {
  const struct {
    const char* text;
    bool read;
    int value;
  } cases[] = {
      {"4", true, 4},
      {"-3", true, -3},
      {" 32 ", true, 32},
      {"+7", true, 7},
      {"2147483648", true, INT_MAX},
      {"-99999999999", true, INT_MIN},
      {"3x", false, 0},
      {"", false, 0},
      {"far", false, 0},
      {"1.5", false, 0},
      {nullptr, false, 0},
  };
  for (const auto& c : cases) {
    int value = -12345;
    EXPECT_EQ(parseInteger(c.text, value), c.read) << (c.text ? c.text : "null");
    EXPECT_EQ(value, c.read ? c.value : -12345) << (c.text ? c.text : "null");
  }
}

TEST(ConfigDocument, TheDeclaredEncodingGivesTheCodePage) {
  const struct {
    const char* text;
    int codePage;
  } cases[] = {
      {"<root />", kUtf8},
      {"<?xml version=\"1.0\" ?><root />", kUtf8},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root />", kUtf8},
      {"<?xml version=\"1.0\" encoding=\"gb2312\" ?><root />", kGbk},
      {"<?xml version=\"1.0\" encoding=\"GBK\" ?><root />", kGbk},
      {"<?xml version=\"1.0\" encoding=\"936\" ?><root />", kGbk},
      {"<?xml version=\"1.0\" encoding=\"big5\" ?><root />", 950},
      {"<?xml version=\"1.0\" encoding=\"utf-7\" ?><root />", 0},
  };
  for (const auto& c : cases) {
    TiXmlDocument document;
    ASSERT_TRUE(orvix::kernel::ParseXmlText(document, c.text, "the case")) << c.text;
    EXPECT_EQ(documentCodePage(document), c.codePage) << c.text;
  }
}

TEST(ConfigDocument, TextsConvertIntoValidTextCutAtAWholeCharacter) {
  // "中文" in GBK and in UTF-8.
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
  EXPECT_EQ(convertText(gbk, kGbk, kUtf8), utf8);
  EXPECT_EQ(convertText(utf8, kUtf8, kGbk), gbk);
  EXPECT_EQ(convertText(utf8, kUtf8, kUtf8), utf8);
  // Bytes invalid in their code page come out as replacement characters,
  // even when both sides are the same page.
  EXPECT_EQ(convertText("a\xFF", kUtf8, kUtf8), "a\xEF\xBF\xBD");
  bool cut = false;
  EXPECT_EQ(convertText(utf8, kUtf8, kUtf8, 1, &cut), "\xE4\xB8\xAD");
  EXPECT_TRUE(cut);
  // A character beyond the basic plane (two UTF-16 units) goes whole.
  EXPECT_EQ(convertText("a\xF0\x9F\x98\x80", kUtf8, kUtf8, 2, &cut), "a");
  EXPECT_TRUE(cut);
  EXPECT_EQ(convertText("ab", kUtf8, kUtf8, 2, &cut), "ab");
  EXPECT_FALSE(cut);
}

TEST(ConfigDocument, DisplayOptionsAreFoundByTheirAttribute) {
  EXPECT_EQ(client::config::displayOptionIndex("lod"), 0);
  EXPECT_EQ(client::config::displayOptionIndex("guiscale"), 19);
  EXPECT_EQ(client::config::displayOptionIndex("nothing"), -1);
  EXPECT_EQ(client::config::displayOptionIndex(nullptr), -1);
}

}  // namespace
