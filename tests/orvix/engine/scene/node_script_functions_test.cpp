// The node functions of scripts that reach classes of other subsystems:
// "LoadCharSimpleObjectFromXml" with the cluster files it searches,
// "ShowNdynatape" over tapes and clusters, and the game's "_pUserData".
#include <luabind/luabind.hpp>

#include <fstream>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "scene_script_fixture.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

class NodeScriptFunctionsTest : public SceneScriptTest {
 protected:
  void SetUp() override {
    SceneScriptTest::SetUp();
    q5Kernel_CreateDirectory("/charsimple");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/charsimple", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    run("probe = nil kept = nil collectgarbage()");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/charsimple");
    SceneScriptTest::TearDown();
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(disk_.path() / name, std::ios::binary) << text;
  }

  TempDir disk_;
};

TEST_F(NodeScriptFunctionsTest, LoadCharSimpleObjectFromXmlSearchesClusterFiles) {
  // Other tags are skipped with their contents; node elements of other
  // classes are searched into; tags and class names match in any case.
  writeFile("nested.xml",
            R"(<node class="Group"><scene><node class="Ncharsimple" ExInfo="skipped"/></scene>)"
            R"(<node class="TestDrawable"><Node class="Ncharsimple" ExInfo="inner"/></node>)"
            R"(<node class="Ncharsimple" ExInfo="later"/></node>)");
  writeFile("capitals.xml", R"(<NODE class="NCHARSIMPLE" ExInfo="found"/>)");
  writeFile("none.xml", R"(<node class="Group"><node class="Node"/></node>)");
  struct Case {
    const char* what;
    const char* className;
    const char* file;
    const char* loadedClass;  // "nil" when nothing loads
    const char* exInfo;
    const char* logLine;  // a line the call writes, or empty
  };
  // clang-format off
  const Case cases[] = {
      {"the nested simple character", "NCLUSTER", "/charsimple/nested.xml", "Ncharsimple", "inner",
       ""},
      // Found whatever its case; the factory then knows no class of that
      // spelling, which shows the element itself was not loaded instead.
      {"found in capitals", "Ncluster", "/charsimple/capitals.xml", "nil", "",
       "[SceneIO::load]: the node type <NCHARSIMPLE> is not supported.\r\n"},
      {"no simple character: the element", "Ncluster", "/charsimple/none.xml", "Ncluster", "outer",
       ""},
      {"missing file: the element", "Ncluster", "/charsimple/missing.xml", "Ncluster", "outer",
       "[luaLoadCharSimpleObjectFromXml]: load file failed! </charsimple/missing.xml> \r\n"},
      {"another class: the element", "TestDrawable", "/charsimple/nested.xml", "TestDrawable",
       "outer", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    run(std::string("local e = TiXmlElement('node')\n") + "e:SetAttributeStr('class', '" +
        c.className + "')\ne:SetAttributeStr('file', '" + c.file +
        "')\ne:SetAttributeStr('ExInfo', 'outer')\n"
        "kept = LoadCharSimpleObjectFromXml(e)\n"
        "local node = AutorefObject2Node(kept)\n"
        "probe.class = node and node.class or 'nil'\n"
        "probe.exInfo = node and node:GetAttrStr('ExInfo') or ''\n");
    EXPECT_EQ(probeText("class"), c.loadedClass);
    EXPECT_EQ(probeText("exInfo"), c.exInfo);
    if (c.logLine[0] != '\0') EXPECT_TRUE(log_.contains(c.logLine)) << c.logLine;
    EXPECT_EQ(log_.contains("[luaLoadCharSimpleObjectFromXml]"),
              std::string(c.logLine).rfind("[luaLoad", 0) == 0);
  }
}

TEST_F(NodeScriptFunctionsTest, ShowNdynatapePausesListedTapesAndSwitchesClusters) {
  orvix::engine::NodeScriptHooks hooks;
  hooks.setClusterShowTapes = [](Node* cluster, bool show) {
    static_cast<StandInCluster*>(cluster)->showTapes = show;
  };
  orvix::engine::setNodeScriptHooks(hooks);
  // root: listed tape, unlisted tape, cluster [listed tape, group [listed
  // tape, inner cluster]], a plain node.
  auto root = makeGroup();
  auto tape = [](int32_t inBattle) {
    auto made = make<StandInTape>("Ndynatape");
    made->showInBattle = inBattle;
    return made;
  };
  auto listed = tape(1), unlisted = tape(0), inCluster = tape(7), deep = tape(1);
  auto cluster = make<StandInCluster>("Ncluster"), inner = make<StandInCluster>("Ncluster");
  auto group = makeGroup();
  ASSERT_TRUE(root->append(NodeRef(listed.get())) && root->append(NodeRef(unlisted.get())) &&
              root->append(NodeRef(cluster.get())) && root->append(make("Node")));
  ASSERT_TRUE(cluster->append(NodeRef(inCluster.get())) && cluster->append(NodeRef(group.get())));
  ASSERT_TRUE(group->append(NodeRef(deep.get())) && group->append(NodeRef(inner.get())));
  unlisted->pause = 1;  // an unlisted tape is always un-paused

  const std::vector<StandInTape*> listedTapes = {listed.get(), inCluster.get(), deep.get()};
  lua_State* L = LuaManager::getInstance()->getMainState();
  for (bool show : {false, true, false}) {
    SCOPED_TRACE(show);
    luabind::globals(L)["target"] = static_cast<Node*>(root.get());
    run(std::string("target:ShowNdynatape(") + (show ? "true" : "false") + ") target = nil");
    for (StandInTape* t : listedTapes) EXPECT_EQ(t->pause, show ? 0 : 1);
    EXPECT_EQ(unlisted->pause, 0);
    EXPECT_EQ(cluster->showTapes, show);
    EXPECT_EQ(inner->showTapes, show);
  }

  // Called on a tape, it sets that tape alone; on a plain node, nothing.
  luabind::globals(L)["target"] = static_cast<Node*>(deep.get());
  run("target:ShowNdynatape(true) target = nil");
  EXPECT_EQ(deep->pause, 0);
  EXPECT_EQ(listed->pause, 1);
  orvix::engine::setNodeScriptHooks({});
}

TEST_F(NodeScriptFunctionsTest, UserDataIsALightValueForScripts) {
  NodeRef node = make("Node");
  int owner = 0;
  lua_State* L = LuaManager::getInstance()->getMainState();
  luabind::globals(L)["target"] = node.get();
  run("probe.empty = target._pUserData == nil");
  EXPECT_TRUE(probeFlag("empty"));

  node->setUserData(&owner);
  run("probe.kind = type(target._pUserData) kept = target._pUserData target._pUserData = nil");
  EXPECT_EQ(probeText("kind"), "userdata");
  EXPECT_EQ(node->userData(), nullptr);

  run("target._pUserData = kept");
  EXPECT_EQ(node->userData(), &owner);
  // Anything but a pointer or nil is an Error line and keeps the pointer.
  run("target._pUserData = 5 target = nil");
  EXPECT_EQ(node->userData(), &owner);
  EXPECT_TRUE(
      log_.contains("[OVNode::_pUserData]: a number is no pointer; the pointer is kept.\n"));
}

}  // namespace
}  // namespace orvix::test
