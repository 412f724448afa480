// The common body of item tooltips over generated item, set, colour, icon
// and string tables, a script fixture and recording dialog answers; the
// expected (colour, text) lists follow the body's order by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "tooltip_fixture.h"
#include "zephrin/item.h"

namespace cvdata::test {
namespace {

// Compares the entire output for item 10 as one ordered list, so a line that moves, disappears or
// changes colour fails here. The empty texts count as lines too: they separate the blocks of the
// tooltip and carry the colour of the block they belong to.
TEST_F(ItemTooltipTest, WholeBodyOfTheSampleWeapon) {
  items({sampleWeapon()});
  const std::vector<Line> expected = {
      {kDefault, "[^i=sheet.png^s=32,0,32,32][^]"},
      {colourOf(3), "[^f=charname^a=2]Blade[^]"},  // rarity 2
      {kDefault, "bindEquip(undrop,unfix)"},
      {colourOf(10), "Weapon [^a=1]wtype3[^]"},
      // y 100 + rarity part 200, flow 4 + 8, quality part 10.
      {kDefault, "300(+10) 312(+10) attr(5,1,0,false,true,0)"},
      {kDefault, "PA +100%"},
      {kDefault, "dmg +7"},
      {0x00FF00FF, "head"},
      {0x00FF00FF, ""},
      {colourOf(20), "endure 20/20/20"},
      {colourOf(12), "lvl 30"},
      {colourOf(13), "job Job0 "},
      {colourOf(3), "limit op2 5"},
      {colourOf(3), ""},
      {colourOf(3), "qs op2"},
      {colourOf(11), ""},
      {colourOf(11), "sharp"},
      {colourOf(11), "cd 1m5s"},
  };
  EXPECT_EQ(body(10), expected);
  // Read after body(10), because the flags describe the tooltip just built. Only the first of the
  // eight entries is expected to be set for this weapon.
  const uint8_t* flags = table_.functionLineFlags();
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + 8), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

// Scripts that replace a function or its table between tooltips are asked
// anew: the name's colour follows the rarity answered, and without the
// table the rarity is the neutral 0.
TEST_F(ItemTooltipTest, ReplacedScriptsAreAskedAtTheNextTooltip) {
  // The name's colour index is the rarity plus one: the fixture's rarity 2 gives colourOf(3), the
  // replaced function's 4 gives colourOf(5), and the neutral 0 gives colourOf(1).
  items({sampleWeapon()});
  EXPECT_EQ(body(10)[1], Line(colourOf(3), "[^f=charname^a=2]Blade[^]"));
  run("ItemManager.getItemRareLevel = function() return 4 end");
  EXPECT_EQ(body(10)[1], Line(colourOf(5), "[^f=charname^a=2]Blade[^]"));
  // A number in place of the table must not stop the tooltip. The body still has to reach the name
  // and the type line, which is checked below because that line does not come from ItemManager.
  run("ItemManager = 5");
  const std::vector<Line> bare = body(10);
  // Guards the access to bare[1]; a body that stopped early would otherwise be read past its end.
  ASSERT_GE(bare.size(), 2u);
  EXPECT_EQ(bare[1], Line(colourOf(1), "[^f=charname^a=2]Blade[^]"));
  EXPECT_EQ(inColour(bare, colourOf(10)), std::vector<std::string>{"Weapon [^a=1]wtype3[^]"});
}

// No kind-45 function: no type line; two: the second line holds both.
TEST_F(ItemTooltipTest, WeaponTypeLinesByKindFunctions) {
  TestItem none = sampleWeapon();
  none.id = 11;
  // Clearing the first function removes the only weapon type of the sample, so the list of type
  // lines must be empty rather than hold a line without a type.
  none.func[0] = 0;
  TestItem two = sampleWeapon();
  two.id = 12;
  two.func[3] = 1;
  // The kind sits in the upper 16 bits of x and the weapon type in y, so this adds type 4 beside
  // the sample's type 3 in another function slot.
  two.x[3] = 45u << 16;
  two.y[3] = 4;
  items({sampleWeapon(), none, two});
  EXPECT_EQ(inColour(body(11), colourOf(10)), std::vector<std::string>{});
  EXPECT_EQ(inColour(body(10), colourOf(10)), std::vector<std::string>{"Weapon [^a=1]wtype3[^]"});
  // Type texts accumulate: the first line holds wtype3 alone, the second wtype3 and wtype4. Item
  // 12 is built right after item 10, so this also shows that no text is carried over from the
  // previous tooltip.
  EXPECT_EQ(inColour(body(12), colourOf(10)),
            (std::vector<std::string>{"Weapon [^a=1]wtype3[^]",
                                      "Weapon [^a=1]wtype3[^] [^a=1]wtype4[^]"}));
}

// Covers the parts of the body that depend on the instance: its holes and its added properties.
// The record itself supplies only the kind of item and the quality bonuses.
TEST_F(ItemTooltipTest, HolesGemsAndAddedPropertiesInPairs) {
  TestItem armour;
  armour.id = 30;
  armour.name = "Coat";
  armour.type = 0x4;
  armour.flags = 0x4;
  // With 0xFFFF as the maximum no endurance line is written, as the count table further down also
  // expects.
  armour.count = 0xFFFF;
  TestItem gem;
  gem.id = 60;
  gem.name = "Ruby";
  gem.func[0] = 63;
  // A hole refers to its gem by this value, not by the item id: the hole filled with 500 below has
  // to find Ruby through x[0], although Ruby's id is 60.
  gem.x[0] = 500;
  gem.func[1] = 22;
  gem.x[1] = 4;
  gem.func[2] = 23;
  gem.x[2] = 5;
  items({armour, gem});
  zephrin::Item instance;
  instance.nID = 30;
  // Hole 0 holds the value 1, which shows as an open hole in grey without a gem name. Hole 1 is
  // not set and gives no line; hole 2 names the gem.
  instance.setHole(0, 1);
  instance.setHole(2, 500);
  // Slot 1 is left out on purpose of the pairing: slots 0 and 2 must still share one line, each
  // passing its own slot number and value, (0, 3) and (2, 9), to the attribute text.
  instance.setAdditional(0, 3);
  instance.setAdditional(2, 9);
  const std::vector<Line> lines = body(30, &instance);
  EXPECT_EQ(inColour(lines, 0x808080FF), std::vector<std::string>{"hole\xEF\xBC\x9A "});
  // The gem's first effect follows its name on the hole's line, and the second gets a line of its
  // own. The escaped bytes are the UTF-8 form of the full-width colon.
  EXPECT_EQ(inColour(lines, colourOf(19)),
            (std::vector<std::string>{"hole\xEF\xBC\x9A Ruby dispel 4", "revive 5"}));
  EXPECT_EQ(inColour(lines, colourOf(9)),
            std::vector<std::string>{"attr(0,0,3,true,false,0) attr(2,0,9,true,false,0)"});
  // Armour quality bonuses: level 0 and 0 give no line, -2 does.
  EXPECT_NE(std::find(lines.begin(), lines.end(), Line{kDefault, "pen +-2"}), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), Line{kDefault, "def +0"}), lines.end());
}

// Checks a set in two states: three members worn, then two members worn by somebody else. The
// count, the colour of each member and the colour of each bonus must all follow the same worn
// list.
TEST_F(ItemTooltipTest, SetMembersWornAndBonusesActive) {
  TestItem member = sampleWeapon();
  // The viewed item carries only the set's id. Its own id 20 is not among the set's five members,
  // so viewing it adds nothing to the worn count.
  member.setId = 2;
  member.id = 20;
  std::vector<TestItem> records;
  for (uint32_t id = 21; id <= 25; ++id) {
    TestItem m;
    m.id = id;
    m.name = "M" + std::to_string(id);
    records.push_back(m);
  }
  records.push_back(member);
  items(records);
  std::vector<XmlElement> set = {{"itemset",
                                  {{"id", "2"},
                                   {"name", "Wolfset"},
                                   {"item1", "21"},
                                   {"item2", "22"},
                                   {"item3", "23"},
                                   {"item4", "24"},
                                   {"item5", "25"}}}};
  // Bonus keys start at 2, the number of worn members that activates them. For k = 1 the
  // attributes are func3 = 1, valuex3 = 6 << 16 | 1 and valuey3 = 2, which the script shows as
  // "set3:attr(6,1,2,true,false,0)".
  for (int k = 0; k < 4; ++k) {
    set[0].attributes.push_back({"func" + std::to_string(k + 2), "1"});
    set[0].attributes.push_back({"valuex" + std::to_string(k + 2), std::to_string(6 << 16 | k)});
    set[0].attributes.push_back({"valuey" + std::to_string(k + 2), std::to_string(k + 1)});
  }
  write("ItemSet.xml", dataXml(set));
  // Three of five are worn, so the bonuses for 2 and 3 have the active colour 18, and those for 4
  // and 5 have the inactive colour 17, which members not worn use as well.
  const std::vector<Line> expected = {
      {colourOf(3), ""},  // the colour of the upgrade lines before it
      {colourOf(15), "Wolfset (3/5)"},
      {colourOf(16), "  M21"},
      {colourOf(16), "  M22"},
      {colourOf(16), "  M23"},
      {colourOf(17), "  M24"},
      {colourOf(17), "  M25"},
      {colourOf(18), "set2:attr(6,0,1,true,false,0)"},
      {colourOf(18), "set3:attr(6,1,2,true,false,0)"},
      {colourOf(17), "set4:attr(6,2,3,true,false,0)"},
      {colourOf(17), "set5:attr(6,3,4,true,false,0)"},
  };
  std::vector<Line> lines = body(20);
  // The set lines follow the upgrade lines and come before the description.
  auto start = std::find(lines.begin(), lines.end(), Line{colourOf(3), "qs op2"});
  ASSERT_NE(start, lines.end());
  // The expected block has 11 lines and starts one after the found line, so at least 12 must
  // remain; without this the range below could run past the end.
  ASSERT_GE(lines.end() - start, static_cast<long>(expected.size()) + 1);
  EXPECT_EQ(std::vector<Line>(start + 1, start + 1 + static_cast<long>(expected.size())), expected);
  // Another character's worn items: only 24 and 25.
  WornItems worn;
  // The two ids lie in distant slots, 0 and 13, so a member counts wherever it is worn. Two worn
  // members leave only the bonus for 2 active.
  worn.ids[0] = 24;
  worn.ids[13] = 25;
  lines = body(20, nullptr, &worn);
  EXPECT_EQ(inColour(lines, colourOf(15)), std::vector<std::string>{"Wolfset (2/5)"});
  EXPECT_EQ(inColour(lines, colourOf(16)), (std::vector<std::string>{"  M24", "  M25"}));
  EXPECT_EQ(inColour(lines, colourOf(18)),
            std::vector<std::string>{"set2:attr(6,0,1,true,false,0)"});
}

// The three endings with false; the lines added before stay.
TEST_F(ItemTooltipTest, FalseEndingsKeepTheirLines) {
  TestItem unknownSet = sampleWeapon();
  unknownSet.id = 13;
  unknownSet.setId = 9;
  items({sampleWeapon(), unknownSet});
  EXPECT_TRUE(body(99, nullptr, nullptr, 0, false).empty());  // the default record, id 0
  // A null record must return false before anything is written, so the prompt stays empty.
  TooltipPrompt prompt;
  EXPECT_FALSE(table_.createItemPromptBase(nullptr, &prompt, nullptr, nullptr, 0, -1));
  EXPECT_TRUE(prompt.lines.empty());

  // The file holds a set with id 1 only, so set 9 of item 13 cannot be found. The body has already
  // written the separating empty line by then, and it remains as the last one.
  write("ItemSet.xml", dataXml({{"itemset", {{"id", "1"}}}}));
  std::vector<Line> lines = body(13, nullptr, nullptr, 0, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (Line{colourOf(3), ""}));  // the empty line before the set
  EXPECT_TRUE(loggedPrefix("[ItemDBClient::createItemPrompt] "));

  // Func is still a table here, but its member is a number. This ends the body after the upgrade
  // lines, before the description, with a different message from the missing table tested next.
  run("Func = { doExe = 5 }");
  lines = body(10, nullptr, nullptr, 0, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (Line{colourOf(3), "qs op2"}));
  EXPECT_TRUE(
      loggedPrefix("[ItemDBClient::createItemPromptBase]: Func.doExe is not function! \r\n"));
  run("Func = nil");
  lines = body(10, nullptr, nullptr, 0, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (Line{colourOf(3), "qs op2"}));
  EXPECT_TRUE(loggedPrefix("[ItemDBClient::createItemPromptBase]: Func is not table! \r\n"));
}

// Script texts of 255 characters show; 256 are dropped with a line.
TEST_F(ItemTooltipTest, ScriptTextsOverRangeAreDropped) {
  // The second value of each function becomes the length of the text the script answers, so the
  // two functions sit on both sides of the limit: 255 is shown and 256 is not.
  TestItem scripted;
  scripted.id = 40;
  scripted.type = 0x20000;
  scripted.func[0] = 100;
  scripted.y[0] = 255;
  scripted.func[1] = 136;
  scripted.y[1] = 256;
  items({scripted});
  // Drops earlier messages, so the message found below must come from this tooltip.
  log_.clear();
  const std::vector<Line> lines = body(40);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{colourOf(12), std::string(255, 'a')}), 1);
  for (const Line& line : lines) EXPECT_NE(line.second.size(), 256u);
  EXPECT_TRUE(
      loggedPrefix("[ItemDBClient::createItemPromptBase]: Func.doExe() return string "
                   "length over range! \r\n"));
}

// One row for the line with a count, an endurance or a number of uses; the type decides which of
// them is written.
struct CountCase {
  uint32_t type;
  uint16_t most;
  bool instance;
  uint16_t count;     // the argument
  uint16_t held;      // the instance's count or endurance
  uint16_t heldMost;  // the instance's current maximum
  uint32_t uses;
  Line expected;  // an empty text: no count line
};

TEST_F(ItemTooltipTest, CountEnduranceAndUses) {
  // The argument wins over the held count (3 gives "3/1"), and 0 falls back to it (7 gives
  // "7/20"). Endurance is kept in hundredths and rounded up: 2001 shows 21, 450 shows 5 and 101
  // shows 2, while 0 stays 0 and turns the line red. Uses need more than one: 9 with a held 2
  // gives "9/2", with a held 1 nothing.
  const CountCase cases[] = {
      {0x20000, 1, true, 0, 1, 0, 0, {0, ""}},  // stacks of 1, one held, no argument
      {0x20000, 1, true, 3, 1, 0, 0, {colourOf(20), "count 3/1"}},
      {0x20000, 20, true, 0, 7, 0, 0, {colourOf(20), "count 7/20"}},
      {0x20000, 20, false, 0, 0, 0, 0, {0, ""}},
      {0x4, 2001, false, 0, 0, 0, 0, {colourOf(20), "endure 21/21/21"}},
      {0x4, 2000, true, 0, 0, 450, 0, {0xFF0000FF, "endure 0/5/20"}},
      {0x4, 2000, true, 0, 101, 450, 0, {colourOf(20), "endure 2/5/20"}},
      {0x4, 0xFFFF, true, 0, 101, 450, 0, {0, ""}},
      {0x8000000, 0, true, 0, 2, 0, 9, {colourOf(20), "uses 9/2"}},
      {0x8000000, 0, true, 0, 1, 0, 9, {0, ""}},
  };
  for (const CountCase& c : cases) {
    TestItem record;
    record.id = 50;
    record.type = c.type;
    record.count = c.most;
    record.flags = 0x4;
    items({record});
    // A new table for each row, because every row rewrites the record with the same id 50 and has
    // to be read from the new data.
    ItemDBClient table;
    zephrin::Item instance;
    instance.nID = 50;
    // Count and endurance share this member; the record's type tells which one it is.
    instance.wCountOrEndure = c.held;
    instance.wCurrEndureMax = c.heldMost;
    instance.setNumberOfUses(c.uses);
    TooltipPrompt prompt;
    ASSERT_TRUE(table.createItemPromptBase(table.getItemInfo(50), &prompt,
                                           c.instance ? &instance : nullptr, nullptr, c.count, -1));
    std::vector<Line> found;
    // Only the three kinds of count line are compared, so other lines of the body cannot disturb a
    // row.
    for (const Line& line : prompt.lines)
      if (line.second.starts_with("count") || line.second.starts_with("endure") ||
          line.second.starts_with("uses"))
        found.push_back(line);
    // A row without text expects an empty list, so an unwanted count line fails as well as a
    // missing one.
    const std::vector<Line> expected =
        c.expected.second.empty() ? std::vector<Line>{} : std::vector<Line>{c.expected};
    EXPECT_EQ(found, expected) << std::hex << c.type << std::dec << " " << c.most << " " << c.count;
  }
}

// Bindings of a record without an instance, and the instance's state.
TEST_F(ItemTooltipTest, BindingAndRestrictionTexts) {
  struct Case {
    uint32_t type;
    uint32_t flags;
    const char* script;  // the instance's binding, or null for no instance
    const char* expected;
  };
  // Bit 0x4 keeps "untrade" away, 0x80 adds "undrop" and 0x800 adds "unfix". A binding replaces
  // "untrade" and puts the others in brackets: 0x80 | 0x400 gives "bindGet(undrop)", whereas 0x800
  // alone gives "untrade,unfix". With an instance the script's answer decides: 9 shows nothing
  // even though 0x100 is set.
  const Case cases[] = {
      {0x20000, 0x200 | 0x4, nullptr, "bindUse"},
      {0x20000, 0x400 | 0x4, nullptr, "bindGet"},
      {0x20000, 0x0, nullptr, "untrade"},
      {0x20000, 0x80 | 0x400, nullptr, "bindGet(undrop)"},
      {0x20000, 0x100 | 0x80 | 0x800, nullptr, "bindEquip(undrop,unfix)"},
      {0x20000, 0x800, nullptr, "untrade,unfix"},
      {0x20000, 0x4 | 0x800, nullptr, "unfix"},
      {0x200, 0x4, nullptr, "bindEquip"},  // equipment of rarity 2
      {0x800, 0x4, nullptr, ""},           // a mount
      {0x20000, 0x4 | 0x800, "4", "bound(unfix)"},
      {0x20000, 0x4 | 0x100, "9", ""},
  };
  for (const Case& c : cases) {
    TestItem record;
    record.id = 70;
    record.type = c.type;
    record.flags = c.flags;
    items({record});
    ItemDBClient table;
    // The answer is replaced for each row. Rows without an instance get 0 here and depend on the
    // record's flags alone.
    run(std::string("ItemManager.getItemBind = function() return ") + (c.script ? c.script : "0") +
        " end");
    zephrin::Item instance;
    instance.nID = 70;
    TooltipPrompt prompt;
    table.createItemPromptBase(table.getItemInfo(70), &prompt, c.script ? &instance : nullptr,
                               nullptr, 0, -1);
    ASSERT_GE(prompt.lines.size(), 3u);
    // The binding, if there is one, is the third line, after icon and name, in the default colour.
    // Without a binding another line moves up to this place in its own colour and counts as empty
    // here.
    const std::string third = prompt.lines[2].first == kDefault ? prompt.lines[2].second : "";
    EXPECT_EQ(third, c.expected) << std::hex << c.type << " " << c.flags;
  }
}

// The body written into the toolkit's prompt: the same lines with the
// colours as the prompt keeps them, and the soul skill lines the scripts
// add themselves after the description. Lines without a toolkit prompt
// hand the scripts nil.
TEST_F(ItemTooltipTest, SoulSkillLinesGoIntoTheToolkitPrompt) {
  items({sampleWeapon()});
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The Lua state belongs to the process-wide manager and outlives the test, so the class is
  // registered only on the first run in a process.
  static bool registered = false;
  if (!registered)
    luabind::module(L)[luabind::class_<orvix::engine::SuPrompt>("GUIPrompt")
                           .def("add", &orvix::engine::SuPrompt::addString)];
  registered = true;
  run("soulskill = { getPromptSoulEquipSkill = function(p, id)\n"
      "  if p then p:add('skill ' .. id) else withoutPrompt = id end end }");
  // The recording prompt is no toolkit prompt, so the script gets nil and stores the id instead of
  // adding a line. This list is therefore still without the skill line, which is inserted below.
  std::vector<Line> expected = body(10);
  lua_getglobal(L, "withoutPrompt");
  EXPECT_EQ(lua_tonumber(L, -1), 10);
  // Takes the value read above off the stack again, which is shared with the other users of this
  // state.
  lua_pop(L, 1);
  const auto description = std::find(expected.begin(), expected.end(), Line{colourOf(11), "sharp"});
  ASSERT_NE(description, expected.end());
  expected.insert(description + 1, Line{colourOf(11), "skill 10"});

  orvix::engine::SuPrompt toolkit;
  SuPromptLines lines(toolkit);
  ASSERT_TRUE(table_.createItemPromptBase(table_.getItemInfo(10), &lines, nullptr, nullptr, 0, -1));
  ASSERT_EQ(toolkit.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const uint32_t rgba = expected[i].first;
    // The list keeps red, green, blue, alpha from the top byte down, the toolkit alpha first:
    // 0x00FF00FF becomes 0xFF00FF00.
    EXPECT_EQ(toolkit.lines[i].colour, rgba >> 8 | rgba << 24) << i;
    // Widening byte by byte is correct only for ASCII text, which this weapon's lines are.
    EXPECT_EQ(toolkit.lines[i].text,
              std::u16string(expected[i].second.begin(), expected[i].second.end()))
        << i;
  }
  // A format of its own goes through the checked formatter.
  lines.AddLine("<%s %d>", "x");
  EXPECT_EQ(toolkit.lines.back().text, u"<x %d>");
  // Removes the global again, since later tests run in the same Lua state.
  run("soulskill = nil");
}

}  // namespace
}  // namespace cvdata::test
