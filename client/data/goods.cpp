// Shop goods with their price and condition kinds.
#include "client/data/goods.h"

#include <algorithm>
#include <cmath>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"
#include "script_calls.h"

namespace cvdata {
namespace {

// Decides whether a character may buy shop goods and can pay for them. A goods record holds
// several price places and one condition, each a type byte with a 32-bit value; the type selects a
// handler from PriceFuncManager or ConditionFuncManager, and the handler interprets the value.
// Handlers get their answers from the inventory callbacks, the character or Lua scripts, and
// supply the text for the hint shown on refusal. Nothing is paid here: these are checks made
// beforehand. Needed amounts are worked out in 64 bits and cut to the range of int32_t.
constexpr int64_t kMostNeed = INT32_MAX;

// Cuts to the range 0 to 2147483647, so an oversized need becomes the largest possible demand
// instead of wrapping to a small or negative one.
int32_t held(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMostNeed));
}

// Assembles the number from single bytes, so neither alignment nor the machine's byte order
// matters: bytes 34 12 (hex) with width 2 give 0x1234. The width may be at most 4, the size of the
// result.
uint32_t readLittle(const uint8_t* at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint32_t{at[i]} << (8 * i);
  return value;
}

void writeLittle(uint8_t* at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Calls an inventory callback if one is installed; otherwise answers with the result type's zero
// value, false or 0. The told flag belongs to the caller, so each kind of question logs its
// absence once.
template <class Answer, class... Args>
auto askInventory(const Answer& answer, bool& told, const char* name, Args... args) {
  using Result = decltype(answer(args...));
  if (answer) return answer(args...);
  if (!told) {
    told = true;
    orvix::kernel::LogInfo("[TradeInventory]no inventory yet: %s answers its neutral result\r\n",
                           name);
  }
  return Result{};
}

bool moneyEnough(int32_t need, bool tokensFirst) {
  static bool told = false;
  return askInventory(GetTradeInventory().checkMoneyEnough, told, "checkMoneyEnough", need,
                      tokensFirst);
}

int32_t itemCount(uint32_t itemId) {
  static bool told = false;
  return askInventory(GetTradeInventory().getItemCount, told, "getItemCount", itemId);
}

std::string moneyText(uint32_t amount, bool tokens) {
  std::string out;
  // The amount is unsigned while the string functions are given an int32_t, so larger amounts are
  // shown as 2147483647 rather than as negative money.
  const int32_t value = held(amount);
  if (tokens)
    StringRes::instance().getTokenMoneyString(value, out, 14);
  else
    StringRes::instance().getMoneyString(value, out, 14);
  return out;
}

}  // namespace

// One shared object, returned by writable reference; its callbacks are looked at on each question,
// so they may be installed after the first use.
TradeInventory& GetTradeInventory() {
  static TradeInventory inventory;
  return inventory;
}

// Asks a script table for one of its extended values by calling the table's own
// funcGetClassExtValue, with the table as first argument and the key as second. out is written on
// success alone, so a caller's preset value survives a failure.
bool getClassExtXValue(const luabind::object& object, const char* key, int32_t& out) {
  int32_t value = 0;
  const bool read = orvix::script::ScriptCallResult("getClassExtXValue", false, [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    if (!manager->checkObjType(object, LUA_TTABLE, true, "getClassExtXValue - objClass"))
      return false;
    const luabind::object function = object["funcGetClassExtValue"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true,
                               "getClassExtXValue -- funcGetClassExtValue"))
      return false;
    const luabind::object answer =
        luabind::call_function<luabind::object>(function, object, key != nullptr ? key : "");
    // Tests the exact Lua type, so a string such as "5" is refused although Lua itself could
    // convert it.
    if (luabind::type(answer) != LUA_TNUMBER) return false;
    value = ScriptInteger(luabind::object_cast<double>(answer));
    return true;
  });
  if (read) out = value;
  return read;
}

// --- the base kind -------------------------------------------------------

int32_t PriceFunc::totalOf(uint32_t value, int32_t count) {
  if (count < 1) return 0;
  return held(int64_t{value} * count);
}

// For values that carry an id in the upper half and an amount in the lower. Only the amount is
// multiplied: 0x00050003 times 4 gives 0x0005000C. It stops at 0xFFFF, as a carry would change the
// id.
uint32_t PriceFunc::packedTotalOf(uint32_t value, int32_t count) {
  const int64_t part = count < 1 ? 0 : std::min<int64_t>(int64_t{value & 0xFFFF} * count, 0xFFFF);
  return (value & 0xFFFF0000u) | static_cast<uint32_t>(part);
}

// Takes the discount as the fraction removed, limited to 0 to 1 with NaN as none, and rounds one
// unit to the nearest whole number: 10 at 0.25 is 7.5 and becomes 8. Callers multiply afterwards,
// so three cost 24.
int64_t PriceFunc::discountedUnit(float discount, uint32_t value) {
  const double d = std::isnan(discount) ? 0.0 : std::clamp(static_cast<double>(discount), 0.0, 1.0);
  return static_cast<int64_t>((1.0 - d) * value + 0.5);
}

// The base kind asks for nothing but a character; kinds with a real price override it.
bool PriceFunc::checkBeforePay(const TradeCharacter* character, uint32_t, int32_t) {
  return character != nullptr;
}

int32_t PriceFunc::getIcon(uint32_t) {
  const PriceConfig* config = TradeConfigClient::getInstance().find(getType());
  return config != nullptr ? config->icon : -1;
}

// Fills in the prompt configured for this kind's type. The text is built aside, so out keeps its
// content when there is no configuration.
bool PriceFunc::formatPrompt(std::string& out, std::initializer_list<FormatArg> args) {
  const PriceConfig* config = TradeConfigClient::getInstance().find(getType());
  if (config == nullptr) return false;
  std::string text;
  FormatChecked(text, kPromptBytes - 1, config->prompt.c_str(), args);
  out = std::move(text);
  return true;
}

bool PriceFunc::getPromptString(uint32_t total, std::string& out) {
  return formatPrompt(out, {static_cast<int32_t>(total)});
}

void PriceFunc::formatValue(int32_t value, std::string& out) { out = std::to_string(value); }

namespace pricefunc {

// Shared check for kinds whose holdings are one plain number: the derived kind supplies the number
// through amountOf, and no shop discount is applied. If amountOf fails, the payment is refused.
bool AmountKind::checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) {
  if (character == nullptr || count < 1) return false;
  int32_t amount = 0;
  if (!amountOf(*character, amount)) return false;
  return amount >= totalOf(value, count);
}

bool GuildContribution::amountOf(const TradeCharacter& character, int32_t& amount) {
  return CallDottedNumber("Sociality.getGuildMemberGlory", "[GuildContribution::checkBeforePay]",
                          amount, character.databaseId());
}

bool TeachValue::amountOf(const TradeCharacter& character, int32_t& amount) {
  return CallDottedNumber("Sociality.getPlayerTeachValue", "[TeachValue::checkBeforePay]", amount,
                          character.databaseId());
}

bool BattleValue::amountOf(const TradeCharacter& character, int32_t& amount) {
  // The result is ignored because amount arrives as 0 and stays so on failure. The character then
  // counts as having nothing, and a price above 0 is refused.
  getClassExtXValue(character.actorTable(), "BATTLE_VALUE", amount);
  return true;  // a failed read leaves 0
}

bool Honor::amountOf(const TradeCharacter& character, int32_t& amount) {
  getClassExtXValue(character.actorTable(), "HONOR", amount);
  return true;
}

bool Gold::checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) {
  if (character == nullptr || count < 1) return false;
  const int64_t unit = discountedUnit(character->shopDiscount(), value);
  // The discounted unit is multiplied in 64 bits and then cut. The final false selects plain
  // money; Token asks the same question with true.
  return moneyEnough(held(unit * count), false);
}

bool Gold::getPromptString(uint32_t total, std::string& out) {
  return formatPrompt(out, {moneyText(total, false)});
}

void Gold::formatValue(int32_t value, std::string& out) {
  StringRes::instance().getMoneyString(value, out, 14);
}

bool Token::checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) {
  if (character == nullptr || count < 1) return false;
  const int64_t unit = discountedUnit(character->shopDiscount(), value);
  return moneyEnough(held(unit * count), true);
}

bool Token::getPromptString(uint32_t total, std::string& out) {
  return formatPrompt(out, {moneyText(total, true)});
}

void Token::formatValue(int32_t value, std::string& out) {
  StringRes::instance().getTokenMoneyString(value, out, 14);
}

bool Item::checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) {
  if (character == nullptr || count < 1) return false;
  // The upper half of the value is the item id and the lower half the number per purchase:
  // 0x03E90002 with count 5 asks for 10 of item 1001.
  return itemCount((value >> 16) & 0xFFFF) >= held(int64_t{value & 0xFFFF} * count);
}

int32_t Item::getIcon(uint32_t value) {
  return ItemDBClient::instance().getItemInfo((value >> 16) & 0xFFFF)->wIcon;
}

bool Item::getPromptString(uint32_t total, std::string& out) {
  const std::string name = ItemDBClient::instance().getItemInfo((total >> 16) & 0xFFFF)->sName;
  return formatPrompt(out, {name, static_cast<int32_t>(total & 0xFFFF)});
}

void Item::formatValue(int32_t value, std::string& out) {
  // Shows the amount and leaves out the id, so 0x03E90002 is written as "2". The cast to unsigned
  // comes first because a large id makes the int32_t negative.
  out = std::to_string(static_cast<uint32_t>(value) & 0xFFFF);
}

bool Buff::checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) {
  if (character == nullptr || count < 1) return false;
  luabind::object answer;
  // The script receives the buff id from the upper half and the total stacks needed. That total
  // may exceed 0xFFFF, as it is passed separately and not packed back beside the id.
  if (!CallDotted("lua_buffer.checkStackByID", "[Buff::checkBeforePay]", answer,
                  character->scriptObject(), (value >> 16) & 0xFFFF,
                  held(int64_t{value & 0xFFFF} * count)))
    return false;
  // Only a real Lua boolean true passes; a nil or a number such as 1 counts as refusal.
  return luabind::type(answer) == LUA_TBOOLEAN && luabind::object_cast<bool>(answer);
}

int32_t Buff::getIcon(uint32_t value) {
  int32_t icon = -1;
  if (!CallDottedNumber("lua_buffer.getBuffIcon", "[Buff::getIcon]", icon, (value >> 16) & 0xFFFF))
    return -1;
  return icon;
}

bool Buff::getPromptString(uint32_t total, std::string& out) {
  // Looked up before the script call, so a kind without configuration does not ask for a name that
  // could not be used.
  if (TradeConfigClient::getInstance().find(getType()) == nullptr) return false;
  std::string name;
  if (!CallDottedText("lua_buffer.getBuffName", "[Buff::getPromptString]", name,
                      (total >> 16) & 0xFFFF))
    return false;
  return formatPrompt(out, {name, static_cast<int32_t>(total & 0xFFFF)});
}

void Buff::formatValue(int32_t value, std::string& out) {
  out = std::to_string(static_cast<uint32_t>(value) & 0xFFFF);
}

}  // namespace pricefunc

namespace conditionfunc {

bool ReputationRand::isOK(const TradeCharacter* character, uint32_t value) {
  if (character == nullptr) return false;
  // The upper half names the reputation and the lower half the least rank: 0x00070003 needs rank 3
  // or better in reputation 7. The rank is compared as signed, so a negative one fails.
  return character->reputationRank(static_cast<uint16_t>(value >> 16)) >=
         static_cast<int32_t>(value & 0xFFFF);
}

bool ReputationRand::getString(uint32_t value, std::string& out) {
  return CallDottedText("REPUTATION.getReputationConditionString", "[ReputationRand::getString]",
                        out, value >> 16, value & 0xFFFF);
}

bool PeerageLevel::isOK(const TradeCharacter* character, uint32_t value) {
  if (character == nullptr) return false;
  bool met = false;
  // Two things must hold: the call succeeded and the script answered yes. The value goes to the
  // script whole, without being split into halves.
  return CallDottedBool("Peerage.checkPeerage", "[PeerageLevel::isOK]", met,
                        character->scriptObject(), value) &&
         met;
}

bool PeerageLevel::getString(uint32_t value, std::string& out) {
  return CallDottedText("Peerage.makeConditionString", "[PeerageLevel::getString]", out, true,
                        value);
}

}  // namespace conditionfunc

// --- managers --------------------------------------------------------------

PriceFuncManager& PriceFuncManager::getInstance() {
  static PriceFuncManager manager;
  return manager;
}

// The keys are the type bytes found in goods records, and must match each kind's getType, which is
// used to find its configuration. Types 3 and 4 pack an id into the value; another such kind also
// needs adding to the test in ClientGoods::checkBeforePay.
PriceFuncManager::PriceFuncManager() {
  kinds_[1] = std::make_unique<pricefunc::GuildContribution>();
  kinds_[2] = std::make_unique<pricefunc::Gold>();
  kinds_[3] = std::make_unique<pricefunc::Buff>();
  kinds_[4] = std::make_unique<pricefunc::Item>();
  kinds_[5] = std::make_unique<pricefunc::Token>();
  kinds_[6] = std::make_unique<pricefunc::TeachValue>();
  kinds_[7] = std::make_unique<pricefunc::BattleValue>();
  kinds_[8] = std::make_unique<pricefunc::Honor>();
}

// Unknown types are logged and give null. That includes 0, the mark of an empty place, so callers
// skip it before asking. The manager keeps ownership of the returned object.
PriceFunc* PriceFuncManager::getPriceFunc(int32_t type) {
  const auto found = kinds_.find(type);
  if (found != kinds_.end()) return found->second.get();
  orvix::kernel::LogError("[PriceFuncManager::getPriceFunc] invalid type<%d>\r\n", type);
  return nullptr;
}

ConditionFuncManager& ConditionFuncManager::getInstance() {
  static ConditionFuncManager manager;
  return manager;
}

// These keys are a numbering of their own, matched against the type byte of a goods condition and
// not against price types.
ConditionFuncManager::ConditionFuncManager() {
  kinds_[38] = std::make_unique<conditionfunc::ReputationRand>();
  kinds_[42] = std::make_unique<conditionfunc::PeerageLevel>();
}

ConditionFunc* ConditionFuncManager::getConditionFunc(int32_t type) {
  const auto found = kinds_.find(type);
  if (found != kinds_.end()) return found->second.get();
  orvix::kernel::LogError("[ConditionFuncManager::getConditionFunc] invalid type<%d>\r\n", type);
  return nullptr;
}

// --- goods entries -----------------------------------------------------------

void ClientGoods::setGoodsData(const uint8_t* record) {
  if (record == nullptr) {
    orvix::kernel::LogError("[ClientGoods::setGoodsData] pGoods is NULL\r\n");
    return;
  }
  // The caller must provide at least 34 bytes, as no length comes with the pointer. The id takes
  // bytes 0 to 3, one carried byte follows, and the time limit takes 5 to 8.
  goodsId_ = readLittle(record, 4);
  unused_ = record[4];
  timeLimit_ = static_cast<int32_t>(readLittle(record + 5, 4));
  for (int i = 0; i < kPricePlaces; ++i) {
    // A place is a type byte followed by a four-byte value, so place 2 lies at bytes 19 to 23. The
    // condition begins at 29, which leaves room for exactly four places.
    prices_[i].type = record[9 + 5 * i];
    prices_[i].value = readLittle(record + 10 + 5 * i, 4);
  }
  condition_.type = record[29];
  condition_.value = readLittle(record + 30, 4);
}

// The exact reverse of setGoodsData, with the same offsets; a change to one needs the same change
// in the other. The byte in unused_ is written back so that a record survives the round trip
// unchanged.
std::array<uint8_t, ClientGoods::kRecordBytes> ClientGoods::goodsData() const {
  std::array<uint8_t, kRecordBytes> record{};
  writeLittle(record.data(), goodsId_, 4);
  record[4] = unused_;
  writeLittle(record.data() + 5, static_cast<uint32_t>(timeLimit_), 4);
  for (int i = 0; i < kPricePlaces; ++i) {
    record[9 + 5 * i] = prices_[i].type;
    writeLittle(record.data() + 10 + 5 * i, prices_[i].value, 4);
  }
  record[29] = condition_.type;
  writeLittle(record.data() + 30, condition_.value, 4);
  return record;
}

bool ClientGoods::checkCondition(const TradeCharacter* character, bool show) {
  // Type 0 means goods without a condition, which pass whoever the character is. An unknown type
  // is refused instead, so a bad record does not open the goods to everyone.
  if (condition_.type == 0) return true;
  ConditionFunc* kind = ConditionFuncManager::getInstance().getConditionFunc(condition_.type);
  if (kind == nullptr) {
    orvix::kernel::LogError("[ClientGoods::checkCondition] invalid condition!<%d>\r\n",
                            condition_.type);
    return false;
  }
  if (kind->isOK(character, condition_.value)) return true;
  if (show) {
    std::string text;
    // The hint depends on the text being available; without it the refusal stands and is silent.
    if (kind->getString(condition_.value, text))
      StringRes::instance().ShowHintM("TRADE_CONDITION_FAILED", text);
  }
  return false;
}

// Every filled place must be payable. The loop ends at the first one that is not, so at most one
// hint appears, and it concerns the earliest failing place.
bool ClientGoods::checkBeforePay(const TradeCharacter* character, int32_t count, bool show) {
  for (int i = 0; i < kPricePlaces; ++i) {
    const Place& place = prices_[i];
    if (place.type == 0) continue;
    PriceFunc* kind = PriceFuncManager::getInstance().getPriceFunc(place.type);
    if (kind == nullptr) {
      orvix::kernel::LogError(
          "[ClientGoods::checkBeforePay] price not found! goods<%d> index<%d> Type<%d>\r\n",
          goodsId_, i, place.type);
      return false;
    }
    if (kind->checkBeforePay(character, place.value, count)) continue;
    if (show) {
      // Buff and item values hold an id above the amount, and a plain product would multiply the
      // id as well. Their total is therefore made with packedTotalOf, which getPromptString of
      // those kinds takes apart again.
      const bool packed = kind->getType() == 3 || kind->getType() == 4;
      const uint32_t total = packed ? PriceFunc::packedTotalOf(place.value, count)
                                    : static_cast<uint32_t>(PriceFunc::totalOf(place.value, count));
      std::string text;
      if (kind->getPromptString(total, text))
        StringRes::instance().ShowHintM("TRADE_PRICE_FAILED", text);
    }
    return false;
  }
  return true;
}

}  // namespace cvdata
