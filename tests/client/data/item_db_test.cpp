// The item table over generated item.bin and item.xml files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <list>

#include "client/data/item_db.h"
#include "client/data/item_record.h"
#include "client/data/string_res.h"
#include "data_folder.h"
#include "item_writer.h"
#include "script/lua_manager.h"
#include "zephrin/item_info_script.h"

namespace cvdata::test {
namespace {

// A record with a different value in every field.
TestItem everyField() {
  TestItem item;
  // Each field gets byte values of its own (1, 2, 3, 4 for the id, 5 to 8 for the next one and so
  // on), so a field read from a neighbour's offset or in the wrong byte order gives a value that
  // can't match.
  item.id = 0x01020304;
  item.nextLevel = 0x05060708;
  item.nextQuality = 0x090A0B0C;
  item.setId = 0x0D0E;
  item.level = 0x0F;
  item.type = 0x10111213;
  item.rare = 0x14;
  item.reserved20 = 0x15;
  // Above INT32_MAX (2147483647), so a price handled as a signed 32-bit number would fail the
  // comparison.
  item.price = 4000000000u;
  item.npcPrice = 0x1A1B1C1D;
  item.count = 0x1E1F;
  item.occasion = 0x20;
  item.targetSort = 0x21222324;
  item.needTarget = 0x25262728;
  for (uint8_t i = 0; i < 3; ++i) {
    item.condition[i] = static_cast<uint8_t>(0x30 + i);
    item.conditionValue[i] = 0x40000000u + i;
  }
  for (uint16_t i = 0; i < 8; ++i) {
    item.func[i] = static_cast<uint16_t>(0x5000 + i);
    item.x[i] = 0x60000000u + i;
    item.y[i] = 0x70000000u + i;
    item.reserved135[i] = static_cast<uint8_t>(0x80 + i);
  }
  item.flags = 0x90919293;
  item.race = 0x94;
  item.cdid = 0x95969798;
  item.timeSlice = 0x999A;
  item.name = "Sword";
  item.desc = "sharp";
  item.icon = 0xA1A2;
  // Negative, so the comparison also shows that the sign survives the way through the record.
  item.sound = -2;
  item.show = 0xA3A4;
  return item;
}

class ItemDBTest : public DataFolderTest {
 protected:
  // The base fixture runs first because write() needs its folder. StringRes is one instance shared
  // by the tests, so its strings are cleared after the new stringres.xml is in place.
  void SetUp() override {
    DataFolderTest::SetUp();
    write("stringres.xml", dataXml({stringEntry("NAME_NULL", "(none)")}));
    StringRes::instance().clearStrings();
  }
};

TEST_F(ItemDBTest, EveryFieldComesFromItsOffset) {
  const TestItem item = everyField();
  write("item.bin", itemBin({item}));
  ItemDBClient table;
  // The result is dereferenced without a null check here and in the tests below: an unknown id
  // gives a record whose nID is 0, not a null pointer.
  const zephrin::ItemInfoClient& info = *table.getItemInfo(item.id);
  EXPECT_EQ(info.nID, item.id);
  EXPECT_EQ(info._nNextLvlID, item.nextLevel);
  EXPECT_EQ(info._nNextQualityID, item.nextQuality);
  EXPECT_EQ(info._wSetID, item.setId);
  EXPECT_EQ(info._cLvl, item.level);
  EXPECT_EQ(info.nType, item.type);
  EXPECT_EQ(info._cRare, item.rare);
  EXPECT_EQ(info.reserved20, item.reserved20);
  EXPECT_EQ(info.price, item.price);
  EXPECT_EQ(info.priceSoldToNpc, item.npcPrice);
  EXPECT_EQ(info.wCountOrEndureMax, item.count);
  EXPECT_EQ(info.needOccasion, item.occasion);
  EXPECT_EQ(info._nTargetSort, item.targetSort);
  EXPECT_EQ(info._wNeedTarget, item.needTarget);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(info.useCondition[i], item.condition[i]);
    EXPECT_EQ(info.useConditionValue[i], item.conditionValue[i]);
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(info.functionId[i], item.func[i]);
    EXPECT_EQ(info.valueX[i], item.x[i]);
    EXPECT_EQ(info.valueY[i], item.y[i]);
    EXPECT_EQ(info.reserved135[i], item.reserved135[i]);
  }
  EXPECT_EQ(info.flags, item.flags);
  EXPECT_EQ(info.needRace, item.race);
  EXPECT_EQ(info.cooldownId, item.cdid);
  EXPECT_EQ(info.timeSlice, item.timeSlice);
  EXPECT_EQ(info.sName, "Sword");
  EXPECT_EQ(info.sDesc, "sharp");
  EXPECT_EQ(info.wIcon, item.icon);
  EXPECT_EQ(info.wSoundPick, -2);
  EXPECT_EQ(info.wShow, item.show);
  // Encoding the loaded record again checks the writing side as well, and would show a byte that
  // the field comparisons above don't cover.
  std::string encoded;
  ASSERT_TRUE(EncodeItemRecord(info, encoded));
  EXPECT_EQ(encoded, itemBinRecord(item));  // the same bytes back
}

// A record holding CR LF bytes keeps them: the file is read as bytes.
TEST_F(ItemDBTest, LineEndBytesInARecordSurvive) {
  TestItem item;
  // Stored low byte first, this id is itself the byte pair 0D 0A, so a text-mode read would damage
  // the fixed part of the record as well as the name.
  item.id = 0x0A0D;
  item.name = "a\r\nb";
  write("item.bin", itemBin({item}));
  ItemDBClient table;
  const zephrin::ItemInfoClient& info = *table.getItemInfo(0x0A0D);
  EXPECT_EQ(info.nID, 0x0A0Du);
  EXPECT_EQ(info.sName, "a\r\nb");
}

// An item.bin that exists but is empty still takes precedence over item.xml. Because nothing was
// loaded, the next lookup reads the file again and finds the record written in between, on the
// same table object.
TEST_F(ItemDBTest, ZeroByteBinIsReadAgainAndTheXmlIsNot) {
  write("item.bin", "");
  write("item.xml", dataXml({{"item", {{"id", "5"}, {"name", "xml"}}}}));
  ItemDBClient table;
  EXPECT_EQ(table.getItemInfo(5)->nID, 0u);
  EXPECT_TRUE(table.items().empty());
  TestItem later;
  later.id = 5;
  later.name = "bin";
  write("item.bin", itemBin({later}));
  EXPECT_EQ(table.getItemInfo(5)->sName, "bin");
}

TEST_F(ItemDBTest, RecordsInOrderLaterDuplicatesWin) {
  TestItem a;
  a.id = 1;
  a.desc = "no name";  // name length 0: the description follows at once
  TestItem b;
  b.id = 2;
  b.name = "first";
  // The copy keeps id 2, so the file has three records but only two ids. The table therefore ends
  // with two entries, and id 2 carries the later name.
  TestItem c = b;
  c.name = "second";
  write("item.bin", itemBin({a, b, c}));
  ItemDBClient table;
  EXPECT_EQ(table.getItemInfo(1)->sName, "");
  EXPECT_EQ(table.getItemInfo(1)->sDesc, "no name");
  EXPECT_EQ(table.getItemInfo(2)->sName, "second");
  EXPECT_EQ(table.items().size(), 2u);
  EXPECT_EQ(table.getItemInfo(99)->nID, 0u);
}

// A file cut at byte k keeps exactly the records that ended before k.
TEST_F(ItemDBTest, CutFilesKeepTheWholeRecordsBeforeTheCut) {
  TestItem a;
  a.id = 1;
  a.name = "ab";
  TestItem b;
  b.id = 2;
  b.desc = "xyz";
  const std::string whole = itemBin({a, b});
  const size_t firstEnd = itemBinRecord(a).size();
  // Both ends are included: k = 0 is an empty file and k = whole.size() the uncut one. Each cut
  // gets a new table, so no records remain from the one before.
  for (size_t k = 0; k <= whole.size(); ++k) {
    write("item.bin", whole.substr(0, k));
    ItemDBClient table;
    // Called only because a lookup makes the table load its files; items() is read afterwards. The
    // result doesn't matter.
    table.getItemInfo(0);
    // The second record ends with the file, so only the full length gives 2. From firstEnd up to
    // one byte less, just the first record is complete.
    const size_t expected = k == whole.size() ? 2 : k >= firstEnd ? 1 : 0;
    EXPECT_EQ(table.items().size(), expected) << k;
  }
}

TEST_F(ItemDBTest, ItemXmlFieldsFunctionsAndNumbers) {
  write("item.xml", dataXml({{"item",
                              {{"id", "7"},
                               {"price", "4000000000"},
                               {"countorenduremax", "-1"},
                               {"setid", "99999999999999999999999"},
                               {"func1", "1"},
                               {"valuex1", "11"},
                               {"func3", "3"},
                               {"valuex3", "33"},
                               {"desc", "d"},
                               {"sound", "-3"}}}}));
  ItemDBClient table;
  const zephrin::ItemInfoClient& info = *table.getItemInfo(7);
  EXPECT_EQ(info.price, 4000000000u);
  // -1 cut to 16 bits is 65535.
  EXPECT_EQ(info.wCountOrEndureMax, 65535u);
  EXPECT_EQ(info._wSetID, 0xFFFFu);  // held at the 64-bit limit, then cut
  EXPECT_EQ(info.functionId[0], 1u);
  EXPECT_EQ(info.valueX[0], 11u);
  EXPECT_EQ(info.functionId[2], 0u);  // the second is missing: no third
  EXPECT_EQ(info.valueX[2], 0u);
  // An item without a name in the xml gets the NAME_NULL text. A zero-length name in item.bin
  // stays empty instead, as RecordsInOrderLaterDuplicatesWin shows.
  EXPECT_EQ(info.sName, "(none)");
  EXPECT_EQ(info.sDesc, "d");
  EXPECT_EQ(info.wSoundPick, -3);
}

// The gem map is filled with the full valuex1, but a lookup masks its key to 16 bits first.
// 0x10005 becomes 5 and finds item 10, while 70000 becomes 4464, which has no entry.
TEST_F(ItemDBTest, GemKeysUseTheLowSixteenBits) {
  write("item.xml", dataXml({{"item", {{"id", "10"}, {"func1", "63"}, {"valuex1", "5"}}},
                             {"item", {{"id", "11"}, {"func1", "63"}, {"valuex1", "70000"}}}}));
  ItemDBClient table;
  EXPECT_EQ(table.getItemInfoByKey(0x10005)->nID, 10u);
  EXPECT_EQ(table.getItemInfoByKey(70000)->nID, 0u);  // 70000 is stored but never found
  EXPECT_EQ(table.gemKeys().at(70000), 11u);
  EXPECT_EQ(table.getItemInfoByKey(9)->nID, 0u);
}

TEST_F(ItemDBTest, MissingFilesRetryWithOneLine) {
  ItemDBClient table;
  // Three failed lookups leave two log lines, not six: the load is tried again but the message
  // isn't repeated. The item.xml written below is then found by the same table, which shows that a
  // failure isn't final.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table.getItemInfo(1)->nID, 0u);
  EXPECT_EQ(count("[ItemDBClient::loadItemInfo]no root item. \n"), 2u);  // items and colours
  write("item.xml", dataXml({{"item", {{"id", "1"}}}}));
  EXPECT_EQ(table.getItemInfo(1)->nID, 1u);
}

TEST_F(ItemDBTest, OverLargeBinIsRefused) {
  const std::filesystem::path path = disk_.path() / "item.bin";
  { std::ofstream create(path); }
  // One byte over the limit is the smallest size that must be refused. The file is extended
  // without writing data, so the test needs hardly any disk space.
  std::filesystem::resize_file(path, kMaxTableFileBytes + 1);  // sparse
  write("item.xml", dataXml({{"item", {{"id", "1"}}}}));
  ItemDBClient table;
  // The item.xml beside it does hold id 1, so this also shows that a refused item.bin doesn't make
  // the table fall back to the xml.
  EXPECT_EQ(table.getItemInfo(1)->nID, 0u);
  EXPECT_TRUE(table.items().empty());
  bool refused = false;
  for (const std::string& line : log_.messages())
    refused |= line.find("more than the 268435456 a table may read") != std::string::npos;
  EXPECT_TRUE(refused);
}

// The first number is a share of 255, cut to a whole percent: 128 * 100 / 255 gives 50. A part
// whose number is 0 is left out, so 0 and 0 leave the bare prefix. 50000000 * 100 is 5000000000,
// which needs more than 32 bits before the division brings it back to 19607843.
TEST_F(ItemDBTest, RatioTexts) {
  struct Case {
    uint32_t first;
    int32_t second;
    const char* expected;
  };
  const std::vector<Case> cases = {{255, 0, "p:100%"},
                                   {128, 0, "p:50%"},
                                   {0, 0, "p:"},
                                   {0, -4, "p:(-4)"},
                                   {50000000, 3, "p:19607843%(3)"}};  // past 32 bits
  for (const Case& c : cases) {
    std::string out;
    formatRatioText(out, "p:", "%u%%", c.first, "(%d)", c.second);
    EXPECT_EQ(out, c.expected) << c.first;
  }
}

// Keeps the format and the text apart, joined by '|' and not expanded, so a test can see which of
// the two a string was passed as.
struct RecordingPrompt : IPromptLines {
  void AddLine(const char* format, const char* text) override {
    lines.push_back(std::string(format) + "|" + text);
  }
  void SetColor(uint32_t) override {}
  std::vector<std::string> lines;
};

TEST_F(ItemDBTest, PromptLinesInPairs) {
  // Five texts leave one without a partner, and "b%s" must arrive as text: used as a format, its
  // %s would ask for an argument that isn't there.
  std::list<std::string> texts = {"a", "b%s", "c", "d", "e"};
  RecordingPrompt prompt;
  addPromptLinesInPairs(texts, prompt);
  EXPECT_EQ(prompt.lines, (std::vector<std::string>{"%s|a b%s", "%s|c d", "%s|e"}));
  EXPECT_TRUE(texts.empty());
}

// The game logic's "ItemInfoBase" class, which the client registers at
// start-up, so that scripts receive the record.
class ItemNameTest : public ItemDBTest {
 protected:
  void SetUp() override {
    ItemDBTest::SetUp();
    // The Lua state is shared by the tests in the process, so the static initialiser makes the
    // registration happen once, at the first test that needs it.
    static const bool registered = [] {
      zephrin::registerItemInfoScript(LuaManager::getInstance()->getCurrentState());
      return true;
    }();
    (void)registered;
  }
  // A failing chunk fails the test with Lua's own message, which is on top of the stack. The
  // ASSERT returns from this helper only; the calling test goes on.
  void run(const std::string& chunk) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  void TearDown() override {
    // The Lua state outlives the test, so the globals are dropped here. Otherwise the next test
    // would find this one's ItemManager.
    run("ItemManager = nil; askedForName = nil");
    ItemDBTest::TearDown();
  }
};

TEST_F(ItemNameTest, OnlyEquipmentAsksTheScripts) {
  write("item.xml", dataXml({{"item", {{"id", "1"}, {"type", "8192"}, {"name", "Book"}}},
                             {"item", {{"id", "2"}, {"type", "512"}, {"name", "Axe"}}}}));
  run("askedForName = false\n"
      "ItemManager = { getFinalName = function(name, info) askedForName = true\n"
      "                  return name .. '+1' end,\n"
      "                getItemRareLevel = function() return 3 end,\n"
      "                getItemRareLevelName = function(l) return '*' .. l end }");
  ItemDBClient table;
  EXPECT_STREQ(table.createItemName(table.getItemInfo(1)), "Book");
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "askedForName");
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  // The name is built in steps: getFinalName turns "Axe" into "Axe+1", then the name of rare level
  // 3, "*3", is added.
  EXPECT_STREQ(table.createItemName(table.getItemInfo(2)), "Axe+1*3");
  run("ItemManager.getItemRareLevel = function() error('broken') end");
  EXPECT_STREQ(table.createItemName(table.getItemInfo(2)), "Axe+1");  // as far as it came
  bool logged = false;
  for (const std::string& line : log_.messages())
    logged |= line.find("[LUA]error occurred when call ItemDBClient::createItemName.") == 0;
  EXPECT_TRUE(logged);
}

TEST_F(ItemDBTest, BothFormsGiveTheSameRecordsThroughTheTool) {
  write("item.xml",
        dataXml({{"item",
                  {{"id", "3"},
                   {"name", "A"},
                   {"func1", "63"},
                   {"valuex1", "8"},
                   {"price", "4000000000"},
                   {"timeslice", "77"},
                   {"icon", "9"}}},
                 {"item", {{"id", "4"}, {"desc", "no name"}, {"need_race", "300"}}},
                 {"item", {{"id", "3"}, {"name", "B"}, {"func1", "63"}, {"valuex1", "8"}}}}));
  ItemDBClient fromXml;
  fromXml.getItemInfo(0);
  // The quotes keep a folder path with spaces as one argument, and the tool's output is discarded
  // so that it doesn't mix with the test's.
  const std::string command =
      std::string(DATA_TABLE_BIN_TOOL) + " '" + disk_.root() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The exit code can be read from the status only if the process ended by itself, so that is
  // checked first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // With the xml gone, the second table can get its records only from the item.bin the tool wrote.
  remove("item.xml");
  ItemDBClient fromBin;
  fromBin.getItemInfo(0);
  // Equal sizes are required first, so the loop over one table is enough: an extra id in the other
  // can't go unnoticed.
  ASSERT_EQ(fromBin.items().size(), fromXml.items().size());
  for (const auto& [id, info] : fromXml.items()) {
    std::string a;
    std::string b;
    EncodeItemRecord(info, a);
    EncodeItemRecord(fromBin.items().at(id), b);
    EXPECT_EQ(a, b) << id;
  }
  EXPECT_EQ(fromBin.gemKeys(), fromXml.gemKeys());
  EXPECT_EQ(fromBin.getItemInfo(3)->sName, "B");
  // The item has no name in the xml. The NAME_NULL text was put in before the record was written,
  // so the bin form holds it as an ordinary name.
  EXPECT_EQ(fromBin.getItemInfo(4)->sName, "(none)");
}

}  // namespace
}  // namespace cvdata::test
