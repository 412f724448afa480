// The appear cache natively and through its script class, and the time text.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/buff_data.h"

namespace zephrin {
namespace {

// Walks by cCount and dereferences what getData returns, so it may be used only while cCount is at
// most 99: past that getData gives null.
std::vector<int> indexes(const LuaBuff_Appear_Cache& cache) {
  std::vector<int> out;
  for (int i = 0; i < cache.cCount; ++i) out.push_back(cache.getData(i)->_cIndex);
  return out;
}

// A new cache holds nothing, and getData answers null for slot 0 because it goes by the count and
// not by the slots that exist.
TEST(AppearCache, StartsAsTheMessageRecord) {
  LuaBuff_Appear_Cache cache;
  EXPECT_EQ(cache.wMsgType, 1262);
  EXPECT_EQ(cache.cCount, 0);
  EXPECT_EQ(cache.id[0], 0u);
  EXPECT_EQ(cache.getData(0), nullptr);
}

TEST(AppearCache, HoldsNinetyNineEntries) {
  orvix::test::CaptureAppender log;
  LuaBuff_Appear_Cache cache;
  // The indexes 0 to 98 fill the cache to its limit, and none of these calls may log.
  for (int i = 0; i < 99; ++i) cache.addData(static_cast<uint8_t>(i), 1, 2, 3, 4, 5);
  EXPECT_TRUE(log.lines().empty());
  // The hundredth call is refused: the count stays at 99 and one line is logged. Its index 200
  // differs from the 0 of an untouched slot, so a write into data[99] would show.
  cache.addData(200, 1, 2, 3, 4, 5);
  EXPECT_EQ(cache.cCount, 99);
  EXPECT_EQ(cache.data[99]._cIndex, 0) << "the hundredth slot stays unused";
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{"[LuaBuff_Appear_Cache::addData] <qorwen> buff is full! "
                                     "please check the max count macro.\r\n"});
}

// A count above the 100 slots, as a record copied from a message may carry:
// every path that changes the cache cuts it to 99 with an Error line, and
// reading never goes past 99 entries.
TEST(AppearCache, CountAboveTheSlotsIsCut) {
  // The path is both the label of a failure and the method name expected in the log line, so it
  // must be spelled as the method is. The lambdas capture nothing, which lets them convert to the
  // plain function pointer.
  struct Case {
    const char* path;
    void (*change)(LuaBuff_Appear_Cache&);
    int count;
  };
  const Case cases[] = {
      {"copyRecord",
       [](LuaBuff_Appear_Cache& cache) {
         // The record brings its own count of 200, so copyRecord has to cut the count it copies
         // in, not only the one the cache had before.
         GMA2C_LuaBuff_Appear record;
         record.cCount = 200;
         record.data[98]._cIndex = 98;
         cache.copyRecord(record);
       },
       99},
      {"addData", [](LuaBuff_Appear_Cache& cache) { cache.addData(1, 1, 1, 1, 1, 1); }, 99},
      {"delData", [](LuaBuff_Appear_Cache& cache) { cache.delData(250); }, 99},
      {"setData", [](LuaBuff_Appear_Cache& cache) { cache.setData(250, 1, 1); }, 99},
  };
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    LuaBuff_Appear_Cache cache;
    cache.cCount = 200;
    // Reading is bounded without changing the stored count: the line expected below still reports
    // 200 after these calls.
    EXPECT_EQ(cache.count(), 99) << c.path;
    EXPECT_EQ(cache.getData(99), nullptr) << c.path;
    EXPECT_EQ(cache.getData(150), nullptr) << c.path;
    // After the cut to 99 addData finds the cache full, so the count does not go up to 100. No
    // entry has the index 250, so delData and setData change nothing but the count.
    c.change(cache);
    EXPECT_EQ(cache.cCount, c.count) << c.path;
    EXPECT_NE(cache.getData(98), nullptr) << c.path;
    // Stops the test here if nothing was logged, since the next line reads the first message.
    ASSERT_FALSE(log.messages().empty()) << c.path;
    EXPECT_EQ(log.messages()[0], std::string("[LuaBuff_Appear_Cache::") + c.path +
                                     "] <qorwen> buff count(200) over the max count(99)! cut to "
                                     "it.\r\n");
  }
}

TEST(AppearCache, DeleteAndSetByIndex) {
  LuaBuff_Appear_Cache cache;
  cache.addData(1, 1, 10, 100, 0, 0);
  cache.addData(2, 1, 20, 200, 0, 0);
  cache.addData(3, 1, 30, 300, 0, 0);
  cache.addData(2, 1, 21, 201, 0, 0);  // duplicates are not checked
  // Only the first entry with the index goes and the later ones move up in order: 1, 3, 2 are left
  // of 1, 2, 3, 2.
  cache.delData(2);
  EXPECT_EQ(indexes(cache), (std::vector<int>{1, 3, 2}));
  cache.delData(9);
  EXPECT_EQ(cache.cCount, 3);
  cache.addData(3, 4, 31, 301, 0, 0);
  // The indexes are now 1, 3, 2, 3, and setData changes both entries with index 3, not just the
  // first. Slot 2 keeps the time 201, which shows that the entry deleted above was the earlier of
  // the two with index 2.
  cache.setData(3, 9, -5);
  EXPECT_EQ(cache.getData(1)->_cStackNum, 9);
  EXPECT_EQ(cache.getData(3)->_nTime, -5);
  EXPECT_EQ(cache.getData(2)->_nTime, 201);
  EXPECT_EQ(cache.getData(-1), nullptr);
  EXPECT_EQ(cache.getData(4), nullptr);
}

TEST(AppearCache, ScriptView) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  // The classes must be registered before the script runs: it calls methods on the cache and reads
  // fields of the entries that getData returns.
  luabind::module(L)[luaBuffDataScope(), buffAppearCacheScope()];
  LuaBuff_Appear_Cache cache;
  // The script gets a pointer to the local cache, not a copy, so what it adds and deletes shows in
  // the C++ object below.
  luabind::globals(L)["appearCache"] = &cache;
  ASSERT_TRUE(manager->DoString(R"lua(
    appearCache:addData(5, 2, 40000, -7, 8, 9)
    appearCache:addData(6, 1, 70000, 1, 2, 3)
    appearCache:setData(6, 3, 11)
    local entry = appearCache:getData(0)
    appearResult = {appearCache.cCount, entry._cIndex, entry._cStackNum, entry._nBuffID,
                    entry._nTime, entry._nValue1, entry._nValue2,
                    appearCache:getData(1)._nBuffID, appearCache:getData(1)._nTime,
                    appearCache:getData(2) == nil}
    appearCache:delData(5)
    appearCountWritable = pcall(function() appearCache.cCount = 3 end)
  )lua"));
  const luabind::object result = luabind::globals(L)["appearResult"];
  // In the order of the script's table: the count, the six fields of entry 0, then the id and time
  // of entry 1. The id is kept in 16 unsigned bits: 40000 passes unchanged, while 70000 comes back
  // as 4464. The 11 is the time that setData put over the 1.
  const std::vector<double> expected = {2, 5, 2, 40000, -7, 8, 9, 70000 - 65536, 11};
  // Lua tables count from 1, so these nine numbers are at 1 to 9 and the nil check of the missing
  // third entry is at 10.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(luabind::object_cast<double>(result[i + 1]), expected[i]) << i;
  EXPECT_TRUE(luabind::object_cast<bool>(result[10]));
  // One of the two entries was deleted, and the script's attempt to set the count to 3 raised an
  // error and left it alone.
  EXPECT_EQ(cache.cCount, 1);
  EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(L)["appearCountWritable"]));
  // The manager outlives this test, so the global must not keep pointing at a cache that is about
  // to go out of scope.
  manager->DoString("appearCache = nil appearResult = nil");
}

TEST(TimeText, Forms) {
  // Hours show once there is an hour, and days come unpadded in front of them even when the hours
  // are zero. The largest input is 49710 days and 23295 seconds, which are 6 hours, 28 minutes and
  // 15 seconds.
  const std::pair<uint32_t, const char*> cases[] = {{0, "00:00"},
                                                    {59, "00:59"},
                                                    {60, "01:00"},
                                                    {3600, "01:00:00"},
                                                    {90061, "1:01:01:01"},
                                                    {86400, "1:00:00:00"},
                                                    {4294967295u, "49710:06:28:15"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatTimeText(seconds), text) << seconds;
}

}  // namespace
}  // namespace zephrin
