// The queued-function pass: the switch, the one-time lookup, the order of
// calls and what a failing call leaves.
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

// The object's name is noted before anything else, so an object that raises still shows up in
// calls(). Appending happens inside the call, while the native pass is still walking the queue.
constexpr const char* kRecordingQueue = R"lua(
TRIGGER = {Processor = {}}
function TRIGGER.Processor.exeQueue(object)
  table.insert(calls, object.name)
  if object.append then getVQueueFunc():push_back({name = object.append}) end
  if object.raise then error("queue " .. object.name .. " failed") end
end
function queue(...)
  for _, name in ipairs({...}) do getVQueueFunc():push_back({name = name}) end
end
)lua";

using QueueFuncTest = LogicTest;

TEST_F(QueueFuncTest, SwitchedOffThePassChangesNothing) {
  ASSERT_TRUE(run(kRecordingQueue));
  ASSERT_TRUE(run("queue('a', 'b')"));
  // The switch has not been set here, so the pass must return before the lookup: both objects stay
  // queued and nothing is logged.
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(getVQueueFunc().size(), 2u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(QueueFuncTest, CallsEveryObjectInOrderWithThoseAppendedDuringThePass) {
  ASSERT_TRUE(run(kRecordingQueue));
  // 'c' is pushed while 'b' is being handled. It must run in the same pass, so the walk has to
  // cope with a list that grows under it.
  ASSERT_TRUE(run("queue('a'); getVQueueFunc():push_back({name = 'b', append = 'c'})"));
  // Scripts set the switch through this property; the other tests also use setLoaded(true) from
  // native code.
  ASSERT_TRUE(run("getVQueueFunc()._bLoaded = true"));
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "a b c");
  EXPECT_EQ(getVQueueFunc().size(), 0u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(QueueFuncTest, AnErrorEndsThePassAndEmptiesTheQueue) {
  ASSERT_TRUE(run(kRecordingQueue));
  ASSERT_TRUE(run("queue('a'); getVQueueFunc():push_back({name = 'b', raise = true}); queue('c')"));
  getVQueueFunc().setLoaded(true);
  getVQueueFunc().exeQueueFunc();
  // 'a' ran, 'b' was noted and then raised, and 'c' was never reached. The size of 0 below shows
  // that 'c' is dropped with the rest, not kept for a later pass.
  EXPECT_EQ(calls(), "a b");
  EXPECT_EQ(getVQueueFunc().size(), 0u);
  ASSERT_EQ(messages().size(), 1u);
  // The check stops at "[string" because Lua puts the chunk's name and line there, ahead of the
  // message text.
  EXPECT_NE(messages()[0].find("[LUA]error occurred when call [vectorQueueFunc::exeQueueFunc]. "
                               "bug: [string"),
            std::string::npos);
  EXPECT_NE(messages()[0].find("queue b failed !\r\n"), std::string::npos);
  // The switch stays on: the next frame calls again.
  ASSERT_TRUE(run("queue('d')"));
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "a b d");
}

TEST_F(QueueFuncTest, AFailedLookupLogsOnceAndSwitchesTheQueueOff) {
  // Each case breaks the path TRIGGER.Processor.exeQueue one step deeper. The number in the log
  // line is the Lua type found there: 0 is nil, 3 a number and 5 a table.
  const LookupCase cases[] = {
      {"TRIGGER = nil",
       "[vectorQueueFunc::exeQueueFunc - TRIGGER]: nObjType(0) is not table! \r\n"},
      {"TRIGGER = {Processor = 5}",
       "[vectorQueueFunc::exeQueueFunc - Processor]: nObjType(3) is not table! \r\n"},
      {"TRIGGER = {Processor = {exeQueue = {}}}",
       "[vectorQueueFunc::exeQueueFunc - exeQueue]: nObjType(5) is not function! \r\n"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(std::string("calls = {}; ") + c.script));
    ASSERT_TRUE(run("getVQueueFunc():push_back({name = 'kept'})"));
    log_.clear();
    getVQueueFunc().setLoaded(true);
    getVQueueFunc().exeQueueFunc();
    // The second pass must add no message: the failed lookup has already cleared the switch, so
    // the two lines expected below both come from the first pass.
    getVQueueFunc().exeQueueFunc();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              c.checkLine,
                              "[vectorQueueFunc::exeQueueFunc]: TRIGGER.Processor.exeQueue not "
                              "find! Please load! \r\n"}));
    EXPECT_FALSE(value<bool>("getVQueueFunc()._bLoaded"));
    // Unlike an error inside a call, a failed lookup leaves the queue alone. The object is then
    // removed by hand so that the next case starts with an empty queue.
    EXPECT_EQ(getVQueueFunc().size(), 1u);
    getVQueueFunc().clear();
  }
}

TEST_F(QueueFuncTest, ALookupIsRetriedOnlyAfterTheSwitchIsSetAgain) {
  getVQueueFunc().setLoaded(true);
  ASSERT_TRUE(run("queue = nil; getVQueueFunc():push_back({name = 'early'})"));
  getVQueueFunc().exeQueueFunc();  // no TRIGGER yet: switched off
  ASSERT_TRUE(run(kRecordingQueue));
  // TRIGGER exists by now, but defining it does not set the switch again, so 'early' goes on
  // waiting.
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "");
  ASSERT_TRUE(run("getVQueueFunc()._bLoaded = true"));
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "early");
}

TEST_F(QueueFuncTest, TheFunctionFoundIsKeptUntilTheSwitchIsSetAgain) {
  ASSERT_TRUE(run(kRecordingQueue));
  getVQueueFunc().setLoaded(true);
  getVQueueFunc().exeQueueFunc();  // empty queue: the lookup still happens
  // This replaces the field in the script table after the lookup. The pass holds on to the
  // function it found earlier, so 'a' is noted without the "new:" prefix.
  ASSERT_TRUE(run(R"lua(
    TRIGGER.Processor.exeQueue = function(o) table.insert(calls, 'new:' .. o.name) end
    queue('a'))lua"));
  getVQueueFunc().exeQueueFunc();
  // Setting the switch discards the kept function even though the switch was already on, so 'b'
  // goes through the replacement.
  ASSERT_TRUE(run("getVQueueFunc()._bLoaded = true; queue('b')"));
  getVQueueFunc().exeQueueFunc();
  EXPECT_EQ(calls(), "a new:b");
}

TEST_F(QueueFuncTest, ScriptListOperations) {
  // Popping an empty list does nothing and its back() is nil. Positions count from 0, unlike Lua's
  // own tables, and one list can hold values of different types.
  EXPECT_TRUE(value<bool>(R"lua((function()
    local v = vectorObj()
    v:pop_back()
    assert(v:size() == 0 and v:back() == nil)
    v:push_back('x'); v:push_back(7); v:push_back({n = 1})
    assert(v:size() == 3 and v:at(0) == 'x' and v:at(1) == 7 and v:back().n == 1)
    local seen = {}
    for o in v:iter() do seen[#seen + 1] = type(o) end
    assert(table.concat(seen, ',') == 'string,number,table')
    v:pop_back()
    assert(v:size() == 2 and v:back() == 7)
    v:clear()
    return v:size() == 0
  end)())lua"));
  // With one element, 0 is the last valid position. Position 1 raises a script error instead of
  // giving nil, and so does -1 below.
  EXPECT_FALSE(run("local v = vectorObj(); v:push_back(1); v:at(1)"));
  EXPECT_TRUE(log_.contains("invalid vector<T> subscript"));
  log_.clear();
  EXPECT_FALSE(run("vectorObj():at(-1)"));
  EXPECT_TRUE(log_.contains("invalid vector<T> subscript"));
}

}  // namespace
}  // namespace zephrin::test
