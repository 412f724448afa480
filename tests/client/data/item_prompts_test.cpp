// The tooltip variants over the tooltip fixture: recipe texts and the
// pending product they leave, the personal part of an instance, the whole
// instance tooltip with its stall price, the sell, sale, purchase and type
// tooltips, titles, and the sell value of an instance. Expected lines are
// typed from the builders' order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "tooltip_fixture.h"
#include "zephrin/item.h"
#include "zephrin/item_script.h"
#include "zephrin/server_clock.h"

namespace cvdata::test {
namespace {

// The text for an amount of 100: a hundred copper make one silver, and the copper part is still
// written when it is 0. Each number is followed by its coin's icon tag.
constexpr const char* kMoney100 = "1[^g=silvercoin^d=14,14][^]0[^g=coppercoin^d=14,14][^]";

// Adds to the fixture's strings instead of replacing them, because the tooltip bodies still need
// those. The texts are short and differ from each other, so an expected line shows which key was
// used.
std::vector<XmlElement> promptStrings() {
  std::vector<XmlElement> strings = tooltipStrings();
  const std::vector<XmlElement> more = {
      stringEntry("RECIPE_MATERIAL", "mat:"),
      stringEntry("DIVISION_SYMBOL", ","),
      stringEntry("RECIPE_PRODUCT", "makes "),
      stringEntry("RECIPE_PRODUCT_MORE", " and more"),
      stringEntry("STRING_ITEM_SIGN", "signed %s"),
      stringEntry("STRING_ITEM_CREATOR", "made by %s"),
      stringEntry("ITEM_UNIDENTIFY", "unidentified"),
      stringEntry("ITEM_LEVEL", "level %d"),
      stringEntry("STRING_ITEM_SELLPRICE", "sell %s"),
      stringEntry("STRING_ITEM_SELLPRICE_N", "sell %d for %s"),
      stringEntry("STRING_ITEM_FREEZE_TIME_DAILY", "frozen %s"),
      stringEntry("STRING_ITEM_FREEZE_TIME_ONLINE", "frozen online %s"),
      stringEntry("STRING_ITEM_REMAIN_TIME_DAILY", "left %s"),
      stringEntry("STRING_ITEM_REMAIN_TIME_ONLINE", "left online %s"),
      stringEntry("STRING_LUCK_PEOPLE", "luck of %s"),
      stringEntry("STRING_STALLITEM_PRICE", "stall %s"),
      stringEntry("STRING_STALLITEM_PRICE_STACK", "stall %d for %s"),
      stringEntry("STRING_SALEITEM_PRICE", "sale %s"),
      stringEntry("STRING_ITEM_TIME_LIMITE", "limit %s"),
      stringEntry("STRING_ITEM_TIME_LIMITE_online", "limit online %s"),
      stringEntry("STRING_HOUR", "h"),
      stringEntry("STRING_DAY", "d"),
      stringEntry("STRING_DISPEL", "dispel %d"),
  };
  strings.insert(strings.end(), more.begin(), more.end());
  return strings;
}

// The scripts' side: calls of MakeItemExtraNeedByID are recorded in
// "made"; the score, luck and title time answer what the test sets.
constexpr const char* kPromptScripts = R"lua(
made = {}
ItemManager.MakeItemExtraNeedByID = function(id, rarity)
  made[#made + 1] = tostring(id) .. '/' .. tostring(rarity)
end
ItemManager.getEquipScoreStr = function(item)
  if item == nil then return 'score of type' end
  return 'score ' .. item._nID
end
ItemManager.getItemLuckPeople = function() return luck end
PROFESSION = { exp2Level = function(id, exp) return math.floor(exp / 10) end }
Buffer = { getTitleTime = function(id) return 'time of ' .. id end }
)lua";

// The sample recipe 201/5: four materials, products 0, 91 and 92 (the
// third is named), level 3 (exp 30), product rarity 4.
std::string recipeTable() {
  // The level isn't stored in the recipe: exp 30 becomes 3 through the script's exp2Level,
  // floor(30 / 10). product1 is left out, which is what makes the first product 0.
  return dataXml({{"recipe",
                   {{"id", "5"},
                    {"ProfessionType", "201"},
                    {"exp", "30"},
                    {"material1", "81"},
                    {"materialcount1", "1"},
                    {"material2", "82"},
                    {"materialcount2", "2"},
                    {"material3", "83"},
                    {"materialcount3", "3"},
                    {"material4", "84"},
                    {"materialcount4", "4"},
                    {"product2", "91"},
                    {"product3", "92"},
                    {"rare", "4"},
                    {"icon1", "1"},
                    {"icon2", "1"}}}});
}

// Fields not set here keep TestItem's defaults, so a test adds only the prices and counts its
// expected lines depend on.
TestItem plain(uint32_t id, const std::string& name, uint32_t type = 0x20000) {
  TestItem item;
  item.id = id;
  item.name = name;
  item.type = type;
  item.flags = 0x4;
  return item;
}

// A recipe book teaching 201/5.
TestItem recipeBook() {
  TestItem book = plain(80, "Book", 0x40000);
  // The pair beside this function number is the key of the recipe: x is the ProfessionType and y
  // the id in recipeTable().
  book.func[0] = 0x33;
  book.x[0] = 201;
  book.y[0] = 5;
  return book;
}

std::vector<TestItem> recipeItems() {
  return {plain(81, "Ash"),   plain(82, "Bark"),   plain(83, "Coal"), plain(84, "Dew"),
          plain(91, "Tonic"), plain(92, "Elixir"), recipeBook(),      sampleWeapon()};
}

// A tick source that never advances, so the server clock stays at the second it was started with
// and the remaining times come out exact.
uint32_t fixedTick() { return 5000; }

// Joins the tooltip builders to values a test can set. The hooks read level_ and money_ when they
// are called, so a change in the middle of a test applies to the next tooltip. cleared_ counts the
// calls that clear the extra prompt.
class ItemPromptsTest : public ItemTooltipTest {
 protected:
  void SetUp() override {
    ItemTooltipTest::SetUp();
    write("stringres.xml", dataXml(promptStrings()));
    // The strings are cleared again after the longer list is written, so that texts loaded before
    // it can't be used.
    StringRes::instance().clearStrings();
    write("ManufactureRecipe.xml", recipeTable());
    // This has to come after the base SetUp: the chunk assigns into the ItemManager table, which
    // must exist by then.
    run(kPromptScripts);
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    static bool registered = false;
    // The Lua state is shared by the tests in the process, so the class is registered only the
    // first time.
    if (!registered) zephrin::registerItemScript(L);
    registered = true;
    ItemTextWorld& world = GetItemTextWorld();
    world.professionLevel = [this](uint32_t type) { return type == 201 ? level_ : 0; };
    world.playerMoney = [this] { return money_; };
    world.clearItemExtraPrompt = [this] { ++cleared_; };
    // The server clock at 1000 seconds, standing still.
    clock_ = zephrin::serverClock();
    // The counter is process-wide. It was copied to clock_ before this line replaces it, so that
    // TearDown can put it back.
    zephrin::serverClock() = zephrin::SecondCounter(&fixedTick);
    zephrin::serverClock().start(1000);
  }
  void TearDown() override {
    zephrin::serverClock() = clock_;
    ItemTooltipTest::TearDown();
  }
  // Returns the recorded calls in order and empties the list, so each use sees only the calls
  // since the last one. Tests also call it just to discard what their preparation recorded. A call
  // without a rarity reads "92/nil".
  std::vector<std::string> made() {
    std::vector<std::string> calls;
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    lua_getglobal(L, "made");
    for (int i = 1;; ++i) {
      lua_rawgeti(L, -1, i);
      // Leaves the loop with the nil still on the stack. That is why two values are popped below:
      // the nil and the table.
      if (lua_isnil(L, -1)) break;
      calls.emplace_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 2);
    run("made = {}");
    return calls;
  }
  static std::vector<std::string> texts(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& line : lines) out.push_back(line.second);
    return out;
  }
  // The lines from the first one with the text on.
  static std::vector<Line> from(const std::vector<Line>& lines, const std::string& text) {
    // A text that isn't found fails the test but doesn't stop it; the caller goes on with an empty
    // list.
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].second == text) return {lines.begin() + static_cast<long>(i), lines.end()};
    ADD_FAILURE() << "no line " << text;
    return {};
  }
  // The body on a prompt whose colour is start.
  std::vector<Line> body(uint32_t id, uint32_t start = kDefault) {
    TooltipPrompt prompt;
    // Some lines are added before the builder sets a colour of its own and take the one the prompt
    // already has. To compare with a body that follows other lines, pass the colour those lines
    // ended with.
    prompt.colour = start;
    EXPECT_TRUE(
        table_.createItemPromptBase(table_.getItemInfo(id), &prompt, nullptr, nullptr, 0, -1));
    return prompt.lines;
  }

  // Equal to the level of the sample recipe, so a test that doesn't change it is exactly at the
  // required level.
  int32_t level_ = 3;
  uint32_t money_ = 0;
  int cleared_ = 0;
  zephrin::SecondCounter clock_;
};

// The escapes are the UTF-8 bytes of the multiplication sign. The fourth material starts on a new
// line with an indent, yet the whole text is one prompt line.
const std::string kMaterials =
    "mat:Ash\xC3\x97 1,Bark\xC3\x97 2,Coal\xC3\x97 3,\n         Dew\xC3\x97 4";

// The recipe needs level 3. With bySkill the colour depends on how far the player's level is above
// that: 3, 4 and 5 each have their own, and 6 has the same grey as 2, which is too low. Without
// bySkill the default is used, and keep overrides both by leaving the prompt's colour alone.
TEST_F(ItemPromptsTest, RecipeTextColoursMaterialsAndTheNamedProduct) {
  items(recipeItems());
  struct Case {
    int32_t level;
    bool bySkill;
    bool keep;
    uint32_t colour;
  };
  const Case cases[] = {
      {3, true, false, 0xFF8800FF}, {4, true, false, 0xFFFF00FF}, {5, true, false, 0x00FF00FF},
      {6, true, false, 0x888888FF}, {2, true, false, 0x888888FF}, {3, false, false, kDefault},
      {3, true, true, 0x12345678},  // the colour the prompt had
  };
  for (const Case& c : cases) {
    level_ = c.level;
    TooltipPrompt prompt;
    prompt.colour = 0x12345678;
    table_.addRecipeText(201, 5, &prompt, c.bySkill, c.keep, false);
    const std::vector<Line> expected = {{c.colour, kMaterials},
                                        {c.colour, "makes Elixir and more"}};
    EXPECT_EQ(prompt.lines, expected) << c.level << c.bySkill << c.keep;
    // The product is only noted here, because the last argument asks for no product tooltip. It
    // stays pending until a later call takes it.
    EXPECT_EQ(table_.pendingProduct(), 92);
  }
  // No product tooltip was built in the loop, so no script was asked to prepare an item and the
  // extra prompt was never cleared.
  EXPECT_TRUE(made().empty());
  EXPECT_EQ(cleared_, 0);

  // An unknown recipe adds nothing and leaves the pending product.
  TooltipPrompt prompt;
  table_.addRecipeText(201, 6, &prompt, true, false, true);
  table_.addRecipeText(202, 5, &prompt, true, false, true);
  EXPECT_TRUE(prompt.lines.empty());
  EXPECT_EQ(table_.pendingProduct(), 92);
}

TEST_F(ItemPromptsTest, RecipeTextWithTheProductTooltip) {
  items(recipeItems());
  TooltipPrompt prompt;
  table_.addRecipeText(201, 5, &prompt, false, false, true);
  ASSERT_GE(prompt.lines.size(), 8u);
  // Four empty lines separate the recipe text from the product's tooltip, so the product's icon is
  // at index 6 and its name at 7.
  EXPECT_EQ(texts({prompt.lines.begin(), prompt.lines.begin() + 6}),
            (std::vector<std::string>{kMaterials, "makes Elixir and more", "", "", "", ""}));
  EXPECT_EQ(prompt.lines[6].second.rfind("[^i=", 0), 0u);  // the product's icon
  // The product's body at the recipe's rarity 4: colour key 5.
  EXPECT_EQ(prompt.lines[7], (Line{colourOf(5), "[^f=charname^a=2]Elixir[^]"}));
  EXPECT_EQ(made(), std::vector<std::string>{"92/nil"});
  EXPECT_EQ(cleared_, 1);
}

// A recipe item's body names its recipe at once; the product tooltip then
// shows the product's body directly and clears the pending product.
TEST_F(ItemPromptsTest, ProductTooltipOfARecipeItem) {
  items(recipeItems());
  GetProfessionPoint().isRecipeLearned = [](uint16_t, uint16_t) { return false; };
  TooltipPrompt ownPrompt;
  ASSERT_TRUE(
      table_.createItemPromptBase(table_.getItemInfo(80), &ownPrompt, nullptr, nullptr, 0, -1));
  const std::vector<Line>& own = ownPrompt.lines;
  // The materials line must be at index 3: with the three lines before it removed, the rest of the
  // body starts there.
  EXPECT_EQ(from(own, kMaterials).size(), own.size() - 3);  // icon, name, type
  EXPECT_EQ(table_.pendingProduct(), 92);
  // Discards the calls recorded while the comparison prompt was built, so the next check sees only
  // those of the tooltip under test.
  made();

  TooltipPrompt prompt;
  ASSERT_TRUE(table_.createItemPromptWithProduct(table_.getItemInfo(80), &prompt));
  EXPECT_EQ(table_.pendingProduct(), -1);
  // The book is prepared first without a rarity, then its product with 2. The order matches the
  // two bodies in the prompt.
  EXPECT_EQ(made(), (std::vector<std::string>{"80/nil", "92/2"}));
  EXPECT_EQ(cleared_, 1);
  std::vector<Line> expected = own;
  // The product's body follows on the same prompt, so it starts with the colour the book's body
  // ended in, not with the default.
  const std::vector<Line> product = body(92, ownPrompt.colour);
  expected.insert(expected.end(), product.begin(), product.end());
  EXPECT_EQ(prompt.lines, expected);

  TooltipPrompt none;
  // Id 1 isn't in the table, so the record passed has nID 0. The builder answers false and adds
  // nothing.
  EXPECT_FALSE(table_.createItemPromptWithProduct(table_.getItemInfo(1), &none));
  EXPECT_TRUE(none.lines.empty());
  // The learned-recipe hook set above is process-wide; a fresh ProfessionPoint removes it for the
  // tests that follow.
  GetProfessionPoint() = ProfessionPoint{};
}

TEST_F(ItemPromptsTest, PurchaseTooltipTimeLimitsAndPriceLine) {
  TestItem priced = plain(70, "Rope");
  priced.price = 9;
  items({plain(71, "Twine"), priced});
  struct Case {
    uint32_t id;
    int32_t limit;
    int32_t flag;
    Line limitLine;  // an empty text: none
    bool emptyLine;
  };
  // The sign of the limit chooses the text and colour: negative counts online time, positive
  // ordinary time, and 0 gives no line. 90061 is 86400 + 3600 + 60 + 1 seconds, hence 1d1h1m1s.
  // Units that are 0 are skipped except the seconds, so 3600 reads 1h0s. The empty line appears
  // when the item has a price or the flag is set.
  const Case cases[] = {
      {71, -3600, 0, {colourOf(24), "limit online 1h0s"}, false},
      {71, 90061, 0, {colourOf(23), "limit 1d1h1m1s"}, false},
      {71, 0, 0, {0, ""}, false},
      {71, 0, 1, {0, ""}, true},
      {70, 0, 0, {0, ""}, true},
      {70, 60, 0, {colourOf(23), "limit 1m0s"}, true},
      // The most negative limit shows the longest time text, not a wrapped one.
      {71, INT32_MIN, 0, {colourOf(24), "limit online 24855d3h14m7s"}, false},
  };
  for (const Case& c : cases) {
    TooltipPrompt own;
    ASSERT_TRUE(
        table_.createItemPromptBase(table_.getItemInfo(c.id), &own, nullptr, nullptr, 0, -1));
    std::vector<Line> expected = own.lines;
    if (!c.limitLine.second.empty()) expected.push_back(c.limitLine);
    // The empty line takes whatever colour the prompt had last: the limit's if there was a limit
    // line, otherwise the one the body ended with.
    const uint32_t colour = c.limitLine.second.empty() ? own.colour : c.limitLine.first;
    if (c.emptyLine) expected.push_back({colour, ""});
    TooltipPrompt prompt;
    ASSERT_TRUE(table_.createBuyItemPrompt(table_.getItemInfo(c.id), &prompt, 77, c.limit, c.flag));
    EXPECT_EQ(prompt.lines, expected) << c.limit;
  }
  TooltipPrompt prompt;
  EXPECT_FALSE(table_.createBuyItemPrompt(table_.getItemInfo(5), &prompt, 0, 60, 1));
  EXPECT_TRUE(prompt.lines.empty());
}

// The sell price of a stack, the colour the shop chooses and the time
// lines of an instance.
TEST_F(ItemPromptsTest, PersonalPartPricesAndTimes) {
  TestItem stack = plain(60, "Herb");
  stack.npcPrice = 5;
  stack.count = 99;
  TestItem single = stack;
  single.id = 61;
  single.count = 1;
  items({stack, single});
  zephrin::Item herbs;
  herbs.nID = 60;
  // The count argument below is 0, which means the number held: 20 pieces at 5 make the 100 in the
  // expected line.
  herbs.wCountOrEndure = 20;
  TooltipPrompt prompt;
  table_.createItemPromptPersonal(&herbs, table_.getItemInfo(60), &prompt, 0);
  EXPECT_EQ(prompt.lines,
            (std::vector<Line>{{kDefault, ""},
                               {kDefault, ""},
                               {colourOf(21), std::string("sell 20 for ") + kMoney100}}));
  GetItemTextWorld().shopPriceColourKey = [](uint32_t) { return 25u; };
  herbs.nID = 61;
  prompt.lines.clear();
  // The count of 4 is used instead of the 20 held, and 4 * 5 gives 20 copper. An item whose
  // maximum count is 1 isn't a stack, so the text names no number although the price is
  // multiplied.
  table_.createItemPromptPersonal(&herbs, table_.getItemInfo(61), &prompt, 4);
  ASSERT_EQ(prompt.lines.size(), 3u);
  EXPECT_EQ(prompt.lines[2].first, colourOf(25));
  EXPECT_EQ(prompt.lines[2].second, "sell 20[^g=coppercoin^d=14,14][^]");

  // A stack's total beyond the money range shows the largest amount, not a
  // wrapped or negative one.
  TestItem dear = stack;
  dear.id = 63;
  dear.npcPrice = 0x7FFFFFFF;
  items({dear});
  // table_ has already loaded the earlier records, so a new table is needed to read the file just
  // written.
  ItemDBClient dearTable;
  herbs.nID = 63;
  prompt.lines.clear();
  dearTable.createItemPromptPersonal(&herbs, dearTable.getItemInfo(63), &prompt, 2);
  ASSERT_EQ(prompt.lines.size(), 3u);
  // The largest amount is 2147483647, which splits into 214748 gold, 36 silver and 47 copper.
  EXPECT_EQ(prompt.lines[2].second,
            "sell 2 for 214,748[^g=goldcoin^d=14,14][^]36[^g=silvercoin^d=14,14][^]47[^g="
            "coppercoin^d=14,14][^]");

  // A frozen instance stores the time it has left, shown as it is. Otherwise the size of the value
  // is the second at which it ends, and the clock's 1000 is subtracted: 4600 leaves 3600 seconds,
  // and -1060 leaves 60. A negative value chooses the online text in both cases, and 0 means no
  // limit.
  struct TimeCase {
    int32_t time;
    bool frozen;
    Line expected;  // empty text: no time lines
  };
  const TimeCase cases[] = {
      {0, true, {0, ""}},
      {3600, true, {colourOf(26), "frozen 1h0s"}},
      {-3600, true, {colourOf(27), "frozen online 1h0s"}},
      {4600, false, {colourOf(28), "left 1h0s"}},  // expiry 4600, now 1000
      {-1060, false, {colourOf(29), "left online 1m0s"}},
      {0, false, {0, ""}},
  };
  TestItem timed = plain(62, "Charm");
  items({timed});
  ItemDBClient table;
  for (const TimeCase& c : cases) {
    zephrin::Item charm;
    charm.nID = 62;
    charm.nTime = c.time;
    charm.bFreeze = c.frozen;
    TooltipPrompt lines;
    table.createItemPromptPersonal(&charm, table.getItemInfo(62), &lines, 0);
    // The two empty lines belong to the time text: without one, the personal part adds nothing at
    // all for this item.
    const std::vector<Line> expected =
        c.expected.second.empty() ? std::vector<Line>{}
                                  : std::vector<Line>{{kDefault, ""}, {kDefault, ""}, c.expected};
    EXPECT_EQ(lines.lines, expected) << c.time << c.frozen;
  }
}

TEST_F(ItemPromptsTest, PersonalPartOfSignedUnidentifiedEquipment) {
  TestItem weapon = sampleWeapon();
  items({weapon});
  zephrin::Item blade;
  blade.nID = 10;
  std::strcpy(blade.name, "Ann");
  // The identify function must answer false to give the "unidentified" line. The nil it returns
  // further down doesn't count as unidentified.
  run("ItemManager.getItemIdentify = function() return false end; luck = 'Bob'");
  const std::vector<Line> expected = {
      {kDefault, ""},
      {kDefault, ""},
      {colourOf(22), "made by Ann"},
      {0xFF0000FF, "unidentified"},
      {kDefault, "level 30"},
      {kDefault, "score 10"},
      {kDefault, "luck of Bob"},
  };
  TooltipPrompt prompt;
  table_.createItemPromptPersonal(&blade, table_.getItemInfo(10), &prompt, 0);
  EXPECT_EQ(prompt.lines, expected);

  // The hook decides only the wording: an item that can be signed shows its name with "signed",
  // others with "made by". The colour is the same.
  GetItemTextWorld().canBeSigned = [](const zephrin::Item& item) { return item.nID == 10; };
  // Each optional line now loses its source: nil for the identify answer, an empty luck text and
  // no score function. Only the signature and the level remain after the empty lines.
  run("ItemManager.getItemIdentify = function() return nil end; luck = ''; "
      "ItemManager.getEquipScoreStr = nil");
  prompt.lines.clear();
  table_.createItemPromptPersonal(&blade, table_.getItemInfo(10), &prompt, 0);
  EXPECT_EQ(
      prompt.lines,
      (std::vector<Line>{
          {kDefault, ""}, {kDefault, ""}, {colourOf(22), "signed Ann"}, {kDefault, "level 30"}}));

  // Without the luck function the table check names it.
  run("ItemManager.getItemLuckPeople = nil");
  // Emptied so that the message found below must come from the calls that follow.
  log_.clear();
  prompt.lines.clear();
  // An instance without an id gives an empty personal part, even though the type record passed
  // with it is valid.
  blade.nID = 0;
  table_.createItemPromptPersonal(&blade, table_.getItemInfo(10), &prompt, 0);
  EXPECT_TRUE(prompt.lines.empty());
  blade.nID = 10;
  table_.createItemPromptPersonal(&blade, table_.getItemInfo(10), &prompt, 0);
  // The 0 in the message is Lua's type number for nil, which is what the removed function now
  // reads as. Only the start of the message is compared.
  EXPECT_TRUE(loggedPrefix(
      "[[ItemDBClient::createItemPromptPersonal] - ItemManager.getItemLuckPeople]: nObjType(0)"));
}

// The personal part shows the product a recipe text named last, once.
TEST_F(ItemPromptsTest, PendingProductIsTakenByTheNextPersonalPart) {
  items(recipeItems());
  zephrin::Item book;
  book.nID = 80;
  TooltipPrompt prompt;
  // No recipe text has been built on this table yet, so the book alone adds no product.
  table_.createItemPromptPersonal(&book, table_.getItemInfo(80), &prompt, 0);
  EXPECT_TRUE(prompt.lines.empty());  // nothing pending

  TooltipPrompt recipe;
  // With the last argument false, the recipe text leaves product 92 pending for the personal part
  // below. Its own lines go to a separate prompt and don't disturb the comparison.
  table_.addRecipeText(201, 5, &recipe, false, false, false);
  made();
  table_.createItemPromptPersonal(&book, table_.getItemInfo(80), &prompt, 0);
  EXPECT_EQ(table_.pendingProduct(), -1);
  EXPECT_EQ(made(), std::vector<std::string>{"92/2"});
  EXPECT_EQ(cleared_, 1);
  std::vector<Line> expected(4, Line{kDefault, ""});
  const std::vector<Line> product = body(92);
  expected.insert(expected.end(), product.begin(), product.end());
  EXPECT_EQ(prompt.lines, expected);
}

TEST_F(ItemPromptsTest, InstanceTooltipWithStallPrices) {
  TestItem stack = plain(60, "Herb");
  stack.count = 99;
  items({stack, sampleWeapon()});
  // Enough for a price of 100 but one short of 151, so the cases show both the affordable colour
  // and the other one.
  money_ = 150;
  struct Case {
    uint32_t id;
    uint16_t held;
    uint32_t price;
    uint32_t count;
    Line expected;
  };
  // A count of 0 means the number held, which is named only when it is more than 1; a count of 3
  // is shown even with 1 held. 0x10000 is cut to 16 bits, becomes 0 and so shows the 2 held. The
  // weapon isn't a stack, so neither its 2000 nor the count of 5 appears.
  const Case cases[] = {
      {60, 1, 100, 0, {colourOf(21), std::string("stall ") + kMoney100}},
      {60, 1, 100, 3, {colourOf(21), std::string("stall 3 for ") + kMoney100}},
      {60, 2, 100, 0, {colourOf(21), std::string("stall 2 for ") + kMoney100}},
      {60,
       2,
       151,
       0x10000,
       {colourOf(25), "stall 2 for 1[^g=silvercoin^d=14,14][^]51[^g=coppercoin^d=14,14][^]"}},
      {10, 2000, 100, 5, {colourOf(21), std::string("stall ") + kMoney100}},
  };
  for (const Case& c : cases) {
    zephrin::Item item;
    item.nID = c.id;
    item.wCountOrEndure = c.held;
    TooltipPrompt expected;
    ASSERT_TRUE(
        table_.createItemPromptBase(table_.getItemInfo(c.id), &expected, &item, nullptr, 0, -1));
    table_.createItemPromptPersonal(&item, table_.getItemInfo(c.id), &expected,
                                    static_cast<uint16_t>(c.count));
    // A stall price of 0 adds nothing, so this prompt must equal the body followed by the personal
    // part.
    TooltipPrompt noStall;
    ASSERT_TRUE(table_.createItemPrompt(&item, &noStall, 0, nullptr, c.count));
    EXPECT_EQ(noStall.lines, expected.lines);
    // The empty line already has the price's colour: the colour is set before both lines are
    // added.
    expected.lines.push_back({c.expected.first, ""});
    expected.lines.push_back(c.expected);
    TooltipPrompt prompt;
    ASSERT_TRUE(table_.createItemPrompt(&item, &prompt, c.price, nullptr, c.count));
    EXPECT_EQ(prompt.lines, expected.lines) << c.id << " " << c.count;
  }
  zephrin::Item empty;
  TooltipPrompt prompt;
  EXPECT_FALSE(table_.createItemPrompt(&empty, &prompt, 100, nullptr, 0));
  EXPECT_TRUE(prompt.lines.empty());
}

TEST_F(ItemPromptsTest, SaleSellAndTypeTooltips) {
  std::vector<TestItem> records = recipeItems();
  TestItem armour = plain(30, "Coat", 0x4);
  armour.count = 0xFFFF;
  armour.price = 3;
  armour.npcPrice = 100;
  records.push_back(armour);
  items(records);
  money_ = 100;

  // Sale: body, an empty line, the personal part, the recipe text in the
  // colour it has, the price coloured by the money.
  SaleItemEntry entry;
  entry.item.nID = 80;
  // The player has 100, so the first price can just be paid and the second is one too high.
  for (uint32_t price : {100u, 101u}) {
    const std::string money =
        price == 100 ? kMoney100 : "1[^g=silvercoin^d=14,14][^]1[^g=coppercoin^d=14,14][^]";
    entry.price = price;
    TooltipPrompt prompt;
    table_.createSaleItemPrompt(&entry, &prompt);
    ASSERT_GE(prompt.lines.size(), 3u);
    const std::vector<Line> tail(prompt.lines.end() - 3, prompt.lines.end());
    EXPECT_EQ(texts(tail),
              (std::vector<std::string>{kMaterials, "makes Elixir and more", "sale " + money}));
    EXPECT_EQ(tail[0].first, tail[1].first);  // the recipe keeps the colour it found
    EXPECT_EQ(tail[2].first, colourOf(price == 100 ? 21 : 25));
    // Before it: the product the book's own body named, shown by the
    // personal part after four empty lines.
    ASSERT_GE(prompt.lines.size(), body(92).size() + 4);
    // The product's body starts with the colour of the line just before it. That line is found by
    // counting back over the three tail lines and the body's length, which doesn't depend on the
    // starting colour; hence the body is built once for its size and again for the comparison.
    const std::vector<Line> product =
        body(92, (prompt.lines.end() - 4 - static_cast<long>(body(92).size()))->first);
    EXPECT_EQ(std::vector<Line>(prompt.lines.end() - 3 - static_cast<long>(product.size()),
                                prompt.lines.end() - 3),
              product);
  }

  // Sell tooltip of a type: prepared, the body at the rarity given, the
  // score without an instance, the price.
  TooltipPrompt sell;
  // Discards the calls the sale tooltips recorded, and the counter below is reset for the same
  // reason.
  made();
  cleared_ = 0;
  table_.createReciptPrompt(table_.getItemInfo(30), &sell, 0);
  EXPECT_EQ(made(), std::vector<std::string>{"30/nil"});
  EXPECT_EQ(cleared_, 1);
  ASSERT_GE(sell.lines.size(), 4u);
  // Rarity 0 gives colour key 1, just as rarity 4 gives 5 in the recipe test: the key is one more
  // than the rarity.
  EXPECT_EQ(sell.lines[1], (Line{colourOf(1), "[^f=charname^a=2]Coat[^]"}));
  EXPECT_EQ(std::vector<Line>(sell.lines.end() - 3, sell.lines.end()),
            (std::vector<Line>{{kDefault, "score of type"},
                               {kDefault, ""},
                               {colourOf(21), std::string("sell ") + kMoney100}}));

  // The common type tooltip: the empty line of a priced item and the
  // comparison with what is worn.
  std::vector<std::pair<uint32_t, int32_t>> compared;
  // The hook notes what it was asked and adds a line of its own, so the test can also see that the
  // comparison comes last, after the empty line.
  GetItemTextWorld().addEquipComparePrompt = [&](uint32_t id, int32_t slot, IPromptLines& lines) {
    compared.emplace_back(id, slot);
    lines.AddLine("%s", "worn");
  };
  TooltipPrompt common;
  ASSERT_TRUE(table_.createCommonItemPrompt(30, &common));
  EXPECT_EQ(texts({common.lines.end() - 2, common.lines.end()}),
            (std::vector<std::string>{"", "worn"}));
  EXPECT_EQ(compared, (std::vector<std::pair<uint32_t, int32_t>>{{30, -1}}));
  // A material is not compared with what is worn, so the list keeps its single entry. The prompt
  // still holds the earlier lines, which is why only the list is checked.
  ASSERT_TRUE(table_.createCommonItemPrompt(81, &common));
  EXPECT_EQ(compared.size(), 1u);
  EXPECT_FALSE(table_.createCommonItemPrompt(4, &common));
}

// Three effects are the fewest that show the pairing, with a full line and one left over. The
// conditions 30 and 31 lie either side of the player's level: the first is met, the second isn't.
// Title 8 has only a name, for the case without effects, info or conditions.
std::string titleTable() {
  return dataXml({{"title",
                   {{"id", "7"},
                    {"str", "Knight"},
                    {"info", "brave"},
                    {"func1", "22"},
                    {"valuex1", "1"},
                    {"func2", "22"},
                    {"valuex2", "2"},
                    {"func3", "22"},
                    {"valuex3", "3"},
                    {"condition1", "1"},
                    {"conditionvalue1", "30"},
                    {"condition2", "1"},
                    {"conditionvalue2", "31"}}},
                  {"title", {{"id", "8"}, {"str", "Squire"}}}});
}

TEST_F(ItemPromptsTest, TitlePromptsAndScriptTables) {
  write("title.xml", titleTable());
  items({sampleWeapon()});
  table_.getItemInfo(10);  // the colours come with the items
  TooltipPrompt prompt;
  ASSERT_TRUE(table_.createTitlePrompt(7, &prompt));
  // The effects are joined two to a line. A met condition has colour 12 and an unmet one 13, and
  // the script's time text comes last in the same colour as the unmet condition before it.
  EXPECT_EQ(prompt.lines, (std::vector<Line>{{kDefault, "Knight"},
                                             {kDefault, "dispel 1 dispel 2"},
                                             {kDefault, "dispel 3"},
                                             {colourOf(12), "lvl 30"},
                                             {colourOf(13), "lvl 31"},
                                             {colourOf(13), "time of 7"}}));
  prompt.lines.clear();
  EXPECT_FALSE(table_.createTitlePrompt(9, &prompt));
  EXPECT_TRUE(prompt.lines.empty());

  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luabind::object knight = luabind::newtable(L);
  table_.luaGetTitleInfo(knight, 7);
  // Made a global so that the Lua chunk below can check the table the way a script would see it.
  luabind::globals(L)["knight"] = knight;
  luabind::object squire = luabind::newtable(L);
  table_.luaGetTitleInfo(squire, 8);
  luabind::globals(L)["squire"] = squire;
  // For scripts the effects are one text with a line break after each, not pairs. Conditions are
  // entries counted from 1. A title without conditions still gets entry 1, usable and with no
  // text, so a script can read it without a special case. A failed assert reaches the test through
  // run().
  run(R"lua(
    assert(knight.property == 'dispel 1\ndispel 2\ndispel 3\n', knight.property)
    assert(knight[1].bCanUse == true and knight[1].sCondition == 'lvl 30')
    assert(knight[2].bCanUse == false and knight[2].sCondition == 'lvl 31')
    assert(knight.info == 'brave')
    assert(squire.property == '' and squire.info == nil)
    assert(squire[1].bCanUse == true and squire[1].sCondition == nil)
  )lua");

  luabind::object unknown = luabind::newtable(L);
  table_.luaGetTitleInfo(unknown, 9);
  // An unknown title leaves the table as it was, so even the property text, which a known title
  // without effects sets to an empty string, is missing.
  EXPECT_EQ(luabind::type(unknown["property"]), LUA_TNIL);
  log_.clear();
  // A number where a table is expected is reported in the log and does not raise a Lua error.
  table_.luaGetTitleInfo(luabind::object(L, 5), 7);
  EXPECT_TRUE(loggedPrefix("[[ItemDBClient::luaGetTitleInfo]: luabind::object& objTable]: "));
}

TEST_F(ItemPromptsTest, SellValueOfAnInstance) {
  TestItem weapon = sampleWeapon();
  weapon.npcPrice = 500;
  TestItem herb = plain(60, "Herb");
  herb.npcPrice = 7;
  items({weapon, herb});
  zephrin::Item blade;
  blade.nID = 10;
  // The count and the maximum differ, so swapped arguments would show: 500 + 3 * 10 + 4 is 534,
  // while the other order would give 543.
  blade.wCountOrEndure = 3;
  blade.wCurrEndureMax = 4;
  struct Case {
    const char* formula;
    int32_t expected;
  };
  // A usable answer is cut to a whole number, not rounded (1234.9 gives 1234), and held between 0
  // and INT32_MAX. A formula that is missing, fails or gives no number leaves the npc price of
  // 500.
  const Case cases[] = {
      {"function(v, c, m) return 1234.9 end", 1234},
      {"function(v, c, m) return v + c * 10 + m end", 534},  // the inputs in order
      {"nil", 500},                                          // no formula: the price
      {"function() return 'x' end", 500},
      {"function() error('broken') end", 500},
      // Answers beyond the range are held; one that is not a number keeps the price.
      {"function() return 0 / 0 end", 500},
      {"function() return 1 / 0 end", 500},
      {"function() return -5 end", 0},
      {"function() return 1e12 end", INT32_MAX},
  };
  for (const Case& c : cases) {
    run(std::string("formula_price_sold_to_npc = ") + c.formula);
    EXPECT_EQ(getItemSellValue(&blade, table_.getItemInfo(10)), c.expected) << c.formula;
  }
  // The formula counts its own calls. The herb must be valued at its npc price without the formula
  // being asked, which the returned 7 alone wouldn't prove.
  run("calls = 0; formula_price_sold_to_npc = function() calls = calls + 1 return 1 end");
  zephrin::Item herbs;
  herbs.nID = 60;
  EXPECT_EQ(getItemSellValue(&herbs, table_.getItemInfo(60)), 7);
  run("assert(calls == 0)");
}

}  // namespace
}  // namespace cvdata::test
