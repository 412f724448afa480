// Effect scripts and the manager's script interface: sleeps counted down
// by the frame update, wrong "SESleep" arguments, plain yields dropped,
// load and run-time errors logged, the main state's stack top kept, and
// "SEMgr", "g_SEMgr" and "AddScript" as scripts see them.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "se_mgr_fixture.h"

namespace orvix::test {
namespace {

// The Lua main state belongs to the LuaManager singleton and outlives each test, so globals set by
// one test are still there in the next. Tests talk to their scripts through the global table
// "probe": a script writes fields and the test reads them back as numbers.
class SEMgrScriptTest : public SEMgrTest {
 protected:
  void SetUp() override {
    SEMgrTest::SetUp();
    // The function-local static runs the registrations in the first SetUp only; later tests reuse
    // the same main state with the bindings already in it.
    static bool registered = [] {
      lua_State* L = state();
      orvix::script::regObjectScript(L);
      orvix::script::regMathTypes(L);
      orvix::engine::registerNodeScripts(L);
      SEMgr::registerScript(L);
      return true;
    }();
    (void)registered;
    // A new table drops the fields an earlier test left behind, so an unset field really means
    // that the script did not get there.
    run("probe = {}");
  }
  void TearDown() override {
    EXPECT_TRUE(manager().scripts().empty()) << "a script of the test still runs";
    SEMgrTest::TearDown();
  }
  static lua_State* state() { return LuaManager::getInstance()->getMainState(); }
  static void run(const std::string& text) {
    // ASSERT_TRUE returns from this helper only; the calling test goes on after a chunk that
    // failed.
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
  // Reads probe.<field>, giving -1 when it is unset or not a number, so scripts should not store
  // -1 as a result. The pop of two removes both the value and the table.
  static double probe(const char* field) {
    lua_State* L = state();
    lua_getglobal(L, "probe");
    lua_getfield(L, -1, field);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 2);
    return value;
  }
  // AddScript and frame updates, each checked to leave the main state's
  // stack as it found it.
  static void addScript(const std::string& text) {
    const int top = lua_gettop(state());
    manager().AddScript(text.c_str());
    EXPECT_EQ(lua_gettop(state()), top) << text;
  }
  static void frame(float dt) {
    const int top = lua_gettop(state());
    manager().update(dt);
    EXPECT_EQ(lua_gettop(state()), top);
  }
  // Compares whole messages, so the expected text must include the trailing "\r\n".
  int count(const std::string& line) const {
    int n = 0;
    for (const std::string& message : log_.messages()) n += message == line ? 1 : 0;
    return n;
  }
};

constexpr const char* kDone = "SEMgr::ScriptState::update done!!!!!!!!!\r\n";

// (sleep argument, frame steps) -> the update in which the script resumes.
TEST_F(SEMgrScriptTest, SleepsResumeInTheFrameTheyAreDue) {
  struct Case {
    const char* seconds;
    std::vector<float> steps;
    int resumesIn;
  };
  // With 0.5 and steps of 0.2 the time left is 0.3, 0.1, then below zero: update 3. A sleep of 0
  // still yields and resumes in update 1. The string '2' is taken as a number, and 1.0 + 0.5 + 0.5
  // reaches it exactly, which already counts as due. The spare last step lets a late resume show
  // up as a wrong number.
  const std::vector<Case> cases = {
      {"0.5", {0.2f, 0.2f, 0.2f, 0.2f}, 3},
      {"0", {0.1f, 0.1f}, 1},
      {"'2'", {1.0f, 0.5f, 0.5f, 0.5f}, 3},
  };
  for (const Case& c : cases) {
    run("probe = {}");
    // The log keeps growing over the cases, so the finished line is counted relative to this
    // value.
    const int doneBefore = count(kDone);
    addScript(std::string("probe.started = 1; SESleep(") + c.seconds + "); probe.resumed = 1");
    EXPECT_EQ(probe("started"), 1);
    ASSERT_EQ(manager().scripts().size(), 1u) << c.seconds;
    // Stays 0 if the script never resumes, which matches none of the cases.
    int resumedIn = 0;
    for (size_t i = 0; i < c.steps.size() && resumedIn == 0; ++i) {
      frame(c.steps[i]);
      if (probe("resumed") == 1) resumedIn = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(resumedIn, c.resumesIn) << c.seconds;
    EXPECT_TRUE(manager().scripts().empty());
    EXPECT_EQ(count(kDone), doneBefore + 1);
  }
}

TEST_F(SEMgrScriptTest, ScriptsThatNeverSleepEndInsideAddScript) {
  addScript("probe.ran = 1");
  EXPECT_EQ(probe("ran"), 1);
  EXPECT_TRUE(manager().scripts().empty());
  frame(0.1f);
  // The finished line comes from the frame update, and this script was over before any update
  // could see it.
  EXPECT_EQ(count(kDone), 0);
  run("SESleep(1); probe.outside = 1");  // not an effect script: at once, no line
  EXPECT_EQ(probe("outside"), 1);
  EXPECT_TRUE(log_.messages().empty() ||
              log_.messages().back().find("SESleep") == std::string::npos);
}

TEST_F(SEMgrScriptTest, WrongSleepArgumentsAreErrorLinesAndTheScriptGoesOn) {
  // A refused SESleep returns without yielding, so all three calls and the assignments after them
  // run within the one AddScript. Unlike '2' in the sleep cases, 'x' cannot be converted to a
  // number.
  addScript(
      "SESleep(); probe.first = 1; SESleep('x'); probe.second = 1; SESleep(1, 2); "
      "probe.third = 1");
  EXPECT_EQ(probe("third"), 1);
  EXPECT_TRUE(manager().scripts().empty());
  EXPECT_EQ(count("[SEMgr::Sleep]: parameter number(0) error! \r\n"), 1);
  EXPECT_EQ(count("[[SEMgr::Sleep]: parameter's type error! \r\n"), 1);
  EXPECT_EQ(count("[SEMgr::Sleep]: parameter number(2) error! \r\n"), 1);
}

TEST_F(SEMgrScriptTest, PlainYieldsAreDroppedAtTheNextFrame) {
  addScript("coroutine.yield(); probe.resumed = 1");
  ASSERT_EQ(manager().scripts().size(), 1u);
  frame(0.1f);
  EXPECT_TRUE(manager().scripts().empty());
  // The script was discarded without being resumed, so the field is still unset; the finished line
  // is logged all the same.
  EXPECT_EQ(probe("resumed"), -1);
  EXPECT_EQ(count(kDone), 1);
}

// Load errors, and run-time errors at the start and after a sleep: one
// Error line each with the interpreter's message; the script is dropped.
TEST_F(SEMgrScriptTest, ErrorsAreLoggedAndEndTheScript) {
  addScript("this is not lua");
  addScript("error('at start')");
  addScript("SESleep(0.1); error('after sleep')");
  // The first two scripts failed inside AddScript and were not kept; only the sleeping one is
  // left.
  ASSERT_EQ(manager().scripts().size(), 1u);
  frame(0.2f);
  EXPECT_TRUE(manager().scripts().empty());
  std::vector<std::string> errors;
  // The finished line starts with "SEMgr::" without the bracket, so this filter leaves it out.
  for (const std::string& line : log_.messages())
    if (line.rfind("[SEMgr::", 0) == 0) errors.push_back(line);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("[SEMgr::AddScript][string \"?\"]:1:", 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("at start"), std::string::npos) << errors[1];
  EXPECT_EQ(errors[1].rfind("[SEMgr::AddScript]", 0), 0u);
  EXPECT_NE(errors[2].find("after sleep"), std::string::npos) << errors[2];
  EXPECT_EQ(errors[2].rfind("[SEMgr::ScriptState::update]", 0), 0u);
  // Only the script that failed in the update logs the finished line; the two that failed in
  // AddScript do not.
  EXPECT_EQ(count(kDone), 1);
}

// A script that starts another one while it runs: both run their course.
TEST_F(SEMgrScriptTest, ScriptsStartedFromScriptsRunToo) {
  addScript(
      "SESleep(0.1); AddScript('probe.inner = 1; SESleep(0.1); probe.inner = 2'); "
      "probe.outer = 1");
  // The outer script wakes and starts the inner one, which runs up to its own sleep within the
  // same update. That sleep is not counted down until the next frame, hence 1 here and 2 after the
  // second.
  frame(0.1f);
  EXPECT_EQ(probe("outer"), 1);
  EXPECT_EQ(probe("inner"), 1);
  frame(0.1f);
  EXPECT_EQ(probe("inner"), 2);
  EXPECT_TRUE(manager().scripts().empty());
}

TEST_F(SEMgrScriptTest, TheManagerAsScriptsSeeIt) {
  auto node = make<RecordingEffect>("RecordingEffect");
  orvix::kernel::AutorefObject held(node.get());
  luabind::globals(state())["probeNode"] = held;
  // The manager is shared by the tests and its ids go on counting, so the expected ids are
  // relative to the last one given out.
  const int32_t before = manager().lastId();
  run("probe.kind = type(SESleep) .. ' ' .. type(AddScript)\n"
      "probe.rootIsGroup = g_SEMgr:GetRoot() ~= nil and 1 or 0\n"
      "local node = AutorefObject2Node(probeNode)\n"
      "probe.placed = g_SEMgr:AddNode(node, Vector3f(1, 2, 3), 1, 0, nil)\n"
      "probe.described = g_SEMgr:AddTransform("
      "'<node class=\"RecordingEffect\"><sound file=\"s\"/></node>', Matrix44f(), 2, nil)\n"
      "probe.refused = g_SEMgr:AddTransform('<node', Matrix44f(), 2, nil)\n"
      "probe.noDevice = g_SEMgr:Add('/fx/none.cluster', Vector3f(0, 0, 0), 1, 1, nil)\n"
      "g_SEMgr:Remove(probe.placed, 0)\n"
      "g_SEMgr:Remove(99999, 0)\n"
      "g_SEMgr:Report(false)");
  // Clears the global so that the long-lived main state no longer holds a reference to the node.
  luabind::globals(state())["probeNode"] = luabind::nil;
  EXPECT_EQ(probe("rootIsGroup"), 1);
  EXPECT_EQ(probe("placed"), before + 1);
  EXPECT_EQ(probe("described"), before + 2);
  EXPECT_EQ(probe("refused"), -1);
  EXPECT_EQ(probe("noDevice"), -1);
  EXPECT_FALSE(alive(before + 1));
  ASSERT_TRUE(alive(before + 2));
  EXPECT_EQ(manager().find(before + 2)->sounds.size(), 1u);
  // The placed effect was removed and the refused calls added nothing, so the described one is all
  // that Report counts. Removing the unknown id 99999 changes nothing.
  EXPECT_EQ(count("effect still active count = 1\r\n"), 1);
  // The field is a string, for which probe() would give -1, so it is read directly. The pop comes
  // after the comparison because the string pointer is only guaranteed while the value is on the
  // stack.
  lua_getglobal(state(), "probe");
  lua_getfield(state(), -1, "kind");
  EXPECT_STREQ(lua_tostring(state(), -1), "function function");
  lua_pop(state(), 2);
}

}  // namespace
}  // namespace orvix::test
