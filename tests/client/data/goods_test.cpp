// Shop goods over generated records, trade_config.xml, item and string
// tables, a script fixture, a recording inventory and a test character.
#include "client/data/goods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "goods_fixture.h"
#include "script/lua_manager.h"

namespace cvdata::test {
namespace {

TEST_F(GoodsTest, RecordFieldsAndDefaults) {
  const ClientGoods empty;
  EXPECT_EQ(empty.goodsId(), 0u);
  EXPECT_EQ(empty.unused(), 0xFF);
  EXPECT_EQ(empty.getStock(), -1);
  EXPECT_EQ(empty.getSlot(), -1);
  EXPECT_TRUE(empty.hasStock());

  TestGoods record;
  // Four different bytes, so a wrong byte order would show in the id. The price values below start
  // at 0xA0B0C0D0, past INT32_MAX, and must come back unsigned.
  record.id = 0x01020304;
  record.unused = 7;
  record.timeLimit = -3600;
  for (int i = 0; i < 4; ++i) {
    record.priceType[i] = static_cast<uint8_t>(i + 1);
    record.priceValue[i] = 0xA0B0C0D0u + i;
  }
  record.conditionType = 38;
  // A packed value: reputation 7 in the upper 16 bits, the wanted rank 3 in the lower 16.
  record.conditionValue = (7u << 16) | 3;
  const std::string bytes = goodsRecord(record);
  ClientGoods entry;
  entry.setSlot(4);
  // Slot and stock are set before the record is loaded, since they are no part of it: loading must
  // leave slot 4 and stock 0 alone, and a stock of 0 makes hasStock() false.
  entry.setStock(0);
  entry.setGoodsData(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(entry.goodsId(), 0x01020304u);
  EXPECT_EQ(entry.unused(), 7);
  EXPECT_EQ(entry.timeLimit(), -3600);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entry.price(i).type, i + 1);
    EXPECT_EQ(entry.price(i).value, 0xA0B0C0D0u + i);
  }
  EXPECT_EQ(entry.condition().type, 38);
  EXPECT_EQ(entry.condition().value, (7u << 16) | 3);
  EXPECT_EQ(entry.getSlot(), 4);  // stock and slot stay
  EXPECT_FALSE(entry.hasStock());
  // Writing the entry out again must give the same bytes, which also covers the fields that are
  // not compared one by one above.
  const auto back = entry.goodsData();
  EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
  // A null record is logged and leaves the entry as it was, so the earlier id is still there.
  entry.setGoodsData(nullptr);
  EXPECT_EQ(entry.goodsId(), 0x01020304u);
  EXPECT_TRUE(logged("[ClientGoods::setGoodsData] pGoods is NULL\r\n"));
}

TEST_F(GoodsTest, FreeEntriesPassAndANullCharacterFails) {
  ClientGoods free;
  EXPECT_TRUE(free.checkCondition(&user, true));
  EXPECT_TRUE(free.checkBeforePay(&user, 1, true));
  EXPECT_TRUE(free.checkBeforePay(nullptr, 1, true));  // nothing to pay
  for (uint8_t type = 1; type <= 8; ++type)
    EXPECT_FALSE(priced(type, 1).checkBeforePay(nullptr, 1, false)) << int{type};
  TestGoods conditioned;
  conditioned.conditionType = 42;
  conditioned.conditionValue = 5;
  EXPECT_FALSE(goods(conditioned).checkCondition(nullptr, false));
  EXPECT_TRUE(goods(conditioned).checkCondition(&user, true));
  // A kind without a configured text fails without a hint.
  EXPECT_FALSE(priced(8, 1).checkBeforePay(nullptr, 1, true));
  // The failures so far either ran with hints off or had no configured text, so the single hint
  // checked next can come only from the glory price.
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(priced(1, 1).checkBeforePay(nullptr, 1, true));
  EXPECT_EQ(hints(), std::vector<std::string>{"cannot pay: glory 1"});
}

// The discount lowers what is asked, not what the hint names. 100 with a discount of 0.25 is 75 a
// unit, so three need 225 and 224 fails.
TEST_F(GoodsTest, MoneyWithTheShopDiscount) {
  struct Case {
    uint8_t type;
    uint32_t value;
    float discount;
    int32_t count;
    int64_t money, tokens;
    bool passes;
  };
  // Type 5 spends tokens first: 50 x 2 is 100, which 30 tokens and 70 money cover but 30 and 69 do
  // not. A discount of 2 counts as 1, so the goods cost nothing; NaN and -1 leave a price that 99
  // cannot pay.
  const Case cases[] = {
      {2, 100, 0.25f, 3, 224, 0, false},
      {2, 100, 0.25f, 3, 225, 0, true},
      {2, 100, 0.0f, 3, 300, 0, true},
      {2, 100, 0.0f, 3, 299, 0, false},
      {5, 50, 0.0f, 2, 70, 30, true},
      {5, 50, 0.0f, 2, 69, 30, false},
      {5, 50, 0.0f, 2, 0, 100, true},
      // A discount outside 0..1 or not a number is held.
      {2, 100, std::numeric_limits<float>::quiet_NaN(), 1, 99, 0, false},
      {2, 100, 2.0f, 1, 0, 0, true},
      {2, 100, -1.0f, 1, 99, 0, false},
  };
  for (const Case& c : cases) {
    user.discount = c.discount;
    money = c.money;
    tokens = c.tokens;
    EXPECT_EQ(priced(c.type, c.value).checkBeforePay(&user, c.count, false), c.passes)
        << int{c.type} << " " << c.value << " " << c.discount << " " << c.money;
  }
  // The loop has recorded needs of its own, so they are dropped before the one request of 225 is
  // checked.
  needs.clear();
  user.discount = 0.25f;
  money = 0;
  priced(2, 100).checkBeforePay(&user, 3, true);
  EXPECT_EQ(needs, std::vector<int32_t>{225});
  std::string moneyText;
  StringRes::instance().getMoneyString(300, moneyText, 14);
  // The hint shows the listed price, 100 x 3 = 300, although 225 was asked of the inventory.
  EXPECT_EQ(hints(), std::vector<std::string>{"cannot pay: gold! " + moneyText});
}

// Needs past 32 bits are held at INT32_MAX, never wrapped into a small or
// negative need; a count below 1 pays nothing and fails.
TEST_F(GoodsTest, LargeNeedsAreHeldAndCountsBelowOneFail) {
  // One short of the held need: 0x7FFFFFFF x 3 is far past 32 bits and is asked as INT32_MAX,
  // which this money just fails to reach.
  money = INT32_MAX - 1;
  EXPECT_FALSE(priced(2, 0x7FFFFFFF).checkBeforePay(&user, 3, false));
  EXPECT_EQ(needs.back(), INT32_MAX);
  money = 0;
  // Read as a signed 32-bit number this price would be negative and pass with no money. In the
  // same way 0x40000000 x 4 would wrap to 0 and pass against the battle value of 40.
  EXPECT_FALSE(priced(2, 0x80000000u).checkBeforePay(&user, 1, false));
  EXPECT_FALSE(priced(5, 0x80000001u).checkBeforePay(&user, 2, false));
  EXPECT_FALSE(priced(7, 0x40000000u).checkBeforePay(&user, 4, false));  // battle value 40
  // Enough money for a price of 1, so it is the count that fails the money kinds. needs stays
  // empty because the count is refused before the inventory is asked.
  money = 1000;
  needs.clear();
  for (int32_t count : {0, -1, INT32_MIN}) {
    for (uint8_t type = 1; type <= 8; ++type)
      EXPECT_FALSE(priced(type, 1).checkBeforePay(&user, count, false))
          << int{type} << " " << count;
  }
  EXPECT_TRUE(needs.empty());
  EXPECT_EQ(PriceFunc::totalOf(0xFFFFFFFFu, INT32_MAX), INT32_MAX);
  EXPECT_EQ(PriceFunc::totalOf(10, 5), 50);
  // The result is one past INT32_MAX, so the unit price must be carried in a type that reaches
  // further than int32_t.
  EXPECT_EQ(PriceFunc::discountedUnit(0.5f, 0xFFFFFFFFu), 2147483648);
}

TEST_F(GoodsTest, ItemsAndBuffs) {
  ores = 9;
  // Item 1234 in the upper half and 2 in the lower, so buying five needs 10 pieces: 9 fail and 10
  // pass.
  ClientGoods ore = priced(4, (1234u << 16) | 2);
  EXPECT_FALSE(ore.checkBeforePay(&user, 5, true));
  ores = 10;
  EXPECT_TRUE(ore.checkBeforePay(&user, 5, true));
  // The count part of the failure text is held at 0xFFFF, so the id stays.
  ores = 0;
  // 0x8000 x 3 is 0x18000, which does not fit in 16 bits. Added unheld it would carry into the
  // upper half and the text would name item 1235.
  EXPECT_FALSE(priced(4, (1234u << 16) | 0x8000).checkBeforePay(&user, 3, true));
  EXPECT_EQ(hints(),
            (std::vector<std::string>{"cannot pay: item Ore x10", "cannot pay: item Ore x65535"}));
  EXPECT_EQ(PriceFunc::packedTotalOf((1234u << 16) | 0x8000, 3), (1234u << 16) | 0xFFFF);

  // Three stacks a unit: two units make 6, the most the script allows, and three make 9.
  EXPECT_TRUE(priced(3, (9u << 16) | 3).checkBeforePay(&user, 2, false));
  EXPECT_FALSE(priced(3, (9u << 16) | 3).checkBeforePay(&user, 3, false));
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The script's answer must be a real boolean. Lua would take the number 1 as true, but the check
  // counts it as a failure, as it does a script error.
  ASSERT_EQ(luaL_dostring(L, "lua_buffer.checkStackByID = function() return 1 end"), 0);
  EXPECT_FALSE(priced(3, (9u << 16) | 3).checkBeforePay(&user, 1, false));  // not a boolean
  ASSERT_EQ(luaL_dostring(L, "lua_buffer.checkStackByID = function() error('b') end"), 0);
  EXPECT_FALSE(priced(3, (9u << 16) | 3).checkBeforePay(&user, 1, false));
  EXPECT_TRUE(loggedPrefix("[LUA]error occurred when call [Buff::checkBeforePay]. bug: "));

  PriceFuncManager& kinds = PriceFuncManager::getInstance();
  // The item kind takes its icon from the item table and the buff kind from the script, 9 x 2 =
  // 18, rather than the configured 14 and 13. The money kind uses the configured 12.
  EXPECT_EQ(kinds.getPriceFunc(4)->getIcon((1234u << 16) | 2), 321);
  EXPECT_EQ(kinds.getPriceFunc(3)->getIcon(9u << 16), 18);
  EXPECT_EQ(kinds.getPriceFunc(2)->getIcon(5), 12);
  EXPECT_EQ(kinds.getPriceFunc(5)->getIcon(5), -1);  // configured without an icon
  EXPECT_EQ(kinds.getPriceFunc(8)->getIcon(5), -1);  // not configured
  std::string out = "kept";
  // A kind without a prompt returns false and leaves the caller's string alone.
  EXPECT_FALSE(kinds.getPriceFunc(8)->getPromptString(5, out));
  EXPECT_EQ(out, "kept");
  // The item kind prints just the lower 16 bits, the count 7, while the glory kind prints the
  // whole value with its sign.
  kinds.getPriceFunc(4)->formatValue((1234 << 16) | 7, out);
  EXPECT_EQ(out, "7");
  kinds.getPriceFunc(1)->formatValue(-5, out);
  EXPECT_EQ(out, "-5");
  EXPECT_TRUE(kinds.getPriceFunc(2)->isMoney());
  EXPECT_TRUE(kinds.getPriceFunc(5)->isMoney());
  EXPECT_FALSE(kinds.getPriceFunc(4)->isMoney());
  for (int32_t type = 1; type <= 8; ++type) EXPECT_EQ(kinds.getPriceFunc(type)->getType(), type);
}

// Each kind compares unit value times count with one number from the scripts, and having exactly
// enough passes: 100 x 5 meets the glory of 500, 20 x 2 the battle value of 40.
TEST_F(GoodsTest, AmountKinds) {
  EXPECT_TRUE(priced(1, 100).checkBeforePay(&user, 5, false));  // glory 500
  EXPECT_FALSE(priced(1, 100).checkBeforePay(&user, 6, false));
  EXPECT_TRUE(priced(6, 30).checkBeforePay(&user, 1, false));  // teaching 30
  EXPECT_FALSE(priced(6, 31).checkBeforePay(&user, 1, false));
  EXPECT_TRUE(priced(7, 20).checkBeforePay(&user, 2, false));  // battle value 40
  EXPECT_FALSE(priced(7, 20).checkBeforePay(&user, 3, false));
  EXPECT_TRUE(priced(8, 7).checkBeforePay(&user, 1, false));  // honour 7
  EXPECT_FALSE(priced(8, 8).checkBeforePay(&user, 1, false));
}

TEST_F(GoodsTest, UnknownKindsStopTheCheck) {
  TestGoods record;
  record.id = 66;
  record.priceType[0] = 9;
  record.priceValue[0] = 1;
  // A money price behind the unknown one. Had the check gone on, the inventory would have been
  // asked and needs would not be empty.
  record.priceType[1] = 2;
  EXPECT_FALSE(goods(record).checkBeforePay(&user, 1, true));
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[PriceFuncManager::getPriceFunc] invalid type<9>\r\n",
                "[ClientGoods::checkBeforePay] price not found! goods<66> index<0> Type<9>\r\n"}));
  EXPECT_TRUE(needs.empty());  // later places are not tested
  EXPECT_TRUE(shown_.empty());
  TestGoods condition;
  // 39 lies between the known kinds 38 and 42, so a range test on the type would not be enough to
  // reject it.
  condition.conditionType = 39;
  log_.clear();
  EXPECT_FALSE(goods(condition).checkCondition(&user, true));
  EXPECT_TRUE(logged("[ClientGoods::checkCondition] invalid condition!<39>\r\n"));
}

TEST_F(GoodsTest, ConditionKinds) {
  TestGoods record;
  record.conditionType = 38;
  record.conditionValue = (7u << 16) | 3;
  user.rank = 2;
  EXPECT_FALSE(goods(record).checkCondition(&user, true));
  user.rank = 3;
  EXPECT_TRUE(goods(record).checkCondition(&user, true));
  record.conditionType = 42;
  record.conditionValue = 6;
  EXPECT_FALSE(goods(record).checkCondition(&user, true));
  // Two hints for three checks, since the passing one shows nothing. The text comes from the
  // scripts and is set into the "not met: %s" string.
  EXPECT_EQ(hints(), (std::vector<std::string>{"not met: rep7>=3", "not met: true:6"}));
}

TEST_F(GoodsTest, TradeConfigurationFile) {
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  // The unreadable b and the missing a both come out as 0, and the second color_n element does not
  // replace the first.
  EXPECT_EQ(config.getColorN(), (TradeConfigClient::Colour{200, 10, 0, 0}));
  EXPECT_EQ(config.getColorY(), (TradeConfigClient::Colour{20, 210, 30, 255}));
  ASSERT_NE(config.find(2), nullptr);
  EXPECT_EQ(config.find(2)->icon, 12);  // kept from the first element
  EXPECT_EQ(config.find(2)->prompt, "gold! %s");
  EXPECT_EQ(config.find(5)->icon, -1);
  EXPECT_EQ(config.prices().size(), 6u);

  remove("trade_config.xml");
  // The constructor reads the file, so a fresh object sees the folder as it is now. Without a file
  // both colours stay at {1, 0, 0, 0} and there are no prices.
  TradeConfigClient missing;
  EXPECT_EQ(missing.getColorN(), (TradeConfigClient::Colour{1, 0, 0, 0}));
  EXPECT_EQ(missing.getColorY(), (TradeConfigClient::Colour{1, 0, 0, 0}));
  EXPECT_TRUE(missing.prices().empty());
  EXPECT_TRUE(
      logged("[TradeConfigClient::load]Create failed, open /data/config/trade_config.xml "
             "failed\n"));
  write("trade_config.xml", "<other/>");
  TradeConfigClient rootless;
  EXPECT_TRUE(rootless.prices().empty());
  EXPECT_TRUE(logged("[TradeConfigClient::load]no root item. \n"));
}

// Prompts come from a downloaded file: a conversion that does not match
// its kind's values is written as it stands, and the text stays below the
// prompt buffer.
TEST_F(GoodsTest, DataPromptsAreCheckedAndBounded) {
  TradeConfigClient::getInstance();  // read before the file changes
  write("trade_config.xml",
        "<root><price id=\"4\" prompt=\"%d %s %n %s\"/>"
        "<price id=\"1\" prompt=\"" +
            std::string(2000, 'p') + "%d\"/></root>");
  const TradeConfigClient config;
  ASSERT_NE(config.find(4), nullptr);
  // The process-wide configuration is the one the kinds read.
  EXPECT_EQ(TradeConfigClient::getInstance().find(4)->prompt, "item %s x%d");
  std::string text;
  // The first conversion is %d but the first value is a string, so nothing is filled in and even
  // the later %s stay as written.
  FormatChecked(text, PriceFunc::kPromptBytes - 1, config.find(4)->prompt.c_str(), {"Ore", 10});
  EXPECT_EQ(text, "%d %s %n %s");
  FormatChecked(text, PriceFunc::kPromptBytes - 1, config.find(1)->prompt.c_str(), {5});
  EXPECT_EQ(text.size(), PriceFunc::kPromptBytes - 1);
}

TEST_F(GoodsTest, ClassExtensionValues) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Refers to the same Lua table as the global, so the functions replaced further down are also
  // seen through this object.
  const luabind::object actor = LuaManager::getInstance()->getGlobals()["ACTOR"];
  // A number no script here returns, so a failed call that still wrote to value would be noticed.
  int32_t value = -9;
  EXPECT_TRUE(getClassExtXValue(actor, "HONOR", value));
  EXPECT_EQ(value, 7);
  value = -9;
  EXPECT_FALSE(getClassExtXValue(actor, "RACE", value));  // nil
  EXPECT_EQ(value, -9);
  EXPECT_FALSE(
      getClassExtXValue(LuaManager::getInstance()->getGlobals()["PLAYER"], "HONOR", value));
  EXPECT_TRUE(
      logged("[getClassExtXValue -- funcGetClassExtValue]: nObjType(0) is not function! \r\n"));
  EXPECT_FALSE(getClassExtXValue(luabind::object(), "HONOR", value));
  ASSERT_EQ(luaL_dostring(L, "ACTOR.funcGetClassExtValue = function() error('e') end"), 0);
  EXPECT_FALSE(getClassExtXValue(actor, "HONOR", value));
  EXPECT_EQ(value, -9);
  // 0/0 is NaN, whose conversion to an integer C++ leaves undefined. The call succeeds with a
  // defined 0 instead.
  ASSERT_EQ(luaL_dostring(L, "ACTOR.funcGetClassExtValue = function() return 0/0 end"), 0);
  EXPECT_TRUE(getClassExtXValue(actor, "HONOR", value));
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace cvdata::test
