// The script-driven model node: the model table and the nine functions
// taken from a script file, their calls with the labels of their failures,
// file changes, forwarding of action lookups to the first animated child,
// "destroy" on destruction, and the restricted environment of the files.
#include "orvix/engine/character/model/nluamodel.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <chrono>
#include <fstream>
#include <luabind/luabind.hpp>
#include <string>
#include <thread>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/node_script.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "script/xml_script.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "test_classes.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// An animated child that knows ids 3 and 7 and does nothing with them.
class ScriptModelChild : public Node, public ICharacter {
 public:
  ScriptModelChild() {
    for (int32_t id : {3, 7}) table_[id] = Action{id, "a", 1.0f, 0.0f};
  }
  // Ignores the table passed in and answers from its own. The tests call findAction on the model
  // node with a null table, so a record for id 7 shows that the lookup was forwarded to this
  // child.
  Action* findAction(int32_t id, ActionTable*) override {
    auto found = table_.find(id);
    return found == table_.end() ? nullptr : &found->second;
  }
  bool imDoCycle(Action*, float, float) override { return true; }
  bool imClearCycle(Action*, float) override { return true; }
  bool imClearAllCycle(float) override { return true; }
  bool imDoAction(Action*, float, float, bool) override { return true; }
  bool imRemoveAction(Action*) override { return true; }
  bool imRemoveAllAction() override { return true; }

 private:
  ActionTable table_;
};

// Writes every call into the model table's "calls" text.
const char* const kRecordingScript =
    "local m = orvix_load.model\n"
    "m.calls = m.calls or ''\n"
    "m.creates = m.creates or 0\n"
    "local function note(text) m.calls = m.calls .. text .. ';' end\n"
    "function m.create(self) m.creates = m.creates + 1; m.self_ok = (self == m) end\n"
    "function m.update(self, s) note(string.format('update %.2f', s)) end\n"
    "function m.doCycle(self, id, w, d) note(string.format('doCycle %d %.2f %.2f', id, w, d)) end\n"
    "function m.clearCycle(self, id, d) note(string.format('clearCycle %d %.2f', id, d)) end\n"
    "function m.clearAllCycle(self, d) note(string.format('clearAllCycle %.2f', d)) end\n"
    "function m.doAction(self, id, i, o, lock)\n"
    "  note(string.format('doAction %d %.2f %.2f %s', id, i, o, tostring(lock)))\n"
    "end\n"
    "function m.removeAction(self, id) note('removeAction ' .. id) end\n"
    "function m.removeAllAction(self) note('removeAllAction') end\n"
    "function m.destroy(self) error('destroy fails') end\n";

// Each case gets a fresh temp directory mounted at /lm and a fresh node, while the Lua main state
// is shared by all cases. A case writes a script with write, runs it with runFile, drives the node
// and then reads what the script left in the model table through field and number.
class ScriptModels : public ::testing::Test {
 protected:
  void SetUp() override {
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    InstallCharacterStartHooks();
    registerEngineObjectTypes();
    RegisterTestClass<ScriptModelChild>("ScriptModelChild");
    // The main state comes from a singleton that outlives the single case, so the bindings go into
    // it once. The static initializer runs in the first SetUp only.
    static bool registered = [] {
      lua_State* L = LuaManager::getInstance()->getMainState();
      orvix::script::regObjectScript(L);
      orvix::script::regMathTypes(L);
      orvix::script::regTinyXml(L);
      registerNodeScripts(L);
      return true;
    }();
    ASSERT_TRUE(registered);
    q5Kernel_CreateDirectory("/lm");
    ASSERT_TRUE(q5Kernel_MountVFS("/lm", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    write("record.lua", kRecordingScript);
    node_ = utils::AutoRef<Nluamodel>(q5Kernel_CreateObject("Nluamodel"));
    ASSERT_TRUE(node_);
  }
  // The node goes first, so a destroy function in its script still finds the Lua state and the
  // mount in place. The collection then clears what the script side has dropped, and /lm is
  // unmounted before the temp directory behind it is deleted.
  void TearDown() override {
    node_.reset();
    Node::clearUpdateLists();
    LuaManager::getInstance()->DoString("collectgarbage()");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/lm");
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a following runFile opens it. Writing a name again replaces its content.
    std::ofstream(disk_.path() / name) << text;
  }
  // Sets the file and runs load steps until the script has run (bounded).
  void runFile(const std::string& path) {
    node_->setAttribFile(path);
    node_->load(nullptr, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The script stream can stay open after the first load step, so load is repeated until it
    // closes. The five seconds keep a stream that never closes from hanging the suite; the
    // assertion below then reports it.
    while (node_->scriptStreamOpen() && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
      node_->load(nullptr, nullptr);
    }
    ASSERT_FALSE(node_->scriptStreamOpen());
  }
  // Gives an empty string for a missing field and for every value that is not a string. The type
  // is tested first because object_cast throws on a value it cannot convert. Scripts therefore
  // store what they want checked here as text, for example with tostring.
  std::string field(const char* name) const {
    luabind::object value = node_->modelTable()[name];
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : "";
  }
  int number(const char* name) const {
    luabind::object value = node_->modelTable()[name];
    // The -1 keeps a missing field apart from a real count such as the 0 that creates starts with.
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<int>(value) : -1;
  }
  void addChild() {
    utils::AutoRef<Node> child(q5Kernel_CreateObject("ScriptModelChild"));
    ASSERT_TRUE(node_->append(child));
  }

  // Members are destroyed in reverse order after TearDown, so the directory is removed last. The
  // log capture exists before SetUp runs and therefore also sees the lines of the first load.
  TempDir disk_;
  CaptureAppender log_;
  utils::AutoRef<Nluamodel> node_;
};

TEST_F(ScriptModels, AFileWithOnlyUpdateIsCalledEveryFrame) {
  write("update.lua",
        "local m = orvix_load.model\n"
        "m.seen = ''\n"
        "function m.update(self, s) m.seen = m.seen .. string.format('%.2f;', s) end\n");
  runFile("/lm/update.lua");
  EXPECT_TRUE(node_->hasFunction(Nluamodel::kUpdate));
  size_t missing = 0;
  for (const std::string& line : log_.lines())
    missing += line.find("function not inited") != std::string::npos ? 1 : 0;
  // One of the nine functions is defined, which leaves eight lines for the others.
  EXPECT_EQ(missing, 8u);
  EXPECT_TRUE(
      log_.contains("[Nluamodel::load(/lm/update.lua)]luamodel.create function not inited."));
  node_->updateTime(1, 0.25f);
  node_->updateTime(2, 0.5f);
  EXPECT_EQ(field("seen"), "0.25;0.50;");
}

TEST_F(ScriptModels, ChangingTheFileRunsTheNewFileOnTheSameTable) {
  runFile("/lm/record.lua");
  EXPECT_EQ(number("creates"), 1);
  EXPECT_EQ(field("self_ok"), "") << "a boolean";
  EXPECT_EQ(luabind::object_cast<bool>(node_->modelTable()["self_ok"]), true);
  node_->setAttribFile("/lm/record.lua");
  EXPECT_FALSE(node_->fileChangePending()) << "the same text again changes nothing";
  // The content is the same, but the path has to differ, because setting the same path again does
  // not count as a change.
  write("again.lua", kRecordingScript);
  runFile("/lm/again.lua");
  // The script keeps an existing count with "m.creates or 0", so the second run goes from 1 to 2.
  // A new table would give 1 again.
  EXPECT_EQ(number("creates"), 2) << "the table's own fields survive";
}

TEST_F(ScriptModels, RequestsReachTheScriptThroughTheFirstAnimatedChild) {
  runFile("/lm/record.lua");
  addChild();
  node_->doAction(7, 0.2f, 0.3f, true, 0);
  node_->doCycle(3, 0.5f, 0.25f, 0);
  node_->updateTime(1, 0.1f);
  // The text is read only after updateTime, so this fixes the order of the calls: the requests in
  // the order they were made, then update.
  EXPECT_EQ(field("calls"), "doAction 7 0.20 0.30 true;doCycle 3 0.50 0.25;update 0.10;");
  node_->clearCycle(3, 0.5f, 0);
  node_->removeAction(7, 0);
  node_->updateTime(2, 0.1f);
  EXPECT_NE(field("calls").find("removeAction 7;"), std::string::npos) << field("calls");
  EXPECT_NE(node_->findAction(7, nullptr), nullptr);
  EXPECT_EQ(node_->findAction(8, nullptr), nullptr);
}

// With no child to supply a record for id 7 the action request is dropped, yet the script's own
// update still runs each frame.
TEST_F(ScriptModels, WithoutAnAnimatedChildNoRequestReachesTheScript) {
  runFile("/lm/record.lua");
  node_->doAction(7, 0.2f, 0.3f, true, 0);
  node_->updateTime(1, 0.1f);
  EXPECT_EQ(field("calls"), "update 0.10;");
}

TEST_F(ScriptModels, FailingFunctionsAreErrorLinesWithTheirLabels) {
  write("fails.lua",
        "local m = orvix_load.model\n"
        "function m.doCycle() error('cycle fails') end\n"
        "function m.update() error('update fails') end\n");
  runFile("/lm/fails.lua");
  addChild();
  node_->doCycle(3, 1.0f, 0.0f, 0);
  // Update is still called after doCycle has failed, so one failing function does not keep the
  // node from calling the next.
  node_->updateTime(1, 0.1f);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call Nluamodel::doCycle."));
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call Nluamodel::update."));
  EXPECT_TRUE(log_.contains("cycle fails"));
}

TEST_F(ScriptModels, DestroyRunsOnDestructionAndItsFailureIsLabelled) {
  runFile("/lm/record.lua");
  // The log is checked straight after this line, so destroy has to run inside the reset. TearDown
  // later resets the already empty reference.
  node_.reset();
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call Nluamodel::initialize."));
  EXPECT_TRUE(log_.contains("destroy fails"));
}

TEST_F(ScriptModels, ACreateThatFailsIsLabelledLoad) {
  write("create.lua",
        "local m = orvix_load.model\n"
        "function m.create() error('create fails') end\n");
  // The wait in runFile also checks that a failing create leaves the script stream closed.
  runFile("/lm/create.lua");
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call Nluamodel::load."));
}

TEST_F(ScriptModels, ModelScriptsRunWithoutTheDangerousLibraries) {
  write("escape.lua",
        "local m = orvix_load.model\n"
        "m.debug = tostring(debug)\n"
        "m.execute = tostring(os.execute)\n"
        "m.clock = type(os.clock)\n"
        "orvix_load.model = {}\n"
        "function m.update() end\n");
  // The script replaces orvix_load.model before it defines update, but its local m still names the
  // node's table. Update and the three recorded texts land there, where the node and field look
  // for them.
  runFile("/lm/escape.lua");
  EXPECT_EQ(field("debug"), "nil");
  EXPECT_EQ(field("execute"), "nil");
  EXPECT_EQ(field("clock"), "function");
  EXPECT_TRUE(node_->hasFunction(Nluamodel::kUpdate)) << "the node reads its own table";
}

TEST_F(ScriptModels, AFileThatCannotBeOpenedLeavesNoFunctions) {
  node_->setAttribFile("/lm/missing.lua");
  EXPECT_TRUE(node_->load(nullptr, nullptr));
  EXPECT_FALSE(node_->scriptStreamOpen());
  EXPECT_FALSE(node_->hasFunction(Nluamodel::kUpdate));
  // Lua compiles a whole chunk before running any of it, so the bad third line also keeps the
  // valid update above it from being defined.
  write("broken.lua", "local m = orvix_load.model\nfunction m.update() end\nthis is no lua\n");
  runFile("/lm/broken.lua");
  EXPECT_TRUE(log_.contains("[Nluamodel::load(/lm/broken.lua)]"));
  EXPECT_FALSE(node_->hasFunction(Nluamodel::kUpdate)) << "the chunk did not run";
}

// The script clears its locals before collecting, since a local still in scope would keep its
// object alive through the collection.
TEST_F(ScriptModels, ScriptClassesConvertOnlyTheirOwnNodes) {
  // The script keeps the counted references; the converted values are
  // plain pointers to the objects they hold.
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "local held_k = CreateObject('Nkeyframe', 'kf')\n"
      "local k = AutorefObject2Nkeyframe(held_k)\n"
      "probe_kf = k ~= nil and k:IsDoingAction() == false\n"
      "local held_m = CreateObject('Nluamodel', 'lm')\n"
      "probe_lm = AutorefObject2Nluamodel(held_m) ~= nil and\n"
      "           AutorefObject2Nluamodel(held_k) == nil\n"
      "k = nil; held_k = nil; held_m = nil; collectgarbage()\n"));
  lua_State* L = LuaManager::getInstance()->getMainState();
  for (const char* name : {"probe_kf", "probe_lm"}) {
    lua_getglobal(L, name);
    EXPECT_TRUE(lua_toboolean(L, -1)) << name;
    // The main state is shared with the other cases, so each value pushed by lua_getglobal is
    // taken off again. A probe the script never set would read as nil and fail the check above.
    lua_pop(L, 1);
  }
}

}  // namespace
}  // namespace orvix::test
