// The string table over a generated stringres.xml and title.xml.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "client/data/string_res.h"
#include "data_folder.h"

namespace cvdata::test {
namespace {

// Each test writes a small stringres.xml or title.xml, builds a StringRes and checks the texts it
// returns or the outputs recorded in shown_. The table reads its file when first asked and then
// answers from memory, so rewriting the file has no effect until clearStrings or load is called. A
// file that could not be read is the exception: it is tried again at the next lookup.
class StringResTest : public DataFolderTest {
 protected:
  void writeStrings(const std::vector<XmlElement>& elements) {
    write("stringres.xml", dataXml(elements));
  }
};

TEST_F(StringResTest, EntriesTakeTheDefaultAndTheirOwnAttributes) {
  // The default element comes first and supplies flag and colour to entries that lack their own.
  // The element without an id adds no entry.
  writeStrings(
      {{"default", {{"flag", "1"}, {"color", "255"}}},
       stringEntry("PLAIN", "plain"),
       stringEntry("BOTH", "both", {{"color", "16"}, {"colorhex", "0x00ff00"}}),
       stringEntry("RECT", "r", {{"rect", "5,-6"}, {"flag", "8"}}),
       stringEntry("TIMES", "t",
                   {{"fadeintime", "0.5"}, {"showtime", "1e999"}, {"style", "big"}, {"flag", "x"}}),
       {"string", {{"str", "no id"}}},
       stringEntry("TWICE", "first"),
       stringEntry("TWICE", "second")});
  StringRes table;
  const StringResEntry* plain = table.findEntry("PLAIN");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->flags, 1u);
  EXPECT_EQ(plain->colour, 0x0000FFu);
  EXPECT_EQ(table.findEntry("BOTH")->colour, 0x00FF00u);  // colorhex wins
  const StringResEntry* rect = table.findEntry("RECT");
  EXPECT_TRUE(rect->hasRect);
  // The attribute gives two numbers, 5 and -6; the values left out read as 0.
  EXPECT_EQ(rect->rect.values[0], 5);
  EXPECT_EQ(rect->rect.values[1], -6);
  EXPECT_EQ(rect->rect.values[2], 0);
  const StringResEntry* times = table.findEntry("TIMES");
  EXPECT_FLOAT_EQ(times->fadeIn, 0.5f);
  // The text 1e999 is beyond the range of a float and would become infinity.
  EXPECT_EQ(times->showTime, 0.0f);  // not finite: 0
  EXPECT_EQ(times->style, "big");
  // An unreadable flag counts as 0 and does not fall back to the default of 1.
  EXPECT_EQ(times->flags, 0u);  // not a number: 0
  // The later of two entries with the same id wins, so six elements with an id make five entries.
  EXPECT_STREQ(table.getString("TWICE"), "second");
  EXPECT_EQ(table.entries().size(), 5u);
}

TEST_F(StringResTest, LookupsFollowTheKeyTextAndTheTableInForce) {
  writeStrings({stringEntry("ONE", "one"), stringEntry("TWO", "two")});
  StringRes table;
  // One buffer holding one key after another: each lookup reads its text.
  char key[8] = "ONE";
  EXPECT_STREQ(table.getString(key), "one");
  std::strcpy(key, "TWO");
  EXPECT_STREQ(table.getString(key), "two");
  std::strcpy(key, "THREE");
  EXPECT_STREQ(table.getString(key), "Can't find string: THREE");
  std::strcpy(key, "ONE");
  EXPECT_STREQ(table.getString(key), "one");
  // A table loaded again answers with its own entries.
  writeStrings({stringEntry("ONE", "uno")});
  // Clearing is enough, since the next lookup reads the new file. TWO is not in that file and must
  // not survive from the old table.
  table.clearStrings();
  EXPECT_STREQ(table.getString(key), "uno");
  EXPECT_EQ(table.findEntry("TWO"), nullptr);
  writeStrings({stringEntry("ONE", "eins")});
  // Calling load directly, without clearing first, must also replace what earlier lookups
  // remembered.
  table.load();
  EXPECT_STREQ(table.getString(key), "eins");
}

// A key the table lacks is asked for again and again (the same text at
// the same address); once a table that has it is in force, it is found.
TEST_F(StringResTest, AMissingKeyIsFoundOnceATableHasIt) {
  const char* const later = "LATER";
  writeStrings({stringEntry("ONE", "one")});
  StringRes table;
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(table.getString(later), "Can't find string: LATER");
  // The same buffer holding a missing key, a present one and the first again.
  char key[16] = "GONE";
  EXPECT_EQ(table.findEntry(key), nullptr);
  std::strcpy(key, "ONE");
  EXPECT_STREQ(table.getString(key), "one");
  std::strcpy(key, "GONE");
  EXPECT_STREQ(table.getString(key), "Can't find string: GONE");
  writeStrings(
      {stringEntry("ONE", "one"), stringEntry("LATER", "later"), stringEntry("GONE", "gone")});
  // Both keys were missed before, so a remembered miss has to be dropped when the new table comes
  // in, even though the addresses are unchanged.
  table.load();
  EXPECT_STREQ(table.getString(later), "later");
  EXPECT_STREQ(table.getString(key), "gone");
  writeStrings({stringEntry("ONE", "one")});
  // The reverse case: a key that was found must be reported missing once its entry is gone.
  table.clearStrings();
  EXPECT_STREQ(table.getString(later), "Can't find string: LATER");
  writeStrings({stringEntry("LATER", "again")});
  table.clearStrings();
  EXPECT_STREQ(table.getString(later), "again");
  // Many more missing keys than are remembered still answer each their own.
  for (int i = 0; i < 600; ++i) {
    std::snprintf(key, sizeof key, "K%d", i);
    EXPECT_STREQ(table.getString(key), ("Can't find string: " + std::string(key)).c_str());
  }
  EXPECT_STREQ(table.getString(later), "again");
}

TEST_F(StringResTest, ADefaultOfFlagOneShowsNowhere) {
  // QUIET has no flag of its own, so this covers the inherited flag; the table of cases in the
  // next test covers an explicit one.
  writeStrings({{"default", {{"flag", "1"}, {"color", "255"}}}, stringEntry("QUIET", "q")});
  StringRes table;
  table.ShowHint("QUIET");
  table.ShowHintM("QUIET");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(StringResTest, FlagsRouteToTheirOutputsWithOpaqueColour) {
  struct Case {
    const char* flag;
    std::vector<std::string> sinks;
  };
  // The flag is a set of bits: 1 turns the chat line off, 2 adds the hint, 4 the box and 8 the
  // central hint. Thus 15 is everything but chat, and 0 is chat alone.
  const std::vector<Case> cases = {
      {"0", {"chat"}}, {"1", {}}, {"2", {"chat", "hint"}}, {"15", {"hint", "box", "central"}}};
  std::vector<XmlElement> elements;
  for (const Case& c : cases)
    elements.push_back(stringEntry(std::string("F") + c.flag, "50% off",
                                   {{"flag", c.flag}, {"colorhex", "123456"}}));
  writeStrings(elements);
  StringRes table;
  for (const Case& c : cases) {
    shown_.clear();
    table.ShowHint((std::string("F") + c.flag).c_str());
    EXPECT_EQ(sinks(), c.sinks) << c.flag;
    for (const Shown& shown : shown_) {
      EXPECT_EQ(shown.text, "50% off");
      if (shown.sink == "chat" || shown.sink == "hint") EXPECT_TRUE(shown.asArgument);
      // The colour moves up by eight bits and FF fills the lowest byte as alpha: 123456 becomes
      // 0x123456FF.
      if (shown.sink == "hint" || shown.sink == "central") EXPECT_EQ(shown.rgba, 0x123456FFu);
    }
  }
}

TEST_F(StringResTest, ShowHintMFormatsWithTheEntrysCentralHint) {
  // Flag 9 is 8 + 1, the central hint without the chat line, so exactly one output is expected.
  writeStrings({stringEntry("GOT", "%s got %d gold",
                            {{"flag", "9"},
                             {"rect", "1,2,3,4"},
                             {"style", "s"},
                             {"fadeintime", "0.25"},
                             {"fadeouttime", "2"},
                             {"showtime", "3"}})});
  StringRes table;
  table.ShowHintM("GOT", "A%dn", 7);
  ASSERT_EQ(sinks(), std::vector<std::string>{"central"});
  const CentralHint& hint = shown_[0].central;
  // Inserted text is not scanned for conversions again; otherwise the %d inside the name would
  // take the 7.
  EXPECT_EQ(hint.text, "A%dn got 7 gold");  // a name holding a conversion stays literal
  EXPECT_TRUE(hint.hasRect);
  EXPECT_EQ(hint.rect.values[3], 4);
  EXPECT_EQ(hint.style, "s");
  EXPECT_FLOAT_EQ(hint.fadeIn, 0.25f);
  EXPECT_FLOAT_EQ(hint.fadeOut, 2.0f);
  EXPECT_FLOAT_EQ(hint.showTime, 3.0f);
}

// The downloaded text asks for a text where the caller gave a number: the
// conversion stays as written instead of reading memory.
TEST_F(StringResTest, ShowHintMNeverReadsAnArgumentOfAnotherKind) {
  writeStrings({stringEntry("BAD", "%s has %s and %n")});
  StringRes table;
  table.ShowHintM("BAD", 12345, "x");
  ASSERT_EQ(shown_.size(), 1u);
  // The mismatched %s still uses up its argument: 12345 is skipped, so the second %s gets "x". The
  // %n is left as text.
  EXPECT_EQ(shown_[0].text, "%s has x and %n");
}

TEST_F(StringResTest, TooLongAFormattedTextIsRefused) {
  writeStrings({stringEntry("LONG", "%s")});
  StringRes table;
  const std::string name(511, 'n');
  // The room is the length of the format plus 512, here 514 bytes including the final zero.
  table.ShowHintM("LONG", name);  // 511 bytes and the zero fit 2 + 512
  ASSERT_EQ(shown_.size(), 1u);
  shown_.clear();
  // Now 514 bytes plus the zero need 515, one too many. The text is refused as a whole and logged,
  // not cut short.
  table.ShowHintM("LONG", name + "nnn");
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(logged("[CStringRes::ShowHintM(LONG)]Not enough buffer.\r\n"));
}

TEST_F(StringResTest, MissingKeysAnswerTheirOwnText) {
  writeStrings({stringEntry("HERE", "here")});
  StringRes table;
  EXPECT_STREQ(table.getString("NOPE"), "Can't find string: NOPE");
  EXPECT_EQ(table.findEntry("NOPE"), nullptr);
  EXPECT_EQ(std::u16string(table.getStringW("NOPE")), u"Can't find string: NOPE");
  table.ShowHint("NOPE");
  // The answer for a missing key holds no conversions, so the extra argument goes unused and the
  // text is shown as it is.
  table.ShowHintM("NOPE", 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].text, "Can't find string: NOPE");
  EXPECT_EQ(shown_[0].sink, "chat");
}

// The kernel's temporary conversion gives nothing past 1,024 units; the
// table converts whole texts of any length.
TEST_F(StringResTest, LongWideTextsAreConvertedWhole) {
  // The last three bytes are one UTF-8 character and become one UTF-16 unit, which makes 3,001
  // units.
  const std::string text = std::string(3000, 'w') + "\xE4\xB8\xAD";
  writeStrings({stringEntry("LONG", text)});
  StringRes table;
  const std::u16string wide = table.getStringW("LONG");
  ASSERT_EQ(wide.size(), 3001u);
  EXPECT_EQ(wide.back(), u'\u4E2D');
  // This compares addresses, not texts: the returned pointer belongs to the entry's own wideText.
  EXPECT_EQ(table.getStringW("LONG"), table.findEntry("LONG")->wideText.c_str());  // kept
  const std::u16string missing = table.getStringW(std::string(2000, 'k').c_str());
  // The prefix "Can't find string: " is 19 units long, followed by the whole key.
  EXPECT_EQ(missing.size(), 19u + 2000u);
}

TEST_F(StringResTest, ClearStringsLoadsAgainAndReloadKeepsTheDefault) {
  writeStrings({{"default", {{"color", "7"}}}, stringEntry("A", "one")});
  StringRes table;
  EXPECT_STREQ(table.getString("A"), "one");
  writeStrings({stringEntry("A", "two")});
  // The table is already loaded, so the changed file goes unnoticed until clearStrings.
  EXPECT_STREQ(table.getString("A"), "one");
  table.clearStrings();
  EXPECT_STREQ(table.getString("A"), "two");
  // The second file has no default element. The colour 7 read from the first one still applies to
  // its entries.
  EXPECT_EQ(table.findEntry("A")->colour, 7u);  // the earlier default stays applied
}

TEST_F(StringResTest, MissingTableRetriesButLogsOnce) {
  write("stringres.xml", "<other/>");
  StringRes table;
  // Each lookup tries the file again, but the error is written for the first failure alone.
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(table.getString("K"), "Can't find string: K");
  EXPECT_EQ(count("stringres.xml Invalid"), 1u);
  writeStrings({stringEntry("K", "k")});
  // No clearStrings is needed here, because a failed read leaves the table open to another try.
  EXPECT_STREQ(table.getString("K"), "k");  // a later file is read
  table.clearStrings();
  write("stringres.xml", "<other/>");
  table.getString("K");
  EXPECT_EQ(count("stringres.xml Invalid"), 2u);  // logged again after a success
}

TEST_F(StringResTest, ChatLogLinesCarryTheirFixedArguments) {
  StringRes table;
  table.showChatLog(3, "hello", "Bob");
  ASSERT_EQ(shown_.size(), 1u);
  // The caller's 3 comes first; the other four numbers are supplied by showChatLog.
  EXPECT_EQ(shown_[0].numbers, (std::vector<int32_t>{3, 0, 0, 2, -1}));
  EXPECT_EQ(shown_[0].speaker, "Bob");
}

TEST_F(StringResTest, TitleNamesKeepTheFirstOfTheirLowSixteenBits) {
  // The id 70000 is 65536 + 4464, so its low sixteen bits equal the second id, and the first title
  // is kept. This is the opposite of string entries, where the last one wins. The first 300 has no
  // text and does not block the one after it.
  write("title.xml", dataXml({{"title", {{"id", "70000"}, {"str", "first"}}},
                              {"title", {{"id", "4464"}, {"str", "second"}}},
                              {"title", {{"id", "300"}}},
                              {"title", {{"id", "300"}, {"str", "three hundred"}}}}));
  StringRes table;
  EXPECT_STREQ(table.getTitleString(4464), "first");
  EXPECT_STREQ(table.getTitleString(300), "three hundred");
  // An unknown title gives null, not a "Can't find string" text, so callers must check for it.
  EXPECT_EQ(table.getTitleString(1), nullptr);
}

TEST_F(StringResTest, EmptyOutputsDropWithOneLineEach) {
  // With empty outputs ShowHint has nowhere to send its text and must drop it without failing.
  GetTextOutputs() = TextOutputs{};
  writeStrings({stringEntry("A", "a")});
  StringRes table;
  table.ShowHint("A");
  table.ShowHint("A");
  // Each sink's line is written once per run, whichever test came first.
  EXPECT_LE(count("[TextOutputs]no chat log yet: its texts are dropped\r\n"), 1u);
}

}  // namespace
}  // namespace cvdata::test
