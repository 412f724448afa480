// The goods price check: a 34-byte goods record, the count, the player's
// money, tokens, item count, shop discount and the amounts the scripts
// answer (buff stacks allowed, guild contribution, teaching value, battle
// value, honour) come from the input. Oracle: checkBeforePay equals a
// reference model of the rules worked in 128 bits (needs held at the
// 32-bit limit, a count below 1 failing every priced place, the discount
// held to 0..1 and 0 for a NaN); the run has no undefined behaviour.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/data/goods.h"
#include "data_folder_fuzz.h"
#include "script/lua_manager.h"

namespace {

using Wide = __int128;

// 82 bytes in all. After the 34-byte record come the count at 0, money at 4, tokens at 12, items
// at 20, the discount's bits at 24 and five limits from 28.
constexpr size_t kInput = 34 + 4 + 8 + 8 + 4 + 4 + 5 * 4;

// Its script objects are the globals PLAYER and ACTOR, so kScripts must have run before a price
// check uses them.
class FuzzCharacter : public cvdata::TradeCharacter {
 public:
  float shopDiscount() const override { return discount; }
  uint32_t databaseId() const override { return 1; }
  int32_t reputationRank(uint16_t) const override { return 0; }
  luabind::object scriptObject() const override { return global("PLAYER"); }
  luabind::object actorTable() const override { return global("ACTOR"); }
  float discount = 0.0f;

 private:
  static luabind::object global(const char* name) {
    return LuaManager::getInstance()->getGlobals()[name];
  }
};

// The functions read LIMITS when they are called, so refilling that table is enough to change
// their answers for each input. Its slots 1 to 5 match limits[0] to limits[4] of Player.
constexpr const char* kScripts = R"lua(
PLAYER = {}
LIMITS = { 0, 0, 0, 0, 0 }
ACTOR = { funcGetClassExtValue = function(self, key)
  if key == 'BATTLE_VALUE' then return LIMITS[4] end
  return LIMITS[5]
end }
lua_buffer = { checkStackByID = function(who, id, stacks) return stacks <= LIMITS[1] end }
Sociality = {
  getGuildMemberGlory = function() return LIMITS[2] end,
  getPlayerTeachValue = function() return LIMITS[3] end,
}
)lua";

// Each byte is widened to 64 bits before the shift, so the eighth byte does not overflow. Bytes 2C
// 01 with width 2 give 300.
uint64_t little(const uint8_t* at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint64_t{at[i]} << (8 * i);
  return value;
}

// The product cannot overflow in 128 bits, and only then is it capped: 3,000,000,000 times 2
// becomes 2,147,483,647.
Wide needOf(Wide unit, int32_t count) { return std::min<Wide>(unit * count, INT32_MAX); }

struct Player {
  int64_t money, tokens;
  int32_t items;
  float discount;
  int32_t limits[5];  // buff stacks, glory, teaching, battle value, honour
};

// Judges one price place. A count below 1 fails before the type is looked at, so needOf never sees
// a negative count, and an unknown type is never payable.
bool modelPays(uint8_t type, uint32_t value, int32_t count, const Player& p) {
  if (count < 1) return false;
  switch (type) {
    case 2:
    case 5: {
      // NaN is replaced before the clamp, since comparisons with it would not order it.
      double d = std::isnan(p.discount) ? 0.0 : static_cast<double>(p.discount);
      d = std::min(1.0, std::max(0.0, d));
      // Rounding is half up and per unit, before the multiplication: value 10 at discount 0.25
      // costs 8, so three cost 24, not 23.
      const Wide need =
          needOf(static_cast<Wide>(static_cast<int64_t>((1.0 - d) * value + 0.5)), count);
      if (type == 2) return p.money >= need;
      // Tokens pay first and money covers the rest: a need of 24 with 10 tokens asks for 14 money.
      // The subtraction is done in 128 bits, so extreme token values cannot overflow.
      return p.tokens >= need || p.money >= need - p.tokens;
    }
    // Only the low 16 bits are the amount here and in type 3; the upper half has no effect on the
    // model.
    case 4: return p.items >= needOf(value & 0xFFFF, count);
    // The comparison runs the other way from the rest: the amount must not exceed the limit, as in
    // checkStackByID.
    case 3: return needOf(value & 0xFFFF, count) <= p.limits[0];
    case 1: return p.limits[1] >= needOf(value, count);
    case 6: return p.limits[2] >= needOf(value, count);
    case 7: return p.limits[3] >= needOf(value, count);
    case 8: return p.limits[4] >= needOf(value, count);
    default: return false;
  }
}

// Shared by the model and the inventory callbacks. Those are installed once, so they must look up
// the current values here on each call.
Player& player() {
  static Player current{};
  return current;
}

void setUp() {
  static FuzzDataFolder folder;
  static const bool ready = [] {
    if (!folder.mount("/fuzzgoods")) return false;
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    if (L == nullptr || luaL_dostring(L, kScripts) != 0) return false;
    cvdata::TradeInventory& inventory = cvdata::GetTradeInventory();
    // With tokensFirst this follows the model's rule for type 5, without it the rule for type 2.
    inventory.checkMoneyEnough = [](int32_t need, bool tokensFirst) {
      const Player& p = player();
      if (tokensFirst && p.tokens >= need) return true;
      return Wide{p.money} >= Wide{need} - (tokensFirst ? Wide{p.tokens} : Wide{0});
    };
    inventory.getItemCount = [](uint32_t) { return player().items; };
    return true;
  }();
  if (!ready) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUp();
  if (size < kInput) return 0;
  cvdata::ClientGoods goods;
  goods.setGoodsData(data);
  const uint8_t* at = data + 34;
  const auto count = static_cast<int32_t>(little(at, 4));
  Player& p = player();
  p.money = static_cast<int64_t>(little(at + 4, 8));
  p.tokens = static_cast<int64_t>(little(at + 12, 8));
  p.items = static_cast<int32_t>(little(at + 20, 4));
  const uint32_t discountBits = static_cast<uint32_t>(little(at + 24, 4));
  // Copying the bits lets through every float pattern, NaN and infinities included.
  std::memcpy(&p.discount, &discountBits, sizeof p.discount);
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "LIMITS");
  for (int i = 0; i < 5; ++i) {
    p.limits[i] = static_cast<int32_t>(little(at + 28 + 4 * i, 4));
    lua_pushnumber(L, p.limits[i]);
    // The pushed number is on top, so the table is at -2; the store pops the number, and Lua's
    // slots start at 1.
    lua_rawseti(L, -2, i + 1);
  }
  lua_pop(L, 1);
  FuzzCharacter user;
  user.discount = p.discount;

  bool expected = true;
  for (int i = 0; i < cvdata::ClientGoods::kPricePlaces && expected; ++i) {
    // Places are five bytes apart, a type byte from offset 9 and then a 32-bit value, so the
    // second place has its type at 14 and its value at 15. Type 0 is an empty place and costs
    // nothing, so a record with no prices passes even with a count below 1.
    const uint8_t type = data[9 + 5 * i];
    if (type == 0) continue;
    expected = modelPays(type, static_cast<uint32_t>(little(data + 10 + 5 * i, 4)), count, p);
  }
  const int top = lua_gettop(L);
  if (goods.checkBeforePay(&user, count, false) != expected) std::abort();
  bool anyPrice = false;
  for (int i = 0; i < cvdata::ClientGoods::kPricePlaces; ++i) anyPrice |= goods.price(i).type != 0;
  // Without a player, the check must succeed exactly when no place has a price; equality with
  // anyPrice is therefore the failure.
  if (goods.checkBeforePay(nullptr, count, false) == anyPrice) std::abort();
  // Both calls, with and without a player, must leave the Lua stack at its earlier height, or it
  // would grow from input to input.
  if (lua_gettop(L) != top) std::abort();
  // The record must also come back byte for byte, unchanged by the checks.
  const auto back = goods.goodsData();
  if (std::memcmp(back.data(), data, back.size()) != 0) std::abort();
  return 0;
}
