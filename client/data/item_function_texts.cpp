// The text lines of item functions: attribute bonuses, the weapon form of
// attack attributes, and every function kind's string-table text.
#include <climits>
#include <string>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "item_text_world.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector3f.h"
#include "script_calls.h"
#include "zephrin/internal_text.h"
#include "zephrin/item.h"

namespace cvdata {
namespace {

constexpr size_t kLineLimit = 255;  // a 256-byte buffer with its zero
// Compared with the upper half of a packed attribute value. attributeBonusText gives no text at
// all for this kind.
constexpr uint16_t kHolyKind = 45;

// Returns an owned copy, so the text stays valid after later lookups in the string table.
std::string keyText(const char* key) { return StringRes::instance().getString(key); }

// The key's text formatted with the values, cut to the line's buffer.
std::string keyFormat(const char* key, std::initializer_list<FormatArg> args) {
  // The key's text is itself the format, so the values must be given in the order and kinds its
  // placeholders take.
  std::string out;
  FormatChecked(out, kLineLimit, StringRes::instance().getString(key), args);
  return out;
}

// Sums as the 32-bit words they are stored in: wrapped, never undefined.
int32_t wrapAdd(int64_t a, int64_t b) {
  // The operands are 64-bit, so two 32-bit inputs cannot overflow while being added; only the cast
  // to 32 bits wraps. For example 2147483647 + 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a + b)));
}

// A share of 255 as a whole percent, rounded down: 128 gives 12800 / 255 = 50, and 255 gives 100.
// The product is made in 64 bits because value * 100 would wrap in 32 bits for values above
// 42949672.
uint32_t fractionOf255(uint32_t value) {
  return static_cast<uint32_t>(uint64_t{value} * 100 / 255);
}

// Title, then percent and absolute parts (functions 16, 18, 19, 20).
std::string ratioText(const char* title, const char* percent, const char* absolute, uint32_t x,
                      uint32_t y) {
  // Copied: a missing key's text lives in one buffer of the table.
  const std::string titleText = keyText(title);
  const std::string percentText = keyText(percent);
  const std::string absoluteText = keyText(absolute);
  std::string out;
  // The absolute part is read as signed: a stored 0xFFFFFFFF is passed on as -1. The percent part
  // x goes in unsigned.
  formatRatioText(out, titleText.c_str(), percentText.c_str(), x, absoluteText.c_str(),
                  static_cast<int32_t>(y));
  return out;
}

// The text of function 92. The values of the item type win; a skill id of 0 there means that the
// skill is taken from the instance, and without an instance or a skill on it the result is empty.
std::string skillText(uint32_t skillId, uint32_t level, const zephrin::Item* instance) {
  uint16_t id = static_cast<uint16_t>(skillId);
  uint8_t lvl = static_cast<uint8_t>(level);
  if (skillId == 0) {
    if (instance == nullptr || instance->skillId() == 0) return {};
    id = instance->skillId();
    lvl = instance->skillLevel();
  }
  const SkillBookRecord skill = world::skillRecord(id, lvl);
  if (skill.id == 0) return {};
  // Entry 3 is the fallback when none of the three flags is set. Otherwise the first set flag
  // picks the entry of the same index: flags 0, 1, 1 show levelValues[1].
  int32_t value = skill.levelValues[3];
  for (int i = 0; i < 3; ++i)
    if (skill.kindFlags[i]) {
      value = skill.levelValues[i];
      break;
    }
  return keyFormat("STRING_ITEM_SKILL", {skill.name, lvl}) + "(" +
         keyFormat("STRING_PET_SKILL_LEVEL", {value}) + ")";
}

// The text of function 420. The speed comes from a script, and a failed call, an answer that is
// not a number or a speed of 0 gives no line.
std::string horseText(uint32_t x, uint8_t quality) {
  luabind::object answer;
  // The type of the answer is looked at only when the call succeeded, because the || stops at the
  // first failure.
  if (!CallTableFunction("HORSE", "calcHorseSpeed", "getFuncString - HORSE",
                         "getFuncString - HORSE.getHorseSpeed", "getFuncString", answer, x,
                         quality) ||
      luabind::type(answer) != LUA_TNUMBER)
    return {};
  const int32_t speed = ScriptInteger(luabind::object_cast<double>(answer));
  if (speed == 0) return {};
  // The script's value is in tenths of the number shown, and the integer division drops the rest:
  // 125 shows as 12.
  return keyFormat("HORSE_SPEED_UP_PERCENT", {speed / 10});
}

std::string homeZoneText(const zephrin::Item* instance) {
  if (instance == nullptr) return {};
  // The byte at 19 and the word at 17 of the record: the views of the use
  // block that also hold a skill's level and id.
  const char* key = nullptr;
  // Only 1, 2 and 3 choose a zone name. Any other value still gives a line, with an empty name in
  // the zone's place.
  switch (instance->skillLevel()) {
    case 1: key = "HOME_ZONE_HUMAN"; break;
    case 2: key = "HOME_ZONE_VAMPIRE"; break;
    case 3: key = "HOME_ZONE_WEREWOLV"; break;
    default: break;
  }
  const std::string zone = key != nullptr ? keyText(key) : std::string();
  return keyFormat("FUNC_TELEPORT_HOME_DESC", {zone, instance->skillId()});
}

// The text of function 418: the name of the region that holds the position stored in the instance.
// No instance, map id 0, an unlisted map or a point in no region gives an empty text.
std::string returnHomeText(const zephrin::Item* instance) {
  if (instance == nullptr || instance->mapId() == 0) return {};
  CLevelRes& levels = CLevelRes::instance();
  // Must come before the table is read, or a map that is still being loaded would count as
  // unlisted and lose its line.
  levels.waitLoaded();
  if (levels.levels().count(instance->mapId()) == 0) return {};
  const orvix::math::Vector3f point(instance->x(), instance->y(), instance->z());
  const zephrin::CClientRegion* region = levels.FindRegion(instance->mapId(), INT_MAX, &point);
  if (region == nullptr) return {};
  return keyFormat("FUNC_RETURN_HOME_DESC", {region->getRegionName()});
}

// The text of function 422, where x is the mob's id and y a time. Its race, job and name come from
// the mob's record.
std::string mercenaryText(uint32_t x, uint32_t y) {
  StringRes& strings = StringRes::instance();
  const MobInfoClient& mob = CMobDB::instance().getMobInfo(x);
  // Each name operation reuses its buffer: copied before the next call.
  const std::string time = strings.getTimeString(static_cast<int32_t>(y));
  const std::string race = strings.getRaceString(mob.Race);
  const std::string job = strings.getJobString(static_cast<int32_t>(mob.Job));
  return keyFormat("MERCENARY_BOUND_DESC", {time, race, job, zephrin::fieldText(mob.name)});
}

// The attribute bonus of function 1 with its quality, rarity and flow parts.
std::string attributeBonusText(uint32_t x, uint32_t y, uint8_t quality, uint8_t rarity,
                               int32_t flowValue, bool attackFormat) {
  // The attribute is packed as kind in the upper and sub-kind in the lower 16 bits: 0x002D0003 is
  // kind 45, sub-kind 3, and gives no text.
  if ((x >> 16) == kHolyKind) return {};
  constexpr const char* kLabel = "[getFuncString]";
  // a is the strengthening part worked from y, b the rarity part of y, and d the rarity part of
  // the flow value.
  int32_t a = 0;
  int32_t b = 0;
  int32_t d = 0;
  // The scripts decide which formulas apply. The weapon form also feeds the flow value into the
  // strengthening part; the equipment form uses y and quality alone.
  if (ItemDB::isAffectAtkPro(x)) {
    CallDottedNumber("ItemStrengthen.formulaCalcWeaponExtPro", kLabel, a, y, quality, flowValue);
    CallDottedNumber("ItemManager.formulaWeaponRarePro", kLabel, b, y, rarity);
    CallDottedNumber("ItemManager.formulaWeaponRarePro", kLabel, d, flowValue, rarity);
  } else {
    CallDottedNumber("ItemStrengthen.formulaCalcEquipExtPro", kLabel, a, y, quality);
    CallDottedNumber("ItemManager.formulaCalcEquipRarePro", kLabel, b, y, rarity);
    CallDottedNumber("ItemManager.formulaCalcEquipRarePro", kLabel, d, flowValue, rarity);
  }
  std::string out;
  // The rarity parts are folded into the two sums, while the strengthening part travels apart as
  // the bonus. With y 100, b 20, flow value 5, d 1 and a 30, the call gets 120, 6 and 30.
  ItemDB::getAttributeBonusString(out, x, wrapAdd(static_cast<int32_t>(y), b),
                                  wrapAdd(flowValue, d), attackFormat, a);
  return out;
}

}  // namespace

namespace ItemDB {

// Asks the scripts whether the packed attribute counts as an attack attribute, passing kind and
// sub-kind apart: 0x00030002 is sent as 3 and 2. The && matters: the stack top is read only after
// a call that succeeded.
bool isAffectAtkPro(uint32_t valueX) {
  return orvix::script::ScriptCallResult("isAffectAtkPro", false, [&](lua_State* L) -> bool {
    return CallDottedOnStack(L, "ItemManager.isAffectAtkPro", valueX >> 16, valueX & 0xFFFF) &&
           lua_toboolean(L, -1) != 0;
  });
}

// Writes one attribute line in either the weapon form or the plain form. The weapon form needs
// both the caller's flag and the scripts' word that the attribute affects attack.
void getAttributeBonusString(std::string& out, uint32_t valueX, int32_t valueY, int32_t extra,
                             bool attackFormat, int32_t bonus) {
  const int32_t kind = static_cast<int32_t>(valueX >> 16);
  const int32_t sub = static_cast<int32_t>(valueX & 0xFFFF);
  if (attackFormat && isAffectAtkPro(valueX)) {
    // Value and bonus are passed as 0 here because the weapon format takes the numbers as
    // arguments of their own.
    const std::string name = getAttributeString(kind, sub, 0, false, true, 0);
    const int32_t total = wrapAdd(valueY, extra);
    // The total is base plus extra without the bonus, which the format receives twice. Values 120,
    // 6 and 30 are passed as 120, 30, 126, 30 and the name.
    if (bonus != 0)
      out = keyFormat("STRING_FORMAT_WEAPON_PROMPT", {valueY, bonus, total, bonus, name});
    else
      out = keyFormat("STRING_FORMAT_WEAPON_PROMPT_NORMAL", {valueY, total, name});
    return;
  }
  // Goes through "%s" so that a percent sign inside the attribute's text is not read as a
  // placeholder. The extra value plays no part in this form.
  FormatChecked(out, kLineLimit, "%s", {getAttributeString(kind, sub, valueY, true, false, bonus)});
}

// The meaning of x and y depends wholly on the function id. The instance may be null; the cases
// that need one then leave the text empty, which titleFunctionTexts takes as no line.
void getFuncString(std::string& out, uint16_t functionId, uint32_t x, uint32_t y,
                   const zephrin::Item* instance, uint8_t quality, uint8_t rarity,
                   int32_t flowValue, bool attackFormat) {
  StringRes& strings = StringRes::instance();
  // Cleared first, so a case that leaves early hands back an empty text and not the caller's old
  // one.
  out.clear();
  switch (functionId) {
    case 1: out = attributeBonusText(x, y, quality, rarity, flowValue, attackFormat); break;
    case 16:
      out = ratioText("STRING_ATK_P_TITLE", "STRING_ATK_P_PERCENT", "STRING_ATK_P_ABS", x, y);
      break;
    case 17: {
      // The title stands alone when x is 0. An x of 51 adds 5100 / 255 = 20.
      out = keyText("STRING_ATK_M_TITLE");
      if (x != 0) out += keyFormat("STRING_ATK_M_ABS", {fractionOf255(x)});
      break;
    }
    case 18:
      out = ratioText("STRING_CURE_TITLE", "STRING_CURE_PERCENT", "STRING_CURE_ABS", x, y);
      break;
    case 19:
      out = ratioText("STRING_ADDMP_TITLE", "STRING_ADDMP_PERCENT", "STRING_ADDMP_ABS", x, y);
      break;
    case 20:
      out = ratioText("STRING_ADDRAGE_TITLE", "STRING_ADDRAGE_PERCENT", "STRING_ADDRAGE_ABS", x, y);
      break;
    case 21: out = keyFormat("STRING_ADDBUFF", {y, world::buffName(x)}); break;
    case 22: out = keyFormat("STRING_DISPEL", {x}); break;
    case 23: out = keyFormat("STRING_REVIVE", {x}); break;
    case 24: out = keyFormat("STRING_ADDBUFFSELF", {y, world::buffName(x)}); break;
    case 25: {
      const SkillBookRecord skill =
          world::skillRecord(static_cast<uint16_t>(x), static_cast<uint8_t>(y));
      if (skill.id != 0 && !skill.description.empty())
        out = keyFormat("ITEM_SKILL_DESC", {skill.description});
      break;
    }
    case 30: {
      const std::string race = strings.getRaceString(static_cast<int32_t>(x));
      out = keyFormat("STRING_TAME", {y, race});
      break;
    }
    case 31: {
      const std::string property = ItemID::getPropertyString(static_cast<uint16_t>(x), false);
      out = keyFormat("STRING_PETGROW", {property, y});
      break;
    }
    case 32: out = keyFormat("STRING_PETHUNGER", {x}); break;
    case 33: out = keyFormat("STRING_PETFAITH", {x / 10}); break;
    case 43: {
      // x is the index into the keys, so anything from 3 up gives no line. y is a share of 256
      // here, not of 255 as in function 17: 64 shows as 25.
      const char* keys[] = {"GATHEREFFECT_TIME", "GATHEREFFECT_MP", "GATHEREFFECT_WEAROUT"};
      if (x < 3) out = keyFormat(keys[x], {static_cast<uint32_t>(uint64_t{y} * 100 / 256)});
      break;
    }
    case 50: {
      const SkillBookRecord skill =
          world::skillRecord(static_cast<uint16_t>(x), static_cast<uint8_t>(y));
      // An unknown skill gives a log entry and no line. The static keeps the converted message, so
      // the conversion runs only once.
      if (skill.id == 0) {
        static const std::string line =
            zephrin::internalText("[ItemDB::getFuncString] 找不到该技能");
        orvix::kernel::LogError("%s", line.c_str());
        break;
      }
      out = keyFormat("STRING_BOOK_SKILL", {y, skill.name});
      if (world::hasSkillLevel(static_cast<uint16_t>(x), static_cast<uint8_t>(y)))
        out += keyText("STRING_ALREADY_LEARN");
      break;
    }
    case 53: {
      out = keyFormat("STRING_BOOK_EMOTE", {world::emoteName(x)});
      if (world::ownsEmote(x)) out += keyText("STRING_ALREADY_LEARN");
      break;
    }
    case 60: {
      std::string bonus;
      // Borrows the plain form with no extra and no bonus, so quality and rarity do not touch an
      // enchantment's text.
      getAttributeBonusString(bonus, x, static_cast<int32_t>(y), 0, false, 0);
      out = keyText("STRING_ENCHANT") + bonus;
      break;
    }
    case 65: {
      const MobInfoClient* card = CMobDB::instance().getMobInfoByBookId(x);
      if (card == nullptr) break;
      // The number shown is one above the book id: id 0 is shown as 1.
      out = keyFormat("STRING_ITEM_MOBCARD", {x + 1, zephrin::fieldText(card->name)});
      if (world::hasCard(x)) out += keyText("STRING_ITEM_MOBCARD_EXISTED");
      break;
    }
    // Both values are kept in hundredths and shown as whole numbers, rounded down: 250 shows as 2.
    case 70: out = keyFormat("STRING_REPAIR", {x / 100, y / 100}); break;
    case 75:
      out = keyFormat("STRING_DOUBLE_EXP", {strings.getTimeString(static_cast<int32_t>(x))});
      break;
    case 76:
      out = keyFormat("STRING_DOUBLE_ITEM", {strings.getTimeString(static_cast<int32_t>(x))});
      break;
    case 77: out = keyText("STRING_REVIVE_FORMER_PLACE"); break;
    case 78: {
      if (x != 0) out = keyText("STRING_ADD_ALL_ACTION");
      // The comma joins the two parts only when both are there; with x and y both 0 the text stays
      // empty.
      if (x != 0 && y != 0) out += ",";
      if (y != 0) out += keyText("STRING_ADD_ALL_FACE");
      break;
    }
    case 79: out = keyFormat("EXPAND_INV_ROOM", {x}); break;
    case 80: out = keyText("STRING_GOTO_MARKPLACE"); break;
    // The values go in swapped, y first. x is divided by 60000 and rounded down: 90000 shows as 1.
    case 82: out = keyFormat("STRING_REFUSE_BATTLE", {y, x / 60000}); break;
    case 83:
      // The reputation text is made and then left out: no line shows.
      out = keyFormat("STRING_ADD_REPUTATION", {x});
      out.clear();
      break;
    case 85: out = keyFormat("STRING_HP_BUFFER", {x}); break;
    case 86: out = keyFormat("STRING_MP_BUFFER", {x}); break;
    case 87: out = keyFormat("EXPAND_BANK_ROOM", {x}); break;
    case 92: out = skillText(x, y, instance); break;
    case 95: out = keyFormat("EXPAND_SKILL_ROOM", {x}); break;
    case 97:
    case 98: out = keyFormat("EXTRA_PERCENT", {x}); break;
    case 117: {
      // The place comes from the instance and not from x and y. Of its position only x and z are
      // shown.
      if (instance == nullptr || instance->mapId() == 0) break;
      const std::string map = CLevelRes::instance().GetLevelName(instance->mapId());
      out = keyFormat("TELEPORT_POINT_HINT", {map, static_cast<double>(instance->x()),
                                              static_cast<double>(instance->z())});
      break;
    }
    case 418: out = returnHomeText(instance); break;
    case 420: out = horseText(x, quality); break;
    case 422: out = mercenaryText(x, y); break;
    case 441: out = homeZoneText(instance); break;
    default: break;  // 40, 41, 42, 81, the recipe 0x33 and unknown functions
  }
}

}  // namespace ItemDB
}  // namespace cvdata
