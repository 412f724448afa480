// Breakpoints, steps, break requests and error stops of the engine, driven
// by a front end on another thread while the test thread runs the script.
#include "script_debugger/break_engine.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <condition_variable>
#include <mutex>

#include "debugger_fixture.h"

namespace orvix::test {
namespace {

using script::debugger::kBreak;
using script::debugger::kGo;
using script::debugger::kStep;
using script::debugger::kStepIn;
using script::debugger::kStepOut;

// The numbers at the right are the lines the step cases name, so a line added or removed here
// shifts their expectations. g(1) gives 1 * 2 + 10 = 12 and g(2) gives 14, so out ends as 26.
const char kSteps[] =
    "local base = 10\n"           // 1
    "local function g(v)\n"       // 2
    "  local w = v * 2 + base\n"  // 3
    "  return w\n"                // 4
    "end\n"                       // 5
    "local r = g(1)\n"            // 6
    "r = r + g(2)\n"              // 7
    "out = r\n";                  // 8

// Answers the stops with the commands in order, then with go.
TestFrontEnd::Decide Answer(std::vector<int> commands) {
  // The closure owns its copy of the commands and the counter n, hence mutable. Falling back to go
  // once the list is used up means that an unexpected extra stop shows in the recorded lines
  // instead of leaving the script waiting for an answer.
  return [commands, n = size_t{0}](SeenStop&) mutable {
    return n < commands.size() ? commands[n++] : int{kGo};
  };
}

std::vector<int> Lines(const std::vector<SeenStop>& stops) {
  std::vector<int> lines;
  for (const SeenStop& stop : stops) lines.push_back(stop.line);
  return lines;
}

using BreakEngineTest = DebuggerTest;

// For "step in", the stop at 6 is answered with step in, which lands on 3; two steps then lead to
// 4 and back out to 7, where the list is used up and go lets the script finish. For "step out",
// the one command takes the stop from 3 to 7, and the later stop at 3 is the breakpoint's own hit
// during g(2).
TEST_F(BreakEngineTest, StepsStopWhereTheirModeSays) {
  const struct {
    const char* what;
    int breakLine;
    std::vector<int> commands;
    std::vector<int> lines;
  } cases[] = {
      // over a line that calls g: g's lines run deeper and don't stop
      {"step", 6, {kStep, kStep}, {6, 7, 8}},
      // into g's first line, then on through g
      {"step in", 6, {kStepIn, kStep, kStep}, {6, 3, 4, 7}},
      // out of g: the first line run in the caller; the breakpoint then
      // hits again in the second call
      {"step out", 3, {kStepOut}, {3, 7, 3}},
      // go at the breakpoint: the second call of g hits it again
      {"go", 3, {kGo}, {3, 3}},
  };
  for (const auto& c : cases) {
    TestFrontEnd front(Answer(c.commands));
    BreakEngine::instance().clearBreakpoints();
    BreakEngine::instance().toggleBreakpoint("t.lua", c.breakLine);
    BreakEngine::instance().enable(true);
    ASSERT_TRUE(Run(kSteps)) << error_;
    BreakEngine::instance().enable(false);
    EXPECT_EQ(Lines(front.stops()), c.lines) << c.what;
    // Stopping must not disturb the computation: the sum is 12 + 14 however the script was
    // stepped.
    EXPECT_EQ(Global("out"), "26") << c.what;
    EXPECT_FALSE(BreakEngine::instance().paused());
  }
}

// With breakpoints alone only the lines of their files are hooked, from
// call to return: a breakpoint still hits wherever control enters or comes
// back to its file.
TEST_F(BreakEngineTest, BreakpointsHitAcrossFilesCallsReturnsAndErrors) {
  const char kLib[] =
      "function twice(v)\n"                  // 1
      "  return v * 2\n"                     // 2
      "end\n"                                // 3
      "function fail() error('no') end\n"    // 4
      "function gen() coroutine.yield(1)\n"  // 5
      "  return 2\n"                         // 6
      "end\n";                               // 7
  // a goes from 2 to 2 + 4 = 6 and then to 7, which is what out must hold in each case.
  const char kMain[] =
      "local a = twice(1)\n"                         // 1
      "a = a + twice(2)\n"                           // 2
      "local ok = pcall(fail)\n"                     // 3
      "a = a + 1\n"                                  // 4
      "local co = coroutine.create(gen)\n"           // 5
      "coroutine.resume(co) coroutine.resume(co)\n"  // 6
      "out = a\n";                                   // 7
  const struct {
    const char* what;
    std::vector<std::pair<const char*, int>> breakpoints;
    std::vector<std::string> stops;
  } cases[] = {
      // (the error in fail stops too: the debugger is on)
      {"in a called function of another file",
       {{"lib.lua", 2}},
       {"lib.lua:2", "lib.lua:2", "lib.lua:4"}},
      {"back in the caller's file after a call",
       {{"t.lua", 2}, {"other.lua", 1}},
       {"t.lua:2", "lib.lua:4"}},
      {"after an error caught in another file", {{"t.lua", 4}}, {"lib.lua:4", "t.lua:4"}},
      {"in a coroutine's body", {{"lib.lua", 6}}, {"lib.lua:4", "lib.lua:6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestFrontEnd front([](SeenStop&) { return int{kGo}; });
    // The library runs before the engine is switched on, so defining its functions causes no
    // stops; only the calls made from the main script are observed.
    ASSERT_TRUE(Run(kLib, "lib.lua"));
    BreakEngine::instance().clearBreakpoints();
    for (const auto& [file, line] : c.breakpoints)
      BreakEngine::instance().toggleBreakpoint(file, line);
    BreakEngine::instance().enable(true);
    ASSERT_TRUE(Run(kMain)) << error_;
    BreakEngine::instance().enable(false);
    std::vector<std::string> stops;
    // File and line are joined because both scripts have lines with the same numbers, and a bare
    // line could not tell them apart.
    for (const SeenStop& stop : front.stops())
      stops.push_back(stop.file + ":" + std::to_string(stop.line));
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(Global("out"), "7");
  }
}

// The debugger's own calls (a watch, a chunk run from the source window)
// leave the breakpoints of the game's scripts working.
TEST_F(BreakEngineTest, CallsOnTheDebugThreadKeepTheBreakpointsHook) {
  TestFrontEnd front([](SeenStop&) { return int{kGo}; });
  BreakEngine& engine = BreakEngine::instance();
  engine.toggleBreakpoint("t.lua", 2);
  engine.enable(true);
  lua_State* D = engine.debugThread();
  ASSERT_NE(D, nullptr);
  ASSERT_EQ(luaL_loadstring(D, "local function f() return 1 end return f()"), 0);
  ASSERT_EQ(lua_pcall(D, 0, 1, 0), 0);
  // Popping the result leaves the debug thread's stack as it was found.
  lua_pop(D, 1);
  ASSERT_TRUE(
      Run("local a = 1\n"
          "out = a + 1\n"))
      << error_;
  engine.enable(false);
  ASSERT_EQ(front.stops().size(), 1u);
  EXPECT_EQ(front.stops()[0].line, 2);
}

TEST_F(BreakEngineTest, StopShowsFramesLevelAndWatches) {
  TestFrontEnd front([](SeenStop&) { return int{kGo}; });
  // Watch results are compared by position below, so this order has to match the rows of the
  // expected table.
  for (const char* name : {"w", "base", "v", "out", "nothing"}) front.watches().addWatch(name);
  BreakEngine::instance().toggleBreakpoint("t.lua", 5);
  BreakEngine::instance().enable(true);
  ASSERT_TRUE(
      Run("out = 'before'\n"
          "local base = 10\n"
          "local function g(v)\n"
          "  local w = v * 2 + base\n"
          "  return w\n"
          "end\n"
          "local r = g(1)\n"
          "r = r + g(2)\n"));
  BreakEngine::instance().enable(false);
  auto stops = front.stops();
  // The breakpoint lies inside g, which is called once with 1 and once with 2.
  ASSERT_EQ(stops.size(), 2u);
  const SeenStop& first = stops[0];
  EXPECT_EQ(first.level, 0);
  ASSERT_GE(first.frames.size(), 2u);
  EXPECT_EQ(first.frames[0].what, "Lua");
  EXPECT_EQ(first.frames[0].name, "g");
  EXPECT_EQ(first.frames[0].namewhat, "local");
  EXPECT_EQ(first.frames[0].source, "t.lua");
  EXPECT_EQ(first.frames[0].line, 5);
  EXPECT_EQ(first.frames[1].what, "main");
  EXPECT_EQ(first.frames[1].line, 7);
  EXPECT_LT(first.frames[1].callIndex, first.frames[0].callIndex);
  // The scope letter tells where the name was found: l for a local, u for an upvalue such as base,
  // g for a global. A name found nowhere gives type -1, scope 0 and an empty value. In the first
  // call v is 1, so w is 1 * 2 + 10 = 12.
  const struct {
    const char* name;
    int type;
    char scope;
    const char* value;
  } expected[] = {
      {"w", LUA_TNUMBER, 'l', "12"}, {"base", LUA_TNUMBER, 'u', "10"},
      {"v", LUA_TNUMBER, 'l', "1"},  {"out", LUA_TSTRING, 'g', "before"},
      {"nothing", -1, 0, ""},
  };
  // The sizes are asserted first because the loop indexes both lists together.
  ASSERT_EQ(first.watches.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(first.watches[i].name, expected[i].name);
    EXPECT_EQ(first.watches[i].type, expected[i].type) << expected[i].name;
    EXPECT_EQ(first.watches[i].scope, expected[i].scope) << expected[i].name;
    EXPECT_EQ(first.watches[i].value, expected[i].value) << expected[i].name;
  }
  // Index 0 is w, the first watch added; in the second call it is 2 * 2 + 10 = 14.
  EXPECT_EQ(stops[1].watches[0].value, "14") << "the second call of g";
}

// The script calls Ready(), which waits until the front end's thread has
// sent its commands while the script runs.
std::mutex gReadyLock;
std::condition_variable gReadyChanged;
// Set by the sender thread and awaited by the script's thread, both under gReadyLock.
bool gCommandsSent = false;
// Filled before the script starts and read by the sender thread, which is created later and joined
// before ready returns, so it needs no lock.
std::vector<int> gRunningCommands;

// Runs on the script's thread as a native function, so the script counts as running, not stopped,
// while the commands arrive from another thread.
int ready(lua_State*) {
  std::thread sender([] {
    for (int command : gRunningCommands) BreakEngine::instance().command(command);
    // The flag is set only after all commands have been sent, so the script can't go on to its
    // next line with some of them outstanding.
    std::lock_guard lock(gReadyLock);
    gCommandsSent = true;
    gReadyChanged.notify_all();
  });
  {
    std::unique_lock lock(gReadyLock);
    // The predicate covers a sender that finishes before the wait begins, as well as spurious
    // wakeups.
    gReadyChanged.wait(lock, [] { return gCommandsSent; });
  }
  // A std::thread that is still joinable when destroyed ends the program, so the join has to come
  // before the return.
  sender.join();
  return 0;
}

TEST_F(BreakEngineTest, BreakWhileRunningStopsAtTheNextLineAndGoWithdrawsIt) {
  lua_register(L, "Ready", ready);
  const struct {
    std::vector<int> commands;
    std::vector<int> lines;
  } cases[] = {
      {{kBreak}, {2}},
      {{kBreak, kGo}, {}},
      {{kStep, kStepIn, kStepOut}, {}},  // no effect while running
  };
  for (const auto& c : cases) {
    TestFrontEnd front([](SeenStop&) { return int{kGo}; });
    BreakEngine::instance().enable(true);
    gRunningCommands = c.commands;
    // The flag would still be true from the previous case and let the wait fall through. No sender
    // thread exists at this point, so it can be reset without the lock.
    gCommandsSent = false;
    ASSERT_TRUE(Run("Ready()\nout = 1\nout = 2\n"));
    BreakEngine::instance().enable(false);
    EXPECT_EQ(Lines(front.stops()), c.lines);
  }
}

TEST_F(BreakEngineTest, BreakWhileStoppedChangesNothing) {
  // The command is sent from inside the stop's answer, while the script is held. The note records
  // what the engine reports right after it and is checked once the run is over.
  TestFrontEnd front([](SeenStop& stop) {
    BreakEngine::instance().command(kBreak);
    stop.note = BreakEngine::instance().paused() ? "still stopped" : "released";
    stop.note += " mode " + std::to_string(BreakEngine::instance().stepMode());
    return int{kGo};
  });
  BreakEngine::instance().toggleBreakpoint("t.lua", 1);
  BreakEngine::instance().enable(true);
  ASSERT_TRUE(Run("out = 1\nout = 2\n"));
  auto stops = front.stops();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].note, "still stopped mode 0");
}

// No breakpoint is set; the error alone causes the stop, before pcall returns. The script then
// carries on normally, with ok false and the message in e.
TEST_F(BreakEngineTest, ErrorInsideProtectedCallStopsFirst) {
  TestFrontEnd front([](SeenStop&) { return int{kGo}; });
  BreakEngine::instance().enable(true);
  ASSERT_TRUE(
      Run("local function f()\n  error('bad')\nend\nlocal ok, e = pcall(f)\nout = tostring(ok) .. "
          "' ' .. e\n"));
  auto stops = front.stops();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].line, 2);
  EXPECT_EQ(stops[0].level, 1) << "the stop frame is f, below the C function error";
  // rfind with position 0 tests for a prefix. The address after it differs from run to run, so it
  // is left out of the comparison.
  EXPECT_EQ(stops[0].frames.at(0).name.rfind("error addr=0x", 0), 0u) << stops[0].frames.at(0).name;
  EXPECT_EQ(Global("out"), "false [string \"t.lua\"]:2: bad");
}

TEST_F(BreakEngineTest, BreakpointsMatchFileExactlyAndToggleTheFirst) {
  auto& engine = BreakEngine::instance();
  TestFrontEnd front([](SeenStop&) { return int{kGo}; });
  engine.toggleBreakpoint("T.lua", 1);  // differs in letter case only
  engine.toggleBreakpoint("t.lua", 2);
  // Toggling the same file and line twice leaves nothing behind, and T.lua doesn't match t.lua, so
  // the run below has nothing to stop at.
  engine.toggleBreakpoint("t.lua", 2);  // removes the one just made
  engine.enable(true);
  ASSERT_TRUE(Run("out = 1\nout = 2\n"));
  EXPECT_TRUE(front.stops().empty());

  TiXmlElement saved("bp");
  TiXmlDocument document;
  // Of the four entries one has no file, one is disabled and carries a condition with an escaped
  // character, and two are identical, which shows later that a toggle removes one at a time.
  document.Parse(
      "<bp><bp file='t.lua' line='1' enable='0' condition='x &gt; 1'/><bp line='2'/>"
      "<bp file='t.lua' line='2'/><bp file='t.lua' line='2'/></bp>");
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  int savesBefore = front.saves();
  engine.loadBreakpoints(*document.RootElement());
  EXPECT_EQ(front.saves(), savesBefore) << "loading does not save";
  // Loading replaces the list: the T.lua breakpoint made above is gone, otherwise there would be
  // four.
  ASSERT_EQ(engine.breakpoints().size(), 3u) << "the one without a file is skipped";
  EXPECT_FALSE(engine.breakpoints()[0].enabled);
  EXPECT_EQ(engine.breakpoints()[0].condition, "x > 1");
  engine.toggleBreakpoint("t.lua", 2);  // the first of the two goes
  EXPECT_EQ(front.saves(), savesBefore + 1);
  ASSERT_TRUE(Run("out = 1\nout = 2\n"));
  EXPECT_EQ(Lines(front.stops()), (std::vector<int>{2}))
      << "a disabled one never hits, the second still does";

  engine.saveBreakpoints(saved);
  TiXmlPrinter printer;
  // Stream printing leaves out indentation and line breaks, so the whole output can be compared as
  // one string.
  printer.SetStreamPrinting();
  saved.Accept(&printer);
  // Defaults are not written: the enabled entry without a condition has neither attribute, while
  // the disabled one has both, its condition escaped again.
  EXPECT_STREQ(printer.CStr(),
               "<bp><bp file=\"t.lua\" line=\"1\" enable=\"0\" condition=\"x &gt; 1\" />"
               "<bp file=\"t.lua\" line=\"2\" /></bp>");
  engine.removeBreakpoint(7);
  EXPECT_EQ(front.saves(), savesBefore + 1) << "an index beyond the list changes nothing";
  EXPECT_EQ(engine.breakpoints().size(), 2u);
}

TEST_F(BreakEngineTest, SwitchingOnNeedsAFrontEnd) {
  // Detaching explicitly makes the refusal below independent of whatever was attached before.
  BreakEngine::instance().attach(nullptr);
  BreakEngine::instance().enable(true);
  EXPECT_FALSE(BreakEngine::instance().enabled());
  EXPECT_EQ(CountLines(log_, "[ScriptDebugger] cannot switch on: no front end is attached.\r\n"),
            1);
  // Constructing the front end attaches it, after which the same switch works, here from inside a
  // running script.
  TestFrontEnd front([](SeenStop&) { return int{kGo}; });
  ASSERT_TRUE(Run("EnableDebug(true)"));
  EXPECT_TRUE(BreakEngine::instance().enabled());
  ASSERT_TRUE(Run("EnableDebug(false)"));
  EXPECT_FALSE(BreakEngine::instance().enabled());
}

// The script covers what hooks could disturb: a loop, a coroutine that yields and is resumed, an
// error caught by pcall, a metamethod and calls into native functions.
TEST_F(BreakEngineTest, ScriptsComputeTheSameWithTheEngineOnAndOff) {
  const std::string script =
      "local parts = {}\n"
      "local function add(x) parts[#parts + 1] = tostring(x) end\n"
      "for i = 1, 5 do add(i * 1.5) end\n"
      "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) add(b) return b * "
      "2 end)\n"
      "local _, y = coroutine.resume(co, 1) add(y)\n"
      "local _, z = coroutine.resume(co, 7) add(z)\n"
      "local ok, e = pcall(function() error({code = 3}) end) add(ok) add(e.code)\n"
      "local t = setmetatable({}, {__index = function(_, k) return k .. '!' end}) add(t.hi)\n"
      "add(string.format('%5.2f', math.sqrt(2)))\n"
      "out = table.concat(parts, ',')\n";
  ASSERT_TRUE(Run(script));
  const std::string off = Global("out");
  // The baseline is checked against fixed text first, so that two equally wrong runs can't pass.
  // The coroutine contributes 2, then 7 from inside its body, then 14; the space before 1.41 comes
  // from the width of 5 in the format.
  EXPECT_EQ(off, "1.5,3,4.5,6,7.5,2,7,14,false,3,hi!, 1.41");
  const struct {
    const char* what;
    std::vector<std::pair<const char*, int>> breakpoints;
    std::vector<int> commands;
  } cases[] = {
      {"no breakpoint", {}, {}},
      {"breakpoints elsewhere", {{"other.lua", 3}, {"T.lua", 3}}, {}},
      {"stops and steps", {{"t.lua", 3}, {"t.lua", 4}}, {kStepIn, kStep, kStepOut, kStep}},
  };
  for (const auto& c : cases) {
    TestFrontEnd front(Answer(c.commands));
    BreakEngine::instance().clearBreakpoints();
    for (const auto& [file, line] : c.breakpoints)
      BreakEngine::instance().toggleBreakpoint(file, line);
    BreakEngine::instance().enable(true);
    // Clearing out ensures that the comparison sees this run's value and not the one left by an
    // earlier run.
    lua_pushnil(L);
    lua_setglobal(L, "out");
    ASSERT_TRUE(Run(script)) << c.what << ": " << error_;
    BreakEngine::instance().enable(false);
    EXPECT_EQ(Global("out"), off) << c.what;
  }
}

}  // namespace
}  // namespace orvix::test
