/*
 * Sets up all that an item tooltip is built from and collects the finished tooltip as (colour,
 * text) pairs. The tables and scripts hold short fixed answers, so an expected line can be worked
 * out by hand. A test writes its item records first and then asks for a tooltip by item id,
 * because the item table reads its files at the first lookup. The script globals and the world
 * hooks are shared by the process, so they are set before each test and removed after it.
 */
#pragma once
// The tooltip fixture: generated item, colour, icon and string tables, the
// scripts the bodies ask, recording dialog answers and a prompt that
// records (colour, text) lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "item_writer.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"

namespace cvdata::test {

// The colour a prompt starts with, and so the colour of lines added before any SetColor call.
inline constexpr uint32_t kDefault = kPromptDefaultColour;

// Colour key k is (k << 8) | 0xFF; keys 4, 6 and 14 are missing.
inline uint32_t colourOf(uint32_t key) {
  // The missing keys share one grey, the expected fallback, so lines in colours 4, 6 and 14 cannot
  // be told apart by colour. The shift binds tighter than the OR: key 2 gives 0x2FF.
  return key == 4 || key == 6 || key == 14 ? 0xC0C0C0FF : key << 8 | 0xFF;
}

inline std::string colourTable() {
  std::vector<XmlElement> elements;
  for (uint32_t key = 1; key <= 31; ++key) {
    // Left out so that lookups of these keys have to use the fallback colour. The list must stay
    // the same as the one in colourOf().
    if (key == 4 || key == 6 || key == 14) continue;
    char hex[16];
    // Eight digits with leading zeros, red first and alpha last: key 1 is written as 000001ff.
    std::snprintf(hex, sizeof hex, "%08x", colourOf(key));
    elements.push_back({"itemInfoColor", {{"id", std::to_string(key)}, {"color", hex}}});
  }
  return dataXml(elements);
}

// The texts with conversions are formats which the tooltip code fills in, so the number and order
// of their conversions must fit the values passed. A doubled percent sign prints one: " +%d%%"
// with 5 gives " +5%".
inline std::vector<XmlElement> tooltipStrings() {
  return {
      stringEntry("NAME_NULL", "none"),
      stringEntry("STRING_ALREADY_LEARN", "(learnt)"),
      stringEntry("ITEM_BIND_WHEN_EQUIP", "bindEquip"),
      stringEntry("ITEM_BIND_WHEN_USE", "bindUse"),
      stringEntry("ITEM_BIND_WHEN_OBTAIN", "bindGet"),
      stringEntry("ITEM_IS_BIND", "bound"),
      stringEntry("ITEM_IS_UNDROP", "undrop"),
      stringEntry("ITEM_IS_UNTRADE", "untrade"),
      stringEntry("ITEM_IS_UNFIXABLE", "unfix"),
      stringEntry("ITEM_UNIQUE", "unique"),
      stringEntry("ITEM_STORAGE_EXP", "stored %d/%d"),
      stringEntry("STRING_ITEM_WEAPON", "Weapon"),
      stringEntry("STRING_ITEM_BODY", "Body"),
      stringEntry("STRING_ITEM_MATERIAL", "Material"),
      stringEntry("STRING_ITEM_CONTAINER", "Box"),
      stringEntry("STRING_ITEM_USENUMBER", "Uses"),
      stringEntry("WEAPONTYPE_3", "wtype3"),
      stringEntry("WEAPONTYPE_4", "wtype4"),
      stringEntry("STRING_FORMAT_WEAPON_PROMPT", "%d(+%d) %d(+%d) %s"),
      stringEntry("STRING_FORMAT_WEAPON_PROMPT_NORMAL", "%d-%d %s"),
      stringEntry("STRING_ATK_P_TITLE", "PA"),
      stringEntry("STRING_ATK_P_PERCENT", " +%d%%"),
      stringEntry("STRING_ATK_P_ABS", " +%d"),
      stringEntry("STRING_DISPEL", "dispel %d"),
      stringEntry("STRING_REVIVE", "revive %d"),
      stringEntry("QUALITY_ADD_INCREASE_DMG", "dmg +%d"),
      stringEntry("QUALITY_ADD_DEFENCE", "def +%d"),
      stringEntry("QUALITY_ADD_DAMAGE_REDUCE", "red +%d"),
      stringEntry("QUALITY_ADD_PENETRATION", "pen +%d"),
      stringEntry("STRING_ITEM_HOLE", "hole"),
      stringEntry("STRING_ITEM_COUNT", "count %d/%d"),
      stringEntry("STRING_ITEM_ENDURE", "endure %d/%d/%d"),
      stringEntry("STRING_ITEM_USE_NUMBER", "uses %d/%d"),
      stringEntry("STRING_CONDITION_LEVEL", "lvl %d"),
      stringEntry("STRING_CONDITION_JOB", "job %s"),
      stringEntry("STRING_CONDITION_SEX", "sex %s"),
      stringEntry("STRING_SEX_FEMALE", "Female"),
      stringEntry("STRING_JOB_0", "Job0"),
      stringEntry("QUALITY_UPGRADE_LIMIT", "limit %s %d"),
      stringEntry("CANT_QUALITY_UPGRADE", "cant %s"),
      stringEntry("STRING_ITEM_SET_COUNT", "set%d:"),
      stringEntry("CD_TIME_LEFT", "cd %s"),
      stringEntry("STRING_MINUTE", "m"),
      stringEntry("STRING_SECOND", "s"),
  };
}

// Most functions return constants; the others make their inputs visible in the result. The two
// rare formulas differ so that a mix-up shows: with value 5 and rare level 2 the weapon one gives
// 10 and the equipment one 7. The quality formulas include a fraction (7.5), a zero and a negative
// number (-2), which covers rounding and sign handling. doExe returns as many letters as its
// second argument says.
inline constexpr const char* kTooltipScripts = R"lua(
ItemManager = {
  getItemRareLevel = function() return 2 end,
  getItemBind = function() return 0 end,
  getItemSoulType = function() return 0 end,
  getItemQuality = function() return 1 end,
  getHeadFootStr = function() return 'head' end,
  getItemExtraEnchantPrompt = function() return '' end,
  getItemSex = function() return 0 end,
  getGearSkill = function() return '' end,
  getItemQualityLimit = function() return 5 end,
  getQualityStr = function(name) return 'qs ' .. name end,
  getItemIdentify = function() return true end,
  getEquipFlowByLua = function(id) return 4 end,
  isAffectAtkPro = function(k, s) return k == 5 end,
  formulaWeaponRarePro = function(v, r) return v * r end,
  formulaCalcEquipRarePro = function(v, r) return v + r end,
}
ItemStrengthen = {
  formulaCalcWeaponExtPro = function(y, q, f) return q * 10 end,
  formulaCalcEquipExtPro = function(y, q) return q end,
  formulaCalcAbsIncreaseDmg = function(t, l, q) return 7.5 end,
  formula_calcDefenceByQuality = function(t, l, q) return l end,
  formula_calcDamageReduceByQuality = function(t, l, q) return 0 end,
  formulaCalcPenetrationLv = function(t, l, q) return -2 end,
  getOperateName = function(kind) return 'op' .. kind end,
}
Attribute = {
  makeString = function(a, b, c, d, e, f)
    return string.format('attr(%d,%d,%d,%s,%s,%d)', a, b, c, tostring(d), tostring(e), f)
  end,
}
Func = { doExe = function(k, y, x) return string.rep('a', y) end }
)lua";

using Line = std::pair<uint32_t, std::string>;

// Stands in for the real prompt. The colour is sticky: each line takes the one set last, until the
// next SetColor.
struct TooltipPrompt : IPromptLines {
  void AddLine(const char* format, const char* text) override {
    // Item texts may hold percent signs, so they must arrive as the argument of "%s" and not as
    // the format itself.
    EXPECT_STREQ(format, "%s");
    lines.emplace_back(colour, text);
  }
  void SetColor(uint32_t rgba) override { colour = rgba; }
  uint32_t colour = kDefault;
  std::vector<Line> lines;
};

// The sample weapon: bound when equipped, undroppable and unfixable,
// weapon kind 3, an attack attribute and a ratio function, endurance 2000,
// a met and an unmet condition, a description and a cooldown.
inline TestItem sampleWeapon() {
  TestItem item;
  item.id = 10;
  item.name = "Blade";
  item.desc = "sharp";
  item.type = 0x200;
  item.level = 30;
  item.flags = 0x100 | 0x80 | 0x800 | 0x4;
  // Matches the one icon that SetUp() writes to icon.xml.
  item.icon = 3;
  item.count = 2000;
  item.func[0] = 1;
  // The value sits in the upper 16 bits, with the lower half zero. The second function uses both
  // halves: 5 above and 1 below.
  item.x[0] = 45u << 16;
  item.y[0] = 3;
  item.func[1] = 1;
  item.x[1] = (5u << 16) | 1;
  item.y[1] = 100;
  item.func[2] = 16;
  item.x[2] = 255;
  item.condition[0] = 1;
  // The fixture's testCondition accepts even values, so 30 is the met condition and the 1 below is
  // the unmet one. Changing either value can flip its result.
  item.conditionValue[0] = 30;
  item.condition[1] = 2;
  item.conditionValue[1] = 1;
  // The one id for which the fixture's cooldownRemain reports time left.
  item.cdid = 5;
  return item;
}

// Base for the tooltip tests. A test calls items() and then body(), and compares the returned
// lines whole or one colour at a time through inColour().
class ItemTooltipTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml(tooltipStrings()));
    StringRes::instance().clearStrings();
    write("itemInfoColor.xml", colourTable());
    write(
        "icon.xml",
        dataXml({{"icon", {{"id", "3"}, {"file", "sheet.png"}, {"rect", "32,0,32,32"}}}}, "icons"));
    run(kTooltipScripts);
    // A reference to the shared hooks, so the assignments below take effect for the code under
    // test and last until TearDown() puts a default object back.
    ItemTextWorld& world = GetItemTextWorld();
    world.testCondition = [](uint8_t, uint32_t value, const zephrin::ItemInfoClient*) {
      return value % 2 == 0;
    };
    // Items 21 to 23 count as worn, for tests of item sets.
    world.wearsItem = [](uint32_t id) { return id >= 21 && id <= 23; };
    world.cooldownRemain = [](uint32_t id) { return id == 5 ? 65000u : 0u; };
    world.skillRecord = [](uint16_t, uint8_t) { return SkillBookRecord{}; };
  }
  void TearDown() override {
    // Drops the hooks, so a later test does not get this fixture's answers.
    GetItemTextWorld() = ItemTextWorld{};
    // The scripts' tables go, so that no later test finds them.
    run("ItemManager = nil ItemStrengthen = nil Attribute = nil Func = nil");
    DataFolderTest::TearDown();
  }
  void items(const std::vector<TestItem>& records) { write("item.bin", itemBin(records)); }
  // Builds one tooltip with a fresh prompt, so colours and lines do not carry over between calls.
  // The defaults describe a plain table item with no instance and no worn items. expected is the
  // result the builder must return; a mismatch is reported with the item id, and the lines
  // gathered so far are still returned.
  std::vector<Line> body(uint32_t id, const zephrin::Item* instance = nullptr,
                         const WornItems* worn = nullptr, uint16_t count = 0,
                         bool expected = true) {
    TooltipPrompt prompt;
    EXPECT_EQ(
        table_.createItemPromptBase(table_.getItemInfo(id), &prompt, instance, worn, count, -1),
        expected)
        << id;
    return prompt.lines;
  }
  // The lines of one colour.
  static std::vector<std::string> inColour(const std::vector<Line>& lines, uint32_t colour) {
    // Keeps the order in which the lines were added, and stays empty when no line has the colour.
    std::vector<std::string> texts;
    for (const Line& line : lines)
      if (line.first == colour) texts.push_back(line.second);
    return texts;
  }

  // Reads its files at the first lookup, after the test has written them.
  ItemDBClient table_;
};

}  // namespace cvdata::test
