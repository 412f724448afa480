// Game values as display texts: money, grouped numbers, number words,
// durations, the name tables, the script texts and the keyword filters.
#include <luabind/luabind.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/filter_keyword.h"
#include "zephrin/internal_text.h"

namespace cvdata {
namespace {

// Turns game values into display texts, mostly by mapping a number, bit or id to a key and looking
// that key up in the string table. Money and durations are split into units first, and number
// words are built recursively in groups of ten thousand. Some names come from Lua scripts, with a
// fixed fallback when the call fails. Many results live in a member or static buffer that the next
// call of the same kind overwrites, so callers must copy what they want to keep. The keyword
// filters are loaded once, on the first check that needs them.
const char* const kCoinIcons[3] = {"goldcoin", "silvercoin", "coppercoin"};
// Same order as kCoinIcons, gold, silver, copper, since getMoney picks icons by position.
const char* const kTokenIcons[3] = {"goldcointoken", "silvercointoken", "coppercointoken"};

// Puts the icon markup behind the amount, with the size as both numbers: "12", "goldcoin" and 16
// give "12[^g=goldcoin^d=16,16][^]".
std::string coin(const std::string& amount, const char* icon, int32_t size) {
  return amount + FormatText("[^g=%s^d=%d,%d][^]", {icon, size, size});
}

// Indexed by the digit itself, so the order must stay zero to nine.
const char* const kDigitKeys[10] = {"STRING_ZERO",  "STRING_ONE",  "STRING_TWO", "STRING_THREE",
                                    "STRING_FOUR",  "STRING_FIVE", "STRING_SIX", "STRING_SEVEN",
                                    "STRING_EIGHT", "STRING_NINE"};

// Indexed by bit number; the count getRaceString passes to bitNames must not exceed the length of
// this table.
const char* const kRaceKeys[10] = {"STRING_RACE_HUMANS",    "STRING_RACE_VAMPIRES",
                                   "STRING_RACE_WEREWOLVS", "STRING_RACE_DEMONS",
                                   "STRING_RACE_BEASTS",    "STRING_RACE_FELBEASTS",
                                   "STRING_RACE_HUMANOIDS", "STRING_RACE_ELEMENTALS",
                                   "STRING_RACE_UNDEAD",    "STRING_RACE_DRAGONKIN"};

// One row of the item type table. The order of the rows is the precedence, because
// getItemTypeString stops at the first match.
struct TypeKey {
  // A mask that matches when one of its bits is set, so a row such as 0x1001000 covers two type
  // bits with one name.
  uint32_t bits;
  const char* key;
};

// clang-format off
constexpr TypeKey kItemTypeOrder[] = {
    {0x10000, "STRING_ITEM_VIP"}, {0x1, "STRING_ITEM_HELM"}, {0x2, "STRING_ITEM_MASK"},
    {0x4, "STRING_ITEM_BODY"}, {0x8, "STRING_ITEM_HAND"}, {0x20, "STRING_ITEM_LEG"},
    {0x10, "STRING_ITEM_FOOT"}, {0x40, "STRING_ITEM_BACK"}, {0x200, "STRING_ITEM_WEAPON"},
    {0x400, "STRING_ITEM_OFFHAND"}, {0x80, "STRING_ITEM_NECKLACE"}, {0x100, "STRING_ITEM_RING"},
    {0x800, "STRING_ITEM_RIDE"}, {0x1001000, "STRING_ITEM_EXPENDABLE"},
    {0x2000, "STRING_ITEM_SKILLBOOK"}, {0x4000, "STRING_ITEM_RECIPE"},
    {0x8000, "STRING_ITEM_TELEPORT"}, {0x8000000, "STRING_ITEM_USENUMBER"},
    {0x40000, "STRING_ITEM_QUEST"}, {0x4000000, "STRING_ITEM_QUEST_USE"},
    {0x20000, "STRING_ITEM_MATERIAL"}, {0x80000, "STRING_ITEM_GIFT"},
    {0x200000, "STRING_ITEM_GATHER"}, {0x400000, "STRING_ITEM_MANUFACTURE"},
    {0x2000000, "STRING_ITEM_CONTAINER"}, {0x100000, "STRING_ITEM_GEM"},
    {0x800000, "STRING_ITEM_SHELLCHANGE"}, {0x20000000, "STRING_ITEM_SOULEQUIP"}};
// clang-format on

struct IdKey {
  // Compared for equality, unlike the masks of TypeKey, so gaps in the numbering are fine.
  uint32_t id;
  const char* key;
};

// clang-format off
constexpr IdKey kPropertyKeys[] = {
    {0, "STRING_PRO_STR"}, {1, "STRING_PRO_VIT"}, {2, "STRING_PRO_AGI"}, {3, "STRING_PRO_INT"},
    {5, "STRING_PRO_ATK"}, {6, "STRING_PRO_DEF"}, {7, "STRING_PRO_SKILLATK"},
    {8, "STRING_PRO_SKILLDEF"}, {9, "STRING_PRO_VEL"}, {10, "STRING_PRO_HIT"},
    {11, "STRING_PRO_DODGE"}, {12, "STRING_PRO_CSTRIKE"}, {13, "STRING_PRO_CRTATK"},
    {14, "STRING_PRO_BLOCK"}, {15, "STRING_PRO_POINT"}, {21, "STRING_PRO_LVL"},
    {22, "STRING_PRO_EXP"}, {23, "STRING_PRO_HP"}, {24, "STRING_PRO_MP"},
    {25, "STRING_PRO_HPMAX"}, {26, "STRING_PRO_MPMAX"}, {27, "STRING_PRO_ATKTYPE"},
    {28, "STRING_PRO_DEFTYPE"}, {29, "STRING_PRO_COATK"}, {30, "STRING_PRO_LUCK"},
    {31, "STRING_PRO_RAGE"}, {32, "STRING_PRO_RACE"}, {33, "STRING_PRO_FULL"},
    {34, "STRING_PRO_FAITH"}, {35, "STRING_PRO_EX_DMG_P"}, {36, "STRING_PRO_EX_DMG_M"},
    {37, "STRING_PRO_EX_CURE"}, {38, "STRING_PRO_SF_DMG_P"}, {39, "STRING_PRO_SF_DMG_M"},
    {40, "STRING_PRO_SF_CURE"}, {41, "STRING_PRO_TITLE"}, {42, "STRING_PRO_JOB"},
    {46, "STRING_PRO_MOVESPEED"}};

// Searched by getProfessionDesc with the skill id; an id without a row gets a fixed text there.
constexpr IdKey kProfessionKeys[] = {
    {101, "STRING_MINE_DESC"}, {102, "STRING_WOOD_DESC"}, {103, "STRING_COLLECT_DESC"},
    {104, "STRING_HERB_DESC"}, {105, "STRING_HARVEST_DESC"}, {106, "STRING_HUNT_DESC"},
    {107, "STRING_FISH_DESC"}, {201, "STRING_GUN_DESC"}, {202, "STRING_BLUNT_DESC"},
    {203, "STRING_SHARP_DESC"}, {204, "STRING_COTTON_DESC"}, {205, "STRING_LEATHER_DESC"},
    {206, "STRING_SILK_DESC"}, {207, "STRING_TOY_DESC"}, {208, "STRING_ELECTRICITY_DESC"},
    {209, "STRING_ORNAMENT_DESC"}, {210, "STRING_MEDICINE_DESC"}, {211, "STRING_FOOD_DESC"},
    {212, "STRING_DISENCHANT_DESC"}, {213, "STRING_ALCHEMY_DESC"}};

constexpr IdKey kMakePlaceKeys[] = {
    {201, "STRING_NPC_WEAPON"}, {204, "STRING_NPC_ARMOR"}, {210, "STRING_NPC_CONSUME"},
    {213, "STRING_NPC_ALCHEMY"}};
// clang-format on

template <size_t N>
const char* keyOf(const IdKey (&table)[N], uint32_t id) {
  for (const IdKey& entry : table)
    if (entry.id == id) return entry.key;
  // Null means no row has the id; each caller chooses its own fallback.
  return nullptr;
}

// Appends the words of a non-negative value below 2^32.
void appendWords(StringRes& table, uint64_t n, std::string& out) {
  // Only a whole value of zero ends here. The recursive calls pass quotients of at least 1, so no
  // group is spoken as a bare zero.
  if (n == 0) {
    out += table.getString("STRING_ZERO");
    return;
  }
  // Set after a unit has been written with a remainder left. The next empty place then speaks one
  // zero and clears it, so a run of empty places gives a single zero: 1005 becomes ONE THOUSAND
  // ZERO FIVE.
  bool zeroPending = false;
  auto digit = [&](uint64_t d) { out += table.getString(kDigitKeys[d]); };
  auto pendingZero = [&] {
    if (zeroPending) {
      out += table.getString("STRING_ZERO");
      zeroPending = false;
    }
  };
  // Below 2^32 the quotient is at most 42, so this recursion goes one level deep and uses only the
  // tens and ones.
  if (n >= 100000000) {
    appendWords(table, n / 100000000, out);
    out += table.getString("STRING_HUNDREDMILLION");
    n %= 100000000;
    // Nothing is left to speak, so trailing empty places give no zero.
    if (n == 0) return;
    zeroPending = true;
  }
  // The quotient is below 10000 here, because the larger group has been taken off. 120000 is
  // spoken as the words of 12 and the ten thousand unit, then ends.
  if (n >= 10000) {
    appendWords(table, n / 10000, out);
    out += table.getString("STRING_TENTHOUSAND");
    n %= 10000;
    if (n == 0) return;
    zeroPending = true;
  } else {
    // The ten thousands are empty, so a zero is due if hundred millions came before: 100000005
    // speaks it here and stays silent in the lower empty places.
    pendingZero();
  }
  // Thousands and hundreds: a digit and its unit, or a pending zero.
  static const std::pair<uint64_t, const char*> kUnits[] = {{1000, "STRING_THOUSAND"},
                                                            {100, "STRING_HUNDRED"}};
  for (const auto& [unit, key] : kUnits) {
    if (n >= unit) {
      digit(n / unit);
      out += table.getString(key);
      n %= unit;
      if (n == 0) return;
      // For 10500 the zero was spoken at the empty thousands, before FIVE HUNDRED; what is set
      // here concerns only the places below.
      zeroPending = true;
    } else {
      pendingZero();
    }
  }
  if (n >= 10) {
    // The digit is spoken even when it is one, so 10 becomes ONE TEN.
    digit(n / 10);
    out += table.getString("STRING_TEN");
    n %= 10;
  } else {
    pendingZero();
  }
  if (n != 0) digit(n);
}

std::string groupedDigits(int64_t value) {
  const bool negative = value < 0;
  // The callers pass 32-bit values, so the negation cannot overflow in 64 bits.
  uint64_t magnitude = negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    // Digits still to come; a comma follows when that count is a multiple of three and not zero.
    // For 1234567 it is 6 after the 1 and 3 after the 4, giving 1,234,567.
    const size_t behind = digits.size() - 1 - i;
    if (behind != 0 && behind % 3 == 0) out += ',';
  }
  return out;
}

}  // namespace

void formatGroupedNumber(int32_t value, std::string& out) { out = groupedDigits(value); }

// The text lies in one static buffer, so two results cannot be used in the same expression;
// formatGroupedNumber writes into the caller's string instead.
const char* getGroupedNumberText(int32_t value) {
  static std::string buffer;
  buffer = groupedDigits(value);
  return buffer.c_str();
}

void StringRes::getMoney(int32_t amount, std::string& out, int32_t iconSize,
                         const char* const icons[3]) {
  // One gold is 100 silver and one silver 100 copper: 1234567 splits into 123 gold, 45 silver and
  // 67 copper.
  const int32_t gold = amount / 10000;
  const int32_t silver = (amount - gold * 10000) / 100;
  const int32_t copper = amount - (gold * 100 + silver) * 100;
  out.clear();
  if (gold != 0) {
    std::string grouped;
    formatGroupedNumber(gold, grouped);
    out = coin(grouped, icons[0], iconSize);
    // With gold present, an empty silver place is shown as 0, so the row of coins has no gap.
    // Without gold it is left out.
    if (silver == 0) out += coin("0", icons[1], iconSize);
  }
  if (silver != 0) out += coin(std::to_string(silver), icons[1], iconSize);
  // Copper is written even when zero, so an amount of 0 still shows one coin.
  out += coin(std::to_string(copper), icons[2], iconSize);
}

void StringRes::getMoneyString(int32_t amount, std::string& out, int32_t iconSize) {
  getMoney(amount, out, iconSize, kCoinIcons);
}

void StringRes::getTokenMoneyString(int32_t amount, std::string& out, int32_t iconSize) {
  getMoney(amount, out, iconSize, kTokenIcons);
}

// Appends to out without clearing it, unlike getMoney. -105 adds BELOWZERO ONE HUNDRED ZERO FIVE.
void StringRes::getNumberInWords(int32_t value, std::string& out) {
  // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
  int64_t n = value;
  if (n < 0) {
    out += getString("STRING_BELOWZERO");
    n = -n;
  }
  appendWords(*this, static_cast<uint64_t>(n), out);
}

const char* StringRes::getTimeString(int32_t seconds) {
  // The sign is dropped, so -60 reads like 60; widening comes before the negation for the lowest
  // value's sake.
  const int64_t s = seconds < 0 ? -int64_t{seconds} : int64_t{seconds};
  const int64_t days = s / 86400;
  const int64_t hours = (s % 86400) / 3600;
  const int64_t minutes = (s % 3600) / 60;
  const int64_t secs = s % 60;
  timeBuffer_.clear();
  // Empty days, hours and minutes are skipped but seconds are not, so 3600 reads as 1 hour 0
  // seconds, and 0 still gives a text.
  if (days > 0) timeBuffer_ += std::to_string(days) + getString("STRING_DAY");
  if (hours > 0) timeBuffer_ += std::to_string(hours) + getString("STRING_HOUR");
  if (minutes > 0) timeBuffer_ += std::to_string(minutes) + getString("STRING_MINUTE");
  timeBuffer_ += std::to_string(secs) + getString("STRING_SECOND");
  return timeBuffer_.c_str();
}

// Joins the names of the set bits from the lowest up, each followed by a space; no set bit gives
// an empty text. The callback may fill the 32-byte key buffer or return a constant. The job, pet
// job and race texts share namesBuffer_, so asking for one overwrites the others.
const char* StringRes::bitNames(int32_t bits, int count, const char* (*keyOf)(int, char*)) {
  std::string names;
  char key[32];
  for (int bit = 0; bit < count; ++bit) {
    // Tested unsigned, so that bit 31, which getPetJobString reaches, shifts without overflow.
    if ((static_cast<uint32_t>(bits) & (1u << bit)) == 0) continue;
    names += getString(keyOf(bit, key));
    names += ' ';
  }
  namesBuffer_ = std::move(names);
  return namesBuffer_.c_str();
}

const char* StringRes::getJobString(int32_t jobBits) {
  // The lambda captures nothing, which lets it convert to the plain function pointer bitNames
  // takes.
  return bitNames(jobBits, 4, [](int bit, char* key) -> const char* {
    std::snprintf(key, 32, "STRING_JOB_%d", bit);
    return key;
  });
}

const char* StringRes::getPetJobString(int32_t petJobBits) {
  return bitNames(petJobBits, 32, [](int bit, char* key) -> const char* {
    std::snprintf(key, 32, "STRING_PETJOB_%d", bit);
    return key;
  });
}

const char* StringRes::getRaceString(int32_t raceBits) {
  return bitNames(raceBits, 10, [](int bit, char*) { return kRaceKeys[bit]; });
}

const char* StringRes::getSexString(uint8_t sexBits) {
  // Male is tested first, so a value with both bits set reads as male.
  if ((sexBits & 0x01) != 0) return getString("STRING_SEX_MALE");
  if ((sexBits & 0x02) != 0) return getString("STRING_SEX_FEMALE");
  return getString("NAME_NULL");
}

const char* StringRes::getItemTypeString(int32_t typeBits) {
  // The first matching row wins: 0x10001 matches both the 0x10000 and the 0x1 row and gives
  // STRING_ITEM_VIP.
  for (const TypeKey& entry : kItemTypeOrder)
    if ((static_cast<uint32_t>(typeBits) & entry.bits) != 0) return getString(entry.key);
  return getString("NAME_NULL");
}

const char* StringRes::getProfessionDesc(uint16_t skillId) {
  const char* key = keyOf(kProfessionKeys, skillId);
  return key != nullptr ? getString(key) : "Unknow skill";
}

const char* StringRes::getMakeNPCString(uint32_t placeType) {
  const char* key = keyOf(kMakePlaceKeys, placeType);
  if (key != nullptr) return getString(key);
  // Built once and used as the format itself, so its %d must keep matching the one int argument.
  static const std::string line =
      zephrin::internalText("[StringRes::getMakeNPCString] 无法找到类型为%d的地点\r\n");
  orvix::kernel::LogError(line.c_str(), static_cast<int>(placeType));
  return getString("NAME_NULL");
}

const char* StringRes::getNPCDesc(int32_t n) {
  // The temporary key lives until getString returns. The result never points into it, as a miss
  // copies the key into missing_.
  return getString(FormatText("NPCDESC_%d", {n}).c_str());
}

const char* StringRes::getNPCType(int32_t n) {
  return getString(FormatText("NPCTYPE_%d", {n}).c_str());
}

const char* StringRes::getStarString(uint32_t) { return getString("STRING_STAR0"); }

void StringRes::loadKeywordFilters() {
  // Read from the string table, so the first filter check can also cause the table to load.
  filter_->setInvalidChars(getString("INVALID_CHAR_IN_NAME"));
  filter_->loadChatFilterString((DataDirectory() + "filterChatKeyword.xml").c_str());
  filter_->loadNameFilterString((DataDirectory() + "filterNameKeyword.xml").c_str());
}

// True means the text was caught. The checks run in a fixed order and stop at the first hit, which
// alone picks the message; showMessage changes only the display, not the result.
bool StringRes::hasFilteredKeyword(const std::string& text, bool showMessage,
                                   bool checkInvalidChars, bool checkChatKeywords,
                                   bool checkNameKeywords) {
  // The flag is shared with isNameCharValid, so whichever runs first loads the filters for both.
  if (!filtersLoaded_) {
    loadKeywordFilters();
    filtersLoaded_ = true;
  }
  const char* key = nullptr;
  if (checkInvalidChars && filter_->hasInvalidChar(text.c_str()))
    key = "STRING_VALID";
  else if (checkChatKeywords && filter_->hasChatKeyword(text.c_str()))
    key = "CHAT_FIND_KEYWORD";
  else if (checkNameKeywords && filter_->hasNameKeyword(text.c_str()))
    key = "NEW_NAME_FIND_KEYWORD";
  if (key == nullptr) return false;
  if (showMessage) OutputMessageBox(getString(key));
  return true;
}

// Here true means the name passes, the reverse of hasFilteredKeyword.
bool StringRes::isNameCharValid(const std::string& name) {
  if (!filtersLoaded_) {
    loadKeywordFilters();
    filtersLoaded_ = true;
  }
  return filter_->isNameInRanges(name.c_str());
}

namespace ItemID {

const char* getPropertyString(uint16_t propertyId, bool special) {
  StringRes& table = StringRes::instance();
  // Ids 5 and 7 also have ordinary rows in kPropertyKeys, so their special names must be chosen
  // before that search.
  if (special && propertyId == 5) return table.getString("STRING_PRO_ATKSPE");
  if (special && propertyId == 7) return table.getString("STRING_PRO_SKILLATKSPE");
  if (const char* key = keyOf(kPropertyKeys, propertyId)) return table.getString(key);
  // Holds only names that come from the script, so such a pointer lasts until the next one is
  // fetched.
  static std::string buffer;
  constexpr const char* kLabel = "[ItemID::getPropertyString]";
  int kind = LUA_TNONE;
  std::string text;
  // Reached for ids without a row, such as 4. The text goes into a local first, so a failed call
  // leaves the buffer as it was.
  if (callScriptText("ClientPlayer_PlayerExtData", "getPropertyStringInLua", kLabel, kLabel, kLabel,
                     text, kind, static_cast<uint32_t>(propertyId))) {
    buffer = std::move(text);
    return buffer.c_str();
  }
  // A script that gives nothing or nil falls back silently; a result of another type is logged
  // first.
  if (kind != LUA_TNONE && kind != LUA_TNIL) {
    static const std::string line =
        zephrin::internalText("[ItemID::getPropertyString] 属性值错误\r\n");
    orvix::kernel::LogError("%s", line.c_str());
  }
  return table.getString("NAME_NULL");
}

}  // namespace ItemID

const char* getUpgradeQualityOperateName(int32_t value) {
  static std::string buffer;
  int kind = LUA_TNONE;
  std::string text;
  // Emptied before the call, so a failure returns an empty text and not the name from an earlier
  // value.
  buffer.clear();
  if (callScriptText("ItemStrengthen", "getOperateName",
                     "[getUpgradeQualityOperateName] - ItemStrengthen",
                     "[getUpgradeQualityOperateName] - ItemStrengthen.getOperateName",
                     "[getUpgradeQualityOperateName]", text, kind, value))
    buffer = std::move(text);
  return buffer.c_str();
}

// Passes all six values to the script in order. Success and failure both rewrite the static
// buffer, so the result is never null and holds until the next call.
const char* getAttributeString(int32_t a, int32_t b, int32_t c, bool d, bool e, int32_t f) {
  static std::string buffer;
  constexpr const char* kLabel = "getAttributeString";
  int kind = LUA_TNONE;
  std::string text;
  if (callScriptText("Attribute", "makeString", kLabel, kLabel, kLabel, text, kind, a, b, c, d, e,
                     f))
    buffer = std::move(text);
  else
    buffer = "/c0ffff00 no info";
  return buffer.c_str();
}

}  // namespace cvdata
