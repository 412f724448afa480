// The event dispatcher driven from a scripted harness: handlers append to a
// script table "calls", the test posts events and reads the order back.
#include <cstring>

#include "script/event_dispatcher.h"
#include "script/kernel_script.h"
#include "script/lua_buffer_script.h"
#include "script/message_buffer_lender.h"
#include "script_state_fixture.h"
#include "support/capture_appender.h"

namespace orvix::kernel {
namespace {

// Every handler in these tests lives in the one dispatcher that getScriptListenerRegistry()
// returns, and the script functions register there too. State can therefore leak from one test to
// the next, so the fixture resets the dispatcher's hooks on the way in and empties it on the way
// out.
class EventHarness : public test::ScriptState {
 protected:
  void SetUp() override {
    ScriptState::SetUp();
    script::regEventScript(L);
    script::regKernelFunctions(L);
    // The GUI caller and the message lender are replaced by some tests. With both empty, script
    // GUI handlers are skipped and message handlers get a plain Lua string.
    dispatcher().setGUIEventCaller(nullptr);
    dispatcher().setMessageLender(MessageLender{});
    // note looks up the global calls each time it runs, so resetCalls may swap in a new table
    // without handlers noticing.
    ASSERT_EQ(run("calls = {} function note(s) calls[#calls + 1] = s end"), "");
  }
  // Handlers hold references into the Lua state, and releasing a luabind object after lua_close
  // would touch a dead state. They are dropped here, with the flush taking whatever removals are
  // still queued.
  void beforeClose() override {
    dispatcher().clear();
    dispatcher().flushRemovals();
    dispatcher().setGUIEventCaller(nullptr);
    dispatcher().setMessageLender(MessageLender{});
  }

  static EventDispatcher& dispatcher() { return getScriptListenerRegistry(); }

  // Joins the recorded notes with commas. An empty table gives "", which is how the tests assert
  // that no handler ran.
  std::string calls() { return text("table.concat(calls, ',')"); }
  void resetCalls() { ASSERT_EQ(run("calls = {}"), ""); }

  // Builds a message as the dispatcher expects it: a two-byte id in the byte order of the host,
  // then the payload. message(300, "xyz") is five bytes long, with the payload starting at offset
  // 2.
  static std::vector<uint8_t> message(uint16_t id, std::string payload = "") {
    std::vector<uint8_t> bytes(2 + payload.size());
    std::memcpy(bytes.data(), &id, 2);
    std::memcpy(bytes.data() + 2, payload.data(), payload.size());
    return bytes;
  }
  bool post(const std::vector<uint8_t>& bytes) {
    return dispatcher().onNetMsg(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  test::CaptureAppender log;
};

TEST_F(EventHarness, MessageHandlersRunInNameOrderAndTheLastOfANameWins) {
  // The registration order is b, a, a, so an expected "a,b" can come from sorting by name alone.
  // Names are kept per id: the second 'a' for id 7 replaces the first, and 'a-old' must not show
  // up.
  ASSERT_EQ(run("RegNMsgHandler(7, 'b', function(m) note('b') return false end) "
                "RegNMsgHandler(7, 'a', function(m) note('a-old') return false end) "
                "RegNMsgHandler(7, 'a', function(m) note('a') return true end) "
                "RegNMsgHandler(8, 'c', function(m) note('c') return false end)"),
            "");
  // 'a' returned true and 'b' false: the scripts took the message.
  EXPECT_TRUE(post(message(7)));
  // The true from 'a' does not end the pass, as 'b' runs after it. The result is true when one
  // handler says so, whatever a later one returns.
  EXPECT_EQ(calls(), "a,b");
  resetCalls();
  EXPECT_FALSE(post(message(8)));
  EXPECT_EQ(calls(), "c");
  // No handler for the id.
  EXPECT_FALSE(post(message(9)));
}

TEST_F(EventHarness, AMessageHandlerNameIsRemovedFromEveryIdAtTheNextFlush) {
  ASSERT_EQ(run("RegNMsgHandler(7, 'feed', function(m) note('feed7') return false end) "
                "RegNMsgHandler(8, 'feed', function(m) note('feed8') return false end) "
                "RegNMsgHandler(8, 'door', function(m) note('door8') return false end)"),
            "");
  // Removal goes by name across ids, so this one call covers 'feed' under both 7 and 8. It just
  // queues the name, which is why the post that follows still reaches the handler.
  dispatcher().removeNetMsgHandlers("feed");
  // Queuing a name that no handler has must leave the others alone.
  dispatcher().removeNetMsgHandlers("none");
  EXPECT_FALSE(post(message(7)));
  EXPECT_EQ(calls(), "feed7") << "queued until the flush";
  resetCalls();
  dispatcher().flushRemovals();
  EXPECT_FALSE(post(message(7)));
  EXPECT_FALSE(post(message(8)));
  // After the flush, id 7 has no handler left and id 8 keeps 'door', so two posts leave a single
  // note.
  EXPECT_EQ(calls(), "door8");
}

TEST_F(EventHarness, MessageBytesReachTheHandler) {
  ASSERT_EQ(run("RegNMsgHandler(300, 'h', function(m) got = m return true end)"), "");
  EXPECT_TRUE(post(message(300, "xyz")));
  // The handler sees the whole message, id included: 2 bytes of id and 3 of payload. Lua strings
  // count from 1, so the payload begins at position 3.
  EXPECT_EQ(text("#got"), "5");
  EXPECT_EQ(text("got:sub(3)"), "xyz");
  // 300 is 44 + 1 * 256, low byte first, so this check expects a little-endian host.
  EXPECT_EQ(number("got:byte(1) + got:byte(2) * 256"), 300);
}

TEST_F(EventHarness, ShortOrNullMessagesAreRefused) {
  ASSERT_EQ(run("RegNMsgHandler(1, 'h', function(m) note('h') return true end)"), "");
  uint8_t one = 1;
  // One byte cannot hold the two-byte id. The null pointer below is refused although its stated
  // length would be enough.
  EXPECT_FALSE(dispatcher().onNetMsg(&one, 1));
  EXPECT_FALSE(dispatcher().onNetMsg(nullptr, 4));
  EXPECT_EQ(calls(), "");
  EXPECT_TRUE(log.contains("has no id"));
}

TEST_F(EventHarness, NonBooleanOrFailingMessageHandlersCountAsFalse) {
  // Three ways of not answering with a boolean: returning nothing, raising an error and returning
  // the number 1, which is truthy in Lua but still counts as false. Each is logged under the
  // handler's name, and the next handler runs regardless.
  ASSERT_EQ(run("RegNMsgHandler(5, 'a', function(m) note('a') end) "
                "RegNMsgHandler(5, 'b', function(m) note('b') error('boom') end) "
                "RegNMsgHandler(5, 'c', function(m) note('c') return 1 end)"),
            "");
  EXPECT_FALSE(post(message(5)));
  EXPECT_EQ(calls(), "a,b,c");
  EXPECT_TRUE(log.contains("[LUA]error occurred when call a. bug: "));
  EXPECT_TRUE(log.contains("[LUA]error occurred when call b. bug: "));
  EXPECT_TRUE(log.contains("boom !\r\n"));
  EXPECT_TRUE(log.contains("[LUA]error occurred when call c. bug: "));
}

// A lender whose view is a table; detaching empties it, as a buffer view
// detaches from bytes that are no longer there.
luabind::object lendTable(lua_State* L, const uint8_t* bytes, uint32_t length) {
  // Reads the byte after the id, so a message passed to this lender needs a payload of at least
  // one byte.
  luabind::object view = luabind::newtable(L);
  view["size"] = length;
  view["first"] = static_cast<int>(bytes[2]);
  return view;
}
// Changes the table in place. A script that kept the view holds the same table and sees the
// change; assigning an empty luabind::object stores nil.
void detachTable(const luabind::object& view) {
  view["size"] = 0;
  view["first"] = luabind::object();
}

TEST_F(EventHarness, LentMessageViewIsDetachedWhenTheHandlerReturns) {
  dispatcher().setMessageLender(MessageLender{&lendTable, &detachTable});
  // seen is copied while the view is still attached and stays 3, the two id bytes plus "Q". kept
  // refers to the view itself and reads 0 once the handler has returned.
  ASSERT_EQ(run("RegNMsgHandler(2, 'keep', function(m) kept = m seen = m.size return true end)"),
            "");
  EXPECT_TRUE(post(message(2, "Q")));
  EXPECT_EQ(number("seen"), 3);
  EXPECT_EQ(number("kept.size"), 0);
  EXPECT_EQ(text("kept.first"), "nil");
}

// The lender that the kernel's script set-up installs: handlers get a
// read-only "luaBuffer" over the message; one kept past the handler is empty.
TEST_F(EventHarness, MessagesAreLentAsBorrowedByteBuffers) {
  // The buffer class has to be known to the state before the lender can hand a buffer to a
  // handler.
  kernel::regLuaBuffer(L);
  kernel::installMessageBufferLender(dispatcher());
  // Buffer offsets count from 0, unlike Lua string positions: the id is at 0 and the first payload
  // byte at 2. The three values are read inside the handler, while the message is still there.
  ASSERT_EQ(run("RegNMsgHandler(9, 'keep', function(m) kept = m "
                "  size, id, q = m.Size, m:GetUint16(0), m:GetUint8(2) "
                "  return true end)"),
            "");
  EXPECT_TRUE(post(message(9, "Q")));
  EXPECT_EQ(number("size"), 3);
  EXPECT_EQ(number("id"), 9);
  EXPECT_EQ(number("q"), 'Q');
  EXPECT_EQ(number("kept.Size"), 0);
  EXPECT_EQ(number("kept:GetUint8(0)"), 0);  // refused read, no freed bytes
}

TEST_F(EventHarness, RegistrationDuringDispatch) {
  // A handler that adds one sorting after itself sees it run in the same
  // pass; one that removes itself finishes, the rest still run, and it is
  // gone afterwards.
  ASSERT_EQ(run("RegKeyDownHandler('b', function(k) note('b' .. k) "
                "  RegKeyDownHandler('c', function(k) note('c' .. k) end) "
                "  RegKeyDownHandler('b', nil) note('b-done') end) "
                "RegKeyDownHandler('d', function(k) note('d' .. k) end)"),
            "");
  EXPECT_TRUE(dispatcher().onKeyDown(65));
  // 'b' notes b65, adds 'c', queues its own removal through the nil and runs on to b-done. 'c'
  // sorts between 'b' and 'd', so the walk meets it before 'd'. No explicit flush is needed for
  // 'b' to be missing at the next key.
  EXPECT_EQ(calls(), "b65,b-done,c65,d65");
  resetCalls();
  EXPECT_TRUE(dispatcher().onKeyDown(66));
  EXPECT_EQ(calls(), "c66,d66");
}

TEST_F(EventHarness, HandlersRegisteredInACoroutineOutliveIt) {
  // Both registrations are made from the coroutine's own lua_State, which can be collected once co
  // is nil. A dispatcher that kept that pointer for later calls would use freed memory, so the
  // handlers have to be called through a state that is still alive.
  ASSERT_EQ(run("local co = coroutine.create(function() "
                "  AddTimer('t', 0, function(d) note('timer' .. d) return true end, 'D') "
                "  RegKeyDownHandler('k', function(k) note('key' .. k) end) end) "
                "assert(coroutine.resume(co)) co = nil collectgarbage()"),
            "");
  dispatcher().onKeyDown(3);
  // An interval of 0 is due even when no time has passed, so 't' fires here and gets its extra
  // argument 'D'.
  dispatcher().updateTimers(0.0f);
  EXPECT_EQ(calls(), "key3,timerD");
}

TEST_F(EventHarness, KeyUpAndKeyDownAreSeparateAndErrorsDoNotStopTheRest) {
  // '1' sorts before '2', so the failing handler runs first and the note from '2' proves that the
  // walk went on.
  ASSERT_EQ(run("RegKeyUpHandler('1', function(k) error('bad key') end) "
                "RegKeyUpHandler('2', function(k) note('up' .. k) end) "
                "RegKeyDownHandler('x', function(k) note('down' .. k) end)"),
            "");
  EXPECT_TRUE(dispatcher().onKeyUp(13));
  EXPECT_EQ(calls(), "up13");
  EXPECT_TRUE(log.contains("[LUA]error occurred when call 1. bug: "));
  resetCalls();
  EXPECT_TRUE(dispatcher().onKeyDown(14));
  EXPECT_EQ(calls(), "down14");
  // Registering with a value that is not a function removes.
  ASSERT_EQ(run("RegKeyUpHandler('2', 5)"), "");
  dispatcher().flushRemovals();
  resetCalls();
  // '1' is still registered and fails again, but it notes nothing, so an empty list shows that '2'
  // is gone.
  dispatcher().onKeyUp(1);
  EXPECT_EQ(calls(), "");
}

// Test stand-in for the GUI toolkit's caller: the event is passed as a light
// userdata and the handler has handled it when it returns 2.
bool testGUICaller(const luabind::object& fn, void* event) {
  // Anything but a function is reported as not handled, before the stack is touched.
  if (luabind::type(fn) != LUA_TFUNCTION) return false;
  lua_State* L = fn.interpreter();
  // lua_pcall leaves either the result or an error message behind. Going back to the remembered
  // top drops both, so the caller's stack is balanced on each path.
  int top = lua_gettop(L);
  fn.push(L);
  lua_pushlightuserdata(L, event);
  // The type is checked first because lua_tonumber would also turn the string "2" into 2. A failed
  // call counts as not handled.
  bool handled =
      lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == 2;
  lua_settop(L, top);
  return handled;
}

// Gives back its registered argument, so a test picks the answer when it registers: 1 is not
// handled, 2 is handled.
int nativeGUIHandled(void* event, uint32_t argument) { return argument; }

TEST_F(EventHarness, GUIEvents) {
  int event = 0;
  ASSERT_EQ(run("RegGUIEventHandler('click', 'a', function(e) note('a') return 1 end) "
                "RegGUIEventHandler('click', 'b', function(e) note('b') return 2 end)"),
            "");
  // Without a caller the script handlers are skipped.
  EXPECT_FALSE(dispatcher().onGUIEvent("click", &event));
  EXPECT_EQ(calls(), "");
  dispatcher().setGUIEventCaller(&testGUICaller);
  EXPECT_TRUE(dispatcher().onGUIEvent("click", &event));
  // 'a' answers 1, which is not the handled value, and 'b' answers 2, which makes the whole event
  // handled.
  EXPECT_EQ(calls(), "a,b");
  // An event name without handlers and a null name both give false.
  EXPECT_FALSE(dispatcher().onGUIEvent("other", &event));
  EXPECT_FALSE(dispatcher().onGUIEvent(nullptr, &event));
  // Native handlers have handled the event when they return 2.
  dispatcher().regGUIEventHandler("native", "n", &nativeGUIHandled, 1);
  EXPECT_FALSE(dispatcher().onGUIEvent("native", &event));
  // Registering the same event and handler name again replaces the argument, turning the answer
  // from 1 into 2.
  dispatcher().regGUIEventHandler("native", "n", &nativeGUIHandled, 2);
  EXPECT_TRUE(dispatcher().onGUIEvent("native", &event));
}

TEST_F(EventHarness, CustomEventsInPostingOrderWithTheirFields) {
  ASSERT_EQ(
      run("RegCustomEventHandler(4, 'h', function(e) "
          "  note(e.Type .. ':' .. e.Data1 .. ':' .. e.Data2 .. ':' .. e.Data3 .. ':' .. e.Data4) "
          "  if e.Data1 == 1 then note('posting') end end) "
          "RegCustomEventHandler(9, 'h', function(e) note('nine') end)"),
      "");
  // This form of posting carries four data fields. The short form sets two, and the expected
  // "4:1:2:0:0" shows the other two arriving as 0.
  CustomEvent whole;
  whole.type = 4;
  whole.data1 = 3;
  whole.data2 = 0;
  whole.data3 = 7;
  whole.data4 = 8;
  dispatcher().postCustomEvent(4, 1, 2);
  dispatcher().postCustomEvent(9, 0, 0);
  dispatcher().postCustomEvent(whole);
  dispatcher().postCustomEvent(5, 0, 0);  // no handler
  dispatcher().dispatchCustomEvents();
  // The first 19 characters are "4:1:2:0:0" (9), a comma, "posting" (7), a comma and the "n" of
  // "nine". The rest is checked from "nine" on; type 5 has no handler and leaves no trace between
  // or after them.
  EXPECT_EQ(calls().substr(0, 19), "4:1:2:0:0,posting,n");
  EXPECT_EQ(calls().substr(calls().find("nine")), "nine,4:3:0:7:8");
  // Nothing left to deliver.
  resetCalls();
  // A second dispatch proves that delivered events have left the queue.
  dispatcher().dispatchCustomEvents();
  EXPECT_EQ(calls(), "");
}

TEST_F(EventHarness, EventPostedDuringDispatchIsDeliveredInTheSamePass) {
  ASSERT_EQ(run("RegCustomEventHandler(1, 'h', function(e) note('one') PostTwo() end) "
                "RegCustomEventHandler(2, 'h', function(e) note('two') end)"),
            "");
  // A lambda must capture nothing to serve as a lua_CFunction, so it reaches the dispatcher
  // through the registry function. The handler looks PostTwo up when it runs, so setting the
  // global after registering is early enough, as long as it precedes the dispatch.
  lua_pushcfunction(L, [](lua_State*) -> int {
    getScriptListenerRegistry().postCustomEvent(2, 0, 0);
    return 0;
  });
  lua_setglobal(L, "PostTwo");
  dispatcher().postCustomEvent(1, 0, 0);
  dispatcher().dispatchCustomEvents();
  EXPECT_EQ(calls(), "one,two");
}

TEST_F(EventHarness, WideFieldsAndIdentifierOfACustomEvent) {
  ASSERT_EQ(run("RegCustomEventHandler(3, 'h', function(e) data = e.Data wide = e.n64Data1 "
                "id = e:GetDataAsMPID() key = id._Key index = id._Index end)"),
            "");
  CustomEvent event;
  event.type = 3;
  // data1 is the low half and data2 the high half of the wide Data field: 1 * 4294967296 + 5 =
  // 4294967301. The identifier takes its key from the low half and its index from the high one.
  event.data1 = 5;
  event.data2 = 1;
  event.data3 = -1;
  event.data4 = 0;
  dispatcher().postCustomEvent(event);
  dispatcher().dispatchCustomEvents();
  EXPECT_EQ(text("data"), "4294967301");
  // data3 is -1 and data4 is 0. The low half must be taken as unsigned, giving 4294967295; sign
  // extension would spill into the high half and give -1.
  EXPECT_EQ(text("wide"), "4294967295");
  EXPECT_EQ(number("key"), 5);
  EXPECT_EQ(number("index"), 1);
  EXPECT_EQ(text("id"), "4294967301");
  // Scripts cannot write the fields.
  ASSERT_EQ(run("RegCustomEventHandler(3, 'h', function(e) e.Data1 = 9 end)"), "");
  dispatcher().postCustomEvent(3, 1, 1);
  // Cleared after posting and before dispatching, so the error line found below can come from this
  // delivery alone.
  log.clear();
  dispatcher().dispatchCustomEvents();
  EXPECT_TRUE(log.contains("[LUA]error occurred when call h. bug: "));
}

TEST_F(EventHarness, PooledRecordsAreReusedAndAKeptEventOutlivesTheirClearing) {
  ASSERT_EQ(run("RegCustomEventHandler(6, 'h', function(e) kept = e end)"), "");
  // Each frame posts two events and delivers them before the next, so two records serve all three
  // frames. A count that grew would mean records are not given back after delivery.
  for (int frame = 0; frame < 3; ++frame) {
    dispatcher().postCustomEvent(6, frame, 0);
    dispatcher().postCustomEvent(6, frame + 10, 0);
    dispatcher().dispatchCustomEvents();
    EXPECT_EQ(dispatcher().pooledRecordCount(), 2u);
  }
  // The last event of the last frame is the one kept: frame 2 + 10 = 12.
  EXPECT_EQ(number("kept.Data1"), 12);
  dispatcher().clear();
  EXPECT_EQ(dispatcher().pooledRecordCount(), 0u);
  // A full collection gets rid of whatever no longer has a reference, so the reads below depend on
  // what the script's own object holds.
  lua_gc(L, LUA_GCCOLLECT, 0);
  // The script's object holds its own event, not the freed record.
  EXPECT_EQ(number("kept.Data1"), 12);
  EXPECT_EQ(number("kept.Type"), 6);
}

TEST_F(EventHarness, ScriptTimers) {
  // Returning false keeps a timer and starts its count again. The fourth argument is handed to the
  // handler, hence "againX". 'zero' has no interval and fires on every update.
  ASSERT_EQ(run("AddTimer('again', 0.5, function(d) note('again' .. d) return false end, 'X') "
                "AddTimer('once', 0.5, function() note('once') end) "
                "AddTimer('zero', 0, function() note('zero') return false end)"),
            "");
  std::vector<std::string> frames;
  for (int frame = 0; frame < 6; ++frame) {
    resetCalls();
    EXPECT_TRUE(dispatcher().updateTimers(0.2f));
    frames.push_back(calls());
  }
  // 0.2, 0.4, 0.6 (fires, restarts), 0.2, 0.4, 0.6 (fires).
  const std::vector<std::string> expected = {"zero", "zero", "againX,once,zero",
                                             "zero", "zero", "againX,zero"};
  EXPECT_EQ(frames, expected);
  // The timer that returned nothing logged an error and is gone.
  EXPECT_TRUE(log.contains("[LUA]error occurred when call once. bug: "));
  EXPECT_FALSE(dispatcher().hasTimer("once"));
  EXPECT_TRUE(dispatcher().hasTimer("again"));
}

TEST_F(EventHarness, TimersRemovedFromTheirOwnHandlers) {
  ASSERT_EQ(run("AddTimer('a', 0, function() note('a') RemoveTimer('a') RemoveTimer('b') return "
                "false end) "
                "AddTimer('b', 0, function() note('b') return false end) "
                "AddTimer('c', 0, function() note('c') AddTimer('c', 0, nil) return false end) "
                "AddTimer('d', 0, function() note('d') return true end)"),
            "");
  dispatcher().updateTimers(0.1f);
  // 'a' removes itself and 'b' during the walk, so 'b' is skipped although it was due. The removal
  // also wins over the false that 'a' and 'c' return to stay; passing nil to AddTimer removes as
  // well, and 'd' ends by returning true.
  EXPECT_EQ(calls(), "a,c,d");
  EXPECT_EQ(dispatcher().timerCount(), 0u);
  // RemoveTimer outside a walk takes effect at once.
  ASSERT_EQ(run("AddTimer('e', 1, function() return false end) RemoveTimer('e')"), "");
  EXPECT_FALSE(dispatcher().hasTimer("e"));
}

// A plain function pointer cannot capture a test's variables, so the call is recorded in a global.
bool nativeTimerCalls = false;
// A zero argument returns false and keeps the timer; any other value ends it after this firing.
bool nativeTimer(uint32_t argument) {
  nativeTimerCalls = true;
  return argument != 0;
}

TEST_F(EventHarness, NativeTimersAndNullRemoval) {
  dispatcher().addTimer("n", 0.1f, &nativeTimer, 0);
  // Elapsed time equal to the interval is enough to fire. The argument 0 makes the handler return
  // false, so 'n' stays.
  dispatcher().updateTimers(0.1f);
  EXPECT_TRUE(nativeTimerCalls);
  EXPECT_TRUE(dispatcher().hasTimer("n"));
  dispatcher().addTimer("n", 0.1f, nullptr, 0);  // queues the removal
  EXPECT_TRUE(dispatcher().hasTimer("n"));
  dispatcher().flushRemovals();
  EXPECT_FALSE(dispatcher().hasTimer("n"));
  // With argument 1 the handler returns true, and the timer is gone after its first firing without
  // a flush.
  dispatcher().addTimer("m", 0.0f, &nativeTimer, 1);
  dispatcher().updateTimers(0.0f);
  EXPECT_FALSE(dispatcher().hasTimer("m"));
}

TEST_F(EventHarness, ClearDuringADispatchWaitsForItsEnd) {
  // Clears the dispatcher while it is walking its handlers. Dropping them at once would destroy
  // the function being run and the position of the walk.
  lua_pushcfunction(L, [](lua_State*) -> int {
    getScriptListenerRegistry().clear();
    return 0;
  });
  lua_setglobal(L, "ClearAll");
  ASSERT_EQ(run("RegKeyDownHandler('a', function() note('a') ClearAll() end) "
                "RegKeyDownHandler('b', function() note('b') end)"),
            "");
  dispatcher().onKeyDown(1);
  // 'b' still runs after 'a' asked for the clearing; the second key press then finds no handler.
  EXPECT_EQ(calls(), "a,b");
  resetCalls();
  dispatcher().onKeyDown(1);
  EXPECT_EQ(calls(), "");
}

// Alarms on a local clock that the test sets.
class AlarmHarness : public EventHarness {
 protected:
  // The base goes first because it provides L. This dispatcher is separate from the registry, so
  // it has to be told which state its handlers run in.
  void SetUp() override {
    EventHarness::SetUp();
    alarms.setScriptState(L);
    // The source reads now and valid at each check, so a test moves the clock by changing the
    // members. Returning false stands for a clock that cannot be read.
    alarms.setLocalTimeSource([this](std::tm& out) {
      out = now;
      return valid;
    });
  }
  void beforeClose() override {
    // The alarms hold script functions as well, so they are dropped before the base class
    // finishes.
    alarms.clear();
    EventHarness::beforeClose();
  }
  // The global fn is overwritten by each call. Earlier alarms are unaffected, as they hold the
  // function value and not its name. A name starting with 'd' gets the argument "D", others "X",
  // which shows that each alarm keeps its own.
  void addAlarm(const char* name, const char* timeText) {
    ASSERT_EQ(run(std::string("fn = function(d) note('") + name + "' .. tostring(d)) end"), "");
    alarms.addScriptAlarm(name, timeText, luabind::globals(L)["fn"],
                          luabind::object(L, name[0] == 'd' ? "D" : "X"));
  }
  // One check at the given local time, a whole second after the last.
  std::string check(int wday, int hour, int minute, int second) {
    resetCalls();
    now = std::tm{};
    now.tm_wday = wday;
    now.tm_hour = hour;
    now.tm_min = minute;
    now.tm_sec = second;
    now.tm_mday = 14;
    // One full second is enough for the dispatcher to look at the clock, so each call of this
    // helper makes one check.
    alarms.updateAlarms(1.0f);
    return calls();
  }

  EventDispatcher alarms;
  std::tm now{};
  bool valid = true;
};

TEST_F(AlarmHarness, DailyHourlyAndWeeklyAlarms) {
  // H gives the hour, N the minute and W the weekday as in tm_wday. Parts left out match any
  // value: "N0" is due at every full hour, "W1;H20;N0" on weekday 1 at 20:00.
  addAlarm("daily", "H8;N30");
  addAlarm("hourly", "N0");
  addAlarm("weekly", "W1;H20;N0");
  // The first check only sets the clock, even on an alarm's minute.
  EXPECT_EQ(check(1, 8, 30, 0), "");
  EXPECT_EQ(check(1, 8, 30, 1), "");
  EXPECT_EQ(check(1, 8, 59, 59), "");
  EXPECT_EQ(check(1, 9, 0, 0), "hourlyX");
  // The clock jumps from 9:00 to 19:59:59 and the full hours in between are not made up for. An
  // alarm fires when a check finds the clock newly in its minute.
  EXPECT_EQ(check(1, 19, 59, 59), "");
  EXPECT_EQ(check(1, 20, 0, 0), "hourlyX,weeklyX");
  EXPECT_EQ(check(2, 8, 29, 59), "");
  EXPECT_EQ(check(2, 8, 30, 0), "dailyD");
  // Still the same minute as the check before, so the daily alarm does not fire twice.
  EXPECT_EQ(check(2, 8, 30, 1), "");
  // Alarms stay after firing.
  EXPECT_EQ(alarms.alarmCount(), 3u);
}

TEST_F(AlarmHarness, ChecksWaitForAWholeSecondAndAnUnreadableClock) {
  addAlarm("hourly", "N0");
  // This first check sets the remembered time to 8:59:58, just before the full hour.
  EXPECT_EQ(check(1, 8, 59, 58), "");
  resetCalls();
  now.tm_min = 0;
  now.tm_hour = 9;
  now.tm_sec = 0;
  alarms.updateAlarms(0.5f);  // half a second: no check
  EXPECT_EQ(calls(), "");
  valid = false;
  // 0.5 + 0.6 passes one second, so a check is due. As the clock gives nothing, the remembered
  // time has to stay at 8:59:58, or the alarm at 9:00 would be lost.
  alarms.updateAlarms(0.6f);  // a check, but the clock cannot be read
  EXPECT_EQ(calls(), "");
  valid = true;
  alarms.updateAlarms(0.4f);
  EXPECT_EQ(calls(), "");
  // Together with the 0.4 before, this makes the next whole second. The clock is readable again
  // and the hourly alarm is still due.
  alarms.updateAlarms(0.6f);
  EXPECT_EQ(calls(), "hourlyX");
}

TEST_F(AlarmHarness, RemovalAndErrors) {
  ASSERT_EQ(run("function bad() error('alarm failed') end "
                "function self_remove() note('r') RemoveAlarmNow() end"),
            "");
  // The alarms are not in the registry, so the C function gets their dispatcher as a light
  // userdata upvalue; a capturing lambda could not be a lua_CFunction.
  lua_pushlightuserdata(L, &alarms);
  lua_pushcclosure(
      L,
      [](lua_State* S) -> int {
        static_cast<EventDispatcher*>(lua_touserdata(S, lua_upvalueindex(1)))->removeAlarm("r");
        return 0;
      },
      1);
  lua_setglobal(L, "RemoveAlarmNow");
  alarms.addScriptAlarm("b", "N0", luabind::globals(L)["bad"], luabind::object());
  alarms.addScriptAlarm("r", "N0", luabind::globals(L)["self_remove"], luabind::object());
  EXPECT_EQ(check(0, 1, 59, 59), "");
  // 'b' runs first and fails, which does not keep 'r' from running. 'r' removes itself from inside
  // its own handler and is gone when the check ends.
  EXPECT_EQ(check(0, 2, 0, 0), "r");
  EXPECT_TRUE(log.contains("[LUA]error occurred when call b. bug: "));
  EXPECT_FALSE(alarms.hasAlarm("r"));
  EXPECT_TRUE(alarms.hasAlarm("b"));
  // A non-function queues the removal, applied by the next check.
  alarms.addScriptAlarm("b", "N0", luabind::object(), luabind::object());
  EXPECT_TRUE(alarms.hasAlarm("b"));
  check(0, 2, 0, 1);
  EXPECT_FALSE(alarms.hasAlarm("b"));
}

}  // namespace
}  // namespace orvix::kernel

namespace orvix::kernel {
namespace {

// Leaves out regEventScript, so the state does not know the event class. It uses a dispatcher of
// its own, which has to be given the state by hand.
class BareState : public test::ScriptState {
 protected:
  // The registered script function is released here, since the dispatcher member itself is
  // destroyed later than the test's end.
  void beforeClose() override { dispatcher.clear(); }
  EventDispatcher dispatcher;
  test::CaptureAppender log;
};

TEST_F(BareState, CustomEventWithoutItsScriptClassIsLoggedNotThrown) {
  dispatcher.setScriptState(L);
  ASSERT_EQ(run("function h(e) seen = true end"), "");
  dispatcher.regCustomEventHandler(1, "h", luabind::globals(L)["h"]);
  dispatcher.postCustomEvent(1, 2, 3);
  // luabind throws when an object of an unregistered class is converted for a script. The
  // dispatcher has to turn that into a log line, as nothing above it would catch it.
  EXPECT_NO_THROW(dispatcher.dispatchCustomEvents());
  EXPECT_TRUE(log.contains("[LUA]error occurred when call h. bug: "));
  // Still nil, so the failure came before the handler's body was entered.
  EXPECT_EQ(text("seen"), "nil");
}

}  // namespace
}  // namespace orvix::kernel
