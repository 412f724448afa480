// Money, numbers, durations, names, script texts and keyword filters over a
// generated string table.
#include <gtest/gtest.h>

#include "client/data/string_res.h"
#include "data_folder.h"
#include "script/lua_manager.h"

namespace cvdata::test {
namespace {

// Every key these operations read, with its own name as its text, so a
// result shows which keys it used.
std::vector<XmlElement> namedKeys() {
  std::vector<XmlElement> elements;
  // Each text is its key plus one space. STRING_SEX_MALE and STRING_PETJOB_31 are not in the list,
  // and NameTables depends on that: it expects the "Can't find string" answer for both.
  for (const char* key : {"STRING_ZERO",
                          "STRING_ONE",
                          "STRING_TWO",
                          "STRING_THREE",
                          "STRING_FOUR",
                          "STRING_FIVE",
                          "STRING_SIX",
                          "STRING_SEVEN",
                          "STRING_EIGHT",
                          "STRING_NINE",
                          "STRING_TEN",
                          "STRING_HUNDRED",
                          "STRING_THOUSAND",
                          "STRING_TENTHOUSAND",
                          "STRING_HUNDREDMILLION",
                          "STRING_BELOWZERO",
                          "STRING_JOB_1",
                          "STRING_JOB_3",
                          "STRING_RACE_HUMANS",
                          "STRING_RACE_DRAGONKIN",
                          "STRING_ITEM_VIP",
                          "STRING_ITEM_HELM",
                          "STRING_ITEM_EXPENDABLE",
                          "STRING_PRO_ATK",
                          "STRING_PRO_ATKSPE",
                          "NAME_NULL",
                          "STRING_SEX_FEMALE",
                          "STRING_NPC_ARMOR",
                          "STRING_MINE_DESC",
                          "NPCDESC_4",
                          "STRING_STAR0",
                          "STRING_VALID",
                          "CHAT_FIND_KEYWORD",
                          "NEW_NAME_FIND_KEYWORD"})
    elements.push_back(stringEntry(key, std::string(key) + " "));
  // The units are bare letters without the trailing space, so the expected durations read "1h0s"
  // with nothing between the parts.
  elements.push_back(stringEntry("STRING_DAY", "d"));
  elements.push_back(stringEntry("STRING_HOUR", "h"));
  elements.push_back(stringEntry("STRING_MINUTE", "m"));
  elements.push_back(stringEntry("STRING_SECOND", "s"));
  elements.push_back(stringEntry("INVALID_CHAR_IN_NAME", "#$"));
  return elements;
}

// "STRING_ONE STRING_TEN " from {"ONE", "TEN"}.
std::string words(std::initializer_list<const char*> names) {
  // The prefix and the trailing space have to match the texts namedKeys() writes, or the expected
  // number words no longer equal the result.
  std::string out;
  for (const char* name : names) out += std::string("STRING_") + name + " ";
  return out;
}

// Puts the generated string table in place for each test. Tests reach it through table(), which is
// the process-wide StringRes object and not a fresh one per test.
class TextFormattingTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml(namedKeys()));
    // The table outlives a test, so strings held from an earlier one must go. The new file is
    // already written at this point, so a load from here on finds it.
    StringRes::instance().clearStrings();
  }
  StringRes& table() { return StringRes::instance(); }
};

// An amount splits by hundreds: 1234567 is 123 gold, 45 silver and 67 copper. Units above the
// highest non-zero one are dropped (105 has no gold), but zeros below it stay (10000 shows 0
// silver and 0 copper). Each part of a negative amount keeps its sign, as truncating division
// gives it: -150 is -1 silver and -50 copper. The last argument becomes both numbers after "d=".
TEST_F(TextFormattingTest, MoneyTextsAreExactToTheByte) {
  struct Case {
    int32_t amount;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0, "0[^g=coppercoin^d=14,14][^]"},
      {10000, "1[^g=goldcoin^d=14,14][^]0[^g=silvercoin^d=14,14][^]0[^g=coppercoin^d=14,14][^]"},
      {1234567,
       "123[^g=goldcoin^d=14,14][^]45[^g=silvercoin^d=14,14][^]67[^g=coppercoin^d=14,14][^]"},
      {12345678,
       "1,234[^g=goldcoin^d=14,14][^]56[^g=silvercoin^d=14,14][^]78[^g=coppercoin^d=14,14][^]"},
      {105, "1[^g=silvercoin^d=14,14][^]5[^g=coppercoin^d=14,14][^]"},
      {-150, "-1[^g=silvercoin^d=14,14][^]-50[^g=coppercoin^d=14,14][^]"},
  };
  // The old text and the reuse of one string across the cases show that getMoneyString replaces
  // its output, unlike getNumberInWords, which appends.
  std::string out = "old";
  for (const Case& c : cases) {
    table().getMoneyString(c.amount, out, 14);
    EXPECT_EQ(out, c.expected) << c.amount;
  }
  // The token form splits the same way, 10001 into 1, 0 and 1, and differs in the image names.
  table().getTokenMoneyString(10001, out, 9);
  EXPECT_EQ(out,
            "1[^g=goldcointoken^d=9,9][^]0[^g=silvercointoken^d=9,9][^]"
            "1[^g=coppercointoken^d=9,9][^]");
}

// The sign does not count as a digit, so -123 gets no comma after it. INT32_MIN is the edge case
// because its magnitude, 2147483648, does not fit in int32_t. Both functions are held to the same
// expected text.
TEST_F(TextFormattingTest, GroupedNumbersIncludingTheMostNegative) {
  struct Case {
    int32_t value;
    const char* expected;
  };
  const std::vector<Case> cases = {{-1234567, "-1,234,567"},
                                   {999, "999"},
                                   {1000, "1,000"},
                                   {-123, "-123"},
                                   {123456, "123,456"},
                                   {0, "0"},
                                   {INT32_MIN, "-2,147,483,648"},
                                   {-1000, "-1,000"}};
  for (const Case& c : cases) {
    std::string out;
    formatGroupedNumber(c.value, out);
    EXPECT_EQ(out, c.expected) << c.value;
    EXPECT_STREQ(getGroupedNumberText(c.value), c.expected) << c.value;
  }
}

// Digits are read in groups of four, closed by TENTHOUSAND and HUNDREDMILLION. A run of zeros
// between digits gives a single ZERO, even across an empty group: 100000005 is ONE HUNDREDMILLION
// ZERO FIVE. Trailing zeros give no word, so 10000 is just ONE TENTHOUSAND, while 0 itself is
// ZERO. The ONE before TEN is kept, as in 15.
TEST_F(TextFormattingTest, NumberWords) {
  struct Case {
    int32_t value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {1005, words({"ONE", "THOUSAND", "ZERO", "FIVE"})},
      {1050, words({"ONE", "THOUSAND", "ZERO", "FIVE", "TEN"})},
      {15, words({"ONE", "TEN", "FIVE"})},
      {100000005, words({"ONE", "HUNDREDMILLION", "ZERO", "FIVE"})},
      {10000, words({"ONE", "TENTHOUSAND"})},
      {0, words({"ZERO"})},
      {-3, words({"BELOWZERO", "THREE"})},
      // 21 4748 3648: the words of 2147483648
      {INT32_MIN,
       words({"BELOWZERO", "TWO",  "TEN", "ONE",   "HUNDREDMILLION", "FOUR",  "THOUSAND", "SEVEN",
              "HUNDRED",   "FOUR", "TEN", "EIGHT", "TENTHOUSAND",    "THREE", "THOUSAND", "SIX",
              "HUNDRED",   "FOUR", "TEN", "EIGHT"})},
  };
  for (const Case& c : cases) {
    std::string out = "";
    table().getNumberInWords(c.value, out);
    EXPECT_EQ(out, c.expected) << c.value;
  }
  // The text already in the string stays in front, so callers that want the words alone must pass
  // an empty string.
  std::string appended = "x";
  table().getNumberInWords(2, appended);
  EXPECT_EQ(appended, "x" + words({"TWO"}));
}

// Zero days, hours and minutes are left out but seconds are written even when zero, hence "1h0s".
// The sign is dropped: -90 reads as 90 seconds. 90061 is 86400 + 3600 + 60 + 1, one of each unit.
// INT32_MIN checks that taking the magnitude does not overflow.
TEST_F(TextFormattingTest, Durations) {
  EXPECT_STREQ(table().getTimeString(3600), "1h0s");
  EXPECT_STREQ(table().getTimeString(59), "59s");
  EXPECT_STREQ(table().getTimeString(-90), "1m30s");
  EXPECT_STREQ(table().getTimeString(90061), "1d1h1m1s");
  EXPECT_STREQ(table().getTimeString(INT32_MIN), "24855d3h14m8s");
}

TEST_F(TextFormattingTest, NameTables) {
  EXPECT_STREQ(table().getJobString(0), "");
  // The set bits 1 and 3 become the key suffixes. The two spaces after each name are the one in
  // the generated text and the one the list adds.
  EXPECT_STREQ(table().getJobString(0b1010), "STRING_JOB_1  STRING_JOB_3  ");
  EXPECT_STREQ(table().getRaceString(0x201), "STRING_RACE_HUMANS  STRING_RACE_DRAGONKIN  ");
  // Bit 31 is the sign bit of an int, so this checks the top end of the bit walk. The missing
  // key's message takes the place of the name and still gets the list's space.
  EXPECT_STREQ(table().getPetJobString(1 << 31), "Can't find string: STRING_PETJOB_31 ");
  // Two bits are set here but one name comes back: item types are not joined into a list as jobs
  // and races are.
  EXPECT_STREQ(table().getItemTypeString(0x10001), "STRING_ITEM_VIP ");
  EXPECT_STREQ(table().getItemTypeString(0x1000000), "STRING_ITEM_EXPENDABLE ");
  EXPECT_STREQ(table().getItemTypeString(0x40000000), "NAME_NULL ");
  // With both low bits set the male key is the one looked up. It is missing from the table, so the
  // message names it.
  EXPECT_STREQ(table().getSexString(3), "Can't find string: STRING_SEX_MALE");
  EXPECT_STREQ(table().getSexString(2), "STRING_SEX_FEMALE ");
  EXPECT_STREQ(table().getSexString(0), "NAME_NULL ");
  EXPECT_STREQ(table().getProfessionDesc(101), "STRING_MINE_DESC ");
  // This answer is not the text of a key in the generated table, unlike the NAME_NULL answers
  // around it.
  EXPECT_STREQ(table().getProfessionDesc(300), "Unknow skill");
  EXPECT_STREQ(table().getMakeNPCString(204), "STRING_NPC_ARMOR ");
  EXPECT_STREQ(table().getMakeNPCString(7), "NAME_NULL ");
  EXPECT_STREQ(table().getNPCDesc(4), "NPCDESC_4 ");
  // A star count without its own text falls back to the text for zero stars.
  EXPECT_STREQ(table().getStarString(99), "STRING_STAR0 ");
  EXPECT_STREQ(ItemID::getPropertyString(5, true), "STRING_PRO_ATKSPE ");
  EXPECT_STREQ(ItemID::getPropertyString(5, false), "STRING_PRO_ATK ");
}

// Adds Lua chunks to the string table fixture. The chunks define the global tables that the client
// functions ask for their texts.
class ScriptTextTest : public TextFormattingTest {
 protected:
  void run(const std::string& chunk) {
    // The chunk runs in the manager's current state, the one shared by the code under test. When
    // it fails, luaL_dostring leaves the error message on top of the stack, which is what gets
    // printed.
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  // The globals would outlive the test in the shared state, and the tests that expect fallback
  // answers rely on finding none.
  void TearDown() override {
    run("ClientPlayer_PlayerExtData = nil; ItemStrengthen = nil; Attribute = nil");
    TextFormattingTest::TearDown();
  }
};

// The property fallback for each kind of script answer.
TEST_F(ScriptTextTest, PropertyFallbackTakesOnlyStrings) {
  // typeLine tells whether the call must log a line about the answer's type. A number or a table
  // does; nil, a script error and a missing script table do not. The number 7 is refused although
  // Lua itself would convert it to a string.
  struct Case {
    const char* script;
    const char* expected;
    bool typeLine;
  };
  const std::vector<Case> cases = {
      {"ClientPlayer_PlayerExtData = { getPropertyStringInLua = function(id) return 'p' .. id "
       "end }",
       "p4", false},
      {"ClientPlayer_PlayerExtData = { getPropertyStringInLua = function(id) return 7 end }",
       "NAME_NULL ", true},
      {"ClientPlayer_PlayerExtData = { getPropertyStringInLua = function(id) return nil end }",
       "NAME_NULL ", false},
      {"ClientPlayer_PlayerExtData = { getPropertyStringInLua = function(id) return {} end }",
       "NAME_NULL ", true},
      {"ClientPlayer_PlayerExtData = { getPropertyStringInLua = function(id) error('bad') end }",
       "NAME_NULL ", false},
      {"ClientPlayer_PlayerExtData = nil", "NAME_NULL ", false},
  };
  for (const Case& c : cases) {
    run(c.script);
    // Cleared after the chunk has run, so the lines searched below come from the lookup alone.
    log_.clear();
    EXPECT_STREQ(ItemID::getPropertyString(4, false), c.expected) << c.script;
    bool typeLine = false;
    for (const std::string& line : log_.messages())
      typeLine |= line.find("[ItemID::getPropertyString] ") == 0;
    EXPECT_EQ(typeLine, c.typeLine) << c.script;
  }
}

TEST_F(ScriptTextTest, UpgradeNamesAndAttributeTexts) {
  // No script tables exist yet, so these are the fallbacks: an empty name and the fixed "no info"
  // text.
  EXPECT_STREQ(getUpgradeQualityOperateName(3), "");
  EXPECT_STREQ(getAttributeString(1, 2, 3, true, false, 6), "/c0ffff00 no info");
  // makeString joins its six arguments in order, so a swapped or lost one changes the text.
  // tostring is needed because table.concat refuses booleans, and it also shows that d and e
  // arrive as booleans and not as 0 or 1.
  run("ItemStrengthen = { getOperateName = function(v) return 'op' .. v end }\n"
      "Attribute = { makeString = function(a, b, c, d, e, f)\n"
      "  return table.concat({a, b, c, tostring(d), tostring(e), f}, ',') end }");
  EXPECT_STREQ(getUpgradeQualityOperateName(3), "op3");
  EXPECT_STREQ(getAttributeString(1, -2, 3, true, false, 6), "1,-2,3,true,false,6");
  run("Attribute = { makeString = function() error('x') end }");
  EXPECT_STREQ(getAttributeString(1, 2, 3, true, false, 6), "/c0ffff00 no info");
  // A number is refused here too, as in the property fallback.
  run("ItemStrengthen = { getOperateName = function(v) return 5 end }");
  EXPECT_STREQ(getUpgradeQualityOperateName(3), "");
}

// The filter is process-wide and reads each file once, so one test covers
// the keyword checks.
TEST_F(TextFormattingTest, KeywordChecksInOrderWithAndWithoutMessage) {
  // Both files must exist before the first check, since each is read once. The keyword is in mixed
  // case and the text below in lower case, so a match shows that case is ignored.
  write("filterChatKeyword.xml", dataXml({{"string", {{"str", "BadWord"}}}}));
  // The range covers the character codes 97 to 122, a to z. That is why "abc" passes as a name and
  // "aBc", with B at 66, fails.
  write("filterNameKeyword.xml",
        dataXml({{"includerange", {{"value", "#97-#122"}}}, {"string", {{"str", "gm"}}}}));
  EXPECT_TRUE(table().hasFilteredKeyword("x#badword", false, true, true, true));
  EXPECT_TRUE(shown_.empty());  // message off: no box
  EXPECT_TRUE(table().filtersLoaded());
  EXPECT_TRUE(table().hasFilteredKeyword("x#badword", true, false, true, true));
  // This stops the test if no box was shown, because the next line reads the first entry.
  ASSERT_EQ(sinks(), std::vector<std::string>{"box"});
  EXPECT_EQ(shown_[0].text, "CHAT_FIND_KEYWORD ");
  EXPECT_TRUE(table().hasFilteredKeyword("iamgm", true, true, true, true));
  EXPECT_EQ(shown_.back().text, "NEW_NAME_FIND_KEYWORD ");
  EXPECT_FALSE(table().hasFilteredKeyword("fine", true, true, true, true));
  EXPECT_TRUE(table().isNameCharValid("abc"));
  EXPECT_FALSE(table().isNameCharValid("aBc"));
}

}  // namespace
}  // namespace cvdata::test
