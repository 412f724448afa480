// The effect cluster: its file loaded in three stages across passes (in the
// background, with the cluster's battle mode, draw distance, tint and box
// passed to what it loads), lower-cased names, names it refuses, reloads
// only for a new name or a new load of the file, the cycle rule, saving
// without children, cloning, the box request that starts the load, its
// script class, and its attribute "Reset".
#include <tinyxml.h>
#include <luabind/luabind.hpp>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/nsceneloadhelper.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/weak_object_ref.h"
#include "support/background_loads.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Ncluster;
using orvix::engine::Nsebase;
using orvix::kernel::AttribValue;
using orvix::kernel::ResLoader;

// An effect node of the file: its start, duration and box centre.
SceneXmlNode fileEffect(float start, float duration, float centreX = 0.0f) {
  orvix::kernel::AttribVec3 centre;
  centre.v[0] = centreX;
  centre.v[1] = centre.v[2] = 0.0f;
  return SceneXmlNode("TestEffectNode")
      .attr("StartTime", AttribValue(start))
      .attr("Duration", AttribValue(duration))
      .attr("AABBCenter", AttribValue(centre));
}

class ClusterTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    q5Kernel_CreateDirectory("/fxclusters");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/fxclusters", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    LoaderThreadLatch::instance().release();
    SettleBackgroundLoads();
    ResLoader::instance().collectFinished();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fxclusters");
    EffectsTest::TearDown();
  }
  // The file under the mount, its name made unique (a number before the
  // extension): resources are shared by path for the whole process.
  std::string writeCluster(const std::string& name, const std::vector<SceneXmlNode>& nodes) {
    static int serial = 0;
    std::string unique = name;
    unique.insert(unique.find('.'), std::to_string(++serial));
    disk_.write(unique, writeSceneXml(nodes));
    return "/fxclusters/" + unique;
  }
  static orvix::utils::AutoRef<Ncluster> cluster(const std::string& file, bool cycle = false) {
    auto made = make<Ncluster>("Ncluster");
    EXPECT_TRUE(made);
    q5Kernel_SetObjectAttrib(made.get(), "file", AttribValue(file));
    q5Kernel_SetObjectAttrib(made.get(), "cycle", AttribValue(int32_t{cycle ? 1 : 0}));
    made->setUpdateEnabled(true);
    return made;
  }
  // One visibility pass over the cluster.
  void pass(Ncluster& node) {
    collector_.reset();
    node.cullAndCollect(nullptr, &collector_);
  }
  static std::string fileOf(Ncluster& node) {
    AttribValue value;
    q5Kernel_GetObjectAttrib(&node, "file", value);
    return value.get<std::string>() != nullptr ? *value.get<std::string>() : "?";
  }
  static std::vector<Node*> childrenOf(const Ncluster& node) {
    std::vector<Node*> out;
    for (const NodeRef& child : node.children()) out.push_back(child.get());
    return out;
  }
  // Kept alive while a test compares addresses: a node built after the old
  // ones were freed may otherwise get one of their addresses.
  static std::vector<NodeRef> heldChildrenOf(const Ncluster& node) {
    return {node.children().begin(), node.children().end()};
  }

  TempDir disk_;
  orvix::engine::RenderCollector collector_;
};

// Stage 1 asks for the resource of the lower-cased name; stage 2, once the
// resource is on the device, queues the loader node; stage 3, once that is
// ready, moves its nodes in. Each waits for a pass of its own while the
// device steps are held back.
TEST_F(ClusterTest, TheFileLoadsInThreeStagesAcrossPasses) {
  const bool wasAsync = ResLoader::instance().setAsyncLoad(true);
  const std::string path = writeCluster(
      "spark.cluster", {fileEffect(0, 0, 3.0f),
                        SceneXmlNode("Ndynatape").attr("ShowInBattle", AttribValue(int32_t{1}))});
  std::string capitals = path;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto node = cluster(capitals);
  orvix::engine::setBattleMode(node.get(), false);
  node->setLodDistance(42.0f);
  const orvix::math::Vector4f tint(1.0f, 0.5f, 1.0f, 1.0f);
  node->setColor(tint);

  auto held = std::make_unique<HeldUploads>();
  pass(*node);
  EXPECT_EQ(fileOf(*node), path) << "lower-cased";
  ASSERT_NE(node->sceneResource(), nullptr);
  EXPECT_EQ(node->loaderNode(), nullptr);
  EXPECT_FALSE(node->sceneResource()->waitLoaded()) << "the device step is held back";
  pass(*node);
  EXPECT_EQ(node->loaderNode(), nullptr) << "the resource is not ready";

  held.reset();
  ASSERT_TRUE(node->sceneResource()->waitLoaded());
  held = std::make_unique<HeldUploads>();
  pass(*node);
  ASSERT_NE(node->loaderNode(), nullptr);
  EXPECT_EQ(node->loaderNode()->getPriority(), node->getSortKey());
  EXPECT_TRUE(node->children().empty());
  EXPECT_FALSE(node->loaderNode()->waitLoaded());
  pass(*node);
  EXPECT_TRUE(node->children().empty()) << "the loader node is not ready";

  held.reset();
  ASSERT_TRUE(node->loaderNode()->waitLoaded());
  pass(*node);
  EXPECT_EQ(node->loaderNode(), nullptr);
  ASSERT_EQ(node->children().size(), 2u);
  auto* spark = dynamic_cast<TestEffectNode*>(node->children()[0].get());
  auto* ribbon = dynamic_cast<orvix::engine::Ndynatape*>(node->children()[1].get());
  ASSERT_TRUE(spark != nullptr && ribbon != nullptr);
  EXPECT_EQ(spark->getParent(), node.get());
  EXPECT_TRUE(spark->isUpdateEnabledFlag()) << "the cluster's switch";
  EXPECT_TRUE(ribbon->isPaused()) << "out of battle";
  EXPECT_FLOAT_EQ(spark->getLodDistance(), 42.0f);
  EXPECT_FLOAT_EQ(spark->getColor().y, 0.5f);
  const orvix::engine::Box& box = node->getBoundingBox(false);
  EXPECT_LE(box.center[0] - box.extent[0], 2.5f) << "the box holds the effect's";
  EXPECT_GE(box.center[0] + box.extent[0], 3.5f);
  EXPECT_EQ(spark->count("collect"), 1) << "collected in the pass that moved it in";
  ResLoader::instance().setAsyncLoad(wasAsync);
}

// An empty name leaves the cluster empty silently, a name without '.' with
// one Error line; a file that cannot be read never makes the resource
// ready, and the cluster says nothing of it.
TEST_F(ClusterTest, NamesItCannotLoadLeaveItEmpty) {
  struct Case {
    const char* file;
    const char* line;
  };
  const Case cases[] = {
      {"", nullptr},
      {"Spark", "[Ncluster::load]load spark faild.\r\n"},
      {"/fxclusters/missing.cluster", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    log_.clear();
    auto node = cluster(c.file);
    pass(*node);
    pass(*node);
    EXPECT_TRUE(node->children().empty());
    if (c.file[0] == '/') {
      ASSERT_NE(node->sceneResource(), nullptr);
      EXPECT_FALSE(node->sceneResource()->checkLoaded());
    } else {
      EXPECT_EQ(node->sceneResource(), nullptr);
    }
    EXPECT_EQ(node->loaderNode(), nullptr);
    if (c.line != nullptr) EXPECT_TRUE(log_.contains(c.line));
    EXPECT_FALSE(log_.contains("[Ncluster::load]") && c.line == nullptr);
  }
}

// The same name again keeps the children; a new load of the file (a new
// stamp) builds them again; another name drops them at the next load and
// brings that file's.
TEST_F(ClusterTest, ItReloadsOnlyForANewNameOrANewLoadOfTheFile) {
  const std::string first = writeCluster("first.cluster", {fileEffect(0, 1), fileEffect(0, 2)});
  const std::string second = writeCluster("second.cluster", {fileEffect(0, 3)});
  auto node = cluster(first);
  pass(*node);
  const std::vector<Node*> loaded = childrenOf(*node);
  const std::vector<NodeRef> held = heldChildrenOf(*node);
  ASSERT_EQ(loaded.size(), 2u);
  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(first));
  pass(*node);
  EXPECT_EQ(childrenOf(*node), loaded);

  ASSERT_TRUE(node->sceneResource()->parseText(writeSceneXml({fileEffect(0, 4)})));
  pass(*node);
  ASSERT_EQ(node->children().size(), 1u);
  EXPECT_FLOAT_EQ(dynamic_cast<Nsebase*>(node->children()[0].get())->getDuration(), 4.0f);

  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(second));
  node->load(nullptr, nullptr);
  ASSERT_EQ(node->children().size(), 1u);
  EXPECT_FLOAT_EQ(dynamic_cast<Nsebase*>(node->children()[0].get())->getDuration(), 3.0f);
}

// Any other name starts over, also when it names the file already built
// again: written in capitals, or written back after another name (here
// before that one was built, and after the empty name).
TEST_F(ClusterTest, ANameWrittenAgainAfterAnotherIsBuiltAgain) {
  const std::string first = writeCluster("again.cluster", {fileEffect(0, 1), fileEffect(0, 2)});
  std::string capitals = first;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::vector<std::string> names;  // written in turn, each followed by a load
  };
  const Case cases[] = {
      {"in capitals", {first, capitals}},
      {"after the empty name", {first, "", first}},
      {"after a name without a file", {first, "/fxclusters/none.cluster", first}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = cluster("");
    for (const std::string& name : c.names) {
      q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(name));
      node->load(nullptr, nullptr);
    }
    EXPECT_EQ(fileOf(*node), first);
    EXPECT_EQ(node->children().size(), 2u);
  }
}

// A cluster dropped while the loader thread is still in its loader node's
// task (held at the task's end): the loader finishes with the node it
// holds, and the node and what it built go when the request is collected.
TEST_F(ClusterTest, AClusterDroppedWhileItsFileIsBuiltLeavesNothingBehind) {
  const bool wasAsync = ResLoader::instance().setAsyncLoad(true);
  auto node = cluster(writeCluster("dropped.cluster", {fileEffect(0, 1), fileEffect(0, 2)}));
  pass(*node);
  ASSERT_NE(node->sceneResource(), nullptr);
  ASSERT_TRUE(node->sceneResource()->waitLoaded());
  // The latch holds the loader node's task, not the end of the scene
  // resource's own, which may still be on its way out of the loader thread.
  LoaderThreadLatch::instance().install([](orvix::kernel::q5Resource* resource) {
    return dynamic_cast<orvix::engine::Nsceneloadhelperex*>(resource) != nullptr;
  });
  pass(*node);
  ASSERT_NE(node->loaderNode(), nullptr);
  ASSERT_TRUE(LoaderThreadLatch::instance().waitReached());
  orvix::kernel::WeakObjectRef helper(orvix::kernel::AutorefObject(node->loaderNode()));
  orvix::kernel::WeakObjectRef built(
      orvix::kernel::AutorefObject(node->loaderNode()->children().at(0).get()));
  node = nullptr;
  EXPECT_TRUE(helper.lock()) << "the loader's request holds it";
  LoaderThreadLatch::instance().release();
  SettleBackgroundLoads();
  ResLoader::instance().collectFinished();
  EXPECT_FALSE(helper.lock());
  EXPECT_FALSE(built.lock());
  ResLoader::instance().setAsyncLoad(wasAsync);
}

// The view's update pass, children first: only the nodes that need
// updates are advanced.
void updateFrame(Ncluster& node, float dt) {
  for (const NodeRef& child : std::vector<NodeRef>(node.children()))
    if (child->needsUpdate()) child->update(0, dt);
  if (node.needsUpdate()) node.update(0, dt);
}

// (cycle, what the file holds) → the frames (0.5 s each) in which every
// effect node was reset: durations 1 and 2 restart together once the
// second has finished; an effect without end never lets the cluster
// restart; without "cycle" nothing restarts and the cluster leaves the
// update set.
TEST_F(ClusterTest, ACyclingClusterRestartsOnceEveryEffectHasFinished) {
  struct Case {
    const char* what;
    bool cycle;
    std::vector<SceneXmlNode> nodes;
    std::vector<int> resetFrames;
  };
  const Case cases[] = {
      {"durations 1 and 2", true, {fileEffect(0, 1), fileEffect(0, 2)}, {5, 10, 15}},
      {"one without end", true, {fileEffect(0, 1), fileEffect(0, 0)}, {}},
      {"no cycle", false, {fileEffect(0, 1), fileEffect(0, 2)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = cluster(writeCluster("cycle.cluster", c.nodes), c.cycle);
    node->load(nullptr, nullptr);
    ASSERT_EQ(node->children().size(), 2u);
    EXPECT_EQ(node->needsUpdate(), c.cycle);
    std::vector<int> resetFrames;
    for (int frame = 1; frame <= 16; ++frame) {
      std::vector<int> resets;
      for (const NodeRef& child : node->children())
        resets.push_back(dynamic_cast<TestEffectNode*>(child.get())->count("reset"));
      updateFrame(*node, 0.5f);
      int changed = 0;
      for (size_t i = 0; i < resets.size(); ++i)
        changed +=
            dynamic_cast<TestEffectNode*>(node->children()[i].get())->count("reset") - resets[i];
      if (changed > 0) {
        EXPECT_EQ(changed, 2) << "frame " << frame << ": both restart together";
        resetFrames.push_back(frame);
        EXPECT_FLOAT_EQ(node->children()[1]->getNodeTime(), 0.0f);
      }
    }
    EXPECT_EQ(resetFrames, c.resetFrames);
  }
}

// A cycling cluster of plain nodes has always finished: it restarts in
// every update, so its clock is 0 after each. "Reset" reads 1 and restarts
// the subtree whatever it is given.
TEST_F(ClusterTest, PlainNodesRestartEveryFrameAndResetRestartsTheSubtree) {
  auto node =
      cluster(writeCluster("plain.cluster", {SceneXmlNode("Node"), SceneXmlNode("Node")}), true);
  node->load(nullptr, nullptr);
  ASSERT_EQ(node->children().size(), 2u);
  for (int frame = 0; frame < 3; ++frame) {
    node->children()[0]->setNodeTime(9.0f);
    updateFrame(*node, 0.25f);
    EXPECT_FLOAT_EQ(node->getNodeTime(), 0.0f);
    EXPECT_FLOAT_EQ(node->children()[0]->getNodeTime(), 0.0f);
  }
  auto effects = cluster(writeCluster("reset.cluster", {fileEffect(0, 1)}));
  effects->load(nullptr, nullptr);
  auto* spark = dynamic_cast<TestEffectNode*>(effects->children().at(0).get());
  ASSERT_NE(spark, nullptr);
  updateFrame(*effects, 2.0f);
  ASSERT_EQ(spark->playState(), Nsebase::kFinished);
  EXPECT_EQ(intAttribute(effects.get(), "Reset"), 1);
  const int resets = spark->count("reset 1");  // "StartTime" from the file restarted it once
  q5Kernel_SetObjectAttrib(effects.get(), "Reset", AttribValue(int32_t{0}));
  EXPECT_EQ(spark->playState(), Nsebase::kWaiting);
  EXPECT_EQ(spark->count("reset 1"), resets + 1);
}

// Saved, a cluster is its own attributes only; read back, it loads its
// file again.
TEST_F(ClusterTest, ASavedClusterHoldsNoChildrenAndLoadsItsFileWhenReadBack) {
  const std::string path = writeCluster("saved.cluster", {fileEffect(0, 1), fileEffect(0, 2)});
  auto node = cluster(path, true);
  node->load(nullptr, nullptr);
  ASSERT_EQ(node->children().size(), 2u);
  TiXmlElement out("scene");
  orvix::engine::SceneIO::instance().saveNode(node.get(), &out, false);
  const TiXmlElement* saved = out.FirstChildElement("node");
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved->Attribute("class"), "Ncluster");
  EXPECT_EQ(saved->FirstChildElement("node"), nullptr);
  TiXmlPrinter printer;
  saved->Accept(&printer);
  const std::string text = printer.CStr();

  auto root = makeGroup();
  ASSERT_TRUE(orvix::engine::SceneIO::instance().loadSceneText(nullptr, text, "/fxclusters/s.xml",
                                                               root.get()));
  ASSERT_EQ(root->children().size(), 1u);
  auto* again = dynamic_cast<Ncluster*>(root->children()[0].get());
  ASSERT_NE(again, nullptr) << text;
  EXPECT_EQ(fileOf(*again), path);
  EXPECT_EQ(again->getCycle(), 1);
  again->load(nullptr, nullptr);
  EXPECT_EQ(again->children().size(), 2u);
}

// A cluster inside a cluster file loads its own file when the pass that
// moved it in visits it.
TEST_F(ClusterTest, ANestedClusterLoadsItsOwnFile) {
  const std::string inner = writeCluster("inner.cluster", {fileEffect(0, 1), fileEffect(0, 2)});
  const std::string outer =
      writeCluster("outer.cluster",
                   {fileEffect(0, 3), SceneXmlNode("Ncluster").attr("file", AttribValue(inner))});
  auto node = cluster(outer);
  pass(*node);
  ASSERT_EQ(node->children().size(), 2u);
  auto* nested = dynamic_cast<Ncluster*>(node->children()[1].get());
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->children().size(), 2u);
  EXPECT_TRUE(nested->children()[0]->isUpdateEnabledFlag());
}

// The clone holds clones of the children until its first load, which
// drops them for the file's own nodes.
TEST_F(ClusterTest, ACloneShowsClonedChildrenUntilItLoadsTheFile) {
  auto node = cluster(writeCluster("cloned.cluster", {fileEffect(0, 1), fileEffect(0, 2)}), true);
  node->load(nullptr, nullptr);
  ASSERT_EQ(node->children().size(), 2u);
  NodeRef copy;
  node->clone(copy, nullptr);
  auto* twin = dynamic_cast<Ncluster*>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(fileOf(*twin), fileOf(*node));
  EXPECT_EQ(twin->getCycle(), 1);
  const std::vector<Node*> cloned = childrenOf(*twin);
  const std::vector<NodeRef> heldClones = heldChildrenOf(*twin);
  ASSERT_EQ(cloned.size(), 2u);
  for (size_t i = 0; i < cloned.size(); ++i) {
    EXPECT_NE(cloned[i], node->children()[i].get());
    EXPECT_FLOAT_EQ(dynamic_cast<Nsebase*>(cloned[i])->getDuration(), static_cast<float>(i + 1));
  }
  twin->load(nullptr, nullptr);
  ASSERT_EQ(twin->children().size(), 2u);
  for (size_t i = 0; i < cloned.size(); ++i) EXPECT_NE(twin->children()[i].get(), cloned[i]);
}

// Asking an empty cluster for its box starts the load (here at once).
TEST_F(ClusterTest, TheBoxOfAnEmptyClusterStartsTheLoad) {
  auto node = cluster(writeCluster("boxed.cluster", {fileEffect(0, 1, -2.0f)}));
  ++orvix::glrender::g_FrameTick;
  const orvix::engine::Box& box = node->getBoundingBox(true);
  ASSERT_NE(node->sceneResource(), nullptr);
  EXPECT_EQ(node->children().size(), 1u);
  EXPECT_FLOAT_EQ(box.center[0], -2.0f);
}

// "OVNcluster" is a group to scripts with "reset"; the conversion gives
// nil for anything that is not a cluster.
TEST_F(ClusterTest, ScriptsConvertAndResetClusters) {
  auto node = cluster(writeCluster("scripted.cluster", {fileEffect(0, 1)}));
  node->load(nullptr, nullptr);
  auto* spark = dynamic_cast<TestEffectNode*>(node->children().at(0).get());
  ASSERT_NE(spark, nullptr);
  const int resets = spark->count("reset 1");
  auto group = makeGroup();
  lua_State* L = LuaManager::getInstance()->getMainState();
  luabind::globals(L)["fxCluster"] = orvix::kernel::AutorefObject(node.get());
  luabind::globals(L)["fxGroup"] = orvix::kernel::AutorefObject(group.get());
  run("local c = AutorefObject2Ncluster(fxCluster)\n"
      "probe.cluster = c ~= nil\n"
      "probe.group = AutorefObject2Ncluster(fxGroup) == nil\n"
      "c:reset()\n"
      "probe.file = c:GetAttrStr('file')\n"
      "fxCluster = nil fxGroup = nil collectgarbage()");
  EXPECT_TRUE(probeFlag("cluster"));
  EXPECT_TRUE(probeFlag("group"));
  EXPECT_EQ(spark->count("reset 1"), resets + 1);
  EXPECT_EQ(probeText("file"), fileOf(*node));
}

}  // namespace
}  // namespace orvix::test
