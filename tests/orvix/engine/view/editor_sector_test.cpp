// The editor's sector and portal nodes: a sector built from its scene file
// at its first visit (lower-cased, timed into the frame's upload time),
// names that are no scene file or that leave the virtual tree, a file
// assigned twice, a new file, unload and the rebuild from the kept
// document, a resource that is not ready; the portal's box, load and
// geometry under its parent's placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "even_kernel_frame.h"
#include "orvix/engine/neditsector.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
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

using orvix::engine::Neditportal;
using orvix::engine::Neditsector;
using orvix::engine::SceneResource;
using orvix::kernel::ResLoader;
using orvix::math::Vector3f;

// "Group:a[TestDrawable:b] Node:c": class and object name of each child.
std::string describeChildren(const orvix::engine::Group& group) {
  std::string out;
  for (const auto& child : group.children()) {
    out += (out.empty() ? "" : " ") + std::string(child->GetClassName()) + ":" +
           child->GetObjectName();
    auto* inner = dynamic_cast<orvix::engine::Group*>(child.get());
    if (inner != nullptr && !inner->children().empty()) out += "[" + describeChildren(*inner) + "]";
  }
  return out;
}

uint32_t g_tick = 0;
uint32_t steppingTick() { return g_tick += 5; }

class EditorSectorTest : public PassGroupTest {
 protected:
  void SetUp() override {
    PassGroupTest::SetUp();
    orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
    orvix::engine::registerEngineObjectTypes();
    orvix::test::startEvenKernelFrame();
    wasAsync_ = ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/sectors");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/sectors", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    root_ = create<orvix::engine::Group>("Group");
    sector_ = create<Neditsector>("Neditsector");
    ASSERT_TRUE(sector_);
    root_->append(AutoRef<orvix::engine::Node>(sector_.get()));
  }
  void TearDown() override {
    root_ = nullptr;
    sector_ = nullptr;
    SettleBackgroundLoads();
    ResLoader::instance().collectFinished();
    ResLoader::instance().setAsyncLoad(wasAsync_);
    ResLoader::instance().setTickSource(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/sectors");
    PassGroupTest::TearDown();
  }
  // A sector file of a named group holding a drawable, and a node.
  void writeSector(const std::string& name, const std::string& group) {
    disk_.write(
        name,
        writeSceneXml(
            {SceneXmlNode("Group", group).child(SceneXmlNode("TestDrawable", group + "_drawable")),
             SceneXmlNode("Node", group + "_node")}));
  }
  void setFile(const std::string& file) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(sector_.get(), "file", orvix::kernel::AttribValue(file)));
  }
  void visit() { collectFrom(*root_, {0, 0, 10}, {0, 0, 0}); }
  std::string children() const { return describeChildren(*sector_); }

  TempDir disk_;
  CaptureAppender log_;
  bool wasAsync_ = false;
  AutoRef<orvix::engine::Group> root_;
  AutoRef<Neditsector> sector_;
};

// Nothing is read until the sector is first visited; then its file's nodes
// are its children and its name reads back in lower case.
TEST_F(EditorSectorTest, TheFirstVisitBuildsTheFileLowerCased) {
  writeSector("data/sector1.xml", "first");
  setFile("/Sectors/Data/Sector1.XML");
  EXPECT_EQ(sector_->getFile(), "/Sectors/Data/Sector1.XML");
  EXPECT_EQ(sector_->sceneResource(), nullptr);
  EXPECT_EQ(children(), "");
  visit();
  EXPECT_EQ(sector_->getFile(), "/sectors/data/sector1.xml");
  EXPECT_TRUE(sector_->isLoaded());
  EXPECT_EQ(children(), "Group:first[TestDrawable:first_drawable] Node:first_node");
  orvix::kernel::AttribValue collide;
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(sector_.get(), "collidefile",
                                       orvix::kernel::AttribValue("/sectors/a.collide")));
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(sector_.get(), "collidefile", collide));
  EXPECT_EQ(*collide.get<std::string>(), "/sectors/a.collide");
  // The sector's box is its children's from then on.
  EXPECT_TRUE(sector_->updateBounds());
}

// Names that give no scene file: an empty one quietly, one without "." and
// one that leaves the virtual tree with an Error line. None is requested,
// the sector stays empty and answers true, and it is not tried again.
TEST_F(EditorSectorTest, NamesThatGiveNoSceneFileLeaveTheSectorEmpty) {
  writeSector("data/sector1.xml", "first");
  struct Case {
    const char* file;
    const char* line;  // "" for none
  };
  const Case cases[] = {
      {"", ""},
      {"/sectors/data/sector1", "[Neditsector::loadResource]load /sectors/data/sector1 faild."},
      {"/sectors/../sectors/data/sector1.xml",
       "file name /sectors/../sectors/data/sector1.xml refused"},
      {"data/../../etc/passwd.xml", "file name data/../../etc/passwd.xml refused"},
      {"\\\\host\\share\\sector1.xml", "refused"},
      {"//host/share/sector1.xml", "file name //host/share/sector1.xml refused"},
      {"c:/sectors/data/sector1.xml", "file name c:/sectors/data/sector1.xml refused"},
  };
  for (const Case& c : cases) {
    // A built sector first, so that a refused name shows it drops it all.
    setFile("/sectors/data/sector1.xml");
    visit();
    ASSERT_EQ(children(), "Group:first[TestDrawable:first_drawable] Node:first_node") << c.file;
    log_.clear();
    setFile(c.file);
    EXPECT_TRUE(sector_->load(device, nullptr)) << c.file;
    EXPECT_EQ(children(), "") << c.file;
    EXPECT_EQ(sector_->sceneResource(), nullptr) << c.file;
    if (c.line[0] != '\0') EXPECT_TRUE(log_.contains(c.line)) << c.file;
    if (c.line[0] == '\0') EXPECT_FALSE(log_.contains("[Neditsector")) << c.file;
    // Neither the next visit nor one after an unload builds anything.
    log_.clear();
    visit();
    sector_->unload();
    visit();
    EXPECT_EQ(children(), "") << c.file;
    EXPECT_FALSE(log_.contains("[Neditsector")) << c.file;
  }
}

// The same text again changes nothing; a different file drops the children
// at the next visit and builds the new file's.
TEST_F(EditorSectorTest, TheSameFileTwiceKeepsTheChildrenAndANewFileReplacesThem) {
  writeSector("twice_a.xml", "a");
  writeSector("twice_b.xml", "b");
  setFile("/sectors/twice_a.xml");
  visit();
  ASSERT_EQ(children(), "Group:a[TestDrawable:a_drawable] Node:a_node");
  const orvix::engine::Node* first = sector_->children()[0].get();
  SceneResource* resource = sector_->sceneResource();
  setFile("/sectors/twice_a.xml");
  visit();
  ASSERT_EQ(sector_->children().size(), 2u);
  EXPECT_EQ(sector_->children()[0].get(), first);
  EXPECT_EQ(sector_->sceneResource(), resource);
  setFile("/sectors/twice_b.xml");
  EXPECT_EQ(sector_->children()[0].get(), first);  // until the next visit
  visit();
  EXPECT_EQ(children(), "Group:b[TestDrawable:b_drawable] Node:b_node");
  EXPECT_NE(sector_->sceneResource(), resource);
}

// After unload the next visit builds the children again from the document
// already read: a file changed on disk meanwhile is not read again.
TEST_F(EditorSectorTest, UnloadDropsTheChildrenAndTheNextVisitRebuildsThemFromTheKeptDocument) {
  writeSector("kept.xml", "a");
  setFile("/sectors/kept.xml");
  visit();
  ASSERT_EQ(children(), "Group:a[TestDrawable:a_drawable] Node:a_node");
  AutoRef<orvix::engine::Node> before = sector_->children()[0];
  SceneResource* resource = sector_->sceneResource();
  const uint32_t stamp = resource->loadStamp();
  writeSector("kept.xml", "changed");
  sector_->unload();
  EXPECT_FALSE(sector_->isLoaded());
  EXPECT_EQ(children(), "");
  EXPECT_EQ(before->getParent(), nullptr);
  before = nullptr;
  EXPECT_FALSE(sector_->updateBounds());  // the node's own box while not loaded
  visit();
  EXPECT_EQ(children(), "Group:a[TestDrawable:a_drawable] Node:a_node");
  EXPECT_EQ(sector_->sceneResource(), resource);
  EXPECT_EQ(resource->loadStamp(), stamp);
}

// While the resource is not ready the sector is empty and not loaded, and
// every visit asks again; the visit after it is ready builds it. Each
// visit that loads adds its time to the frame's upload time.
TEST_F(EditorSectorTest, UntilTheResourceIsReadyTheSectorIsEmptyAndEachTryIsTimed) {
  writeSector("pending.xml", "a");
  ResLoader::instance().setAsyncLoad(true);
  ResLoader::instance().setTickSource(&steppingTick);
  HeldUploads held;
  setFile("/sectors/pending.xml");
  for (int i = 0; i < 3; ++i) {
    orvix::kernel::loadToDeviceTicks.store(0);
    visit();
    EXPECT_FALSE(sector_->isLoaded()) << i;
    EXPECT_EQ(children(), "") << i;
    EXPECT_EQ(orvix::kernel::loadToDeviceTicks.load(), 5u) << i;
  }
  held.release();
  ResLoader::instance().pool().waitUntilIdle();
  orvix::kernel::loadToDeviceTicks.store(0);
  const uint32_t before = g_tick;
  visit();
  EXPECT_TRUE(sector_->isLoaded());
  EXPECT_EQ(children(), "Group:a[TestDrawable:a_drawable] Node:a_node");
  // Counted once: the resource's upload counts its own share, the sector
  // the rest of its load, and together never more than the time passed.
  EXPECT_GT(orvix::kernel::loadToDeviceTicks.load(), 0u);
  EXPECT_LE(orvix::kernel::loadToDeviceTicks.load(), g_tick - before);
  // Loaded: the next visit has nothing to time.
  orvix::kernel::loadToDeviceTicks.store(0);
  visit();
  EXPECT_EQ(orvix::kernel::loadToDeviceTicks.load(), 0u);
}

// ---- the portal -------------------------------------------------------------

class EditorPortalTest : public PassGroupTest {};

TEST_F(EditorPortalTest, APortalHasItsBoxDrawsNothingAndIsExemptFromDistanceCulling) {
  orvix::engine::registerEngineObjectTypes();
  auto portal = create<Neditportal>("Neditportal");
  ASSERT_TRUE(portal);
  for (const char* key : {"SourceSectorName", "DestSectorName"}) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(portal.get(), key,
                                         orvix::kernel::AttribValue(std::string(key) + "_x")));
    orvix::kernel::AttribValue value;
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(portal.get(), key, value));
    EXPECT_EQ(*value.get<std::string>(), std::string(key) + "_x");
  }
  const orvix::engine::Box& box = portal->getBoundingBox(true);
  EXPECT_FLOAT_EQ(box.center[2], -0.25f);
  EXPECT_FLOAT_EQ(box.extent[0], 1.0f);
  EXPECT_FLOAT_EQ(box.extent[1], 1.0f);
  EXPECT_FLOAT_EQ(box.extent[2], 0.5f);
  EXPECT_FLOAT_EQ(portal->attribCullDistance(), 0.0f);
  auto root = create<orvix::engine::Group>("Group");
  root->append(AutoRef<orvix::engine::Node>(portal.get()));
  collectFrom(*root, {0, 0, 10}, {0, 0, 0});
  EXPECT_TRUE(portal->isLoaded());
  EXPECT_FLOAT_EQ(portal->attribCullDistance(), -1.0f);
  EXPECT_TRUE(queued().empty());
  // A cull distance set after the first load stays.
  portal->setCullDistance(30.0f);
  EXPECT_TRUE(portal->load(device, nullptr));
  EXPECT_FLOAT_EQ(portal->attribCullDistance(), 30.0f);
}

TEST_F(EditorPortalTest, ThePortalGeometryIsItsSquareAndFacingUnderItsPlacement) {
  orvix::engine::registerEngineObjectTypes();
  struct Case {
    const char* what;
    Matrix44f local;
    Vector3f corners[4];
    Vector3f direction;
  };
  Matrix44f scaleMove, turn, scale, move;
  scale.MakeScale(3, 3, 3);
  move.MakeTranslation(10, 0, 0);
  Matrix44f::Multiply(scaleMove, move, scale);
  turn.MakeRotation(1.5707964f, 0, 1, 0);  // +x to -z, +z to +x
  const Case cases[] = {
      {"unplaced", Matrix44f(), {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}, {0, 0, -1}},
      {"scaled by 3, moved by (10, 0, 0)",
       scaleMove,
       {{7, 3, 0}, {13, 3, 0}, {13, -3, 0}, {7, -3, 0}},
       {0, 0, -3}},
      {"turned a quarter about y",
       turn,
       {{0, 1, 1}, {0, 1, -1}, {0, -1, -1}, {0, -1, 1}},
       {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    auto parent = transformNode<orvix::engine::Ntransform>("Ntransform", c.local);
    auto portal = create<Neditportal>("Neditportal");
    parent->append(AutoRef<orvix::engine::Node>(portal.get()));
    parent->setMatrices(Matrix44f(), Matrix44f(), true);
    Vector3f corners[4], direction;
    portal->getPortalGeometry(corners, direction);
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((&corners[i].x)[k], (&c.corners[i].x)[k], 1e-5f) << c.what << " " << i;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR((&direction.x)[k], (&c.direction.x)[k], 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace orvix::test
