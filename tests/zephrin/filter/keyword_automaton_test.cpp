// The keyword matcher against the plain walk over every keyword.
#include "zephrin/keyword_automaton.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using zephrin::containsAnyKeyword;
using zephrin::KeywordAutomaton;

TEST(KeywordMatcher, KnownCases) {
  const std::set<std::u16string> keywords = {u"he", u"she", u"his", u"hers", u"中文"};
  KeywordAutomaton matcher;
  matcher.build(keywords);
  const struct {
    const char16_t* text;
    bool found;
  } cases[] = {
      {u"ushers", true}, {u"h", false},     {u"hi", false}, {u"xhisx", true},
      {u"中", false},    {u"说中文", true}, {u"", false},   {u"shhe", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matcher.matches(c.text), c.found);
    EXPECT_EQ(containsAnyKeyword(keywords, c.text), c.found);
  }
}

TEST(KeywordMatcher, EmptySetsAndEmptyKeywords) {
  KeywordAutomaton matcher;
  EXPECT_FALSE(matcher.matches(u"abc"));
  matcher.build({});
  EXPECT_FALSE(matcher.matches(u"abc"));
  matcher.build({u""});
  EXPECT_TRUE(matcher.matches(u""));
  EXPECT_TRUE(containsAnyKeyword({u""}, u""));
}

// Small alphabets make overlaps, shared prefixes and failure chains common.
TEST(KeywordMatcher, AgreesWithThePlainWalkOnRandomTexts) {
  std::mt19937 random(27);
  const std::u16string alphabet(u"abcA\u4e2d\uffff\0", 7);
  auto randomText = [&](size_t maxLength) {
    std::u16string text(random() % (maxLength + 1), u'a');
    for (char16_t& unit : text) unit = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::set<std::u16string> keywords;
    const size_t count = random() % 12;
    while (keywords.size() < count) {
      std::u16string keyword = randomText(5);
      if (!keyword.empty()) keywords.insert(keyword);
    }
    KeywordAutomaton matcher;
    matcher.build(keywords);
    for (int probe = 0; probe < 40; ++probe) {
      const std::u16string text = randomText(30);
      ASSERT_EQ(matcher.matches(text), containsAnyKeyword(keywords, text)) << round << "/" << probe;
    }
  }
}

}  // namespace
