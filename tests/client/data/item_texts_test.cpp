// The text lines of item functions and conditions over a generated string
// table, item, monster, level and title files, a script fixture and
// recording dialog answers.
#include "client/data/item_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "item_writer.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"

namespace cvdata::test {
namespace {

// Short texts whose conversions show which values reached them.
const std::vector<XmlElement>& stringTable() {
  // Built on the first call and shared after that, so callers must treat it as read-only. There is
  // no STRING_ATK_M_PERCENT entry: function 17 shows its share through STRING_ATK_M_ABS, which
  // therefore carries the percent sign here, and the tests expect a lone "MA" when x is 0.
  static const std::vector<XmlElement> table = {
      stringEntry("NAME_NULL", "none"),
      stringEntry("STRING_ATK_P_TITLE", "PA"),
      stringEntry("STRING_ATK_P_PERCENT", " +%d%%"),
      stringEntry("STRING_ATK_P_ABS", " +%d"),
      stringEntry("STRING_ATK_M_TITLE", "MA"),
      stringEntry("STRING_ATK_M_ABS", " %d%%"),
      stringEntry("STRING_CURE_TITLE", "CU"),
      stringEntry("STRING_CURE_PERCENT", " %d%%"),
      stringEntry("STRING_CURE_ABS", " %d"),
      stringEntry("STRING_ADDMP_TITLE", "MP"),
      stringEntry("STRING_ADDMP_PERCENT", " %d%%"),
      stringEntry("STRING_ADDMP_ABS", " %d"),
      stringEntry("STRING_ADDRAGE_TITLE", "RG"),
      stringEntry("STRING_ADDRAGE_PERCENT", " %d%%"),
      stringEntry("STRING_ADDRAGE_ABS", " %d"),
      stringEntry("STRING_ADDBUFF", "buff %d %s"),
      stringEntry("STRING_DISPEL", "dispel %d"),
      stringEntry("STRING_REVIVE", "revive %d"),
      stringEntry("STRING_ADDBUFFSELF", "self %d %s"),
      stringEntry("ITEM_SKILL_DESC", "desc[%s]"),
      stringEntry("STRING_TAME", "tame %d %s"),
      stringEntry("STRING_RACE_HUMANS", "Human"),
      stringEntry("STRING_RACE_VAMPIRES", "Vampire"),
      stringEntry("STRING_JOB_0", "Job0"),
      stringEntry("STRING_JOB_1", "Job1"),
      stringEntry("STRING_PETJOB_0", "Tank"),
      stringEntry("STRING_PRO_ATK", "Atk"),
      stringEntry("STRING_PETGROW", "grow %s %d"),
      stringEntry("STRING_PETHUNGER", "hunger %d"),
      stringEntry("STRING_PETFAITH", "faith %d"),
      stringEntry("GATHEREFFECT_TIME", "time %d"),
      stringEntry("GATHEREFFECT_MP", "mp %d"),
      stringEntry("GATHEREFFECT_WEAROUT", "wear %d"),
      stringEntry("STRING_BOOK_SKILL", "book %d %s"),
      stringEntry("STRING_ALREADY_LEARN", "(learnt)"),
      stringEntry("STRING_BOOK_EMOTE", "emote %s"),
      stringEntry("STRING_ENCHANT", "enchant:"),
      stringEntry("STRING_ITEM_MOBCARD", "card %d %s"),
      stringEntry("STRING_ITEM_MOBCARD_EXISTED", "(owned)"),
      stringEntry("STRING_REPAIR", "repair %d %d"),
      stringEntry("STRING_DOUBLE_EXP", "dexp %s"),
      stringEntry("STRING_DOUBLE_ITEM", "ditem %s"),
      stringEntry("STRING_HOUR", "h"),
      stringEntry("STRING_MINUTE", "m"),
      stringEntry("STRING_SECOND", "s"),
      stringEntry("STRING_REVIVE_FORMER_PLACE", "revive here"),
      stringEntry("STRING_ADD_ALL_ACTION", "actions"),
      stringEntry("STRING_ADD_ALL_FACE", "faces"),
      stringEntry("EXPAND_INV_ROOM", "inv+%d"),
      stringEntry("STRING_GOTO_MARKPLACE", "markplace"),
      stringEntry("STRING_REFUSE_BATTLE", "refuse %d %d"),
      stringEntry("STRING_ADD_REPUTATION", "reputation %d"),
      stringEntry("STRING_HP_BUFFER", "hpbuf %d"),
      stringEntry("STRING_MP_BUFFER", "mpbuf %d"),
      stringEntry("EXPAND_BANK_ROOM", "bank+%d"),
      stringEntry("STRING_ITEM_SKILL", "skill %s %d"),
      stringEntry("STRING_PET_SKILL_LEVEL", "lv %d"),
      stringEntry("EXPAND_SKILL_ROOM", "skill+%d"),
      stringEntry("EXTRA_PERCENT", "extra %d%%"),
      stringEntry("TELEPORT_POINT_HINT", "tp %s %.2f %.2f"),
      stringEntry("FUNC_RETURN_HOME_DESC", "return %s"),
      stringEntry("HORSE_SPEED_UP_PERCENT", "horse %d%%"),
      stringEntry("MERCENARY_BOUND_DESC", "merc %s|%s|%s|%s"),
      stringEntry("FUNC_TELEPORT_HOME_DESC", "home %s %d"),
      stringEntry("HOME_ZONE_HUMAN", "HumanZone"),
      stringEntry("HOME_ZONE_VAMPIRE", "VampireZone"),
      stringEntry("HOME_ZONE_WEREWOLV", "WolfZone"),
      stringEntry("STRING_FORMAT_WEAPON_PROMPT", "%d(+%d) %d(+%d) %s"),
      stringEntry("STRING_FORMAT_WEAPON_PROMPT_NORMAL", "%d-%d %s"),
      stringEntry("STRING_CONDITION_LEVEL", "lvl %d"),
      stringEntry("STRING_CONDITION_JOB", "job %s"),
      stringEntry("STRING_CONDITION_SEX", "sex %s"),
      stringEntry("STRING_SEX_MALE", "Male"),
      stringEntry("STRING_SEX_FEMALE", "Female"),
      stringEntry("STRING_CONDITION_RACE", "race %s"),
      stringEntry("STRING_CONDITION_ITEM", "need %s x%d"),
      stringEntry("STRING_CONDITION_SKILL_AND_LV", "skill %s lv%d"),
      stringEntry("STRING_CONDITION_SKILL", "skill %s"),
      stringEntry("STRING_CONDITION_PROFESSION", "prof %s %d"),
      stringEntry("STRING_CONDITION_RECIPE", "recipe %s %d"),
      stringEntry("STRING_CONDITION_QUEST_COMPLETE", "finish %s"),
      stringEntry("STRING_CONDITION_QUEST_HAVE", "have %s"),
      stringEntry("STRING_CONDITION_TARGET_TYPE", "target %s"),
      stringEntry("STRING_ITEM_WEAPON", "Weapon"),
      stringEntry("STRING_CONDITION_STR", "str %d"),
      stringEntry("STRING_CONDITION_VIT", "vit %d"),
      stringEntry("STRING_CONDITION_INT", "int %d"),
      stringEntry("STRING_CONDITION_AGI", "agi %d"),
      stringEntry("STRING_CONDITION_TARGET_LEVEL", "tlvl %d"),
      stringEntry("STRING_CONDITION_TARGET_JOB", "tjob %s"),
      stringEntry("STRING_CONDITION_TARGET_RACE", "trace %s"),
      stringEntry("STRING_CONDITION_TARGET_SKILL_AND_LV", "tskill %s lv%d"),
      stringEntry("STRING_CONDITION_TARGET_SKILL", "tskill %s"),
      stringEntry("STRING_NEED_TARGET_STR", "tstr %d"),
      stringEntry("STRING_NEED_TARGET_VIT", "tvit %d"),
      stringEntry("STRING_NEED_TARGET_INT", "tint %d"),
      stringEntry("STRING_NEED_TARGET_AGI", "tagi %d"),
      stringEntry("STRING_CONDITION_INV_EMPTY", "bag %d"),
      stringEntry("STRING_NEED_REPUTATION", "rep %s %d"),
      stringEntry("STRING_NEED_REPUTATION_RANK", "rank %s %s"),
      stringEntry("STRING_CONDITION_TITLE", "title %s"),
      stringEntry("STRING_NEED_TARGET_TITLE", "ttitle %s"),
  };
  return table;
}

// The scripts the texts ask: attack attributes are kind 5, the formulas
// show their arguments in their answers.
constexpr const char* kScripts = R"lua(
ItemManager = {
  isAffectAtkPro = function(k, s) return k == 5 end,
  formulaWeaponRarePro = function(v, r) return v * r end,
  formulaCalcEquipRarePro = function(v, r) return v + r end,
}
ItemStrengthen = {
  formulaCalcWeaponExtPro = function(y, q, f) return q * 10 end,
  formulaCalcEquipExtPro = function(y, q) return q end,
}
Attribute = {
  makeString = function(a, b, c, d, e, f)
    return string.format('attr(%d,%d,%d,%s,%s,%d)', a, b, c, tostring(d), tostring(e), f)
  end,
}
HORSE = { calcHorseSpeed = function(x, q) return x * 100 + q end }
Func = { doExe = function(k, v) return 'script' .. k .. ':' .. v end }
FACTION = { getFactionName = function(id) return 'F' .. id end }
REPUTATION = { getRankName = function(r) return 'R' .. r end }
Peerage = { makeConditionString = function(is42, v) return tostring(is42) .. v end }
Sociality = { makeSpouseFavorString = function(lo, hi) return lo .. '/' .. hi end }
)lua";

// The region attribute names the file that SetUp writes from kTownRegions, so the two names must
// stay equal. Level id 1 is the map id that the placed items use.
constexpr const char* kLevels = R"xml(<root>
  <level id="1" name="Town" region="town_regions.xml"/>
</root>)xml";

// The boxes are nested so that one point can lie in all three regions. The innermost has an empty
// name on purpose: the point 50,50,50 is inside it, and the expected answer is "State" from the
// region around it.
constexpr const char* kTownRegions = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land">
    <region index="2" boundingbox="0,0,0,500,100,500" name="State">
      <region index="3" boundingbox="0,0,0,100,100,100" name=""/>
    </region>
  </region>
</root>)xml";

// Stands in for the skill dialog's lookup. Ids 9 and 11 echo the level asked for, so a text shows
// which level reached the lookup.
SkillBookRecord skillBook(uint16_t id, uint8_t level) {
  SkillBookRecord record;
  if (id == 9) {
    // The second flag and the second number go together: function 92 is expected to show "lv 20"
    // for this skill, picking 20 out of the four numbers by the flag that is set.
    record = {9, level, "Strike", "hits hard", {false, true, false}, {10, 20, 30, 40}};
  } else if (id == 11) {
    // An empty description makes function 25 give nothing. With no flag set, function 92 falls
    // back to the last number, hence "lv 44"; 44 differs from the other three so that a wrong pick
    // would show.
    record = {11, level, "Calm", "", {}, {1, 2, 3, 44}};
  } else if (id == 12) {
    // The level stays 0 whatever was asked, which makes condition kinds 6 and 21 use their texts
    // without a level: a value asking for level 1 still gives "skill Zero".
    record = {12, 0, "Zero", "", {}, {}};
  }
  // Any other id leaves the default record, which is how the tests ask for a skill that does not
  // exist, such as id 8.
  return record;
}

// Each test starts from the same files, scripts and dialog answers. StringRes, the script state
// and the ItemTextWorld are reached through globals, so whatever a test changes there has to be
// undone by SetUp or TearDown.
class ItemTextsTest : public DataFolderTest {
 protected:
  void SetUp() override {
    // The base goes first because the steps below use its folder and its log.
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml(stringTable()));
    // StringRes is a single instance shared by the tests. Clearing it after the file is written
    // makes the next lookup read this table and not texts kept from an earlier test.
    StringRes::instance().clearStrings();
    TestItem potion;
    // Condition kind 5 looks for this id in the high half of its value, as in 100 * 65536 + 3.
    potion.id = 100;
    potion.name = "Potion";
    write("item.bin", itemBin({potion}));
    // One monster serves two lookups: function 422 finds it by id 5 and function 65 by bookid 3.
    // Race 2 and job 3 are bit masks, so they read as "Vampire " and as "Job0 Job1 ".
    write("mob.xml", dataXml({{"mobbase",
                               {{"id", "5"},
                                {"name", "Wolf"},
                                {"type", "1"},
                                {"bookid", "3"},
                                {"race", "2"},
                                {"job", "3"}}}}));
    write("level.xml", kLevels);
    write("town_regions.xml", kTownRegions);
    write("title.xml", dataXml({{"title", {{"id", "3"}, {"str", "Knight"}}}}));
    // The formulas and name functions must be in the Lua state before a test asks for a text;
    // tests that need a missing or failing script replace the tables afterwards.
    run(kScripts);
    // This is a reference to the shared object, not a copy, so the answers set below stay in force
    // until TearDown resets them.
    ItemTextWorld& world = GetItemTextWorld();
    world.skillRecord = skillBook;
    // Skill 9 counts as learnt up to level 2, so function 50 adds "(learnt)" for level 2 and
    // leaves it out for level 3.
    world.hasSkillLevel = [](uint16_t id, uint8_t level) { return id == 9 && level <= 2; };
    world.buffName = [](uint32_t id) { return id == 7 ? std::string("Haste") : std::string(); };
    // One branch must be a std::string: it makes the whole conditional a std::string, which
    // becomes the return type of the lambda.
    world.emoteName = [](uint32_t id) { return id == 4 ? "Wave" : std::string("Bow"); };
    world.ownsEmote = [](uint32_t id) { return id == 4; };
    world.hasCard = [](uint32_t id) { return id == 3; };
    // Even values are met.
    world.testCondition = [](uint8_t, uint32_t value, const zephrin::ItemInfoClient*) {
      // Only the value decides, not the kind or the item, so a test picks met or unmet by choosing
      // an even or an odd value.
      return value % 2 == 0;
    };
    // Task 7 is both finished and in the quest log, so condition kinds 10 and 11 have no text for
    // it, while tasks 8 and 9 are neither and get their names.
    world.isTaskFinished = [](uint32_t id) { return id == 7; };
    world.hasTask = [](uint32_t id) { return id == 7; };
    world.taskName = [](uint32_t id) { return id == 8 ? "Slay" : std::string("Gather"); };
    world.professionName = [](uint32_t type) {
      return type == 3 ? std::string("Smith") : std::string();
    };
    // Cleared last, so that lines logged during the set-up do not count in tests that compare the
    // whole log or its size.
    log_.clear();
  }
  void TearDown() override {
    // The answers are dropped so that a later test outside this fixture does not get them.
    GetItemTextWorld() = ItemTextWorld{};
    // The scripts' tables go, so that no later test finds them.
    run("ItemManager = nil ItemStrengthen = nil Attribute = nil HORSE = nil Func = nil "
        "FACTION = nil REPUTATION = nil Peerage = nil Sociality = nil");
    // The base is torn down last, after the script run above has removed the tables.
    DataFolderTest::TearDown();
  }
  std::string function(uint16_t id, uint32_t x, uint32_t y, const zephrin::Item* instance = nullptr,
                       uint8_t quality = 0, uint8_t rarity = 0, int32_t flow = 0,
                       bool attackFormat = false) {
    // The text starts non-empty, so a case that expects "" also proves that getFuncString clears
    // or overwrites what the caller passed in.
    std::string out = "stale";
    ItemDB::getFuncString(out, id, x, y, instance, quality, rarity, flow, attackFormat);
    return out;
  }
  // The last two arguments are the suffix and then the prefix: ">" is passed first but ends the
  // line, as in "<lvl 31>". They appear only when mark is true and the condition is unmet.
  std::string condition(uint8_t kind, uint32_t value, bool mark = false) {
    std::string out = "stale";
    ItemDBClient::instance().getConditionString(out, kind, value, mark, ">", "<");
    return out;
  }
};

// The meaning of x and y changes with the id: they can be an amount, an id, a bit mask or two
// values packed into 16-bit halves.
struct FunctionCase {
  uint16_t id;
  uint32_t x, y;
  const char* expected;
};

// Every function without an instance or script formulas.
TEST_F(ItemTextsTest, FunctionTextsOfEveryRow) {
  // Shares drop their fraction. Functions 16 to 20 take x out of 255: 51 gives 20 and 128 gives
  // 50. Function 43 takes y out of 256: 255 gives 99 and 512 gives 200. Function 420 shows a tenth
  // of the script's speed: x 3 makes 3 * 100 + 0 = 300, shown as 30%. Durations skip no unit in
  // 3661 = 3600 + 60 + 1, but 65 seconds has no hour part.
  const FunctionCase cases[] = {
      {16, 255, 0, "PA +100%"},
      {16, 0, 7, "PA +7"},
      {16, 51, 9, "PA +20% +9"},
      {17, 255, 0, "MA 100%"},
      {17, 0, 9, "MA"},
      {18, 255, 3, "CU 100% 3"},
      {19, 128, 0, "MP 50%"},
      {20, 0, 4, "RG 4"},
      {21, 7, 30, "buff 30 Haste"},
      {21, 8, 30, "buff 30 "},
      {22, 4, 0, "dispel 4"},
      {23, 4, 0, "revive 4"},
      {24, 7, 2, "self 2 Haste"},
      {25, 9, 2, "desc[hits hard]"},
      {25, 11, 1, ""},  // no description
      {25, 8, 1, ""},   // no such skill
      {30, 1, 5, "tame 5 Human "},
      {31, 5, 12, "grow Atk 12"},
      {32, 40, 0, "hunger 40"},
      {33, 95, 0, "faith 9"},
      {40, 1, 1, ""},
      {41, 1, 1, ""},
      {42, 1, 1, ""},
      {81, 1, 1, ""},
      {0x33, 1, 1, ""},
      {43, 0, 256, "time 100"},
      {43, 0, 255, "time 99"},
      {43, 1, 128, "mp 50"},
      {43, 2, 512, "wear 200"},
      {43, 3, 100, ""},
      {50, 9, 2, "book 2 Strike(learnt)"},
      {50, 9, 3, "book 3 Strike"},
      {53, 4, 0, "emote Wave(learnt)"},
      {53, 5, 0, "emote Bow"},
      {60, (6u << 16) | 1, 20, "enchant:attr(6,1,20,true,false,0)"},
      {65, 3, 0, "card 4 Wolf(owned)"},
      {65, 4, 0, ""},
      {70, 250, 1000, "repair 2 10"},
      {75, 3661, 0, "dexp 1h1m1s"},
      {76, 65, 0, "ditem 1m5s"},
      {77, 0, 0, "revive here"},
      {78, 1, 1, "actions,faces"},
      {78, 1, 0, "actions"},
      {78, 0, 1, "faces"},
      {78, 0, 0, ""},
      {79, 10, 0, "inv+10"},
      {80, 0, 0, "markplace"},
      {82, 90000, 3, "refuse 3 1"},
      {83, 100, 0, ""},  // made and then left out
      {85, 10, 0, "hpbuf 10"},
      {86, 11, 0, "mpbuf 11"},
      {87, 12, 0, "bank+12"},
      {92, 9, 2, "skill Strike 2(lv 20)"},
      {92, 11, 1, "skill Calm 1(lv 44)"},
      {92, 8, 1, ""},
      {92, 0, 0, ""},  // x 0 and no instance
      {95, 13, 0, "skill+13"},
      {97, 14, 0, "extra 14%"},
      {98, 15, 0, "extra 15%"},
      {117, 1, 1, ""},  // no instance
      {418, 1, 1, ""},
      {420, 3, 0, "horse 30%"},
      {420, 0, 5, ""},  // speed 0
      {422, 5, 60, "merc 1m0s|Vampire |Job0 Job1 |Wolf"},
      {441, 1, 1, ""},
      {1, (45u << 16) | 3, 99, ""},
      {9999, 1, 1, ""},
  };
  // The streamed id, x and y name the failing row, since all rows share this one check.
  for (const FunctionCase& c : cases)
    EXPECT_EQ(function(c.id, c.x, c.y), c.expected) << c.id << " " << c.x << " " << c.y;
}

TEST_F(ItemTextsTest, UnknownSkillOfASkillBookLogsAndGivesNothing) {
  // Skill 8 is unknown to skillBook. The exact count of one relies on the log being empty after
  // SetUp.
  EXPECT_EQ(function(50, 8, 1), "");
  EXPECT_EQ(log_.messages().size(), 1u);
  EXPECT_TRUE(loggedPrefix("[ItemDB::getFuncString] "));
}

// The functions that read the instance: skill, stored place, home zone.
TEST_F(ItemTextsTest, InstanceFunctions) {
  zephrin::Item skilled;
  skilled.setSkillId(9);
  skilled.setSkillLevel(3);
  // With x 0 the skill and level come from the item, so level 3 appears although x and y are both
  // 0.
  EXPECT_EQ(function(92, 0, 0, &skilled), "skill Strike 3(lv 20)");
  skilled.setSkillId(0);
  EXPECT_EQ(function(92, 0, 0, &skilled), "");
  // x not 0: the function's own skill, whatever the instance holds.
  EXPECT_EQ(function(92, 11, 1, &skilled), "skill Calm 1(lv 44)");

  // One item is moved from place to place below, so each check depends on the setters before it. Y
  // stays at 50, inside the height of every region box.
  zephrin::Item placed;
  placed.setMapId(1);
  placed.setX(12.5f);
  placed.setY(50.0f);
  placed.setZ(-3.25f);
  // The text shows X and Z and leaves out Y. Both numbers are exact in binary, so two decimals
  // print them without rounding.
  EXPECT_EQ(function(117, 0, 0, &placed), "tp Town 12.50 -3.25");
  placed.setX(50.0f);
  placed.setZ(50.0f);
  // The innermost region has no name: its parent's answers.
  EXPECT_EQ(function(418, 0, 0, &placed), "return State");
  // X 5000 lies beyond the outermost box, which ends at 1000, so no region can answer. Z is still
  // 50.
  placed.setX(5000.0f);
  EXPECT_EQ(function(418, 0, 0, &placed), "");  // outside every region
  placed.setMapId(9);
  EXPECT_EQ(function(418, 0, 0, &placed), "");  // unknown map
  // With map id 0 both place functions stay empty.
  placed.setMapId(0);
  EXPECT_EQ(function(117, 0, 0, &placed), "");
  EXPECT_EQ(function(418, 0, 0, &placed), "");

  struct HomeCase {
    uint8_t zone;
    const char* expected;
  };
  // A zone outside 1 to 3 leaves only the name empty; the line is still made, hence the two spaces
  // in "home  77".
  const HomeCase homes[] = {{1, "home HumanZone 77"},
                            {2, "home VampireZone 77"},
                            {3, "home WolfZone 77"},
                            {4, "home  77"},
                            {0, "home  77"}};
  for (const HomeCase& c : homes) {
    zephrin::Item home;
    home.setSkillId(77);         // the word at 17
    home.setSkillLevel(c.zone);  // the byte at 19
    EXPECT_EQ(function(441, 0, 0, &home), c.expected) << int{c.zone};
  }
}

// The high half of x is the attribute kind and the low half is passed on to Attribute.makeString,
// so (5u << 16) | 1 appears as attr(5,1,...).
struct BonusCase {
  uint32_t x;
  uint8_t quality;
  bool attackFormat;
  const char* expected;
};

// Function 1: the formulas by attack or not, the weapon form with and
// without a bonus.
TEST_F(ItemTextsTest, AttributeBonusTakesTheFormulas) {
  // y 100, rarity 3, flow 4: an attack attribute gets a = quality * 10,
  // b = 100 * 3, d = 4 * 3; another gets a = quality, b = 100 + 3, d = 4 + 3.
  const BonusCase cases[] = {
      {(5u << 16) | 1, 2, true, "400(+20) 416(+20) attr(5,1,0,false,true,0)"},
      {(5u << 16) | 1, 0, true, "400-416 attr(5,1,0,false,true,0)"},
      {(5u << 16) | 1, 2, false, "attr(5,1,400,true,false,20)"},
      {(6u << 16) | 1, 2, true, "attr(6,1,203,true,false,2)"},
      {(6u << 16) | 1, 2, false, "attr(6,1,203,true,false,2)"},
      {(45u << 16) | 1, 2, true, ""},
  };
  // In the weapon form the lower number is y + b = 100 + 300 = 400 and the upper is that plus flow
  // and d, 400 + 4 + 12 = 416. Quality 0 makes a = 0, which selects the plain "400-416". An
  // attribute that is not attack ignores attackFormat and shows 100 + 103 = 203 with the bonus 2.
  for (const BonusCase& c : cases)
    EXPECT_EQ(function(1, c.x, 100, nullptr, c.quality, 3, 4, c.attackFormat), c.expected)
        << (c.x >> 16) << " " << int{c.quality} << " " << c.attackFormat;
}

// Formula answers that are not numbers, or fail, leave their part 0; a
// failure is logged with the function's label.
TEST_F(ItemTextsTest, FailedFormulasCountAsZero) {
  // The string '7' counts as 0 although Lua arithmetic would accept it. With a, b and d all 0 the
  // range is 100 to 100 + 4, and the zero bonus selects the form without brackets.
  run("ItemManager.formulaWeaponRarePro = function() error('boom') end\n"
      "ItemStrengthen.formulaCalcWeaponExtPro = function() return '7' end");
  EXPECT_EQ(function(1, (5u << 16) | 1, 100, nullptr, 2, 3, 4, true),
            "100-104 attr(5,1,0,false,true,0)");
  EXPECT_TRUE(loggedPrefix("[LUA]error occurred when call [getFuncString]. bug: "));
  // From here the check is called directly. It takes the whole packed x, so the kind has to be
  // shifted into the high half.
  run("ItemManager.isAffectAtkPro = function() error('no') end");
  EXPECT_FALSE(ItemDB::isAffectAtkPro(5u << 16));
  EXPECT_TRUE(loggedPrefix("[LUA]error occurred when call isAffectAtkPro. bug: "));
  // Any answer but nil and false counts as attack.
  run("ItemManager.isAffectAtkPro = function() return 0 end");
  // In Lua 0 is true, unlike in C++, so the answer 0 counts as attack even for kind 6.
  EXPECT_TRUE(ItemDB::isAffectAtkPro(6u << 16));
  // Without the table the answer is false, as it is after a failed call.
  run("ItemManager = nil");
  EXPECT_FALSE(ItemDB::isAffectAtkPro(5u << 16));
  // Sums past 32 bits wrap as the stored words do, never undefined.
  run("ItemManager = { formulaCalcEquipRarePro = function(v, r) return 2147483647 end }");
  // y 2 plus 2147483647 is 2147483649, which as a signed 32-bit number is -2147483647. The new
  // table has no isAffectAtkPro, so the attribute takes the path that is not attack.
  EXPECT_EQ(function(1, (6u << 16) | 1, 2, nullptr, 0, 0, 0, false),
            "attr(6,1,-2147483647,true,false,0)");
}

TEST_F(ItemTextsTest, HorseSpeedNeedsItsTableAndFunction) {
  // The three steps go from a missing table to a missing function to a failing call. Each gives an
  // empty text and its own log line.
  run("HORSE = nil");
  EXPECT_EQ(function(420, 3, 0), "");
  EXPECT_TRUE(loggedPrefix("[getFuncString - HORSE]: "));
  log_.clear();
  run("HORSE = {}");
  EXPECT_EQ(function(420, 3, 0), "");
  EXPECT_TRUE(loggedPrefix("[getFuncString - HORSE.getHorseSpeed]: "));
  run("HORSE = { calcHorseSpeed = function() error('lame') end }");
  EXPECT_EQ(function(420, 3, 0), "");
  EXPECT_TRUE(loggedPrefix("[LUA]error occurred when call getFuncString. bug: "));
}

// Kinds that need two numbers pack them into value, and the split depends on the kind.
struct ConditionCase {
  uint8_t kind;
  uint32_t value;
  const char* expected;
};

// Every kind, unmarked; the odd values are the unmet ones in the marking
// test below.
TEST_F(ItemTextsTest, ConditionTextsOfEveryKind) {
  // Most packed kinds keep the id in the high 16 bits, but kind 8 splits at bit 23: 3 * 8388608 +
  // 5 is type 3, amount 5. Kind 43 passes the low half first, so (2u << 16) | 9 reads "9/2". Jobs
  // and races are bit masks and put a space after each name. Kind 30 calls Func.doExe with 4 as
  // its first argument.
  const ConditionCase cases[] = {
      {1, 30, "lvl 30"},
      {2, 3, "job Job0 Job1 "},
      {3, 1, "sex Male"},
      {3, 2, "sex Female"},
      {3, 4, "sex none"},
      {4, 2, "race Vampire "},
      {5, 100 * 65536 + 3, "need Potion x3"},
      {6, (9u << 16) | 2, "skill Strike lv2"},
      {6, (12u << 16) | 1, "skill Zero"},
      {7, (3u << 16) | 5, "prof Smith 5"},
      {8, 3 * 8388608 + 5, "recipe Smith 5"},
      {9, 1, ""},
      {10, 7, ""},  // finished
      {10, 8, "finish Slay"},
      {11, 7, ""},  // in the quest log
      {11, 9, "have Gather"},
      {12, 0x200, "target Weapon"},
      {14, 1, "str 1"},
      {15, 2, "vit 2"},
      {16, 3, "int 3"},
      {17, 4, "agi 4"},
      {18, 5, "tlvl 5"},
      {19, 1, "tjob Tank "},
      {20, 1, "trace Human "},
      {21, (9u << 16) | 1, "tskill Strike lv1"},
      {21, (12u << 16) | 1, "tskill Zero"},
      {22, 6, "tstr 6"},
      {23, 7, "tvit 7"},
      {24, 8, "tint 8"},
      {25, 9, "tagi 9"},
      {30, 77, "script4:77"},
      {31, 3, "bag 3"},
      {37, (2u << 16) | 500, "rep F2 500"},
      {38, (7u << 16) | 3, "rank F7 R3"},
      {41, 5, "false5"},
      {42, 5, "true5"},
      {43, (2u << 16) | 9, "9/2"},
      {44, 3, "title Knight"},
      {45, 3, "ttitle Knight"},
      {44, 4, "title "},  // no such title
  };
  for (const ConditionCase& c : cases)
    EXPECT_EQ(condition(c.kind, c.value), c.expected) << int{c.kind} << " " << c.value;
}

// The expected text includes the frame, so a row checks the text and the marking together.
struct MarkCase {
  uint8_t kind;
  uint32_t value;
  const char* expected;  // with the marking on
};

TEST_F(ItemTextsTest, UnmetConditionsAreFramed) {
  // Whether a line is framed depends on the test of the condition, not on whether it has text,
  // which is why "<>" can appear. Kinds without a text use the odd value 1: it is unmet, so an
  // empty result proves that the marking was skipped.
  const MarkCase cases[] = {
      {1, 30, "lvl 30"},       // met
      {1, 31, "<lvl 31>"},     // unmet
      {9, 1, "<>"},            // no text, still marked
      {10, 7, "<>"},           // finished task, unmet value: prefix and suffix alone
      {10, 8, "finish Slay"},  // met
      {8, 3 * 8388608 + 5, "<recipe Smith 5>"},
      {13, 1, ""},  // kinds without a text are never marked
      {0, 1, ""},
      {26, 1, ""},
      {29, 1, ""},
      {32, 1, ""},
      {36, 1, ""},
      {39, 1, ""},
      {40, 1, ""},
      {46, 1, ""},
      {255, 1, ""},
  };
  for (const MarkCase& c : cases)
    EXPECT_EQ(condition(c.kind, c.value, true), c.expected) << int{c.kind} << " " << c.value;
}

TEST_F(ItemTextsTest, UnknownSkillConditionNamesIdAndLevel) {
  // The unknown skill gives the NAME_NULL text in place of a condition line.
  EXPECT_EQ(condition(6, (8u << 16) | 1), "none");
  // Comparing the whole list checks the exact wording and line ending, and that nothing else was
  // logged.
  EXPECT_EQ(
      log_.messages(),
      std::vector<std::string>{"[ItemDB::getConditionString] skill not find! id:8, level:1 \r\n"});
}

// The scripted kind: its length bounds, a missing table or function, and
// a failed call; only the checks that find no text skip the marking.
TEST_F(ItemTextsTest, ScriptedConditionText) {
  // A null expected stands for the 255-letter text that the loop builds, so that the table need
  // not spell it out.
  struct Case {
    const char* script;
    const char* expected;  // marked, value 3 (unmet)
    const char* logged;    // a line starting so, or null for none
  };
  // The longest accepted answer is 255 characters; 256 is refused, logged and left unmarked. A
  // failed call or a number instead of a string leaves the text empty but still marks it, and the
  // number is not logged.
  const Case cases[] = {
      {"Func = { doExe = function() return string.rep('a', 255) end }", nullptr, nullptr},
      {"Func = { doExe = function() return string.rep('a', 256) end }", "",
       "[ItemDBClient::getConditionString]: Func.doExe() return string length over range! \r\n"},
      {"Func = nil", "", "[ItemDBClient::getConditionString]: Func is not table! \r\n"},
      {"Func = { doExe = 5 }", "",
       "[ItemDBClient::getConditionString]: Func.doExe is not function! \r\n"},
      {"Func = { doExe = function() error('x') end }", "<>",
       "[LUA]error occurred when call [ItemDBClient::getConditionString]: Func.doExe(). bug: "},
      {"Func = { doExe = function() return 12 end }", "<>", nullptr},
  };
  for (const Case& c : cases) {
    // Each row replaces Func completely, so the rows do not depend on one another.
    run(c.script);
    log_.clear();
    // The accepted answer comes out as 257 characters, so the frame is added outside the length
    // limit.
    const std::string expected =
        c.expected != nullptr ? c.expected : "<" + std::string(255, 'a') + ">";
    EXPECT_EQ(condition(30, 3, true), expected) << c.script;
    // A null logged means the log must stay empty, which is why it is cleared after the script has
    // been installed.
    if (c.logged != nullptr)
      EXPECT_TRUE(loggedPrefix(c.logged)) << c.script;
    else
      EXPECT_TRUE(log_.messages().empty()) << c.script;
  }
}

// Missing script names are logged with their labels and leave the name
// empty; the line is still made.
TEST_F(ItemTextsTest, ReputationAndSpouseNamesNeedTheirScripts) {
  // REPUTATION is left as an empty table and not removed, so that the missing function is reported
  // and not the missing table.
  run("FACTION = nil; REPUTATION = {}; Sociality = nil");
  // The empty faction name leaves two spaces in the line, and the amount from the low half is
  // still shown.
  EXPECT_EQ(condition(37, (2u << 16) | 500), "rep  500");
  EXPECT_TRUE(loggedPrefix("[[ItemDBClient::getConditionString] - FACTION]: "));
  EXPECT_EQ(condition(38, (7u << 16) | 3), "rank  ");
  EXPECT_TRUE(loggedPrefix("[[CDlgItem::testCondition_ReputationRank] - FACTION]: "));
  EXPECT_TRUE(
      loggedPrefix("[[CDlgItem::testCondition_ReputationRank] - REPUTATION.getRankName]: "));
  // Here the script makes the whole text and not just a name, so without Sociality nothing is left
  // to show.
  EXPECT_EQ(condition(43, 1), "");
  EXPECT_TRUE(loggedPrefix("[Sociality]: "));
  run("FACTION = { getFactionName = function() error('f') end }");
  // Cleared so that the next check can only match the line of the failed call.
  log_.clear();
  // Value 1 has a zero high half, so the faction asked for is 0 and the amount is 1.
  EXPECT_EQ(condition(37, 1), "rep  1");
  EXPECT_TRUE(
      loggedPrefix("[LUA]error occurred when call [ItemDBClient::getConditionString]. bug: "));
  run("Peerage = { makeConditionString = function() error('p') end }");
  EXPECT_EQ(condition(41, 1), "");
  EXPECT_TRUE(
      loggedPrefix("[LUA]error occurred when call [CDlgItem::testCondition_Reputation] "
                   "Peerage.makeConditionString. bug: "));
}

// A long downloaded text stays within the line's buffer, and a conversion
// that does not match its value is written as it stands.
TEST_F(ItemTextsTest, DataTextsAreCheckedAndBounded) {
  // This replaces the whole string file: only these three texts exist for the rest of the test.
  write("stringres.xml",
        dataXml({stringEntry("STRING_CONDITION_LEVEL", std::string(300, 'x') + "%d"),
                 stringEntry("STRING_DISPEL", "dispel %s %n"),
                 stringEntry("STRING_ADDBUFF", "%s %d")}));
  // Without this, texts already read from the file of SetUp could still answer.
  StringRes::instance().clearStrings();
  // The text is cut after 255 characters, so the number behind the 300 letters is lost.
  EXPECT_EQ(condition(1, 5), std::string(255, 'x'));
  // The value is a number, so %s does not match it and stays as written. In printf %n would store
  // through a pointer argument; here it comes out as plain text.
  EXPECT_EQ(function(22, 4, 0), "dispel %s %n");
  // Values in the other order: each conversion keeps its own text.
  EXPECT_EQ(function(21, 7, 30), "%s %d");
}

// Before the dialogs answer, each answer is neutral and says so once.
TEST_F(ItemTextsTest, NeutralAnswersBeforeTheDialogs) {
  // Takes away the answers that SetUp installed, which brings back the state before any dialog has
  // registered.
  GetItemTextWorld() = ItemTextWorld{};
  // The same call is made twice so that the count below can show that the notice is logged once
  // and not at each use.
  EXPECT_EQ(function(50, 9, 2), "");
  EXPECT_EQ(function(50, 9, 2), "");
  // The neutral answers are "not finished" and an empty name, so the line is made with nothing
  // after its first word.
  EXPECT_EQ(condition(10, 8), "finish ");
  // The neutral test result is unmet: 30 is even and would pass the rule of SetUp, yet the line is
  // framed here.
  EXPECT_EQ(condition(1, 30, true), "<lvl 30>");
  EXPECT_EQ(count("[ItemTextWorld]no dialog yet: skillRecord answers its neutral result\r\n"), 1u);
  EXPECT_TRUE(
      logged("[ItemTextWorld]no dialog yet: isTaskFinished answers its neutral result\r\n"));
  EXPECT_TRUE(logged("[ItemTextWorld]no dialog yet: testCondition answers its neutral result\r\n"));
}

}  // namespace
}  // namespace cvdata::test
