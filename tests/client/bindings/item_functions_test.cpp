// The item table's client functions on the manager's main state, over one
// generated data folder (items, colours, strings and titles) and a script
// fixture for the tooltip body's calls; tooltips go into a toolkit prompt
// that the test holds.
#include <gtest/gtest.h>
#include <lua.h>

#include <fstream>
#include <functional>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/client_function_groups.h"
#include "client/bindings/item_functions.h"
#include "client/bindings/record_classes.h"
#include "client/bindings/script_sender.h"
#include "client/data/data_writer.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"
#include "zephrin/item_info_script.h"
#include "zephrin/item_script.h"

namespace cvbind::test {
namespace {

using cvdata::test::dataXml;
using cvdata::test::stringEntry;
using cvdata::test::TestItem;
using orvix::engine::SuPrompt;

// The text expected for an amount of 100: one silver coin is worth 100 coppers, so 100 gives "1"
// silver, and the copper part is still written as "0" after it. An amount of 5 has no silver part
// at all, as the text test checks.
constexpr const char* kMoney100 = "1[^g=silvercoin^d=14,14][^]0[^g=coppercoin^d=14,14][^]";

// The four records that the tests address by id. Id 99 is left out on purpose, because many checks
// use it as the unknown item. The herb's type 0x20000 is the 131072 in an expected Error line, and
// the level, rarity and next level of record 80 are digits in the composite costs, so a change
// here must be carried into those expectations.
std::string itemTable() {
  TestItem weapon;
  weapon.id = 10;
  weapon.name = "Blade";
  weapon.type = 0x200;
  weapon.icon = 3;
  weapon.func[0] = 16;
  weapon.x[0] = 255;
  TestItem herb;
  herb.id = 60;
  herb.name = "Herb";
  herb.type = 0x20000;
  herb.flags = 0x4;
  TestItem charm;
  charm.id = 70;
  charm.name = "Charm";
  charm.type = 0x8000000;
  TestItem armour;
  armour.id = 80;
  armour.name = "Mail";
  armour.type = 0x4;
  armour.level = 12;
  armour.rare = 3;
  armour.nextLevel = 81;
  return cvdata::test::itemBin({weapon, herb, charm, armour});
}

// Used twice: for the first "stringres.xml" and to put that file back after the recharge test has
// overwritten it. It holds no "MALL_RECHARGE_URL".
std::string baseStrings() {
  return dataXml({stringEntry("STRING_CONDITION_LEVEL", "lvl %d"),
                  stringEntry("STRING_MINUTE", "m"), stringEntry("STRING_SECOND", "s"),
                  stringEntry("STRING_ITEM_WEAPON", "Weapon")});
}

// The folder and its mount belong to the suite, while the prompt belongs to one test. The Lua
// state outlives both, so whatever a test leaves in its globals has to be removed again.
class ItemFunctionsTest : public BindingTest {
 protected:
  // Runs once for this suite and once more for the suite derived from it, each time with a fresh
  // folder and mount. The class registration must not be repeated with it, hence the static flag
  // further down.
  static void SetUpTestSuite() {
    folder_ = new orvix::test::TempDir();
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // next step. Binary mode keeps the bytes of the item table unchanged.
    auto put = [](const char* name, const std::string& text) {
      std::ofstream(folder_->path() / name, std::ios::binary) << text;
    };
    put("item.bin", itemTable());
    // The colour key is the rarity plus one: getRareColor(2) finds key 3 and gives 0x11223344.
    // Every other rarity misses and gets the default 0xC0C0C0FF.
    put("itemInfoColor.xml", dataXml({{"itemInfoColor", {{"id", "3"}, {"color", "11223344"}}}}));
    put("stringres.xml", baseStrings());
    // The values with suffix 2 are the first ones the script sees: index 0 of the set gives
    // function 2 and value 20. Set 5 does not exist and answers nil.
    put("ItemSet.xml",
        dataXml({{"itemset", {{"id", "4"}, {"name", "Wolf"}, {"func2", "2"}, {"valuex2", "20"}}}}));
    put("title.xml", dataXml({{"title", {{"id", "7"}, {"str", "Knight"}, {"info", "brave"}}}}));
    mount_ = new orvix::test::DataConfigMount(folder_->path().string());
    // A function-local static runs its initialiser once per process, which matches the one main
    // state that all suites share.
    static const bool registered = [] {
      lua_State* L = LuaManager::getInstance()->getCurrentState();
      const luabind::object globals = LuaManager::getInstance()->getGlobals();
      auto missing = [&](const char* name) { return luabind::type(globals[name]) == LUA_TNIL; };
      // Another test unit in the same program may have put these classes into the shared state
      // already, so each one is registered only if its global is still nil.
      if (missing("ItemInfoBase")) zephrin::registerItemInfoScript(L);
      if (missing("Item")) zephrin::registerItemScript(L);
      if (missing("TitleInfo")) zephrin::registerTitleRecords(L);
      // The client record classes and the functions through the units the
      // master registration uses, once per state.
      regItemSetLua();
      // luabind can pass a prompt pointer to Lua only when its class is registered, and SetUp does
      // that for every test.
      if (missing("GUIPrompt")) luabind::module(L)[luabind::class_<SuPrompt>("GUIPrompt")];
      registerClientFunctionsOnce(L, &itemFunctions);
      return true;
    }();
    (void)registered;
  }
  // The mount was made from the folder's path, so it goes first, while the folder still exists.
  static void TearDownTestSuite() {
    delete mount_;
    delete folder_;
  }
  // Strings kept from an earlier test are dropped, so that lookups start from the current files.
  // The script gets a plain pointer to the fixture's prompt and does not own it.
  void SetUp() override {
    BindingTest::SetUp();
    cvdata::StringRes::instance().clearStrings();
    ASSERT_TRUE(run("Func = { doExe = function() return nil end }"));
    luabind::globals(LuaManager::getInstance()->getCurrentState())["prompt"] = &prompt_;
  }
  // The state lives on after the test, but the prompt is a member of the fixture and is destroyed
  // with it. Setting the global to nil keeps later scripts from reaching a dead object.
  void TearDown() override {
    run("Func = nil; prompt = nil; __binding_value = nil");
    BindingTest::TearDown();
  }
  SuPrompt prompt_;
  static orvix::test::TempDir* folder_;
  static orvix::test::DataConfigMount* mount_;
};

orvix::test::TempDir* ItemFunctionsTest::folder_ = nullptr;
orvix::test::DataConfigMount* ItemFunctionsTest::mount_ = nullptr;

TEST_F(ItemFunctionsTest, RecordsAndTheirKinds) {
  struct Case {
    const char* expression;
    bool expected;
  };
  const Case cases[] = {
      {"isEquipItem(10)", true},
      {"isEquipItem(60)", false},
      {"isEquipItem(99)", false},
      {"isStackable(60)", true},
      {"isStackable(10)", false},
      {"isHaveFunc(getItemInfo(10), 16)", true},
      {"isHaveFunc(getItemInfo(10), 17)", false},
      {"isHaveFunc(nil, 16)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(value<bool>(c.expression), c.expected) << c.expression;
  EXPECT_EQ(typeOf("getItemInfo(99)"), "userdata");  // the default record, never nil
  EXPECT_EQ(value<int>("getItemIconIDByItemID(10)"), 3);
  // Read as double because 0xC0C0C0FF is 3233857791, above the largest int32; a double holds every
  // 32-bit number exactly.
  EXPECT_EQ(value<double>("getRareColor(2)"), 0x11223344u);
  EXPECT_EQ(value<double>("getRareColor(40)"), 0xC0C0C0FFu);
  EXPECT_EQ(value<std::string>("createItemName(nil)"), "");
  // The name goes into a global because the local item ends with its chunk, while the check runs
  // in a later one.
  EXPECT_TRUE(run("local item = Item(); item._nID = 60; herbName = createItemName(item)"));
  EXPECT_EQ(value<std::string>("herbName"), "Herb");
  run("herbName = nil");
}

// Each text comes from the function's own buffer; a kept result is the
// script's copy.
TEST_F(ItemFunctionsTest, TextsAreCopiedIntoTheScript) {
  // Both calls run before either result is read. If the script held the buffer itself, "first"
  // would by then show the text for 5.
  EXPECT_TRUE(run("first = makeGoldString(100); second = makeGoldString(5)"));
  EXPECT_EQ(value<std::string>("first"), kMoney100);
  EXPECT_EQ(value<std::string>("second"), "5[^g=coppercoin^d=14,14][^]");
  // Tokens show their own icons.
  EXPECT_NE(value<std::string>("makeTokenString(100)"), kMoney100);
  // 65 seconds are 1 * 60 + 5, joined from the folder's short "m" and "s" strings.
  EXPECT_EQ(value<std::string>("Time2String(65)"), "1m5s");
  EXPECT_EQ(value<std::string>("getConditionString(1, 30)"), "lvl 30");
  EXPECT_EQ(value<std::string>("getConditionString(0, 0)"), "");
  run("first = nil; second = nil");
}

TEST_F(ItemFunctionsTest, TooltipsGoIntoTheScriptsPrompt) {
  EXPECT_TRUE(value<bool>("createItemPromptBase(10, prompt)"));
  ASSERT_GE(prompt_.lines.size(), 3u);
  EXPECT_EQ(prompt_.lines[1].text, u"[^f=charname^a=2]Blade[^]");
  // The table keeps the colour as RGBA and the prompt as ARGB, so the value is turned by eight
  // bits: 0x00C0C0C0 from the right shift and 0xFF000000 from the left one give 0xFFC0C0C0.
  EXPECT_EQ(prompt_.lines[1].colour, 0xC0C0C0FFu >> 8 | 0xC0C0C0FFu << 24);  // rarity 0: key 1
  prompt_.lines.clear();
  EXPECT_FALSE(value<bool>("createItemPromptBase(99, prompt)"));
  EXPECT_TRUE(prompt_.lines.empty());

  EXPECT_TRUE(run("local item = Item(); item._nID = 60; createItemPrompt(item, prompt)"));
  ASSERT_FALSE(prompt_.lines.empty());
  EXPECT_EQ(prompt_.lines[1].text, u"[^f=charname^a=2]Herb[^]");
  const size_t herb = prompt_.lines.size();
  // The prompt is not cleared in between, so the lines add up: each of these two calls appends as
  // many lines as the first tooltip did, which makes three times the count.
  EXPECT_TRUE(run("createItemPromptWithProduct(60, prompt); createItemPromptCommon(60, prompt)"));
  EXPECT_EQ(prompt_.lines.size(), 3 * herb);
}

TEST_F(ItemFunctionsTest, ClientRecordsAndTheirTooltips) {
  EXPECT_EQ(value<int>("GetItemInfoClient(10).nID"), 10);
  EXPECT_EQ(value<int>("GetItemInfoClient(99).nID"), 0);  // the default record, never nil
  EXPECT_EQ(value<int>("GetItemSetClient(4):GetItemSetFunc(0)"), 2);
  EXPECT_EQ(value<int>("GetItemSetClient(4):GetItemSetValueX(0)"), 20);
  EXPECT_EQ(typeOf("GetItemSetClient(5)"), "nil");

  // The buying tooltip without a time or price line, the selling one with
  // the count as given.
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  // Pairs a script call with the direct call on the item table that should write the same lines.
  struct Case {
    const char* call;
    std::function<void(cvdata::IPromptLines&)> direct;
  };
  const Case cases[] = {
      {"createItemPrompt4Buy(GetItemInfoClient(60), prompt)",
       [&](cvdata::IPromptLines& lines) {
         table.createBuyItemPrompt(table.getItemInfo(60), &lines, 0, 0, 0);
       }},
      {"createItemPrompt4Sell(GetItemInfoClient(10), prompt, 3)",
       [&](cvdata::IPromptLines& lines) {
         table.createReciptPrompt(table.getItemInfo(10), &lines, 3);
       }},
  };
  for (const Case& c : cases) {
    SuPrompt expected;
    // The adapter writes through to "expected", so the direct call fills a prompt of the same type
    // as the script's, and the two can be compared line by line.
    cvdata::SuPromptLines lines(expected);
    c.direct(lines);
    prompt_.clear();
    ASSERT_TRUE(run(c.call)) << c.call;
    // Without this check, two empty prompts would count as equal and the comparison would prove
    // nothing.
    ASSERT_FALSE(expected.lines.empty()) << c.call;
    ASSERT_EQ(prompt_.lines.size(), expected.lines.size()) << c.call;
    for (size_t i = 0; i < expected.lines.size(); ++i) {
      EXPECT_EQ(prompt_.lines[i].text, expected.lines[i].text) << c.call << " " << i;
      EXPECT_EQ(prompt_.lines[i].colour, expected.lines[i].colour) << c.call << " " << i;
    }
  }
  prompt_.lines.clear();
  // A nil record must neither raise a script error nor add a line.
  EXPECT_TRUE(run("createItemPrompt4Buy(nil, prompt); createItemPrompt4Sell(nil, prompt, 1)"));
  EXPECT_TRUE(prompt_.lines.empty());
}

TEST_F(ItemFunctionsTest, TitleNamesAndTables) {
  EXPECT_EQ(value<std::string>("getTitleStr(7)"), "Knight");
  EXPECT_EQ(value<std::string>("getTitleStrByID(7)"), "Knight");
  EXPECT_EQ(typeOf("getTitleStr(9)"), "nil");
  EXPECT_EQ(value<std::string>("getTitleGUIInfo(7).info"), "brave");
  // Title 7 has no such attribute in the data and reads as an empty string, while the unknown
  // title 9 gives nil.
  EXPECT_EQ(value<std::string>("getTitleGUIInfo(7).property"), "");
  EXPECT_EQ(typeOf("getTitleGUIInfo(9).property"), "nil");
}

// The rates go to the mail writing dialog's points, which keep them and
// their limits: whole numbers as they are, anything else as 0 (refused
// there); without the points nothing is kept and the call still returns.
TEST_F(ItemFunctionsTest, MailRatesReachTheWritingDialogsPointsAsWholeNumbers) {
  std::vector<std::string> told;
  // The callbacks hold a reference to the local list "told", so they have to be removed before the
  // test returns.
  itemScriptPoints().setMailItemRate = [&](int32_t rate) {
    told.push_back("item " + std::to_string(rate));
  };
  itemScriptPoints().setMailPetRate = [&](int32_t rate) {
    told.push_back("pet " + std::to_string(rate));
  };
  // 101 and -3 arrive unchanged, since no limit is applied on this side. 2.5 is not rounded, and
  // 1e300, though whole, fits no int32; both arrive as 0.
  const struct {
    const char* call;
    const char* told;
  } cases[] = {
      {"SetRateOfSendingItem(2)", "item 2"},   {"SetRateOfSendingItem(101)", "item 101"},
      {"SetRateOfSendingItem(2.5)", "item 0"}, {"SetRateOfSendingItem('ten')", "item 0"},
      {"SetRateOfSendingItem(nil)", "item 0"}, {"SetRateOfSendingItem(1e300)", "item 0"},
      {"SetRateOfSendingPet(100)", "pet 100"}, {"SetRateOfSendingPet(-3)", "pet -3"},
      {"SetRateOfSendingPet({})", "pet 0"},
  };
  for (const auto& c : cases) {
    told.clear();
    EXPECT_TRUE(run(c.call)) << c.call;
    EXPECT_EQ(told, std::vector<std::string>{c.told}) << c.call;
  }
  itemScriptPoints().setMailItemRate = nullptr;
  itemScriptPoints().setMailPetRate = nullptr;
  told.clear();
  EXPECT_TRUE(run("SetRateOfSendingItem(5); SetRateOfSendingPet(5)"));
  EXPECT_TRUE(told.empty());
}

// The accepted range is 1 to 2147483646. Zero, -5 and 2147483647 are dropped without a script
// error and leave the defaults 16281 and 16282 in place, while both ends of the range are stored.
// The ids are shared by the whole process, so the test resets them before and after.
TEST_F(ItemFunctionsTest, HomeItemIdsRefuseZeroAndTheLargestNumber) {
  homeItemIds() = HomeItemIds{};
  EXPECT_TRUE(
      run("setHomeDormPayItemId(0); setHomeDormPayItemId(2147483647); "
          "setHomeApartmentItemId(-5)"));
  EXPECT_EQ(value<int>("getHomeDormPayItemId()"), 16281);
  EXPECT_EQ(value<int>("getHomeApartmentItemId()"), 16282);
  EXPECT_TRUE(run("setHomeDormPayItemId(1); setHomeApartmentItemId(2147483646)"));
  EXPECT_EQ(value<int>("getHomeDormPayItemId()"), 1);
  EXPECT_EQ(value<int>("getHomeApartmentItemId()"), 2147483646);
  EXPECT_FALSE(value<bool>("checkShowHomeDebt()"));
  homeItemIds() = HomeItemIds{};
}

TEST_F(ItemFunctionsTest, InformationRequestsAreElevenBytes) {
  std::vector<std::vector<uint8_t>> sent;
  setMessageSink([&](const uint8_t* frame, uint32_t length, bool wrap) {
    EXPECT_TRUE(wrap);
    // Copies the bytes, so the frame can be compared after the callback has returned.
    sent.emplace_back(frame, frame + length);
    return true;
  });
  // Each frame is a two-byte request number, a four-byte id, one byte and a four-byte value, low
  // byte first: 2 + 4 + 1 + 4 = 11. The middle argument keeps only its low byte, so 0x1FF is sent
  // as 0xFF, and -1 becomes four 0xFF bytes.
  EXPECT_TRUE(run("requestItemInfo(0x01020304, 0x1FF, -1); requestPetInfo(7, 2, 0x0A0B0C0D)"));
  // The sink refers to the local "sent" and must not outlive it. Removing it also sets up the last
  // check, where there is nothing to send through.
  setMessageSink(nullptr);
  const std::vector<std::vector<uint8_t>> expected = {
      {0x72, 0x04, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xC4, 0x00, 0x07, 0x00, 0x00, 0x00, 0x02, 0x0D, 0x0C, 0x0B, 0x0A},
  };
  EXPECT_EQ(sent, expected);
  // Without a connection the request is dropped.
  EXPECT_FALSE(sendInfoRequest(kItemInfoRequest, 1, 2, 3));
}

// The inventory seen by the functions: six slots, a locked charm of 5 uses
// in slot 0, a charm of 7 uses in slot 3 and a herb in slot 4.
class InventoryFunctionsTest : public ItemFunctionsTest {
 protected:
  // Several callbacks capture this fixture, so they are valid only until TearDown replaces them.
  void SetUp() override {
    ItemFunctionsTest::SetUp();
    slots_[0].nID = 70;
    slots_[0].setNumberOfUses(5);
    slots_[3].nID = 70;
    slots_[3].setNumberOfUses(7);
    slots_[4].nID = 60;
    ItemScriptPoints& points = itemScriptPoints();
    points.getInvRoomCount = [] { return 6; };
    // The array is indexed without a check. The functions under test must compare the slot with
    // the room count of 6 first, which is why slots 6 and 150 are expected to give nil.
    points.getInvItem = [this](uint8_t slot) { return &slots_[slot]; };
    points.isInvItemLocked = [](uint8_t slot) { return slot == 0; };
    points.getItemCount = [](uint32_t id) { return static_cast<int32_t>(id) * 2; };
    // Each argument lands in its own decimal place, so a swapped or lost one shows: (4, 1, 2)
    // gives 4 + 100 + 2000 = 2104.
    points.getConditionItemCount = [](uint32_t id, int32_t kind, int32_t value) {
      return static_cast<int32_t>(id) + kind * 100 + value * 1000;
    };
    points.selectTitle = [this](int32_t id) { calls_.push_back("title " + std::to_string(id)); };
    points.refreshUserHPMP = [this](int32_t a) { calls_.push_back("hpmp " + std::to_string(a)); };
    points.homeId = [] { return 5; };
  }
  // Empties the points before the fixture and its slots are destroyed, since the callbacks point
  // into them.
  void TearDown() override {
    itemScriptPoints() = ItemScriptPoints{};
    ItemFunctionsTest::TearDown();
  }
  zephrin::Item slots_[6];
  std::vector<std::string> calls_;
};

TEST_F(InventoryFunctionsTest, UseCountsOverTheSlots) {
  struct Case {
    const char* call;
    int expected;
    const char* error;  // the Error line, or null
  };
  // The second argument decides whether locked slots count: without them only slot 3 adds its 7
  // uses, with them slot 0 adds 5 more, giving 12. Id 0 and an item of another type answer 0 with
  // an Error line.
  const Case cases[] = {
      {"GetItemUseCount(70, false)", 7, nullptr},
      {"GetItemUseCount(70, true)", 12, nullptr},
      {"GetItemUseCount(0, true)", 0, "[luaGetItemUseCount]: nItemID == 0! \r\n"},
      {"GetItemUseCount(60, true)", 0,
       "[luaGetItemUseCount]: type(131072) is not ITEM_USE_NUMBER! \r\n"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of 1 belongs to this call alone.
    log_.clear();
    EXPECT_EQ(value<int>(c.call), c.expected) << c.call;
    if (c.error != nullptr) EXPECT_EQ(count(c.error), 1u) << c.call;
  }
  EXPECT_EQ(typeOf("getInvItem(6)"), "nil");
  EXPECT_EQ(typeOf("getInvItem(150)"), "nil");
  EXPECT_EQ(value<int>("getInvItem(3)._nID"), 70);
  EXPECT_EQ(value<int>("GetItemCount(4)"), 8);
  EXPECT_EQ(value<int>("GetConditionItemCount(4)"), 8);  // one argument: the plain count
  EXPECT_EQ(value<int>("GetConditionItemCount(4, 1, 2)"), 2104);
}

TEST_F(InventoryFunctionsTest, TitlesEquipmentAndHome) {
  // A title id has to fit a byte: 256 and -1 never reach the point, 255 does. The equipment call
  // passes a fixed 1.
  EXPECT_TRUE(run("setTitleInLua(256); setTitleInLua(-1); setTitleInLua(255); updataEquipData()"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"title 255", "hpmp 1"}));
  EXPECT_TRUE(value<bool>("isPlayerHome(5, 9)"));
  // Only the first argument is compared with the home id 5; a 5 in second place does not match.
  EXPECT_FALSE(value<bool>("isPlayerHome(6, 5)"));
  // Without the feature: the neutral answer and one Info line per name.
  itemScriptPoints() = ItemScriptPoints{};
  log_.clear();
  EXPECT_EQ(value<int>("GetItemCount(4) + GetItemCount(5)"), 0);
  EXPECT_FALSE(value<bool>("FindEquip(10, 1, 2)"));
  // At most one, not exactly one: the line is written once per name, so an earlier test may
  // already have used it up before the log was cleared.
  EXPECT_LE(count("[ItemScriptPoints]no feature yet: getItemCount answers its neutral result\r\n"),
            1u);
}

// The composite costs: formula 18 with the rarity, 20 with 1 + the holes
// made, 22 with 1 + the holes holding a gem; each with the level and the
// next level id. A cost that is no finite number is 0, a huge one held.
TEST_F(InventoryFunctionsTest, CompositeGoldChoosesItsFormula) {
  // Three holes are made. The value 1 is an open hole without a gem, 5 and 2 are gems, so the
  // counts passed on are 1 + 3 = 4 for making a hole and 1 + 2 = 3 for embedding.
  slots_[5].nID = 80;
  slots_[5].setHole(0, 1);
  slots_[5].setHole(1, 5);
  slots_[5].setHole(3, 2);
  ASSERT_TRUE(
      run("local function f(id) return function(l, c, n) return id * 1e6 + l * 1e4 + c * 100 + n "
          "end end\n"
          "formula_upgrade_quality_price = f(18); formula_make_hole_price = f(20); "
          "formula_embed_price = f(22)"));
  struct Case {
    int slot, mode;
    int32_t expected;
  };
  // Mode 11 is priced like mode 0, and the unknown mode 3 costs 0.
  const Case cases[] = {
      {5, 0, 18120381}, {5, 11, 18120381}, {5, 1, 20120481},
      {5, 2, 22120381}, {5, 3, 0},         {1, 0, 0},  // an empty slot
      {6, 0, 0},        {-1, 0, 0},                    // past the room, no slot
  };
  for (const Case& c : cases)
    EXPECT_EQ(calcCompositeGold(c.slot, c.mode), c.expected) << c.slot << " " << c.mode;
  EXPECT_EQ(value<int>("calcCompositeGold(5, 1)"), 20120481);
  struct Answer {
    const char* cost;
    int32_t expected;
  };
  // Fractions are cut off, so 12.9 is 12. 0/0 and 1/0 are not finite and give 0, whereas 1e300 is
  // finite and is held at the int32 limit.
  for (const Answer& a : {Answer{"12.9", 12}, Answer{"0/0", 0}, Answer{"1/0", 0},
                          Answer{"1e300", INT32_MAX}, Answer{"-1e300", INT32_MIN}}) {
    ASSERT_TRUE(run(std::string("formula_embed_price = function() return ") + a.cost + " end"));
    EXPECT_EQ(calcCompositeGold(5, 2), a.expected) << a.cost;
  }
  // The formulas are globals of the shared state and would otherwise stay for later tests.
  run("formula_upgrade_quality_price = nil; formula_make_hole_price = nil; "
      "formula_embed_price = nil");
}

TEST_F(InventoryFunctionsTest, TitleRecordsAndTheDialogsAnswers) {
  EXPECT_EQ(typeOf("getTitleInfo(7)"), "userdata");
  EXPECT_EQ(value<int>("getTitleInfo(7)._nTime"), 0);
  EXPECT_EQ(typeOf("getTitleInfo(9)"), "nil");
  // Neutral until the dialogs answer.
  EXPECT_EQ(value<std::string>("makePriceString(1, 2)"), "");
  EXPECT_FALSE(value<bool>("checkEquipMatch(1, 2, 3)"));
  EXPECT_FALSE(value<bool>("modeCheck(1, 2, 3, 4)"));
  EXPECT_TRUE(run("showCompareEquipPrompt(10)"));
  ItemScriptPoints& points = itemScriptPoints();
  points.makePriceString = [](int32_t a, int32_t b) {
    return "price " + std::to_string(a) + "/" + std::to_string(b);
  };
  // The script passes only the item id; the slot then arrives as -1.
  points.compareEquip = [this](uint32_t id, int32_t slot) {
    calls_.push_back("compare " + std::to_string(id) + " " + std::to_string(slot));
  };
  points.checkEquipMatch = [this](int32_t flag, int32_t equip, int32_t material) {
    calls_.push_back("match " + std::to_string(flag) + std::to_string(equip) +
                     std::to_string(material));
    return true;
  };
  points.modeCheck = [this](int32_t mode, int32_t a, int32_t b, int32_t v) {
    calls_.push_back("mode " + std::to_string(mode) + std::to_string(a) + std::to_string(b) +
                     std::to_string(v));
    return mode == 2;
  };
  // Both texts are kept before either is read, so the second call must not change the first
  // result.
  EXPECT_TRUE(run("first = makePriceString(100, 3); second = makePriceString(5, 0)"));
  EXPECT_EQ(value<std::string>("first"), "price 100/3");
  EXPECT_EQ(value<std::string>("second"), "price 5/0");
  EXPECT_TRUE(value<bool>("checkEquipMatch(1, 2, 3)"));
  EXPECT_TRUE(value<bool>("modeCheck(2, 5, 6, 7)"));
  EXPECT_FALSE(value<bool>("modeCheck(1, 5, 6, 7)"));
  EXPECT_TRUE(run("showCompareEquipPrompt(10)"));
  EXPECT_EQ(calls_,
            (std::vector<std::string>{"match 123", "mode 2567", "mode 1567", "compare 10 -1"}));
  run("first = nil; second = nil");
}

// The recharge page opens only as a web address, as the argument list
// {"xdg-open", address}; anything else writes an Error line and opens
// nothing, and a missing key does nothing.
TEST_F(ItemFunctionsTest, RechargePageOpensOnlyWebAddresses) {
  struct Case {
    const char* address;  // null: no such key
    bool opens;
  };
  const Case cases[] = {
      {"https://pay.example/recharge?a=1", true},
      {"http://pay.example/", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://pay.example/ x", false},
      {"javascript:alert(1)", false},
      {nullptr, false},
  };
  std::vector<std::vector<std::string>> started;
  itemScriptPoints().startProcess = [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  };
  for (const Case& c : cases) {
    // A case without an address writes a file with no entries, which makes the key truly missing.
    std::vector<cvdata::test::XmlElement> strings;
    if (c.address != nullptr) strings.push_back(stringEntry("MALL_RECHARGE_URL", c.address));
    std::ofstream(folder_->path() / "stringres.xml", std::ios::binary | std::ios::trunc)
        << dataXml(strings);
    // Must follow the rewriting of the file: the strings of the previous case are dropped, and the
    // next lookup reads the new address.
    cvdata::StringRes::instance().clearStrings();
    started.clear();
    log_.clear();
    ASSERT_TRUE(run("requestMallRecharge()"));
    const std::vector<std::vector<std::string>> expected =
        c.opens ? std::vector<std::vector<std::string>>{{"xdg-open", c.address}}
                : std::vector<std::vector<std::string>>{};
    EXPECT_EQ(started, expected) << (c.address ? c.address : "(none)");
    // A missing key is silent, so only an address that is present but refused writes the line.
    EXPECT_EQ(count("[requestMallRecharge] the recharge address is not a web address: not "
                    "opened\r\n"),
              c.opens || c.address == nullptr ? 0u : 1u)
        << (c.address ? c.address : "(none)");
  }
  // Drops the callback that refers to the local "started".
  itemScriptPoints() = ItemScriptPoints{};
  // The folder is shared by the suite, and SetUp clears only the loaded strings, not the file.
  // Without this, tests running later in the suite would miss the condition and time strings.
  std::ofstream(folder_->path() / "stringres.xml", std::ios::binary | std::ios::trunc)
      << baseStrings();
}

}  // namespace
}  // namespace cvbind::test
