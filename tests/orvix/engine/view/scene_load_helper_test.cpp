// The scene-load helpers: a background scene load that waits in the
// visibility pass and is then replaced by the file's nodes, also when its
// resource completed while the helper was hidden; a helper without a scene;
// the helper's box; and the helper the resource loader fills, in both
// loader modes, whose loader thread makes fresh nodes only.
#include <gtest/gtest.h>

#include <string>

#include "even_kernel_frame.h"
#include "orvix/engine/nsceneloadhelper.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/scene_resource.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "pass_group_fixture.h"
#include "support/background_loads.h"
#include "support/capture_appender.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Nsceneloadhelper;
using orvix::engine::Nsceneloadhelperex;
using orvix::engine::SceneResource;
using orvix::kernel::ResLoader;

// "Group[TestDrawable] Node": the classes below the group, children in
// brackets.
std::string describeHelperTree(const orvix::engine::Group& group) {
  std::string out;
  for (const auto& child : group.children()) {
    out += (out.empty() ? "" : " ") + std::string(child->GetClassName());
    auto* inner = dynamic_cast<orvix::engine::Group*>(child.get());
    if (inner != nullptr && !inner->children().empty())
      out += "[" + describeHelperTree(*inner) + "]";
  }
  return out;
}

// The scene file of these tests: a named group with a drawable, and a node.
std::string helperSceneText(const std::string& groupName) {
  return writeSceneXml(
      {SceneXmlNode("Group", groupName).child(SceneXmlNode("TestDrawable")), SceneXmlNode("Node")});
}

class SceneLoadHelperTest : public PassGroupTest {
 protected:
  void SetUp() override {
    PassGroupTest::SetUp();
    // The loader thread is told from the main thread by the kernel's start.
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    wasAsync_ = ResLoader::instance().setAsyncLoad(true);
    orvix::test::startEvenKernelFrame();
    q5Kernel_CreateDirectory("/helperscenes");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/helperscenes", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    LoaderThreadLatch::instance().release();
    SettleBackgroundLoads();
    ResLoader::instance().collectFinished();
    ResLoader::instance().setAsyncLoad(wasAsync_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/helperscenes");
    PassGroupTest::TearDown();
  }
  // The file under a name of its own: resources are shared by path.
  std::string writeScene(const std::string& name, const std::string& text) {
    disk_.write(name, text);
    return "/helperscenes/" + name;
  }
  AutoRef<SceneResource> loadedScene(const std::string& path) {
    AutoRef<SceneResource> scene(
        q5Kernel_LoadResource("SceneResource", path.c_str(), false, 0x3000, true));
    EXPECT_TRUE(scene) << path;
    return scene;
  }
  void pass(orvix::engine::Group& root) { collectFrom(root, {0, 0, 0}, {0, 0, -1}); }

  TempDir disk_;
  CaptureAppender log_;
  bool wasAsync_ = false;
};

// The helper stands in the target group while its file is read and while
// the device step is held back; once the resource is on the device one
// pass builds the nodes and hands them over, the next removes the helper.
TEST_F(SceneLoadHelperTest, ABackgroundLoadIsReplacedByTheFilesNodes) {
  const std::string path = writeScene("first.xml", helperSceneText("helper_first_group"));
  auto root = create<orvix::engine::Group>("Group");
  HeldUploads held;
  LoaderThreadLatch::instance().install();
  ASSERT_TRUE(orvix::engine::SceneIO::instance().loadScene(device, path.c_str(), root.get()));
  ASSERT_EQ(root->children().size(), 1u);
  AutoRef<Nsceneloadhelper> helper(root->children()[0]);
  ASSERT_TRUE(helper);
  EXPECT_STREQ(helper->GetClassName(), "Nsceneloadhelper");
  ASSERT_NE(helper->pendingScene(), nullptr);

  ASSERT_TRUE(LoaderThreadLatch::instance().waitReached());
  pass(*root);
  EXPECT_EQ(describeHelperTree(*root), "Nsceneloadhelper") << "the loader thread is held";
  LoaderThreadLatch::instance().release();
  EXPECT_FALSE(helper->pendingScene()->waitLoaded()) << "the device step is held back";
  pass(*root);
  EXPECT_EQ(describeHelperTree(*root), "Nsceneloadhelper") << "not on the device yet";

  held.release();
  pass(*root);
  EXPECT_EQ(helper->pendingScene(), nullptr);
  EXPECT_TRUE(helper->children().empty());
  EXPECT_TRUE(log_.contains("[loadSceneFromXml]load complete.(first.xml)\r\n"));
  pass(*root);
  EXPECT_EQ(describeHelperTree(*root), "Group[TestDrawable] Node");
  EXPECT_EQ(helper->getParent(), nullptr);
}

// A resource that completes while its helper is hidden builds nothing
// until the helper is shown again.
TEST_F(SceneLoadHelperTest, AHiddenHelperBuildsNothingUntilShown) {
  const std::string path = writeScene("hidden.xml", helperSceneText(""));
  auto root = create<orvix::engine::Group>("Group");
  ASSERT_TRUE(orvix::engine::SceneIO::instance().loadScene(device, path.c_str(), root.get()));
  AutoRef<Nsceneloadhelper> helper(root->children()[0]);
  ASSERT_TRUE(helper);
  helper->setShow(0);
  ASSERT_TRUE(helper->pendingScene()->waitLoaded());
  pass(*root);
  pass(*root);
  EXPECT_EQ(describeHelperTree(*root), "Nsceneloadhelper");
  EXPECT_NE(helper->pendingScene(), nullptr);
  helper->setShow(1);
  pass(*root);
  pass(*root);
  EXPECT_EQ(describeHelperTree(*root), "Group[TestDrawable] Node");
}

// Without a pending scene the helper hands nothing over and leaves at the
// next pass; its box is 9999 on every axis round its centre and widens
// its parent's.
TEST_F(SceneLoadHelperTest, AHelperWithoutASceneLeavesAndItsBoxIsWide) {
  auto root = create<orvix::engine::Group>("Group");
  auto helper = create<Nsceneloadhelper>("Nsceneloadhelper");
  ASSERT_TRUE(helper);
  root->append(helper);
  const orvix::engine::Box& box = helper->getBoundingBox(true);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(box.extent[axis], Nsceneloadhelper::kWaitingExtent);
    EXPECT_FLOAT_EQ(box.center[axis], 0.0f);
  }
  EXPECT_GE(root->getBoundingBox(false).extent[0], Nsceneloadhelper::kWaitingExtent);
  pass(*root);
  pass(*root);
  EXPECT_TRUE(root->children().empty());
}

// The owner of an Nsceneloadhelperex (the effect cluster) queues it with a
// ready scene, polls it and takes its children over. With background
// loading on, the loader thread builds fresh nodes: a live node whose name
// the file uses stays where it is. With it off, the whole subtree is on
// "$RenderDevice" by the time the owner sees the helper ready.
TEST_F(SceneLoadHelperTest, TheLoaderBuildsTheExtendedHelperInBothModes) {
  for (const bool background : {true, false}) {
    SCOPED_TRACE(background ? "background" : "at once");
    ResLoader::instance().setAsyncLoad(background);
    // On the main thread a name reuses the live node, as scene files do
    // there: only the loader thread's file names it.
    const std::string name = "helper_live";
    const std::string path = writeScene(std::string(background ? "ex_a" : "ex_b") + ".xml",
                                        helperSceneText(background ? name : ""));
    auto live = create<orvix::engine::Group>("Group");
    AutoRef<orvix::engine::Group> named(q5Kernel_CreateObject("Group", name.c_str()));
    ASSERT_TRUE(named);
    live->append(named);
    AutoRef<SceneResource> scene = loadedScene(path);
    ASSERT_TRUE(scene && scene->waitLoaded());
    EXPECT_GT(scene->loadStamp(), 0u);

    auto owner = create<orvix::engine::Group>("Group");
    auto helper = create<Nsceneloadhelperex>("Nsceneloadhelperex");
    ASSERT_TRUE(helper);
    helper->setPendingScene(scene.get());
    if (background) LoaderThreadLatch::instance().install();
    ResLoader::instance().load(helper.get(), false);
    if (background) {
      ASSERT_TRUE(LoaderThreadLatch::instance().waitReached());
      // Built below the helper on the loader thread, the live node untouched.
      EXPECT_EQ(describeHelperTree(*helper), "Group[TestDrawable] Node");
      EXPECT_NE(helper->children()[0].get(), named.get());
      EXPECT_EQ(named->getParent(), live.get());
      EXPECT_TRUE(owner->children().empty());
      LoaderThreadLatch::instance().release();
    }
    ASSERT_TRUE(helper->waitLoaded());
    const orvix::engine::Node* first = helper->children()[0].get();
    auto* drawn = dynamic_cast<TestDrawable*>(
        dynamic_cast<orvix::engine::Group*>(helper->children()[0].get())->children()[0].get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->count("load -"), background ? 0 : 1) << "loaded onto $RenderDevice";
    helper->transferChildrenTo(owner.get());
    EXPECT_EQ(describeHelperTree(*owner), "Group[TestDrawable] Node");
    EXPECT_EQ(owner->children()[0].get(), first);
    EXPECT_EQ(named->getParent(), live.get());
    EXPECT_EQ(live->children().size(), 1u);
  }
}

// The scene resource parses a file into its document with a new stamp, and
// refuses text that is not XML or nests deeper than the tree limit.
TEST_F(SceneLoadHelperTest, TheSceneResourceParsesOrRefusesItsText) {
  struct Case {
    const char* label;
    std::string text;
    bool parsed;
    const char* line;
  };
  const Case cases[] = {
      {"two nodes", helperSceneText(""), true, nullptr},
      {"empty file", "", true, nullptr},
      {"not XML", "<node class=\"Group\"><node", false, "is not XML"},
      {"too deep", nestedSceneXml(orvix::engine::kMaxTreeDepth + 1, "Group"), false,
       "nests deeper than 256 levels"},
  };
  uint32_t lastStamp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log_.clear();
    SceneResource scene;
    ASSERT_EQ(scene.parseText(c.text), c.parsed);
    if (c.parsed) {
      EXPECT_GT(scene.loadStamp(), lastStamp);
      lastStamp = scene.loadStamp();
    } else {
      EXPECT_EQ(scene.loadStamp(), 0u);
      EXPECT_EQ(scene.document().FirstChildElement(), nullptr);
      EXPECT_TRUE(log_.contains(c.line));
    }
  }
}

}  // namespace
}  // namespace orvix::test
