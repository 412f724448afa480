// Frames of the idle pass in the client shell's order: the event drive, the
// timed triggers at the frame tick, the queued functions, then the client
// events.
#include "zephrin/event_drive.h"
#include "zephrin/logic_fixture.h"
#include "zephrin/server_events.h"

namespace zephrin::test {
namespace {

constexpr const char* kTriggerScripts = R"lua(
TRIGGER = {Event_Drive = {}, Event_Time = {}, Processor = {}}
function TRIGGER.Event_Drive.drive(tick, interval)
  table.insert(calls, 'drive' .. tick)
  if tick == 1000 then
    getEventTimeMap():addTime(tick + 16).name = 'timer'
    getVQueueFunc():push_back({name = 'queued'})
  end
end
function TRIGGER.Event_Time.trigList(entry)
  table.insert(calls, entry.name)
  getVQueueFunc():push_back({name = 'from-' .. entry.name})
end
function TRIGGER.Processor.exeQueue(object) table.insert(calls, object.name) end
)lua";

struct RecordingCallback : ServerEventCallback {
  explicit RecordingCallback(LogicTest* test) : test(test) {}
  bool onEvent(ServerEvent& event) override {
    (void)event;
    lua_State* L = LuaManager::getInstance()->getMainState();
    lua_getglobal(L, "calls");
    lua_pushstring(L, "event");
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
    return true;
  }
  LogicTest* test;
};

using IdlePassTest = LogicTest;

TEST_F(IdlePassTest, FramesRunThePassesInOrder) {
  EventDrive drive;
  ServerEventMgr events;
  RecordingCallback callback(this);
  events.RegiestEvent(CLIENTEVENT_STARTLOGIN, &callback);
  ASSERT_TRUE(run(kTriggerScripts));
  drive.setLoad(true);
  getEventTimeMap().setLoaded(true);
  getVQueueFunc().setLoaded(true);
  auto frame = [&](uint32_t tick) {
    ASSERT_TRUE(run("table.insert(calls, '|')"));
    drive.drive(tick, 16);
    getEventTimeMap().checkTime(tick);
    getVQueueFunc().exeQueueFunc();
    events.DispachEvent();
  };
  frame(1000);
  events.postEvent(CLIENTEVENT_STARTLOGIN, 0, 0);
  frame(1016);
  frame(1032);
  EXPECT_EQ(calls(), "| drive1000 queued | drive1016 timer from-timer event | drive1032");
  EXPECT_TRUE(messages().empty());
  getEventTimeMap().setLoaded(false);
  getVQueueFunc().setLoaded(false);
}

}  // namespace
}  // namespace zephrin::test
