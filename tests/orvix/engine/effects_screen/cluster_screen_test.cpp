// An effect cluster drawn by the view under Xvfb on the OpenGL device: its
// file (read in the background) holds one effect node that draws a green
// square while it plays. The square appears only once the background load
// has brought the node in, disappears when its second of play is over, and
// comes back once "cycle" is set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/ncluster.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/background_loads.h"
#include "support/colour_quads.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"
#include "support/test_effect_node.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribValue;
using orvix::math::Vector3f;

// The test writes a one-node cluster file to a temporary directory, mounts it and lets a cluster
// node load it in the background while frames are drawn. Holding back uploads and then waiting for
// each stage pins every step of the load to a known frame. After that the clock is advanced past
// the effect's end and "cycle" is switched on to bring it back. Each frame adds a picture to the
// view and a description to a list, and both are checked by index once everything has been
// released.
constexpr uint32_t kClusterSquareShader = 628;
constexpr ScreenRgb kGreen{0, 255, 0};
constexpr ScreenRgb kBackground{0, 0, 0};

orvix::engine::Skin2::Ref g_clusterSquareMaterial;

// The effect node of the file: an 8 x 8 green square round its origin
// while it plays.
class ClusterSquareEffect : public TestEffectNode {
 public:
  ClusterSquareEffect() {
    // The callback captures this because the quad belongs to the derived class, not to the
    // TestEffectNode it is handed. It is stored in the same object, so the pointer stays good as
    // long as the callback does.
    draw = [this](TestEffectNode&, orvix::glrender::IRenderDevice*,
                  orvix::engine::RenderCollector* collector) {
      // Built on the first draw and kept for later ones, including those after the restart.
      if (square_ == nullptr) {
        const Vector3f corners[4] = {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
        square_ = ColourQuad(corners, 0xFF00FF00u);
      }
      collector->queueSkin2Batch(square_.get(), getWorldMatrix(), *collector->getTransform(),
                                 g_clusterSquareMaterial.get(), this, 1, 2, 10.0f,
                                 kClusterSquareShader, 0, orvix::engine::TextureRef());
    };
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> square_;
};

TEST(ClusterScreen, TheLoadedEffectAppearsEndsAndComesBackWithCycle) {
  orvix::engine::registerEffectClasses();
  startScreenEngine();
  registerTestEffectNode<ClusterSquareEffect>("ClusterSquareEffect");
  orvix::kernel::InitKernelSystem(*q5Kernel_GetKernelServer());
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // setAsyncLoad hands back the previous mode, which is restored at the end so that other tests
  // using the same loader instance are not affected.
  const bool wasAsync = loader.setAsyncLoad(true);
  TempDir disk;
  // The effect's timing comes from the file alone: it plays from 0 to 1 second. The cull distance
  // here covers the loaded node; the cluster gets its own below.
  disk.write("square.cluster", writeSceneXml({SceneXmlNode("ClusterSquareEffect")
                                                  .attr("StartTime", AttribValue(0.0f))
                                                  .attr("Duration", AttribValue(1.0f))
                                                  .attr("CullDistance", AttribValue(-1.0f))}));
  q5Kernel_CreateDirectory("/screenclusters");
  ASSERT_TRUE(
      q5Kernel_MountVFS("/screenclusters", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()));
  orvix::glrender::g_FrameTick = 1;

  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view, root.get()));
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
  view.getMainCamera().setLookAt({0, 0, 30}, {0, 0, 0}, {0, 1, 0});
  g_clusterSquareMaterial = VertexColourSkin2(kClusterSquareShader, false);

  orvix::utils::AutoRef<orvix::engine::Ncluster> cluster(q5Kernel_CreateObject("Ncluster"));
  ASSERT_TRUE(cluster);
  q5Kernel_SetObjectAttrib(cluster.get(), "file",
                           AttribValue(std::string("/screenclusters/square.cluster")));
  cluster->setCullDistance(-1.0f);
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(cluster.get()));
  root->setUpdateEnabled(true);

  // The tick is raised before every update so that each frame has its own number. Every call must
  // be followed by one push to what, or the descriptions drift from the pictures.
  auto frame = [&](float dt) {
    view.updateScene(++orvix::glrender::g_FrameTick, dt);
    view.renderScene(nullptr, nullptr, true);
  };
  std::vector<const char*> what;
  // The file and then the loader node are held back from the device for
  // a frame each, so the load takes its three frames.
  {
    // The block ends before waitLoaded is called, so the hold covers just this one frame. The step
    // of 0 keeps the loading frames from using up the effect's play time.
    HeldUploads held;
    frame(0.0f);
    what.push_back("resource asked for");
  }
  // The resource must exist after the first frame; the assertion also guards the dereference on
  // the next line.
  ASSERT_NE(cluster->sceneResource(), nullptr);
  ASSERT_TRUE(cluster->sceneResource()->waitLoaded());
  {
    HeldUploads held;
    frame(0.0f);
    what.push_back("loader node queued");
  }
  ASSERT_NE(cluster->loaderNode(), nullptr);
  ASSERT_TRUE(cluster->loaderNode()->waitLoaded());
  // This frame moves the finished node below the cluster, but its picture is still expected to be
  // empty.
  frame(0.0f);
  what.push_back("moved in, waiting");
  ASSERT_EQ(cluster->children().size(), 1u);
  // The play clock reaches 0.25, 0.75, 1.25 and 1.75, so the first two frames lie inside the one
  // second of play and the last two beyond it.
  const float steps[] = {0.25f, 0.5f, 0.5f, 0.5f};
  const char* stepWhat[] = {"playing", "still playing", "finished", "still finished"};
  for (size_t i = 0; i < std::size(steps); ++i) {
    frame(steps[i]);
    what.push_back(stepWhat[i]);
  }
  // The effect has already finished here, so the switch has to revive it. The first frame after it
  // only restarts and stays empty; the square is expected in the second.
  q5Kernel_SetObjectAttrib(cluster.get(), "cycle", AttribValue(int32_t{1}));
  frame(0.25f);
  what.push_back("restarted");
  frame(0.25f);
  what.push_back("playing again");

  view.setRootNode(nullptr);
  cluster = nullptr;
  root = nullptr;
  g_clusterSquareMaterial = nullptr;
  view.clear();
  // Background work is settled and collected before the loading mode is restored. The unmount
  // follows, while the temporary directory still exists, since disk is removed only when the test
  // returns.
  SettleBackgroundLoads();
  loader.collectFinished();
  loader.setAsyncLoad(wasAsync);
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/screenclusters");

  // One entry per frame: three while loading, two playing, two finished, one restarting and one
  // playing again, nine in all.
  const bool shown[] = {false, false, false, true, true, false, false, false, true};
  ASSERT_EQ(view.frames.size(), std::size(shown));
  for (size_t i = 0; i < std::size(shown); ++i) {
    // The camera looks straight at the square, so the middle pixel tells whether it is drawn,
    // while the pixel near the corner must stay background throughout.
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 32, 32), shown[i] ? kGreen : kBackground))
        << "frame " << i << ": " << what[i];
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 4, 60), kBackground)) << "frame " << i;
  }
}

}  // namespace
}  // namespace orvix::test
