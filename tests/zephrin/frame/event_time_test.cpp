// The timed-trigger pass: which entries are due, their order, the tick's
// wrap, the one-time lookup, failing calls and the function timer.
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

constexpr const char* kRecordingTrigList = R"lua(
TRIGGER = {Event_Time = {}}
function TRIGGER.Event_Time.trigList(entry)
  table.insert(calls, entry.name)
  if entry.later then
    local t = getEventTimeMap():addTime(entry.later)
    t.name = 'added'
  end
  if entry.slow then advanceTestTick(entry.slow) end
  if entry.raise then error('trigger ' .. entry.name .. ' failed') end
end
function at(time, name, extra)
  local t = getEventTimeMap():addTime(time)
  t.name = name
  for k, v in pairs(extra or {}) do t[k] = v end
end
)lua";

class EventTimeTest : public LogicTest {
 protected:
  static mapEventTime& map() { return getEventTimeMap(); }
  // Schedules the named entries at the times.
  void schedule(std::initializer_list<std::pair<uint32_t, const char*>> entries) {
    for (const auto& [time, name] : entries)
      ASSERT_TRUE(run("at(" + std::to_string(time) + ", '" + name + "')"));
  }
};

TEST_F(EventTimeTest, SwitchedOffThePassChangesNothing) {
  ASSERT_TRUE(run(kRecordingTrigList));
  schedule({{10, "a"}});
  map().checkTime(100);
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(map().entries().size(), 1u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(EventTimeTest, DueEntriesFireInTimeOrderAndLeaveTheMap) {
  ASSERT_TRUE(run(kRecordingTrigList));
  schedule({{300, "c"}, {100, "a"}, {200, "b"}, {201, "late"}});
  ASSERT_TRUE(run("getEventTimeMap()._bLoaded = true"));
  map().checkTime(200);
  EXPECT_EQ(calls(), "a b");
  ASSERT_EQ(map().entries().size(), 2u);
  EXPECT_EQ(map().entries().begin()->first, 201u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(EventTimeTest, EntriesAddedDuringThePassWaitForTheNextFrame) {
  ASSERT_TRUE(run(kRecordingTrigList));
  ASSERT_TRUE(run("at(100, 'a', {later = 50})"));
  map().setLoaded(true);
  map().checkTime(100);
  EXPECT_EQ(calls(), "a");
  map().checkTime(100);
  EXPECT_EQ(calls(), "a added");
}

// Due times on both sides of the tick's wrap: an entry is due when it is not
// after now by the signed difference, and overdue entries go first.
TEST_F(EventTimeTest, TheTicksWrapKeepsDueTimesAndOrder) {
  struct Case {
    uint32_t now;
    std::vector<std::pair<uint32_t, const char*>> entries;
    const char* fired;
  };
  const Case cases[] = {
      {0xFFFFFFF0u, {{0xFFFFFFF0u, "due"}, {0x10u, "afterWrap"}}, "due"},
      {0x10u, {{0x5u, "b"}, {0xFFFFFFF0u, "a"}, {0x11u, "notYet"}}, "a b"},
      {0x5u, {{0x80000004u, "ahead"}, {0x80000005u, "halfBehind"}}, "halfBehind"},
      {0x80000000u, {{0u, "half"}, {0x7FFFFFFFu, "recent"}, {0xFFFFFFFFu, "ahead"}}, "half recent"},
      {0u, {{0u, "zero"}, {0xFFFFFFFFu, "justBefore"}, {1u, "justAfter"}}, "justBefore zero"},
  };
  ASSERT_TRUE(run(kRecordingTrigList));
  map().setLoaded(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    ASSERT_TRUE(run("calls = {}"));
    map().clear();
    for (const auto& [time, name] : c.entries)
      ASSERT_TRUE(run("at(" + std::to_string(time) + ", '" + name + "')"));
    map().checkTime(c.now);
    EXPECT_EQ(calls(), c.fired);
  }
}

TEST_F(EventTimeTest, AnErrorDropsTheEntriesNotYetCalled) {
  ASSERT_TRUE(run(kRecordingTrigList));
  ASSERT_TRUE(run("at(1, 'a'); at(2, 'b', {raise = true}); at(3, 'c'); at(9, 'd')"));
  map().setLoaded(true);
  map().checkTime(5);
  EXPECT_EQ(calls(), "a b");
  ASSERT_EQ(map().entries().size(), 1u);
  EXPECT_EQ(map().entries().begin()->first, 9u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(
      messages()[0].rfind("[LUA]error occurred when call [mapEventTime::checkTime]. bug: ", 0), 0u);
  EXPECT_NE(messages()[0].find("trigger b failed !\r\n"), std::string::npos);
}

TEST_F(EventTimeTest, TheFunctionTimerReportsPassesOver100Ms) {
  ASSERT_TRUE(run(kRecordingTrigList));
  map().setLoaded(true);
  ASSERT_TRUE(run("at(1, 'a', {slow = 60}); at(2, 'b', {slow = 40})"));
  map().checkTime(5);
  EXPECT_TRUE(messages().empty()) << "100 ms is within the limit";
  ASSERT_TRUE(run("at(3, 'c', {slow = 60}); at(4, 'd', {slow = 41, raise = true})"));
  map().checkTime(5);
  const std::string timerLine =
      "[CFunctionTimer::check]<time log>It takes 101 ms to execute "
      "[mapEventTime::checkTime]handle all event\r\n";
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0], timerLine);
  EXPECT_EQ(messages()[1].rfind("[LUA]error occurred when call [mapEventTime::checkTime]", 0), 0u);
}

TEST_F(EventTimeTest, AFailedLookupLogsOnceAndKeepsTheEntries) {
  const LookupCase cases[] = {
      {"TRIGGER = 1", "[mapEventTime::checkTime - TRIGGER]: nObjType(3) is not table! \r\n"},
      {"TRIGGER = {}", "[mapEventTime::checkTime - Event_Time]: nObjType(0) is not table! \r\n"},
      {"TRIGGER = {Event_Time = {trigList = 'x'}}",
       "[mapEventTime::checkTime - trigList]: nObjType(4) is not function! \r\n"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(kRecordingTrigList));
    schedule({{1, "kept"}});
    ASSERT_TRUE(run(c.script));
    log_.clear();
    map().setLoaded(true);
    map().checkTime(10);
    map().checkTime(10);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{c.checkLine,
                                        "[mapEventTime::checkTime]: TRIGGER.Event_Time.trigList "
                                        "not find! Please load! \r\n"}));
    EXPECT_FALSE(value<bool>("getEventTimeMap()._bLoaded"));
    EXPECT_EQ(map().entries().size(), 1u);
  }
}

TEST_F(EventTimeTest, ScriptMapOperations) {
  EXPECT_TRUE(value<bool>(R"lua((function()
    local m = getEventTimeMap()
    local t = m:addTime(4000000000)
    assert(m:addTime(4000000000) == t and type(t) == 'table')
    assert(m:getObj(4000000000) == t and m:getObj(5) == nil)
    assert(m:erase(5) == 0 and m:erase(4000000000) == 1 and m:getObj(4000000000) == nil)
    return getTickTime() == 1000
  end)())lua"));
  EXPECT_TRUE(map().entries().empty()) << "getObj never inserts";
}

TEST_F(EventTimeTest, GeneralMapKeepsOneObjectPerKeyInKeyOrder) {
  mapObj native;
  manager_->getGlobals()["testMap"] = &native;
  EXPECT_TRUE(value<bool>(R"lua((function()
    testMap:push(5, 'five'); testMap:push(-2, 'minus'); testMap:push(5, 'FIVE')
    assert(testMap:size() == 2)
    local seen = {}
    for e in testMap.iter do seen[#seen + 1] = e.first .. '=' .. e.second end
    assert(table.concat(seen, ' ') == '-2=minus 5=FIVE')
    local entry = mapObj_iter(3, {x = 1})
    assert(entry.first == 3 and entry.second.x == 1)
    testMap:clear()
    return testMap:size() == 0
  end)())lua"));
  manager_->getGlobals()["testMap"] = luabind::nil;
}

TEST_F(EventTimeTest, TheResetEmptiesBothContainersAndKeepsTheSwitches) {
  ASSERT_TRUE(run(kRecordingTrigList));
  schedule({{1, "a"}});
  ASSERT_TRUE(run("getVQueueFunc():push_back(1)"));
  map().setLoaded(true);
  getVQueueFunc().setLoaded(true);
  map().clear();
  getVQueueFunc().clear();
  EXPECT_TRUE(map().entries().empty());
  EXPECT_EQ(getVQueueFunc().size(), 0u);
  EXPECT_TRUE(value<bool>("getEventTimeMap()._bLoaded and getVQueueFunc()._bLoaded"));
  getVQueueFunc().setLoaded(false);
}

}  // namespace
}  // namespace zephrin::test
