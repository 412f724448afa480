// The per-frame update set: pending changes, dead nodes, node scripts that
// yield, end, fail or are replaced, their restricted environment, colour
// tracks, and "OVNode" called from Lua.
#include <lua.h>

#include "orvix/engine/prepare_load.h"
#include "orvix/kernel/weak_object_ref.h"
#include "scene_script_fixture.h"
#include "support/scene_xml_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::Color4;

// Each test changes nodes, then steps the shared update set by hand with Node::updateAll and reads
// the outcome from Node::updateSetSize, from call counts, or from the Lua table "probe", which
// node scripts and the main state both see. Removal from the set shows up one pass after a node's
// work ends, so many tests run an extra pass before they check the size.
class UpdateSetTest : public SceneScriptTest {
 protected:
  // The caller has to hold the returned reference for as long as the script should run, because
  // membership in the set does not keep a node alive. Nothing runs here; the text first executes
  // in the next updateAll.
  NodeRef scripted(const std::string& text) {
    NodeRef node = make("Node");
    node->setUpdateEnabled(true);
    node->setScript(text);
    return node;
  }
};

TEST_F(UpdateSetTest, NodesWithNothingToDoLeaveAtTheNextPass) {
  auto node = makeDrawable();
  node->setUpdateEnabled(true);
  // Enabling twice must not leave a second entry behind: one pass still empties the set.
  node->setUpdateEnabled(true);
  Node::updateAll(0.1f);
  EXPECT_EQ(Node::updateSetSize(), 0u);
  EXPECT_EQ(node->count("update"), 0);
}

TEST_F(UpdateSetTest, ADestroyedMemberIsDroppedWithoutACall) {
  auto node = makeDrawable();
  node->setUpdateEnabled(true);
  // Two colour keys, at 0 s and 1 s, give the node lasting work, so it is still a member after the
  // pass.
  node->setDynaNodeColorTime({0.0f, 1.0f});
  node->setDynaNodeColor(std::vector<orvix::kernel::AttribVec4>(2));
  Node::updateAll(0.1f);
  ASSERT_EQ(Node::updateSetSize(), 1u);
  EXPECT_EQ(node->count("update"), 1);
  EXPECT_EQ(node->count("updateTime 1"), 1);
  orvix::kernel::WeakObjectRef watch(node);
  node.reset();
  // The weak reference cannot be locked once the test's own reference is gone, which proves that
  // the set held no owning one. The stale entry goes in the following pass.
  EXPECT_FALSE(watch.lock());
  Node::updateAll(0.1f);
  EXPECT_EQ(Node::updateSetSize(), 0u);
}

TEST_F(UpdateSetTest, AYieldingScriptStaysUntilItReturns) {
  NodeRef node = scripted(yieldingScript("probe.runs", 2));
  // With two yields the counter rises in three passes: the start and two resumes. The third pass
  // finishes the script but still counts the node as a member; the fourth removes it without
  // running anything.
  const double expectedRuns[] = {1, 2, 3, 3};
  const size_t expectedSize[] = {1, 1, 1, 0};
  for (int frame = 0; frame < 4; ++frame) {
    Node::updateAll(0.016f);
    EXPECT_EQ(probeNumber("runs"), expectedRuns[frame]) << frame;
    EXPECT_EQ(Node::updateSetSize(), expectedSize[frame]) << frame;
  }
}

TEST_F(UpdateSetTest, TheSameTextDoesNotRestartButANewOneDoes) {
  NodeRef node = scripted(yieldingScript("probe.a", 5));
  Node::updateAll(0.016f);
  node->setScript(yieldingScript("probe.a", 5));
  Node::updateAll(0.016f);
  EXPECT_EQ(probeNumber("a"), 2);
  node->setScript(yieldingScript("probe.b", 5));
  Node::updateAll(0.016f);
  EXPECT_EQ(probeNumber("b"), 1);
  Node::updateAll(0.016f);
  // The replaced coroutine is never resumed again: "a" keeps its 2 while "b" moves on.
  EXPECT_EQ(probeNumber("a"), 2);
  EXPECT_EQ(probeNumber("b"), 2);
}

TEST_F(UpdateSetTest, ASyntaxErrorStopsTheOldScriptAndLeavesTheSet) {
  NodeRef node = scripted(yieldingScript("probe.a", 5));
  Node::updateAll(0.016f);
  // Emptied here so that messages[0] comes from the failed load and not from earlier set-up.
  log_.clear();
  node->setScript("this is not lua");
  Node::updateAll(0.016f);
  EXPECT_EQ(node->getScriptStatus(), 0);
  const auto messages = log_.messages();
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(messages[0].rfind("[Nscript::load]", 0), 0u) << messages[0];
  Node::updateAll(0.016f);
  EXPECT_EQ(Node::updateSetSize(), 0u);
  EXPECT_EQ(probeNumber("a"), 1);
}

TEST_F(UpdateSetTest, AFailingScriptLeavesAndTheEmptyTextRunsOnce) {
  // The first pass stops at the yield and the second raises the error, so the failure happens in a
  // resumed coroutine and not on its first run.
  NodeRef node = scripted("coroutine.yield() error('stop')");
  Node::updateAll(0.016f);
  Node::updateAll(0.016f);
  EXPECT_NE(node->getScriptStatus(), LUA_YIELD);
  Node::updateAll(0.016f);
  EXPECT_EQ(Node::updateSetSize(), 0u);
  node->setScript("");
  Node::updateAll(0.016f);
  EXPECT_EQ(node->getScriptStatus(), 0);
}

TEST_F(UpdateSetTest, TheScriptFindsItsNodeInOrvixLoadOnItsFirstRun) {
  NodeRef node = scripted("probe.cls = orvix_load.node.class");
  Node::updateAll(0.016f);
  // The node is visible in orvix_load just while its script runs; afterwards the field is nil
  // again.
  run("probe.after = orvix_load.node == nil");
  EXPECT_TRUE(probeFlag("after"));
  lua_State* L = LuaManager::getInstance()->getMainState();
  lua_getglobal(L, "probe");
  lua_getfield(L, -1, "cls");
  EXPECT_STREQ(lua_tostring(L, -1), "Node");
  lua_pop(L, 2);
}

// Scene files come from the patch server: their scripts must not reach the
// process, the file system or the debug library.
TEST_F(UpdateSetTest, ScriptsRunInTheRestrictedEnvironment) {
  struct Case {
    const char* expression;
    bool reachable;
  };
  const Case cases[] = {
      {"os.execute", false},
      {"os.remove", false},
      {"os.rename", false},
      {"os.exit", false},
      {"os.getenv", false},
      {"os.tmpname", false},
      {"debug", false},
      {"getfenv", false},
      {"setfenv", false},
      {"_G.os.execute", false},
      {"_G.debug", false},
      {"package", false},
      {"loadstring('return os.execute')()", false},
      {"os.time", true},
      {"string.format", true},
      {"coroutine.yield", true},
      {"probe", true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because an expression that raises an error never assigns probe.r and
    // would otherwise leave the previous answer in place.
    run("probe.r = nil");
    NodeRef node = scripted(std::string("probe.r = (") + c.expression + ") ~= nil");
    Node::updateAll(0.016f);
    EXPECT_EQ(probeFlag("r"), c.reachable) << c.expression;
  }
  // A plain global assignment in a node script must stay in the script's own environment, out of
  // sight of the main state.
  NodeRef writer = scripted("leaked_global = 1");
  Node::updateAll(0.016f);
  run("probe.leaked = leaked_global ~= nil");
  EXPECT_FALSE(probeFlag("leaked"));
}

struct TrackCase {
  const char* label;
  std::vector<float> times;
  std::vector<Color4> colors;
  float nodeTime;
  Color4 expected;
};

TEST_F(UpdateSetTest, ColourTracksFollowTheirKeys) {
  const Color4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  // Times are in seconds. At 2.5 s the 2 s period leaves 0.5 s, a quarter of the way, hence 0.75
  // red and 0.25 blue. 3.0e6 s is 3,000,000,000 ms, above the signed 32-bit limit of
  // 2,147,483,647, and an exact multiple of 2000 ms, so it lands on red.
  const TrackCase cases[] = {
      {"midway is purple", {0, 2}, {red, blue}, 1.0f, {0.5f, 0, 0.5f, 1}},
      {"the period wraps to the start", {0, 2}, {red, blue}, 2.0f, red},
      {"2.5 s wraps to 0.5 s", {0, 2}, {red, blue}, 2.5f, {0.75f, 0, 0.25f, 1}},
      {"extra colours are ignored", {0, 2}, {red, blue, green}, 1.0f, {0.5f, 0, 0.5f, 1}},
      // A node alive for about 35 days: its time in milliseconds no longer
      // fits 32 bits and must still wrap into the period.
      {"a long-lived node", {0, 2}, {red, blue}, 3.0e6f, red},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.label);
    NodeRef node = make("Node");
    std::vector<orvix::kernel::AttribVec4> colors;
    for (const Color4& color : c.colors) {
      orvix::kernel::AttribVec4 v;
      for (int i = 0; i < 4; ++i) v.v[i] = color.get(i);
      colors.push_back(v);
    }
    node->setDynaNodeColor(colors);
    node->setDynaNodeColorTime(c.times);
    // Two keys in every case, even with three colours: the number of times limits the track.
    EXPECT_EQ(node->colorTrack().keyCount(), 2);
    node->setNodeTime(c.nodeTime);
    // Called directly, so the node needs no place in the update set.
    node->update(1, 0.0f);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(node->getNodeColor().get(i), c.expected.get(i), 1e-5) << i;
  }
}

TEST_F(UpdateSetTest, KeysOfTheSameMillisecondGoInFrontOfEarlierOnes) {
  NodeRef node = make("Node");
  orvix::kernel::AttribVec4 first, second;
  first.v[0] = 0.1f, second.v[0] = 0.2f;
  node->setDynaNodeColor({first, second});
  // Key times are cut to whole milliseconds: 1.5 and 1.9 both become 1. Both keys stay, and the
  // later one takes index 0, so its 0.2 is read first.
  node->setDynaNodeColorTime({0.0015f, 0.0019f});
  ASSERT_EQ(node->colorTrack().keyCount(), 2);
  EXPECT_EQ(node->colorTrack().keyTime(0), 1);
  EXPECT_FLOAT_EQ(node->colorTrack().keyColor(0).x, 0.2f);
}

TEST_F(UpdateSetTest, NodeFunctionsFromLua) {
  // The globals keep_group and keep_extra hold the objects beyond this chunk. GetParent still
  // returns nil straight after Append.
  run(R"(
    local object = LoadObjectFromXmlString('<node class="Group"><node class="Node" ExInfo="c"/></node>')
    local group = AutorefObject2Node(object)
    probe.top = group:GetParent() == nil
    group._fUpdateSpeed = 2.5
    probe.speed = group._fUpdateSpeed
    local extraRef = LoadObject("Node", nil)
    local extra = AutorefObject2Node(extraRef)
    group:Append(extra)
    probe.parentBefore = extra:GetParent() == nil
    keep_group = object
    keep_extra = extraRef
    probe.none = LoadObjectFromXmlString('no element') == nil
  )");
  EXPECT_TRUE(probeFlag("top"));
  EXPECT_DOUBLE_EQ(probeNumber("speed"), 2.5);
  EXPECT_TRUE(probeFlag("parentBefore"));
  EXPECT_TRUE(probeFlag("none"));
  // Drops the last Lua references and forces a collection, so the objects are released inside this
  // test.
  run("keep_group = nil keep_extra = nil collectgarbage()");
}

TEST_F(UpdateSetTest, PrepareLoadReplacesAnythingButATable) {
  run("orvix_load = 5");
  luabind::object table = orvix::engine::PrepareLoad();
  EXPECT_EQ(luabind::type(table), LUA_TTABLE);
  // The mark survives the second PrepareLoad, so an existing table is kept and not replaced by a
  // fresh one.
  run("orvix_load.mark = 1");
  EXPECT_EQ(luabind::object_cast<int>(orvix::engine::PrepareLoad()["mark"]), 1);
}

TEST_F(UpdateSetTest, FirstSimpleCharacterIsFoundDepthFirst) {
  // "first" lies one level deeper than "second" but in an earlier branch, so a breadth-first
  // search would return "second". The plain Node before it must be passed over.
  run(R"(
    local tree = LoadObjectFromXmlString('<node class="Group"><node class="Group"><node class="Node"/>' ..
        '<node class="Ncharsimple" ExInfo="first"/></node><node class="Ncharsimple" ExInfo="second"/></node>')
    local found = RecursiveFindFirstCharSimpleObject(AutorefObject2Node(tree))
    probe.found = AutorefObject2Node(found):GetAttrStr("ExInfo")
    probe.none = AutorefObject2Node(RecursiveFindFirstCharSimpleObject(nil)) == nil
  )");
  lua_State* L = LuaManager::getInstance()->getMainState();
  lua_getglobal(L, "probe");
  lua_getfield(L, -1, "found");
  EXPECT_STREQ(lua_tostring(L, -1), "first");
  // Removes both the string and the probe table; the string is compared before this, while the
  // stack still keeps it alive.
  lua_pop(L, 2);
  EXPECT_TRUE(probeFlag("none"));
}

}  // namespace
}  // namespace orvix::test
