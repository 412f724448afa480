// The common body of item tooltips, in the order the tooltip shows it.
#include <cstring>
#include <list>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/maps/level_res.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "item_text_world.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/script_float_mode_held.h"
#include "script_calls.h"
#include "tooltip_lines.h"
#include "zephrin/internal_text.h"
#include "zephrin/item.h"
#include "zephrin/item_info_script.h"

namespace cvdata {
namespace {

using namespace tooltip;

constexpr uint32_t kWeapon = 0x200;
constexpr uint32_t kSoulEquipment = 0x20000000;
constexpr uint32_t kArmour = 0x7F;
constexpr uint32_t kMount = 0x800;
constexpr uint32_t kVip = 0x10000;
constexpr uint32_t kEnduring = 0x600FFF;
constexpr uint32_t kWithUses = 0x8000000;
constexpr uint32_t kStoredExperience = 0x10000000;
// Kinds without function lines: consumable, teleport, gem, gathering tool
// and number of uses.
constexpr uint32_t kNoFunctionLines = 0x8309000;
constexpr uint16_t kHolyKind = 45;

constexpr uint32_t kHeadFootColour = 0x00FF00FF;
constexpr uint32_t kEnchantColour = 0x3366FFFF;
constexpr uint32_t kEmptyHoleColour = 0x808080FF;
constexpr uint32_t kBrokenColour = 0xFF0000FF;

constexpr const char* kBase = "ItemDBClient::createItemPromptBase";

// The text of a key built from a number ("WEAPONTYPE_%d"), valid until the
// next lookup.
const char* numberedKeyText(const char* pattern, uint32_t value) {
  return StringRes::instance().getString(FormatText(pattern, {value}).c_str());
}

template <class... Args>
std::string itemManagerText(const char* function, Args... args) {
  std::string text;
  CallDottedText(itemManagerName(function), kPersonal, text, args...);
  return text;
}

// A rounded-up hundredth: endurance is stored in hundredths.
uint32_t hundredthsUp(uint32_t value) { return (value + 99) / 100; }

uint16_t wordAt(const zephrin::Item& item, size_t offset) {
  uint8_t bytes[2];
  std::memcpy(bytes, reinterpret_cast<const uint8_t*>(&item) + offset, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t longAt(const zephrin::Item& item, size_t offset) {
  uint8_t bytes[4];
  std::memcpy(bytes, reinterpret_cast<const uint8_t*>(&item) + offset, 4);
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

// The first function 1 of the holy or weapon kind, or -1.
int firstHolyKind(const zephrin::ItemInfoClient& record) {
  for (int i = 0; i < 8; ++i)
    if (record.functionId[i] == 1 && (record.valueX[i] >> 16) == kHolyKind) return i;
  return -1;
}

// The key of the binding text, or null for none.
const char* bindingKey(const zephrin::ItemInfoClient& record, const zephrin::Item* instance,
                       uint8_t rarity) {
  if (instance == nullptr) {
    if ((record.flags & 0x100) != 0) return "ITEM_BIND_WHEN_EQUIP";
    if ((record.flags & 0x200) != 0) return "ITEM_BIND_WHEN_USE";
    if ((record.flags & 0x400) != 0) return "ITEM_BIND_WHEN_OBTAIN";
    if ((record.nType & ItemDBClient::kEquipmentBits) != 0 && (record.nType & kMount) == 0 &&
        rarity >= 1)
      return "ITEM_BIND_WHEN_EQUIP";
    return nullptr;
  }
  switch (itemManagerNumber("getItemBind")) {
    case 4: return "ITEM_IS_BIND";
    case 3: return "ITEM_BIND_WHEN_OBTAIN";
    case 1: return "ITEM_BIND_WHEN_EQUIP";
    case 2: return "ITEM_BIND_WHEN_USE";
    default: return nullptr;
  }
}

// Appends the restriction texts: dropping or trading, then repairing.
void appendRestriction(std::string& text, const zephrin::ItemInfoClient& record) {
  StringRes& strings = StringRes::instance();
  const size_t start = text.size();
  if ((record.flags & 0x80) != 0)
    text += strings.getString("ITEM_IS_UNDROP");
  else if ((record.flags & 0x4) == 0)
    text += strings.getString("ITEM_IS_UNTRADE");
  if ((record.flags & 0x800) != 0) {
    if (text.size() != start) text += ',';
    text += strings.getString("ITEM_IS_UNFIXABLE");
  }
}

// "binding(restriction)", either alone, or nothing.
void bindingLine(Lines& lines, const zephrin::ItemInfoClient& record, const zephrin::Item* instance,
                 uint8_t rarity) {
  const char* key = bindingKey(record, instance, rarity);
  std::string& text = lines.text();
  text.clear();
  if (key != nullptr) text += StringRes::instance().getString(key);
  const size_t bound = text.size();
  if (bound != 0) text += '(';
  const size_t restriction = text.size();
  appendRestriction(text, record);
  if (bound != 0 && text.size() == restriction)
    text.resize(bound);
  else if (bound != 0)
    text += ')';
  if (text.empty()) return;
  lines.colour(kPromptDefaultColour);
  lines.line(text);
}

void soulLevelLine(Lines& lines, uint32_t type) {
  const int32_t level = itemManagerNumber("getItemSoulLevel");
  const int32_t experience = itemManagerNumber("getItemSoulEXP");
  int32_t needed = 0;
  CallDottedNumber("ItemManager.getItemSoulEXPNeed", kPersonal, needed, static_cast<uint8_t>(level),
                   type);
  lines.line(keyFormat("STRING_ITEM_SOULEQUIP_LEVEL", {static_cast<uint8_t>(level)}) + " [^a=1]" +
             keyFormat("STRING_ITEM_SOULEQUIP_EXP", {experience, needed}) + "[^]");
}

void soulAttackLine(Lines& lines) {
  int32_t base = 0;
  int32_t extra = 0;
  CallDottedNumber("ItemManager.calcSoulBaseAtkPrompt", kPersonal, base);
  CallDottedNumber("ItemManager.calcSoulExtAtkPrompt", kPersonal, extra, base);
  if (base == 0) return;
  if (extra != 0) {
    const std::string name = getAttributeString(7, 1, 0, false, true, 0);
    lines.keyLine("STRING_FORMAT_SOULATK_PROMPT", {base, extra, name});
  } else {
    lines.line(getAttributeString(7, 1, base, true, false, 0));
  }
}

// The type section; answers the soul type.
int32_t typeSection(Lines& lines, const zephrin::ItemInfoClient& record, ItemDBClient& table) {
  StringRes& strings = StringRes::instance();
  lines.colour(table.getItemInfoColor(10));
  int32_t soulType = 0;
  if (record.nType == kWeapon) {
    soulType = itemManagerNumber("getItemSoulType");
    // Each kind line repeats the ones before it; built in the line buffer.
    std::string& type = lines.text();
    if (soulType != 0) {
      type = strings.getString("STRING_ITEM_SOULWEAPONTYPE");
      lines.colour(table.getItemInfoColor(31));
    } else {
      type = strings.getItemTypeString(static_cast<int32_t>(kWeapon));
    }
    for (int i = 0; i < 8; ++i) {
      if (record.functionId[i] != 1 || (record.valueX[i] >> 16) != kHolyKind) continue;
      type += " [^a=1]";
      type += numberedKeyText("WEAPONTYPE_%d", record.valueY[i]);
      type += "[^]";
      lines.line(type);
    }
    if (soulType != 0) {
      soulLevelLine(lines, record.nType);
      soulAttackLine(lines);
    }
  } else if (record.nType == kSoulEquipment) {
    bool identified = false;
    CallDottedBool("ItemManager.getItemIdentify", kPersonal, identified);
    soulType = identified ? itemManagerNumber("getItemSoulType")
                          : static_cast<int32_t>(zephrin::getItemHolyType(record));
    std::string type = strings.getItemTypeString(static_cast<int32_t>(kSoulEquipment));
    if (soulType != 0) {
      lines.colour(table.getItemInfoColor(31));
      const int holy = firstHolyKind(record);
      if (holy >= 0) {
        type += " [^a=1]";
        type += numberedKeyText("HOLYTYPE_%d", record.valueY[holy]);
        type += "[^]";
        lines.line(type);
      }
      if (identified) soulLevelLine(lines, record.nType);
    } else {
      lines.line(type);
    }
  } else {
    lines.line(strings.getItemTypeString(static_cast<int32_t>(record.nType)));
  }
  return soulType;
}

void qualityLines(Lines& lines, const zephrin::ItemInfoClient& record, uint8_t quality) {
  if (quality == 0) return;
  struct Bonus {
    const char* formula;
    const char* key;
  };
  auto add = [&](const Bonus& bonus, const char* label) {
    int32_t value = 0;
    CallDottedNumber(bonus.formula, label, value, record.nType, record._cLvl, quality);
    if (value != 0) lines.keyLine(bonus.key, {value});
  };
  if ((record.nType & kArmour) != 0) {
    const Bonus armour[] = {
        {"ItemStrengthen.formula_calcDefenceByQuality", "QUALITY_ADD_DEFENCE"},
        {"ItemStrengthen.formula_calcDamageReduceByQuality", "QUALITY_ADD_DAMAGE_REDUCE"},
        {"ItemStrengthen.formulaCalcPenetrationLv", "QUALITY_ADD_PENETRATION"}};
    for (const Bonus& bonus : armour) add(bonus, "[ItemDBClient::createItemPromptBase]");
  } else if (record.nType == kWeapon) {
    add({"ItemStrengthen.formulaCalcAbsIncreaseDmg", "QUALITY_ADD_INCREASE_DMG"},
        "[ItemDBClient::createItemPromptBase] weapon");
  }
}

void holeAndPropertyLines(Lines& lines, const zephrin::ItemInfoClient& record,
                          const zephrin::Item& instance, ItemDBClient& table) {
  for (uint32_t h = 0; h < 4; ++h) {
    const uint16_t hole = instance.hole(h);
    if (hole == 0) continue;
    std::string text = keyText("STRING_ITEM_HOLE") + "\xEF\xBC\x9A ";  // a full-width colon
    if (hole == 1) {
      lines.colour(kEmptyHoleColour);
      lines.line(text);
      continue;
    }
    const zephrin::ItemInfoClient& gem = *table.getItemInfoByKey(hole);
    text += gem.sName;
    std::list<std::string> texts = {text};
    for (int i = 0; i < 8; ++i) {
      if (gem.functionId[i] == 0 || gem.functionId[i] == ItemDBClient::kGemFunction) continue;
      std::string line;
      ItemDB::getFuncString(line, gem.functionId[i], gem.valueX[i], gem.valueY[i], &instance, 0, 0,
                            0, false);
      texts.push_back(line);
    }
    lines.colour(table.getItemInfoColor(19));
    addPromptLinesInPairs(texts, lines.prompt());
  }
  if ((record.nType & kContainer) != 0) return;
  std::list<std::string> texts;
  for (uint32_t k = 0; k < 4; ++k) {
    const uint8_t amount = instance.additional(k);
    if (amount == 0) continue;
    std::string line;
    ItemDB::getAttributeBonusString(line, k << 16, amount, 0, false, 0);
    texts.push_back(line);
  }
  if (texts.empty()) return;
  lines.colour(table.getItemInfoColor(9));
  addPromptLinesInPairs(texts, lines.prompt());
}

void countLines(Lines& lines, const zephrin::ItemInfoClient& record, const zephrin::Item* instance,
                uint16_t count, ItemDBClient& table) {
  const uint32_t type = record.nType;
  const uint16_t most = record.wCountOrEndureMax;
  if ((type & kStackable) != 0 && instance != nullptr && (count != 0 || most > 1)) {
    lines.colour(table.getItemInfoColor(20));
    lines.line(
        keyFormat("STRING_ITEM_COUNT", {count != 0 ? count : instance->wCountOrEndure, most}));
  } else if ((type & kEnduring) != 0 && most != 0xFFFF && instance == nullptr) {
    const uint32_t m = hundredthsUp(most);
    lines.colour(table.getItemInfoColor(20));
    lines.keyLine("STRING_ITEM_ENDURE", {m, m, m});
  } else if ((type & kContainer) != 0 && instance != nullptr && wordAt(*instance, 19) != 0 &&
             wordAt(*instance, 21) != 0) {
    lines.colour(table.getItemInfoColor(5));
    lines.line(table.getItemInfo(wordAt(*instance, 19))->sName +
               FormatText(" : %d", {wordAt(*instance, 21)}));
    lines.colour(table.getItemInfoColor(20));
  } else if ((type & kEnduring) != 0 && most != 0xFFFF && instance != nullptr) {
    lines.colour(instance->wCountOrEndure == 0 ? kBrokenColour : table.getItemInfoColor(20));
    lines.keyLine("STRING_ITEM_ENDURE",
                  {hundredthsUp(instance->wCountOrEndure), hundredthsUp(instance->wCurrEndureMax),
                   hundredthsUp(most)});
  } else if ((type & kWithUses) != 0 && instance != nullptr && instance->wCountOrEndure > 1) {
    lines.colour(table.getItemInfoColor(20));
    lines.line(
        keyFormat("STRING_ITEM_USE_NUMBER", {instance->numberOfUses(), instance->wCountOrEndure}));
  }
}

void conditionLine(Lines& lines, const zephrin::ItemInfoClient& record, uint8_t kind,
                   uint32_t value, ItemDBClient& table) {
  lines.colour(table.getItemInfoColor(world::testCondition(kind, value, &record) ? 12 : 13));
  std::string text;
  table.getConditionString(text, kind, value, false, "", "");
  if (!text.empty()) lines.line(text);
}

void upgradeLines(Lines& lines, const zephrin::ItemInfoClient& record, ItemDBClient& table) {
  const std::string skill = itemManagerText("getGearSkill");
  if (!skill.empty()) {
    lines.empty();
    lines.line(skill);
  }
  const int32_t kind = zephrin::getUpgradeQualityType(record);
  if (kind == 0) return;
  const std::string name = getUpgradeQualityOperateName(kind);
  const int32_t limit = itemManagerNumber("getItemQualityLimit");
  lines.colour(table.getItemInfoColor(3));
  if (limit == 0)
    lines.keyLine("CANT_QUALITY_UPGRADE", {name});
  else
    lines.keyLine("QUALITY_UPGRADE_LIMIT", {name, limit});
  if (kind == 3) return;
  const std::string quality = itemManagerText("getQualityStr", name);
  if (!quality.empty()) {
    lines.empty();
    lines.line(quality);
  }
}

// Func.doExe's texts; false when the scripts lack it.
bool scriptLines(Lines& lines, const zephrin::ItemInfoClient& record) {
  constexpr const char* kPrefix = "[ItemDBClient::createItemPromptBase]";
  bool present = false;
  orvix::script::ScriptCall(
      "[ItemDBClient::createItemPromptBase]: Func.doExe()", [&](lua_State* L) {
        PushNamedField(L, LUA_GLOBALSINDEX, "Func");
        if (!lua_istable(L, -1)) {
          orvix::kernel::LogError("%s: Func is not table! \r\n", kPrefix);
          return;
        }
        PushNamedField(L, -1, "doExe");
        if (!lua_isfunction(L, -1)) {
          orvix::kernel::LogError("%s: Func.doExe is not function! \r\n", kPrefix);
          return;
        }
        present = true;
        const int function = lua_gettop(L);
        for (int i = 0; i < 8; ++i) {
          if (record.functionId[i] != 100 && record.functionId[i] != 136) continue;
          lua_settop(L, function);
          lua_pushvalue(L, function);
          PushArgument(L, 9);
          PushArgument(L, record.valueY[i]);
          PushArgument(L, record.valueX[i]);
          if (lua_pcall(L, 3, 1, 0) != 0) throw luabind::error(L);
          if (lua_type(L, -1) != LUA_TSTRING) continue;
          size_t length = 0;
          const char* text = lua_tolstring(L, -1, &length);
          if (length >= 256) {
            orvix::kernel::LogError("%s: Func.doExe() return string length over range! \r\n",
                                    kPrefix);
          } else if (length != 0) {
            lines.line(std::string(text, length));
          }
        }
      });
  return present;
}

// The set lines; false for an unknown set.
bool setLines(Lines& lines, const zephrin::ItemInfoClient& record, const WornItems* worn,
              ItemDBClient& table) {
  if (record._wSetID == 0) return true;
  bool identified = true;
  CallDottedBool("ItemManager.getItemIdentify", kBase, identified);
  if (!identified) return true;
  lines.empty();
  const ItemSetClient* set = table.getItemSet(record._wSetID);
  if (set == nullptr) {
    static const std::string format =
        zephrin::internalText("[ItemDBClient::createItemPrompt] 找不到套装%d");
    orvix::kernel::LogError(format.c_str(), record._wSetID);
    return false;
  }
  bool wears[5] = {};
  int members = 0;
  int wornCount = 0;
  for (; members < 5 && set->items[members] != 0; ++members) {
    const uint32_t id = set->items[members];
    if (worn != nullptr) {
      for (uint32_t held : worn->ids) wears[members] |= held == id;
    } else {
      wears[members] = world::wearsItem(id);
    }
    wornCount += wears[members] ? 1 : 0;
  }
  lines.colour(table.getItemInfoColor(15));
  lines.line(set->name + FormatText(" (%d/%d)", {wornCount, members}));
  for (int i = 0; i < members; ++i) {
    lines.colour(table.getItemInfoColor(wears[i] ? 16 : 17));
    lines.line("  " + table.getItemInfo(set->items[i])->sName);
  }
  for (int k = 0; k < 4; ++k) {
    if (set->functionId[k] != 1) continue;
    std::string text;
    ItemDB::getAttributeBonusString(text, static_cast<uint32_t>(set->valueX[k]), set->valueY[k], 0,
                                    false, 0);
    if (text.empty()) continue;
    lines.colour(table.getItemInfoColor(k <= wornCount - 2 ? 18 : 17));
    lines.line(keyFormat("STRING_ITEM_SET_COUNT", {k + 2}) + text);
  }
  return true;
}

// "soulskill.getPromptSoulEquipSkill" adds its own lines to the toolkit's
// prompt (nil for lines that have none).
void soulSkillLines(IPromptLines& prompt, uint32_t itemId) {
  orvix::script::ScriptCall(kPersonal, [&](lua_State* L) {
    PushNamedField(L, LUA_GLOBALSINDEX, "soulskill");
    if (!lua_istable(L, -1)) return;
    PushNamedField(L, -1, "getPromptSoulEquipSkill");
    if (!lua_isfunction(L, -1)) return;
    PushArgument(L, prompt.toolkitPrompt());
    PushArgument(L, itemId);
    if (lua_pcall(L, 2, 0, 0) != 0) throw luabind::error(L);
  });
}

void storedLines(Lines& lines, const zephrin::ItemInfoClient& record,
                 const zephrin::Item* instance) {
  if ((record.nType & kStoredExperience) != 0) {
    int32_t stored = 0;
    int32_t most = 0;
    if (instance != nullptr)
      CallDottedNumber("ItemManager.getItemExtraFmtExp", kBase, stored, longAt(*instance, 4));
    CallDottedNumber("ItemManager.getItemExtraMaxFmtExp", kBase, most, record.nID);
    lines.keyLine("STRING_FMT_EXP", {stored, most});
  }
  if (instance == nullptr) return;
  for (int i = 0; i < 8; ++i) {
    if (record.functionId[i] != 117) continue;
    const uint16_t map = instance->mapId();
    if (map == 0) {
      lines.keyTextLine("NO_PLACE_REC");
    } else {
      CLevelRes& levels = CLevelRes::instance();
      const std::string mapName = levels.GetLevelName(map);
      if (!mapName.empty()) {
        std::string place;
        levels.GetRegionName(map, place, instance->x(), instance->y(), instance->z());
        lines.keyLine("PLACE_REC", {mapName, place, static_cast<double>(instance->x()),
                                    static_cast<double>(instance->z())});
      }
    }
    break;
  }
}

}  // namespace

bool ItemDBClient::createItemPromptBase(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                                        const zephrin::Item* instance, const WornItems* worn,
                                        uint16_t count, int32_t rarity) {
  if (record == nullptr || prompt == nullptr || record->nID == 0) return false;
  // The body makes some thirty script calls and loads no floating-point
  // mode of its own: the script core's mode is made current once for all of
  // them, and their guards take it as set.
  const orvix::kernel::ScriptFloatModeHeld scriptMode;
  Lines lines(*prompt);
  StringRes& strings = StringRes::instance();
  const uint32_t type = record->nType;

  std::string name = createItemName(record);
  for (int i = 0; i < 8; ++i)
    if (record->functionId[i] == kRecipeFunction &&
        world::isRecipeLearned(static_cast<uint16_t>(record->valueX[i]),
                               static_cast<uint16_t>(record->valueY[i])))
      name += keyText("STRING_ALREADY_LEARN");
  const uint8_t rare =
      static_cast<uint8_t>(rarity != -1 ? rarity : itemManagerNumber("getItemRareLevel"));

  const IconEntry& icon = CIconRes::instance().GetIcon(record->wIcon);
  lines.formatLine("[^i=%s^s=%d,%d,%d,%d][^]",
                   {icon.file, icon.left, icon.top, icon.width, icon.height});
  lines.colour(getItemInfoColor(rare + 1u));
  lines.formatLine("[^f=charname^a=2]%s[^]", {name});

  bindingLine(lines, *record, instance, rare);
  if ((record->flags & 0x2) != 0) {
    lines.colour(kPromptDefaultColour);
    lines.keyTextLine("ITEM_UNIQUE");
  }
  if (instance != nullptr)
    for (int i = 0; i < 8; ++i) {
      if (record->functionId[i] != 442) continue;
      const char* key = record->valueX[i] == 1   ? "ITEM_STORAGE_EXP"
                        : record->valueX[i] == 2 ? "ITEM_STORAGE_SOULEXP"
                                                 : nullptr;
      if (key != nullptr) lines.keyLine(key, {record->valueY[i], instance->numberOfUses()});
    }

  const int32_t soulType = typeSection(lines, *record, *this);
  const auto quality =
      static_cast<uint8_t>(itemManagerNumber("getItemQuality", "get rare in itemextra"));
  const bool soulColoured = soulType != 0 && soulType != -1 && soulType != 255;
  const uint32_t sectionColour =
      (type & kVip) != 0 || soulColoured ? getItemInfoColor(30) : kPromptDefaultColour;
  lines.colour(sectionColour);

  // At most one text per function slot, shown after the loop.
  std::string functionTexts[8];
  size_t functionTextCount = 0;
  std::memset(functionLineFlags_, 0, sizeof functionLineFlags_);
  if ((type & (kContainer | kNoFunctionLines)) == 0) {
    for (int i = 0; i < 8; ++i) {
      const uint16_t function = record->functionId[i];
      if (function == 0) continue;
      const uint32_t x = record->valueX[i];
      const uint32_t y = record->valueY[i];
      int32_t flow = 0;
      if (function == 1 && ItemDB::isAffectAtkPro(x))
        CallDottedNumber("ItemManager.getEquipFlowByLua", kPersonal, flow, record->nID);
      if (type == kSoulEquipment) {
        if (i == 0) continue;
        int32_t amount = 0;
        CallDottedNumber("ItemManager.createSoulEquipAttributePrompt", kPersonal, amount, x >> 16,
                         x & 0xFFFF, y);
        if (amount != 0)
          lines.line(getAttributeString(static_cast<int32_t>(x >> 16),
                                        static_cast<int32_t>(x & 0xFFFF), amount, true, false, 0));
        continue;
      }
      std::string& text = functionTexts[functionTextCount];
      ItemDB::getFuncString(text, function, x, y, instance, quality, rare, flow, true);
      if (!text.empty()) {
        const uint32_t kind = x >> 16;
        if (function == 1 && (kind == 5 || kind == 7)) functionLineFlags_[functionTextCount] = 1;
        ++functionTextCount;
      }
      if (function == kRecipeFunction)
        addRecipeText(static_cast<int32_t>(x), static_cast<uint16_t>(y), prompt, true, false,
                      false);
    }
  }
  lines.colour(sectionColour);
  for (size_t i = 0; i < functionTextCount; ++i) lines.line(functionTexts[i]);

  qualityLines(lines, *record, quality);
  if ((type & kEquipmentBits) != 0) {
    lines.colour(kHeadFootColour);
    std::string headFoot;
    if (CallDottedText("ItemManager.getHeadFootStr", kPersonal, headFoot)) {
      lines.line(headFoot);
      lines.empty();
    }
    const std::string enchant = itemManagerText("getItemExtraEnchantPrompt");
    if (!enchant.empty()) {
      lines.colour(kEnchantColour);
      lines.line(enchant);
    }
    if (instance != nullptr) holeAndPropertyLines(lines, *record, *instance, *this);
  }
  countLines(lines, *record, instance, count, *this);

  const int32_t sex = itemManagerNumber("getItemSex");
  if (sex != 0) conditionLine(lines, *record, 3, static_cast<uint32_t>(sex), *this);
  for (int i = 0; i < 3; ++i)
    conditionLine(lines, *record, record->useCondition[i], record->useConditionValue[i], *this);
  if ((type & kEquipmentBits) != 0) upgradeLines(lines, *record, *this);

  if (!scriptLines(lines, *record)) return false;
  if (!setLines(lines, *record, worn, *this)) return false;
  if (!record->sDesc.empty()) {
    lines.colour(getItemInfoColor(11));
    lines.empty();
    lines.line(record->sDesc);
  }
  soulSkillLines(*prompt, record->nID);
  storedLines(lines, *record, instance);
  const uint32_t remain = world::cooldownRemain(record->cooldownId);
  if (remain != 0)
    lines.line(
        keyFormat("CD_TIME_LEFT", {strings.getTimeString(static_cast<int32_t>(remain / 1000))}));
  return true;
}

}  // namespace cvdata
