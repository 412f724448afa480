// The item function and condition texts: the function (id, values,
// quality, rarity, flow value, attack form), an instance record, the
// condition (kind, value, marking), what every script answers and what the
// dialogs answer come from the input, and its tail is the text of every
// string-table key the texts read (at most 200 bytes). Oracle: the script
// state's stack top is where it was; a condition's line stays within its
// 255-byte buffer (plus the marking's frame), and a function's within the
// few buffers and plain texts it joins (1024 bytes). The same values make an
// item record whose tooltip body is built: it ends with false only for an
// unknown item set of an identified item, and no line passes 1024 bytes.
// The instance's own part and whole tooltip (with a stall price) and a
// title prompt follow, under the same bounds; the whole tooltip is false
// only for an empty instance, and the sell value is never negative. Every
// line the toolkit's prompt takes is valid UTF-16.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "data_folder_fuzz.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"

namespace {

// The entry point decodes 24 bytes by hand (id at 0, words at 2 and 6, quality at 10, rarity at
// 11, flow at 12, flags at 16, kind at 17, condition value at 18, answers at 22, world at 23) and
// then copies a raw item record. Its single size check is against this sum, so a field added to
// the head has to be counted here too.
constexpr size_t kHead = 24 + sizeof(zephrin::Item);
// The one text serves as string-table value, script answer, buff and skill name, item name and
// description, so a larger cap also lengthens the lines held against the 1024-byte bound.
constexpr size_t kTextMax = 200;

// Every key the function and condition texts read.
constexpr const char* kKeys[] = {"NAME_NULL",
                                 "STRING_ATK_P_TITLE",
                                 "STRING_ATK_P_PERCENT",
                                 "STRING_ATK_P_ABS",
                                 "STRING_ATK_M_TITLE",
                                 "STRING_ATK_M_ABS",
                                 "STRING_CURE_TITLE",
                                 "STRING_CURE_PERCENT",
                                 "STRING_CURE_ABS",
                                 "STRING_ADDMP_TITLE",
                                 "STRING_ADDMP_PERCENT",
                                 "STRING_ADDMP_ABS",
                                 "STRING_ADDRAGE_TITLE",
                                 "STRING_ADDRAGE_PERCENT",
                                 "STRING_ADDRAGE_ABS",
                                 "STRING_ADDBUFF",
                                 "STRING_DISPEL",
                                 "STRING_REVIVE",
                                 "STRING_ADDBUFFSELF",
                                 "ITEM_SKILL_DESC",
                                 "STRING_TAME",
                                 "STRING_RACE_HUMANS",
                                 "STRING_JOB_0",
                                 "STRING_PETJOB_0",
                                 "STRING_PRO_ATK",
                                 "STRING_PETGROW",
                                 "STRING_PETHUNGER",
                                 "STRING_PETFAITH",
                                 "GATHEREFFECT_TIME",
                                 "GATHEREFFECT_MP",
                                 "GATHEREFFECT_WEAROUT",
                                 "STRING_BOOK_SKILL",
                                 "STRING_ALREADY_LEARN",
                                 "STRING_BOOK_EMOTE",
                                 "STRING_ENCHANT",
                                 "STRING_ITEM_MOBCARD",
                                 "STRING_ITEM_MOBCARD_EXISTED",
                                 "STRING_REPAIR",
                                 "STRING_DOUBLE_EXP",
                                 "STRING_DOUBLE_ITEM",
                                 "STRING_SECOND",
                                 "STRING_REVIVE_FORMER_PLACE",
                                 "STRING_ADD_ALL_ACTION",
                                 "STRING_ADD_ALL_FACE",
                                 "EXPAND_INV_ROOM",
                                 "STRING_GOTO_MARKPLACE",
                                 "STRING_REFUSE_BATTLE",
                                 "STRING_ADD_REPUTATION",
                                 "STRING_HP_BUFFER",
                                 "STRING_MP_BUFFER",
                                 "EXPAND_BANK_ROOM",
                                 "STRING_ITEM_SKILL",
                                 "STRING_PET_SKILL_LEVEL",
                                 "EXPAND_SKILL_ROOM",
                                 "EXTRA_PERCENT",
                                 "TELEPORT_POINT_HINT",
                                 "FUNC_RETURN_HOME_DESC",
                                 "HORSE_SPEED_UP_PERCENT",
                                 "MERCENARY_BOUND_DESC",
                                 "FUNC_TELEPORT_HOME_DESC",
                                 "HOME_ZONE_HUMAN",
                                 "STRING_FORMAT_WEAPON_PROMPT",
                                 "STRING_FORMAT_WEAPON_PROMPT_NORMAL",
                                 "STRING_CONDITION_LEVEL",
                                 "STRING_CONDITION_JOB",
                                 "STRING_CONDITION_SEX",
                                 "STRING_SEX_MALE",
                                 "STRING_CONDITION_RACE",
                                 "STRING_CONDITION_ITEM",
                                 "STRING_CONDITION_SKILL_AND_LV",
                                 "STRING_CONDITION_SKILL",
                                 "STRING_CONDITION_PROFESSION",
                                 "STRING_CONDITION_RECIPE",
                                 "STRING_CONDITION_QUEST_COMPLETE",
                                 "STRING_CONDITION_QUEST_HAVE",
                                 "STRING_CONDITION_TARGET_TYPE",
                                 "STRING_ITEM_WEAPON",
                                 "STRING_CONDITION_STR",
                                 "STRING_CONDITION_TARGET_JOB",
                                 "STRING_CONDITION_TARGET_SKILL",
                                 "STRING_CONDITION_TARGET_SKILL_AND_LV",
                                 "STRING_NEED_TARGET_STR",
                                 "STRING_CONDITION_INV_EMPTY",
                                 "STRING_NEED_REPUTATION",
                                 "STRING_NEED_REPUTATION_RANK",
                                 "STRING_CONDITION_TITLE",
                                 "STRING_NEED_TARGET_TITLE",
                                 "STRING_ITEM_SIGN",
                                 "STRING_ITEM_CREATOR",
                                 "ITEM_UNIDENTIFY",
                                 "ITEM_LEVEL",
                                 "STRING_ITEM_SELLPRICE",
                                 "STRING_ITEM_SELLPRICE_N",
                                 "STRING_ITEM_FREEZE_TIME_DAILY",
                                 "STRING_ITEM_FREEZE_TIME_ONLINE",
                                 "STRING_ITEM_REMAIN_TIME_DAILY",
                                 "STRING_ITEM_REMAIN_TIME_ONLINE",
                                 "STRING_LUCK_PEOPLE",
                                 "STRING_STALLITEM_PRICE",
                                 "STRING_STALLITEM_PRICE_STACK"};

// Every script function the texts call answers what ANSWER says: 0 a
// number, 1 a text, 2 a boolean, 3 nil, 4 a table, 5 an error.
constexpr const char* kScripts = R"lua(
ANSWER, NUMBER, TEXT = 3, 0, ''
local function answer()
  if ANSWER == 0 then return NUMBER elseif ANSWER == 1 then return TEXT
  elseif ANSWER == 2 then return NUMBER > 0 elseif ANSWER == 4 then return {}
  elseif ANSWER == 5 then error('fuzz') end
  return nil
end
local function tableOf(...)
  local t = {}
  for _, name in ipairs({...}) do t[name] = answer end
  return t
end
ItemManager = tableOf('isAffectAtkPro', 'formulaWeaponRarePro', 'formulaCalcEquipRarePro',
  'getItemRareLevel', 'getItemBind', 'getItemSoulType', 'getItemSoulLevel', 'getItemSoulEXP',
  'getItemSoulEXPNeed', 'getItemIdentify', 'getItemQuality', 'createSoulEquipAttributePrompt',
  'getHeadFootStr', 'getItemExtraEnchantPrompt', 'getItemSex', 'getGearSkill',
  'getItemQualityLimit', 'getQualityStr', 'getItemExtraFmtExp', 'getItemExtraMaxFmtExp',
  'calcSoulBaseAtkPrompt', 'calcSoulExtAtkPrompt', 'getEquipFlowByLua', 'getFinalName',
  'getItemRareLevelName', 'getEquipScoreStr', 'getItemLuckPeople', 'MakeItemExtraNeedByID')
ItemStrengthen = tableOf('formulaCalcWeaponExtPro', 'formulaCalcEquipExtPro',
  'formula_calcDefenceByQuality', 'formula_calcDamageReduceByQuality', 'formulaCalcPenetrationLv',
  'formulaCalcAbsIncreaseDmg', 'getOperateName')
Attribute = tableOf('makeString')
HORSE = tableOf('calcHorseSpeed')
Func = tableOf('doExe')
FACTION = tableOf('getFactionName')
REPUTATION = tableOf('getRankName')
Peerage = tableOf('makeConditionString')
Sociality = tableOf('makeSpouseFavorString')
ClientPlayer_PlayerExtData = tableOf('getPropertyStringInLua')
Buffer = tableOf('getTitleTime')
formula_price_sold_to_npc = answer
)lua";

// Makes the text fit for a double-quoted XML attribute: a<"b becomes a&lt;&quot;b. NUL bytes are
// dropped, so a value in the string table can be shorter than the script's TEXT, which keeps them.
// Other bytes pass unchanged, malformed UTF-8 included.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"')
      out += "&quot;";
    else if (c != '\0')
      out += c;
  }
  return out;
}

// Reads four bytes, lowest first, without a bounds check; the caller's kHead test covers every
// use. The bytes 01 02 00 00 give 0x201, or 513.
uint32_t word(const uint8_t* at) {
  // Each byte is widened before its shift, because a top byte of 0x80 or more shifted as a plain
  // int would run into the sign bit.
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Every line of a tooltip within 1024 bytes; written into the toolkit's
// prompt as well, where a line it takes is valid UTF-16 of at most 511
// units.
struct BoundedPrompt : cvdata::IPromptLines {
  void AddLine(const char* format, const char* text) override {
    // Accepting only "%s" as the format means that item text reaches a prompt as an argument and
    // not as a format, so percent signs in it stay harmless.
    if (std::strcmp(format, "%s") != 0 || std::strlen(text) > 1024) std::abort();
    // The toolkit's lines are emptied first, so the loop below sees just what this call added, and
    // a long tooltip doesn't pile up over calls.
    toolkit.lines.clear();
    lines.AddLine(format, text);
    for (const orvix::engine::SuPrompt::Line& line : toolkit.lines) {
      if (line.text.size() > 511) std::abort();
      for (size_t i = 0; i < line.text.size(); ++i) {
        const char16_t unit = line.text[i];
        // A valid pair is stepped over as a whole below, so a low half met here has no high half
        // before it.
        if (unit >= 0xDC00 && unit <= 0xDFFF) std::abort();  // a low half alone
        // A high half needs a low half right after it: D83D DE00 passes, while D83D 0041, or D83D
        // as the last unit, aborts. The length test comes first so that the look-ahead stays
        // inside the text.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          if (i + 1 >= line.text.size() || line.text[i + 1] < 0xDC00 || line.text[i + 1] > 0xDFFF)
            std::abort();
          // Skips the low half just checked; without this the next round would take it for a lone
          // one.
          ++i;
        }
      }
    }
  }
  void SetColor(uint32_t rgba) override { lines.SetColor(rgba); }
  orvix::engine::SuPrompt toolkit;
  // Declared after toolkit because members are built in declaration order and this one is handed
  // toolkit.
  cvdata::SuPromptLines lines{toolkit};
};

// What all inputs share: the mounted folder with its fixed tables, and the Lua state with the stub
// scripts. Per input only stringres.xml, three Lua globals and the text hooks change.
struct Setup {
  FuzzDataFolder folder;
  lua_State* L = nullptr;
  Setup() {
    if (!folder.mount("/fuzzitemtexts")) std::abort();
    folder.write("mob.xml",
                 "<root><mobbase id=\"5\" name=\"Wolf\" type=\"1\" bookid=\"3\"/></root>");
    folder.write("level.xml", "<root><level id=\"1\" name=\"Town\"/></root>");
    // The id is the one the entry point asks createTitlePrompt for, a call that must succeed on
    // every input.
    folder.write("title.xml", "<root><title id=\"3\" str=\"Knight\"/></root>");
    // The state belongs to LuaManager; this is a borrowed pointer and is not closed here.
    L = LuaManager::getInstance()->getCurrentState();
    // Running the chunk once is enough: its answer function reads ANSWER, NUMBER and TEXT when it
    // is called, so setting those globals changes what every stub returns.
    if (L == nullptr || luaL_dostring(L, kScripts) != 0) std::abort();
  }
};

Setup& setup() {
  // Built on the first call and kept for the life of the process, so the mount and the script load
  // happen once.
  static Setup made;
  return made;
}

// lua_setglobal pops the pushed value, so the stack ends as it began.
void setGlobalNumber(lua_State* L, const char* name, double value) {
  lua_pushnumber(L, value);
  lua_setglobal(L, name);
}

}  // namespace

// The string table, the Lua globals and the hooks are all in place before the first text is built.
// The calls then run in turn, and the Lua stack is compared with its starting height along the
// way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& made = setup();
  // Returns before anything shared is touched, and keeps size - kHead below from wrapping. An
  // input of exactly kHead bytes runs with an empty text.
  if (size < kHead) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + kHead),
                              std::min(size - kHead, kTextMax));
  std::string xml = "<root>";
  const std::string value = escaped(text);
  for (const char* key : kKeys)
    xml += std::string("<string id=\"") + key + "\" str=\"" + value + "\"/>";
  made.folder.write("stringres.xml", xml + "</root>");
  // The string table outlives an input, so strings held from the previous one are dropped once the
  // new file is written.
  cvdata::StringRes::instance().clearStrings();

  const uint16_t id = static_cast<uint16_t>(data[0] | data[1] << 8);
  const uint32_t x = word(data + 2);
  const uint32_t y = word(data + 6);
  const uint8_t quality = data[10];
  const uint8_t rarity = data[11];
  // The same 32 bits read as signed, so negative flow values occur: FF FF FF FF is -1.
  const int32_t flow = static_cast<int32_t>(word(data + 12));
  // Bits: 1 passes the instance instead of null, 2 is the attack form, 4 the condition's marking,
  // 8 gives the record a set id, 16 spreads its function ids, 32 freezes the instance.
  const uint8_t flags = data[16];
  const uint8_t kind = data[17];
  const uint32_t conditionValue = word(data + 18);
  // The remainder by 6 picks the kind of answer, and bits 3 and 4 pick the number. With 26, 26 % 6
  // is 2 and (26 >> 3) % 4 is 3: a boolean made from NaN > 0, which is false.
  const uint8_t answers = data[22];
  // Bits: 1 makes the skill record known, 2 and 4 set two of its flags, 8 answers hasSkillLevel,
  // 16 testCondition and 32 canBeSigned.
  const uint8_t world = data[23];
  zephrin::Item instance;
  // Copied into a real object because the input bytes need not be aligned for one. Every field can
  // then hold any value.
  std::memcpy(static_cast<void*>(&instance), data + 24, sizeof instance);
  // Has to follow the copy, which may have left some other byte in the bool; reading that would be
  // undefined.
  instance.bFreeze = (flags & 32) != 0;  // a bool holds only 0 or 1

  lua_State* L = made.L;
  setGlobalNumber(L, "ANSWER", answers % 6);
  // Whole numbers, fractions, numbers past 32 bits and NaN.
  const double numbers[4] = {static_cast<double>(flow), flow / 7.0, flow * 1e300, std::nan("")};
  // The third number overflows to infinity once flow passes about 180 million in size, so the
  // scripts can answer that as well.
  setGlobalNumber(L, "NUMBER", numbers[(answers >> 3) % 4]);
  // The length is passed because the view has no terminator and may contain NUL bytes.
  lua_pushlstring(L, text.data(), text.size());
  lua_setglobal(L, "TEXT");

  cvdata::ItemTextWorld& answersOf = cvdata::GetItemTextWorld();
  const bool known = (world & 1) != 0;
  // This hook and those below capture locals by reference, so they are valid only until this call
  // returns.
  answersOf.skillRecord = [&](uint16_t skillId, uint8_t level) {
    cvdata::SkillBookRecord record;
    if (known)
      record = {skillId,
                level,
                std::string(text),
                std::string(text),
                {(world & 2) != 0, (world & 4) != 0, false},
                {1, 2, 3, flow}};
    // When the skill is not known this is still the default-built record.
    return record;
  };
  answersOf.hasSkillLevel = [&](uint16_t, uint8_t) { return (world & 8) != 0; };
  answersOf.testCondition = [&](uint8_t, uint32_t, const zephrin::ItemInfoClient*) {
    return (world & 16) != 0;
  };
  answersOf.buffName = [&](uint32_t) { return std::string(text); };
  answersOf.taskName = answersOf.buffName;
  answersOf.emoteName = answersOf.buffName;
  answersOf.professionName = answersOf.buffName;

  // The state is kept between inputs, so a value left behind by any call, also after a script
  // error, would add up. Later checks all compare with this height.
  const int top = lua_gettop(L);
  std::string out;
  cvdata::ItemDB::getFuncString(out, id, x, y, (flags & 1) != 0 ? &instance : nullptr, quality,
                                rarity, flow, (flags & 2) != 0);
  if (out.size() > 1024) std::abort();
  // out still holds the function text, up to 1024 bytes, so the 255-byte check also relies on this
  // call replacing it rather than appending.
  cvdata::ItemDB::getAttributeBonusString(out, x, static_cast<int32_t>(y), flow, (flags & 2) != 0,
                                          static_cast<int32_t>(conditionValue));
  if (out.size() > 255) std::abort();
  cvdata::ItemDBClient::instance().getConditionString(out, kind, conditionValue, (flags & 4) != 0,
                                                      "]", "[");
  // The two extra bytes are the one-character frame strings passed above.
  if (out.size() > 255 + 2) std::abort();
  if (lua_gettop(L) != top) std::abort();

  zephrin::ItemInfoClient record;
  // Lies in 1..1000, so the record's id is never 0: an x of 999 gives 1000, and 1000 gives 1
  // again.
  record.nID = 1 + x % 1000;
  record.nType = y;
  record.flags = x;
  record._wSetID = (flags & 8) != 0 ? 5 : 0;  // no set file: unknown
  record.wCountOrEndureMax = static_cast<uint16_t>(conditionValue);
  record.useCondition[0] = kind;
  record.useConditionValue[0] = conditionValue;
  for (int i = 0; i < 8; ++i) {
    // With bit 16 of flags the eight ids lie 97 apart, so an id of 10 gives 10, 107 and so on up
    // to 689; without it all eight are the same. The cast wraps past 65535: 65500 is followed by
    // 61.
    record.functionId[i] = static_cast<uint16_t>(id + 97 * i * ((flags >> 4) & 1));
    record.valueX[i] = x + static_cast<uint32_t>(i);
    record.valueY[i] = y;
  }
  record.sName = std::string(text);
  record.sDesc = std::string(text);
  record.priceSoldToNpc = conditionValue;
  // Shared by all the tooltip calls below; each line is checked as it arrives, so nothing has to
  // be read from it afterwards.
  BoundedPrompt prompt;
  const bool built = cvdata::ItemDBClient::instance().createItemPromptBase(
      &record, &prompt, (flags & 1) != 0 ? &instance : nullptr, nullptr, quality, -1);
  // The item counts as identified unless the scripts answer false.
  const bool identified = answers % 6 != 2 || numbers[(answers >> 3) % 4] > 0;
  // With set id 5 and nil answers the item counts as identified and the call must return false.
  // With set id 5 and a boolean answer from a NUMBER of 0 it must return true, as it must whenever
  // the set id is 0.
  if (built != !(record._wSetID != 0 && identified)) std::abort();
  if (lua_gettop(L) != top) std::abort();

  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  // Set only now, so the calls above ran with these two hooks at their defaults.
  answersOf.canBeSigned = [&](const zephrin::Item&) { return (world & 32) != 0; };
  answersOf.playerMoney = [&] { return conditionValue; };
  // From here the instance is passed whatever bit 1 of flags says.
  table.createItemPromptPersonal(&instance, &record, &prompt, quality);
  if (lua_gettop(L) != top) std::abort();
  // The id comes straight from the input and Setup writes no item file, yet any id other than 0
  // must give true.
  if (table.createItemPrompt(&instance, &prompt, x, nullptr, y) != (instance.nID != 0))
    std::abort();
  // The record's price comes from an unsigned 32-bit word and the scripts may answer negative
  // numbers or NaN; the result must still not drop below 0.
  if (cvdata::getItemSellValue(&instance, &record) < 0) std::abort();
  if (!table.createTitlePrompt(3, &prompt)) std::abort();
  if (lua_gettop(L) != top) std::abort();
  // Drops the hooks before the locals they refer to go out of scope. A return added anywhere after
  // the first hook is set would need this reset too.
  answersOf = cvdata::ItemTextWorld{};
  return 0;
}
