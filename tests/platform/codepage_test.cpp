#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using namespace platform;

// "中文 ü€" and a character outside the basic plane (U+1F600).
const std::u16string kMixed = u"\u4e2d\u6587 \u00fc\u20ac\U0001F600";
const std::string kMixedUtf8 = "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
const std::u16string kChinese = u"\u4e2d\u6587\u6d4b\u8bd5";  // 中文测试
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4";

std::string toCodePage(int codePage, const std::u16string& text) {
  char out[256];
  const int n =
      utf16ToCodePage(codePage, text.data(), static_cast<int>(text.size()), out, sizeof out);
  return std::string(out, static_cast<size_t>(n));
}

std::u16string fromCodePage(int codePage, const std::string& text) {
  char16_t out[256];
  const int n = codePageToUtf16(codePage, text.data(), static_cast<int>(text.size()), out, 256);
  return std::u16string(out, static_cast<size_t>(n));
}

TEST(CodePageNames, NumbersMapToConverterNames) {
  const struct {
    int codePage;
    const char* name;
  } cases[] = {{65001, "UTF-8"}, {936, "GBK"},     {950, "BIG5"},    {932, "CP932"},
               {949, "CP949"},   {1250, "CP1250"}, {1258, "CP1258"}, {437, "CP437"}};
  for (const auto& c : cases) EXPECT_EQ(codePageName(c.codePage), c.name) << c.codePage;
}

TEST(CodePageConversion, RoundTripsAboveLatin1) {
  const struct {
    int codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {65001, kMixed, kMixedUtf8},
      {936, kChinese, kChineseGbk},
      {950, u"\u4e2d\u6587", "\xA4\xA4\xA4\xE5"},
      {932, u"\u4e2d\u6587", "\x92\x86\x95\xB6"},
      {949, u"\u4e2d\u6587", "\xF1\xE9\xD9\xFE"},
      {1251, u"\u041f\u0440\u0438", "\xCF\xF0\xE8"},  // Cyrillic
      {1252, u"\u20ac\u00e9", "\x80\xE9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toCodePage(c.codePage, c.text), c.bytes) << c.codePage;
    EXPECT_EQ(fromCodePage(c.codePage, c.bytes), c.text) << c.codePage;
  }
}

TEST(CodePageConversion, NullOutputReportsNeededSize) {
  EXPECT_EQ(utf16ToCodePage(65001, kMixed.data(), static_cast<int>(kMixed.size()), nullptr, 0),
            static_cast<int>(kMixedUtf8.size()));
  EXPECT_EQ(
      codePageToUtf16(65001, kMixedUtf8.data(), static_cast<int>(kMixedUtf8.size()), nullptr, 0),
      static_cast<int>(kMixed.size()));
  // Longer than the converter's scratch space: counting goes on past it.
  const std::u16string longText(3000, u'\u4e2d');
  EXPECT_EQ(utf16ToCodePage(936, longText.data(), 3000, nullptr, 0), 6000);
}

TEST(CodePageConversion, OutputTooSmallFails) {
  char bytes[3];
  EXPECT_EQ(utf16ToCodePage(65001, u"\u4e2d\u6587", 2, bytes, 3), 0);  // needs 6
  EXPECT_EQ(utf16ToCodePage(65001, u"\u4e2d", 1, bytes, 3), 3);
  char16_t units[1];
  EXPECT_EQ(codePageToUtf16(936, kChineseGbk.data(), 4, units, 1), 0);  // needs 2
}

TEST(CodePageConversion, NegativeLengthConvertsTheTerminator) {
  char bytes[16] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(utf16ToCodePage(65001, u"\u4e2d", -1, bytes, sizeof bytes), 4);
  EXPECT_STREQ(bytes, "\xE4\xB8\xAD");
  char16_t units[8];
  EXPECT_EQ(codePageToUtf16(936, "\xD6\xD0z", -1, units, 8), 3);
  EXPECT_EQ(std::u16string(units), u"\u4e2dz");
}

TEST(CodePageConversion, RefusesBadArguments) {
  char bytes[8];
  char16_t units[8];
  EXPECT_EQ(utf16ToCodePage(65001, nullptr, 3, bytes, 8), 0);
  EXPECT_EQ(codePageToUtf16(65001, nullptr, 3, units, 8), 0);
  EXPECT_EQ(utf16ToCodePage(65001, u"a", 0, bytes, 8), 0);
  EXPECT_EQ(utf16ToCodePage(65001, u"a", 1, bytes, -1), 0);
  EXPECT_EQ(utf16ToCodePage(12345, u"a", 1, bytes, 8), 0);  // no such code page
  EXPECT_EQ(codePageToUtf16(12345, "a", 1, units, 8), 0);
}

TEST(CodePageConversion, BadInputBecomesReplacementCharacters) {
  // Invalid UTF-8 bytes and a lone trailing lead byte of GBK.
  EXPECT_EQ(fromCodePage(65001,
                         "a\xFF"
                         "b"),
            u"a\uFFFDb");
  EXPECT_EQ(fromCodePage(936, "a\xD6"), u"a\uFFFD");
  // Characters GBK cannot hold, a lone surrogate, and a whole pair as one.
  EXPECT_EQ(toCodePage(936, u"a\U0001F600b"), "a?b");
  EXPECT_EQ(toCodePage(65001, std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
}

TEST(CodePageConversion, ConvertersArePerThread) {
  std::string results[4];
  std::thread threads[4];
  for (int i = 0; i < 4; ++i)
    threads[i] = std::thread([i, &results] {
      for (int round = 0; round < 200; ++round) results[i] = toCodePage(936, kChinese);
    });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, kChineseGbk);
}

}  // namespace
