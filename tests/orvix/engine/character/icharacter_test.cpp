// The action interface: the request queue and its merging, the events and
// their callback, the attribute lists with the random repeat from a
// generator of known state, the script class, and the owner thread pinned
// to the thread that started the kernel.
#include "orvix/engine/character/icharacter.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "action_event_log.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/random.h"
#include "script/lua_manager.h"
#include "script/object_script.h"
#include "support/capture_appender.h"
#include "test_classes.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// An animated node whose implementation operations only write what they
// were asked into a log; ids in `refused` are found but not started, ids
// not in the table are not found.
class ActingNode : public orvix::kernel::q5Object, public ICharacter {
 public:
  ActingNode() {
    for (int32_t id : {0, 3, 4, 5, 7, 9, 12}) table_[id] = Action{id, "a.caf", 1.0f, 0.0f};
    setActionTables(&table_, nullptr);
  }
  Action* findAction(int32_t id, ActionTable* table) override {
    if (table == nullptr) return nullptr;
    auto found = table->find(id);
    return found == table->end() ? nullptr : &found->second;
  }
  bool imDoCycle(Action* a, float weight, float delay) override {
    return note("cycle", a->id, weight, delay);
  }
  bool imClearCycle(Action* a, float delay) override { return note("clear", a->id, delay, 0); }
  bool imClearAllCycle(float delay) override { return note("clearAll", -1, delay, 0); }
  bool imDoAction(Action* a, float in, float out, bool lock) override {
    return note(lock ? "lockedAction" : "action", a->id, in, out);
  }
  bool imRemoveAction(Action* a) override { return note("remove", a->id, 0, 0); }
  bool imRemoveAllAction() override { return note("removeAll", -1, 0, 0); }

  std::vector<std::string> calls;
  std::set<int32_t> refused;

 private:
  bool note(const char* what, int32_t id, float a, float b) {
    std::ostringstream line;
    line << what << ' ' << id << ' ' << a << ' ' << b;
    calls.push_back(line.str());
    return refused.count(id) == 0;
  }
  ActionTable table_;
};

class ActionInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kernel starts on this thread, which becomes the owner.
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    RegisterTestClass<ActingNode>("ActingNode");
    InstallEventRecorder();
    node_ = orvix::utils::AutoRef<ActingNode>(q5Kernel_CreateObject("ActingNode", "hero"));
    ASSERT_TRUE(node_);
    run("hero = AutorefObject2ICharacter(CreateObject('ActingNode', 'hero'))\n"
        "hero:setActionEventCallback(record)");
  }
  // The script's "hero" would keep the named node alive into the next case
  // of the suite, which would then get this node back from CreateObject.
  void TearDown() override {
    node_.reset();
    run("hero = nil; collectgarbage()");
    EXPECT_FALSE(orvix::utils::AutoRef<ActingNode>(q5Kernel_FindObject("hero")));
  }
  static void run(const std::string& text) { RunLua(text); }
  static std::string takeEvents() { return TakeEvents(); }
  std::string takeCalls() {
    std::string text;
    for (const std::string& call : node_->calls) text += (text.empty() ? "" : "; ") + call;
    node_->calls.clear();
    return text;
  }

  orvix::utils::AutoRef<ActingNode> node_;
  CaptureAppender log_;
};

TEST_F(ActionInterface, RequestsMergeByIdAndRunAtTheUpdate) {
  ActingNode& n = *node_;
  n.doCycle(5, 1.0f, 0.3f, 0);
  n.doCycle(5, 0.5f, 0.1f, 1);  // takes the values, keeps place and group
  n.doAction(5, 0.2f, 0.4f, false, 0);
  n.doAction(7, 0.1f, 0.1f, false, 0);
  n.doAction(7, 0.3f, 0.6f, true, 0);
  ASSERT_EQ(n.queuedRequests().size(), 3u);
  const ICharacter::Request& cycle = n.queuedRequests().front();
  EXPECT_TRUE(cycle.isCycle);
  EXPECT_FLOAT_EQ(cycle.first, 0.5f);
  EXPECT_FLOAT_EQ(cycle.second, 0.1f);
  EXPECT_EQ(cycle.group, 0);
  EXPECT_EQ(takeCalls(), "") << "nothing runs before the update";

  n.updateActions(0.1f);
  EXPECT_EQ(takeCalls(), "cycle 5 0.5 0.1; action 5 0.2 0.4; lockedAction 7 0.3 0.6");
  EXPECT_TRUE(n.queuedRequests().empty());
  EXPECT_EQ(takeEvents(), "");
}

TEST_F(ActionInterface, ClearsAndRemovesTakeQueuedRequestsWithEvents) {
  ActingNode& n = *node_;
  n.doAction(7, 0.1f, 0.1f, false, 0);
  EXPECT_TRUE(n.removeAction(7, 0));
  EXPECT_EQ(takeEvents(), "3 7 0.00 0.00");
  n.updateActions(0.1f);
  EXPECT_EQ(takeCalls(), "") << "the dropped request does not play";

  // Not queued: the playing one is cleared or removed through the table.
  n.clearCycle(3, 0.2f, 0);
  n.removeAction(9, 0);
  n.removeAction(9, 1);       // no secondary table: nothing found
  n.clearCycle(44, 0.2f, 0);  // neither queued nor known
  EXPECT_EQ(takeCalls(), "clear 3 0.2 0; remove 9 0 0");
  EXPECT_EQ(takeEvents(), "");

  // Three queued cycles: three events in queue order, then the mixer.
  n.doCycle(12, 1, 0, 0);
  n.doCycle(3, 1, 0, 0);
  n.doAction(4, 0, 0, false, 0);
  n.doCycle(5, 1, 0, 0);
  n.clearAllCycle(0.7f);
  EXPECT_EQ(takeEvents(), "3 12 0.00 0.00; 3 3 0.00 0.00; 3 5 0.00 0.00");
  EXPECT_EQ(takeCalls(), "clearAll -1 0.7 0");
  n.removeAllAction();
  EXPECT_EQ(takeEvents(), "3 4 0.00 0.00");
  EXPECT_EQ(takeCalls(), "removeAll -1 0 0");
}

TEST_F(ActionInterface, RequestsThatFailEndWithEventsAfterTheQueue) {
  ActingNode& n = *node_;
  n.refused = {9};
  n.doAction(9, 0, 0, false, 0);  // found, not started
  n.doCycle(44, 1, 0, 0);         // not found
  n.doCycle(3, 1, 0, 2);          // group 2: no table
  n.doCycle(5, 1, 0, 0);
  n.updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "action 9 0 0; cycle 5 1 0");
  EXPECT_EQ(takeEvents(), "3 9 0.00 0.00; 3 44 0.00 0.00; 3 3 0.00 0.00");
}

TEST_F(ActionInterface, CallbackFailuresAreLoggedAndEventsWithoutCallbackDropped) {
  run("hero:setActionEventCallback(function() error('boom') end)");
  node_->onActionEvent(1, 5, 0.5f, 1.0f);
  node_->onActionEvent(3, 5, 0.0f, 1.0f);
  size_t lines = 0;
  for (const std::string& line : log_.lines())
    lines += line.find("ICharacter::onActionEvent\r\n") != std::string::npos &&
             line.find("[LUA]") == std::string::npos;
  EXPECT_EQ(lines, 2u) << "one line per event";
  EXPECT_TRUE(log_.contains("boom"));

  run("hero:setActionEventCallback(42)");  // cannot be called
  log_.clear();
  node_->onActionEvent(1, 5, 0.5f, 1.0f);
  EXPECT_TRUE(log_.contains("ICharacter::onActionEvent"));

  // A fresh node has no callback: nothing is called, nothing logged.
  ActingNode silent;
  log_.clear();
  silent.onActionEvent(3, 1, 0, 0);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ActionInterface, CycleListStartsTheListedOrTheDefaultCycle) {
  ActingNode& n = *node_;
  n.setCycleList("");
  n.updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "clearAll -1 0.25 0; cycle 0 1 0.25");
  n.setCycleList("3,12");
  n.updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "clearAll -1 0.25 0; cycle 3 1 0.25; cycle 12 1 0.25");
  EXPECT_EQ(ICharacter::ParseIdList(" 4, x,-2,"), (std::vector<int32_t>{4, 0, -2, 0}));

  // After a rebuild: the list, unless a cycle is already asked for.
  n.startDefaultCycles();
  n.updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "clearAll -1 0.25 0; cycle 3 1 0.25; cycle 12 1 0.25");
  n.setCycleList("5");
  n.doCycle(9, 1, 0, 0);
  n.startDefaultCycles();  // clears the changed flag
  n.updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "cycle 9 1 0");
}

TEST_F(ActionInterface, ActionListRepeatsAtRandomIntervals) {
  ActingNode& n = *node_;
  orvix::kernel::RandomGenerator generator(12345);
  orvix::kernel::RandomGenerator mirror(12345);
  n.setRandomGenerator(&generator);
  n.setActionList("4");
  n.setActionRandomTimeFrom(2.0f);
  n.setActionRandomTimeTo(5.0f);

  // The first update queues and starts the list and draws the first wait.
  n.updateActions(0.1f);
  EXPECT_EQ(takeCalls(), "removeAll -1 0 0; action 4 0.25 0.5");
  const float first = static_cast<float>(mirror.next(256)) / 255.0f * 3.0f;
  EXPECT_FLOAT_EQ(n.getRepeatCountdown(), first);
  EXPECT_LE(first, 3.0f);

  // Counting down to the expiry, which starts the list again and draws a
  // wait between 2 and 5 seconds.
  float left = first;
  int expiries = 0;
  for (int frame = 0; frame < 400 && expiries < 3; ++frame) {
    n.updateActions(0.05f);
    left -= 0.05f;
    if (left <= 0.0001f) {
      left = 2.0f + static_cast<float>(mirror.next(256)) / 255.0f * 3.0f;
      EXPECT_EQ(takeCalls(), "removeAll -1 0 0; action 4 0.25 0.5");
      EXPECT_NEAR(n.getRepeatCountdown(), left, 1e-4f);
      EXPECT_GE(n.getRepeatCountdown(), 2.0f);
      EXPECT_LE(n.getRepeatCountdown(), 5.0f);
      ++expiries;
    } else {
      ASSERT_EQ(takeCalls(), "") << frame;
    }
  }
  EXPECT_EQ(expiries, 3);

  // From equal to to: the countdown stays 0 and nothing repeats.
  ActingNode same;
  same.setActionList("4");
  same.setActionRandomTimeFrom(2.0f);
  same.setActionRandomTimeTo(2.0f);
  same.setRandomGenerator(&generator);
  for (int frame = 0; frame < 50; ++frame) same.updateActions(0.1f);
  EXPECT_EQ(same.getRepeatCountdown(), 0.0f);
  EXPECT_EQ(same.calls.size(), 2u) << "the list once";
}

TEST_F(ActionInterface, ScriptClassQueuesThroughTheInterface) {
  run("hero:doCycle(5, 1, 0.3)\n"
      "hero:doCycle(5, 0.5, 0.1)\n"
      "hero:doAction(7, 0.2, 0.4, true)\n"
      "hero:doCycleEx(3, 1, 0, 1)\n"
      "hero:doActionEx(9, 0.1, 0.2, false, 0)\n"
      "hero:removeActionEx(9, 0)\n"
      "hero:clearCycle(3, 0)\n"
      "probe = tostring(AutorefObject2ICharacter(CreateObject('AutorefObject', 'x')))");
  EXPECT_EQ(takeEvents(), "3 9 0.00 0.00; 3 3 0.00 0.00");
  node_->updateActions(0.0f);
  EXPECT_EQ(takeCalls(), "cycle 5 0.5 0.1; lockedAction 7 0.2 0.4");
  run("hero:removeAction(7)\nhero:clearAllCycle(0.5)\nhero:removeAllAction()");
  EXPECT_EQ(takeCalls(), "remove 7 0 0; clearAll -1 0.5 0; removeAll -1 0 0");
  run("probe = tostring(AutorefObject2ICharacter(CreateObject('NoSuchClass', 'y')))");
  lua_State* L = LuaManager::getInstance()->getMainState();
  lua_getglobal(L, "probe");
  EXPECT_STREQ(lua_tostring(L, -1), "nil");
  lua_pop(L, 1);
}

// A loader thread that calls first does not take the interface over: the
// owner is the thread that started the kernel.
TEST_F(ActionInterface, OwnerIsTheKernelsThread) {
  EXPECT_EQ(orvix::kernel::MainThreadId(), std::this_thread::get_id());
  bool threw = false;
  std::thread loader([&] {
    try {
      node_->doAction(4, 0, 0, false, 0);
    } catch (int) {
      threw = true;
    }
  });
  loader.join();
  EXPECT_TRUE(threw);
  EXPECT_TRUE(log_.contains("thread\r\n"));
  EXPECT_TRUE(node_->queuedRequests().empty()) << "the state stays as it was";
  // The main thread goes on.
  EXPECT_NO_THROW(node_->doCycle(3, 1, 0, 0));
  EXPECT_NO_THROW(node_->updateActions(0.0f));
  EXPECT_EQ(takeCalls(), "cycle 3 1 0");
  for (auto call :
       {+[](ICharacter& c) { c.updateActions(0); }, +[](ICharacter& c) { c.clearAllCycle(0); },
        +[](ICharacter& c) { c.removeAction(1, 0); }}) {
    bool refused = false;
    std::thread other([&] {
      try {
        call(*node_);
      } catch (int) {
        refused = true;
      }
    });
    other.join();
    EXPECT_TRUE(refused);
  }
}

}  // namespace
}  // namespace orvix::test
