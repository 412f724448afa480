// The keyword filter: its files, its checks and its lowering.
#include "zephrin/filter_keyword.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zephrin/config_folder.h"
#include "zephrin/filter_files.h"

namespace {

using zephrin::FilterKeyword;
using zephrin::test::chatFilterFile;
using zephrin::test::nameFilterFile;

class KeywordFilter : public zephrin::test::ConfigFolderTest {
 protected:
  KeywordFilter() : ConfigFolderTest("/filtertest") {}

  void loadChat(const std::vector<std::string>& keywords) {
    disk_.write("filterChatKeyword.xml", chatFilterFile(keywords));
    filter_.loadChatFilterString(virtualPath("filterChatKeyword.xml").c_str());
  }
  void loadName(const std::vector<std::string>& ranges,
                const std::vector<std::string>& keywords = {}) {
    disk_.write("filterNameKeyword.xml", nameFilterFile(ranges, keywords));
    filter_.loadNameFilterString(virtualPath("filterNameKeyword.xml").c_str());
  }

  FilterKeyword filter_;
};

const char kSomeError[] =
    "[FilterKeyword::loadNameFilterString]: some error in filterNameKeyword.xml! \r\n";
const char kNoDash[] =
    "[FilterKeyword::loadNameFilterString]: can't find '-' in filterNameKeyword.xml! \r\n";

TEST_F(KeywordFilter, ChatKeywordsMatchInAnyLetterCase) {
  loadChat({"BadWord", "", "XY"});
  EXPECT_EQ(filter_.chatKeywords().size(), 2u);
  const struct {
    const char* text;
    bool found;
  } cases[] = {
      {"badword", true},   {"say BADWORD now", true},
      {"xBaDwOrDx", true}, {"bad word", false},
      {"", false},         {"xy", true},
      {"x y", false},
  };
  for (const auto& c : cases) EXPECT_EQ(filter_.hasChatKeyword(c.text), c.found) << c.text;
  EXPECT_FALSE(filter_.hasChatKeyword(nullptr));
}

TEST_F(KeywordFilter, LongTextsAreConvertedWhole) {
  loadChat({"tail"});
  loadName({}, {"tail"});
  for (size_t length : {10u, 510u, 511u, 600u, 5000u}) {
    const std::string text = std::string(length, 'a') + "TAIL";
    EXPECT_TRUE(filter_.hasChatKeyword(text.c_str())) << length;
    EXPECT_TRUE(filter_.hasNameKeyword(text.c_str())) << length;
  }
}

TEST_F(KeywordFilter, KeywordsInTheInternalCodePage) {
  // "你好" and a capital word, in GBK and in UTF-8.
  const struct {
    int codePage;
    const char* encoding;
    std::string keyword;
    std::string text;
  } cases[] = {
      {936, "gb2312", "\xC4\xE3\xBA\xC3",
       "ab\xC4\xE3\xBA\xC3"
       "cd"},
      {65001, "utf-8", "\xE4\xBD\xA0\xE5\xA5\xBD",
       "ab\xE4\xBD\xA0\xE5\xA5\xBD"
       "cd"},
  };
  for (const auto& c : cases) {
    orvix::kernel::SetInternalCodePage(c.codePage);
    FilterKeyword filter;
    disk_.write("chat.xml", chatFilterFile({c.keyword, "ABC"}, c.encoding));
    filter.loadChatFilterString(virtualPath("chat.xml").c_str());
    ASSERT_EQ(filter.chatKeywords().count(u"你好"), 1u) << c.codePage;
    EXPECT_EQ(filter.chatKeywords().count(u"abc"), 1u) << c.codePage;
    EXPECT_TRUE(filter.hasChatKeyword(c.text.c_str())) << c.codePage;
    EXPECT_TRUE(filter.hasChatKeyword("xxAbCxx")) << c.codePage;
    EXPECT_FALSE(filter.hasChatKeyword("\xC4\xE3")) << c.codePage;
  }
}

// Keyword files and chat texts drawn from a few ASCII letters in both cases
// and two CJK characters (UTF-8), so that hits, overlaps and near misses are
// common: the filter answers as the walk over its keyword set does.
TEST_F(KeywordFilter, AgreesWithThePlainWalkOnRandomTexts) {
  orvix::kernel::SetInternalCodePage(65001);
  std::mt19937 random(136);
  const std::vector<std::string> pieces = {"a", "b", "A", "B", "c", "\xE4\xB8\xAD", "\xE6\x96\x87"};
  auto randomText = [&](size_t maxPieces) {
    std::string text;
    for (size_t n = random() % (maxPieces + 1); n > 0; --n)
      text += pieces[random() % pieces.size()];
    return text;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> keywords;
    for (size_t n = random() % 8; n > 0; --n) keywords.push_back(randomText(4));
    disk_.write("random.xml", chatFilterFile(keywords));
    FilterKeyword filter;
    filter.loadChatFilterString(virtualPath("random.xml").c_str());
    for (int probe = 0; probe < 50; ++probe) {
      const std::string text = randomText(20);
      ASSERT_EQ(
          filter.hasChatKeyword(text.c_str()),
          zephrin::containsAnyKeyword(filter.chatKeywords(), zephrin::lowerForFilter(text.c_str())))
          << round << ": " << text;
    }
  }
}

TEST_F(KeywordFilter, EachFileIsReadOnce) {
  loadChat({"first"});
  loadChat({"second"});
  EXPECT_TRUE(filter_.hasChatKeyword("first"));
  EXPECT_FALSE(filter_.hasChatKeyword("second"));
  loadName({"az"}, {"one"});
  loadName({"#1-#2"}, {"two"});
  EXPECT_TRUE(filter_.hasNameKeyword("one"));
  EXPECT_FALSE(filter_.hasNameKeyword("two"));
  ASSERT_EQ(filter_.includeRanges().size(), 1u);
}

TEST_F(KeywordFilter, FilesWithoutRoot) {
  filter_.loadChatFilterString(virtualPath("absent.xml").c_str());
  EXPECT_TRUE(logged("stringres.xml Invalid"));
  FilterKeyword missing;
  log_.clear();
  missing.loadNameFilterString(virtualPath("absent.xml").c_str());
  for (const std::string& line : log_.lines())
    EXPECT_EQ(line.find("filterNameKeyword"), std::string::npos) << line;
  disk_.write("other.xml", "<other/>");
  missing = FilterKeyword();
  missing.loadNameFilterString(virtualPath("other.xml").c_str());
  EXPECT_TRUE(logged("filterNameKeyword.xml Invalid"));
}

TEST_F(KeywordFilter, NameRanges) {
  loadName({"az", "#19968-#40869"});
  ASSERT_EQ(filter_.includeRanges().size(), 2u);
  EXPECT_EQ(filter_.includeRanges()[1].first, 19968);
  EXPECT_EQ(filter_.includeRanges()[1].last, 40869);
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {
      {"abc", true},
      {"abC", false},
      {"", true},
      {"a1", false},
      {"\xE4\xB8\xAD"
       "abc",
       true},  // "中" in UTF-8
      {std::string(30, 'a'), true},
      {std::string(31, 'a'), false},  // longer than the range check takes
      {std::string(31, 'A'), false},
  };
  orvix::kernel::SetInternalCodePage(65001);
  for (const auto& c : cases)
    EXPECT_EQ(filter_.isNameInRanges(c.name.c_str()), c.accepted) << c.name;
  FilterKeyword open;
  EXPECT_TRUE(open.isNameInRanges("ANYTHING at all, however long it may be"));
}

TEST_F(KeywordFilter, MalformedRangesStopTheLoad) {
  const struct {
    const char* value;
    const char* line;
  } cases[] = {
      {"#12", kNoDash},
      {"#12-13", kSomeError},
      {"#12-", kSomeError},
      {"#-#5", kSomeError},
      {"#1-#", kSomeError},
      {"#65536-#1", kSomeError},
      {"#1-#70000", kSomeError},
      {"#1x-#5", kSomeError},
      {"abc", kSomeError},
      {"a", kSomeError},
      {"#1-#99999999999999999999", kSomeError},
  };
  for (const auto& c : cases) {
    FilterKeyword filter;
    disk_.write("names.xml", nameFilterFile({"az", c.value, "AZ"}, {"kept"}));
    log_.clear();
    filter.loadNameFilterString(virtualPath("names.xml").c_str());
    EXPECT_TRUE(logged(c.line)) << c.value;
    ASSERT_EQ(filter.includeRanges().size(), 1u) << c.value;  // the ranges before the bad one stay
    EXPECT_TRUE(filter.nameKeywords().empty()) << c.value;
  }
}

TEST_F(KeywordFilter, RangeBoundsAreInclusive) {
  loadName({"#0-#0", "#65535-#65535", "#97-#99"});
  ASSERT_EQ(filter_.includeRanges().size(), 3u);
  EXPECT_EQ(filter_.includeRanges()[1].first, 65535);
  EXPECT_TRUE(filter_.isNameInRanges("abc"));
  EXPECT_FALSE(filter_.isNameInRanges("abd"));
}

TEST_F(KeywordFilter, InvalidCharactersAreComparedAsCharacters) {
  filter_.setInvalidChars("$@");
  EXPECT_TRUE(filter_.hasInvalidChar("price$"));
  EXPECT_TRUE(filter_.hasInvalidChar("a@b"));
  EXPECT_FALSE(filter_.hasInvalidChar("plain"));
  EXPECT_FALSE(filter_.hasInvalidChar(""));
  // In GBK "丂" is 0x81 0x40: its trail byte is the byte of "@".
  orvix::kernel::SetInternalCodePage(936);
  EXPECT_FALSE(filter_.hasInvalidChar("\x81\x40"));
  EXPECT_TRUE(filter_.hasInvalidChar("\x81\x40@"));
  filter_.setInvalidChars(nullptr);
  EXPECT_FALSE(filter_.hasInvalidChar("$"));
}

TEST(LowerText, LowersAsciiCapitalsOnly) {
  const int codePage = orvix::kernel::GetInternalCodePage();
  const struct {
    int codePage;
    std::string text;
    std::string lowered;
  } cases[] = {
      {65001, "Hello WORLD 123", "hello world 123"},
      {65001,
       "\xC3\x84"
       "BC",
       "\xC3\x84"
       "bc"},  // "Ä" stays: only A to Z
      {936,
       "\x81\x41"
       "AB",
       "\x81\x41"
       "ab"},  // "丄" ends in the byte of "A"
      {65001, "", ""},
  };
  for (const auto& c : cases) {
    orvix::kernel::SetInternalCodePage(c.codePage);
    std::string text = c.text;
    zephrin::toLowerText(text.data());
    EXPECT_EQ(std::string(text.c_str()), c.lowered) << c.text;
  }
  zephrin::toLowerText(nullptr);
  orvix::kernel::SetInternalCodePage(codePage);
}

}  // namespace
