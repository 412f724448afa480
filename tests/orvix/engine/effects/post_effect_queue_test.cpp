// The post-effect queue on the recording device: the effect classes, the
// order effects run in and the depth flag, the textures by viewport, the
// quad's placement and coordinates, the depth and snapshot copies, and
// what the queue leaves alone.
#include <algorithm>
#include <cmath>

#include "orvix/engine/camera.h"

#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::PostEffect;
using orvix::engine::PostEffectQueue;

// Drives the queue through frames and compares the calls the recording device logged with lists of
// strings, or reads the queue's textures and quad directly. classNames returns the effects in the
// order they run, which is how the tests see the result of adding, removing and clearing. Effects
// are added first, then a frame loads and draws them. Where one step is checked alone, the
// recorded calls are cleared just before it. The tables of classes, orders and sizes build a new
// queue per case, so no effect or texture carries over.
std::vector<std::string> classNames(PostEffectQueue& queue) {
  std::vector<std::string> names;
  for (PostEffect* effect : queue.effects()) names.push_back(effect->GetClassName());
  return names;
}

TEST_F(PostEffectTest, EachClassHasItsPriorityDepthMaterialAndPasses) {
  struct Row {
    const char* name;
    int priority;
    bool depth;
    const char* material;  // the creation script's kind
    // The exact passes of one frame, in order; a pass that runs several times is listed as often,
    // as HDR does with hdr_luminance.
    std::vector<std::string> passes;
  };
  const Row rows[] = {
      {"PostEffectEmboss", 0, false, "Common", {"apply emboss"}},
      {"PostEffectMosaic", 0, false, "Common", {"apply mosaic"}},
      {"PostEffectSmooth", 0, false, "Common", {"apply gauss_smooth"}},
      {"PostEffectSharpen", 0, false, "Common", {"apply sharpen"}},
      {"PostEffectWaterColor", 0, false, "Common", {"apply water_color"}},
      {"PostEffectInvertColor", 100, false, "Common", {"apply invert_color"}},
      {"PostEffectGray", 0, false, "Common", {"apply gray"}},
      {"PostEffectDoF", 0, true, "Common", {"apply dof_blur", "apply dof"}},
      {"PostEffectSSAO", 0, true, "Common", {"apply ssao"}},
      {"PostEffectBloom",
       10,
       false,
       "Bloom",
       {"apply bloom_exposure", "apply bloom_blur_x", "apply bloom_blur_y"}},
      {"PostEffectHDR",
       10,
       false,
       "Bloom",
       {"apply gray", "apply hdr_luminance", "apply hdr_luminance", "apply hdr_luminance",
        "apply hdr_exposure", "apply hdr_blur_x", "apply hdr_blur_y"}},
      {"PostEffectVolumnLight",
       11,
       false,
       "VolumnLight",
       {"apply darkmap", "apply sun_streaks", "apply occlusion", "apply blend"}},
  };
  setSun(0.0f, 0.0f, 1.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With a new queue per row, effects()[0] is the row's own effect and the depth flag comes from
    // it alone.
    queue = std::make_unique<PostEffectQueue>();
    queue->beginFrame(&collector);
    const std::string count = std::string("postEffectCreations.") + row.material;
    // The counter is nil until a material of that kind is first made, hence "or 0". Nine rows
    // share "Common" and two share "Bloom", so the test compares with the count before the row
    // instead of with 1.
    const double before = luaNumber((count + " or 0").c_str());
    queue->addPostEffect(row.name);
    ASSERT_EQ(queue->effects().size(), 1u);
    PostEffect* effect = queue->effects()[0];
    // Priority, depth need and owner are read before the first frame: they must be right as soon
    // as the effect is added, before its material is loaded.
    EXPECT_EQ(effect->getPriority(), row.priority);
    EXPECT_EQ(effect->needsDepth(), row.depth);
    EXPECT_EQ(effect->getOwner(), queue.get());
    EXPECT_EQ(queue->readsDepth(), row.depth);
    frame();
    EXPECT_EQ(luaNumber((count + " or 0").c_str()), before + 1) << "made once from its script";
    EXPECT_EQ(applied(), row.passes);
    EXPECT_TRUE(effect->isLoaded());
  }
}

TEST_F(PostEffectTest, EffectsRunByPriorityThenAddingOrderAndDepthFlagFollowsThem) {
  struct Case {
    std::vector<std::string> steps;  // "+Name" adds, "-Name" removes, "clear"
    // Lower priorities run first and equal ones keep their adding order. Adding InvertColor (100),
    // VolumnLight (11) and Bloom (10) gives Bloom, VolumnLight, InvertColor. A second add of the
    // same class changes nothing, and so does removing a class that is not queued.
    std::vector<std::string> order;
    // The flag holds while at least one queued effect needs depth: with DoF and SSAO added,
    // removing DoF leaves it true because of SSAO.
    bool depth;
  };
  const Case cases[] = {
      {{"+PostEffectGray", "+PostEffectGray"}, {"PostEffectGray"}, false},
      {{"+PostEffectSharpen", "+PostEffectEmboss", "+PostEffectGray"},
       {"PostEffectSharpen", "PostEffectEmboss", "PostEffectGray"},
       false},
      {{"+PostEffectInvertColor", "+PostEffectVolumnLight", "+PostEffectBloom"},
       {"PostEffectBloom", "PostEffectVolumnLight", "PostEffectInvertColor"},
       false},
      {{"+PostEffectBloom", "+PostEffectInvertColor", "+PostEffectMosaic"},
       {"PostEffectMosaic", "PostEffectBloom", "PostEffectInvertColor"},
       false},
      {{"+PostEffectDoF"}, {"PostEffectDoF"}, true},
      {{"+PostEffectDoF", "-PostEffectDoF"}, {}, false},
      {{"+PostEffectDoF", "+PostEffectSSAO", "-PostEffectDoF"}, {"PostEffectSSAO"}, true},
      {{"+PostEffectDoF", "+PostEffectGray", "-PostEffectGray"}, {"PostEffectDoF"}, true},
      {{"+PostEffectDoF", "+PostEffectSSAO", "clear"}, {}, false},
      {{"+PostEffectGray", "-PostEffectBloom"}, {"PostEffectGray"}, false},
  };
  for (const Case& c : cases) {
    queue = std::make_unique<PostEffectQueue>();
    std::string trace;
    for (const std::string& step : c.steps) {
      trace += step + " ";
      // "clear" is matched as a whole word first; otherwise the first character picks the action
      // and c_str() + 1 passes the class name without its sign.
      if (step == "clear")
        queue->clearPostEffect();
      else if (step[0] == '+')
        queue->addPostEffect(step.c_str() + 1);
      else
        queue->removePostEffect(step.c_str() + 1);
    }
    // Set only after the steps have run, because the trace takes its text at this point and would
    // otherwise be incomplete.
    SCOPED_TRACE(trace);
    EXPECT_EQ(classNames(*queue), c.order);
    EXPECT_EQ(queue->readsDepth(), c.depth);
  }
}

// InvertColor is added first but has priority 100, so it draws after Emboss and Gray, which both
// have 0. Each effect samples a copy of the frame as the previous one left it; with a single copy
// at the start, later effects would lose the earlier results.
TEST_F(PostEffectTest, EffectsChainOverTheFrameEachFromAFreshCopy) {
  add({"PostEffectInvertColor", "PostEffectEmboss", "PostEffectGray"});
  frame();
  // The same texture t1 is refilled before each effect, with the 800 x 600 frame placed at its
  // origin.
  const std::string copy = "CopyColorBufferToTexture current 0 0 800 600 -> t1 0 0 800 600 1";
  EXPECT_EQ(device->only({"apply", "CopyColorBufferToTexture", "target"}),
            (std::vector<std::string>{copy, "target none", "apply emboss", copy, "target none",
                                      "apply gray", copy, "target none", "apply invert_color",
                                      "target none"}));
  // Each filter samples the frame's part of the scene texture.
  EXPECT_EQ(device->textures[0]->GetWidth(), 1024u);
  // The first texture bound is that copy, at stage 0.
  EXPECT_EQ(device->only({"stage"}).front(), "stage 0 t1");
}

// When the copy fails, the scene texture does not hold the current frame, so no pass may draw from
// it. The effects stay queued and draw again once copying works.
TEST_F(PostEffectTest, AFailedFrameCopySkipsTheEffectForTheFrame) {
  add({"PostEffectGray", "PostEffectBloom"});
  device->copyAnswer = false;
  frame();
  EXPECT_TRUE(applied().empty());
  device->copyAnswer = true;
  frame();
  // One pass from Gray and three from Bloom.
  EXPECT_EQ(applied().size(), 4u);
}

// The log tells which effects draw: each once, on the frame it loads.
TEST_F(PostEffectTest, EachEffectIsNamedInTheLogOnTheFrameItLoads) {
  add({"PostEffectGray", "PostEffectBloom"});
  const auto times = [this](const char* name) {
    const std::string line = std::string("[PostEffectQueue::prepare] ") + name + " loaded.\r\n";
    // The messages are held in one local vector so that begin and end below belong to the same
    // container.
    const std::vector<std::string> messages = log.messages();
    return std::count(messages.begin(), messages.end(), line);
  };
  frame();
  // The second frame draws effects that are already loaded, so the counts must stay at 1.
  frame();
  EXPECT_EQ(times("PostEffectGray"), 1);
  EXPECT_EQ(times("PostEffectBloom"), 1);
  queue->addPostEffect("PostEffectInvertColor");
  frame();
  EXPECT_EQ(times("PostEffectInvertColor"), 1);
  EXPECT_EQ(times("PostEffectGray"), 1) << "a loaded effect is not named again";
}

TEST_F(PostEffectTest, AnUnknownClassOrAnObjectOfAnotherClassIsAnErrorAndChangesNothing) {
  // An effect is already queued, so the checks show that a refused request leaves the existing
  // list as it was.
  add({"PostEffectGray"});
  for (const char* name : {"PostEffectNone", "Skin2", ""}) {
    SCOPED_TRACE(name);
    queue->addPostEffect(name);
    EXPECT_EQ(classNames(*queue), std::vector<std::string>{"PostEffectGray"});
    const std::string line =
        std::string("[PostEffectQueue::addPostEffect] create ") + name + " failed.\r\n";
    bool found = false;
    // Looks through the whole log, not just its last line, so other messages around the error do
    // not matter.
    for (const std::string& message : log.messages()) found = found || message == line;
    EXPECT_TRUE(found) << line;
  }
}

// An object the factory made that is no post effect goes with the failed
// request.
class CountedObject : public orvix::kernel::q5Object {
 public:
  // Goes up on construction and down on destruction, so 0 after the request means that no instance
  // was left behind.
  static inline int live = 0;
  CountedObject() { ++live; }
  ~CountedObject() override { --live; }
};

TEST_F(PostEffectTest, AnObjectThatIsNoPostEffectIsReleased) {
  // Registering the type lets addPostEffect create it by name like an effect class. Creation then
  // succeeds and the refusal comes from the object's class, which is a different path from an
  // unknown name.
  q5Kernel_RegisterObjectType("CountedObject", &orvix::engine::createEngineObject<CountedObject>,
                              &orvix::engine::destroyEngineObject<CountedObject>,
                              &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  queue->addPostEffect("CountedObject");
  EXPECT_EQ(CountedObject::live, 0);
  EXPECT_TRUE(queue->effects().empty());
}

TEST_F(PostEffectTest, TexturesTakeTheViewportsPowerOfTwoSizeAndAreSampledOverTheFrame) {
  struct Case {
    int width, height;
    // Each side is rounded up on its own: 1025 x 3 becomes 2048 x 4, and the frame then covers
    // 1025/2048 by 3/4 of the texture.
    uint32_t width2, height2;
    float u, v;  // the scene texture's far corner as the filters sample it
  };
  const Case cases[] = {
      {800, 600, 1024, 1024, 0.78125f, 0.5859375f},
      {1024, 768, 1024, 1024, 1.0f, 0.75f},
      {1, 1, 1, 1, 1.0f, 1.0f},
      {1025, 3, 2048, 4, 1025.0f / 2048.0f, 0.75f},
  };
  // Zero gives 1, so a side is never 0. Above 0x80000000 no larger power fits in 32 bits, so the
  // result stops there instead of wrapping to 0.
  EXPECT_EQ(PostEffectQueue::powerOfTwo(0), 1u);
  EXPECT_EQ(PostEffectQueue::powerOfTwo(0x80000001u), 0x80000000u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    queue = std::make_unique<PostEffectQueue>();
    // SSAO needs depth, so the frame also makes the depth texture; captureScene then makes the
    // snapshot, and all three can be checked.
    add({"PostEffectSSAO"});
    frame(c.width, c.height);
    queue->captureScene(device.get(), true);
    struct Expect {
      orvix::glrender::ITexture* texture;
      int format;
    };
    for (const Expect& e :
         {Expect{queue->getSceneTexture(), 0}, Expect{queue->getDepthTexture(), 23},
          Expect{queue->getSnapshotTexture(), 0}}) {
      ASSERT_NE(e.texture, nullptr);
      EXPECT_EQ(e.texture->GetWidth(), c.width2);
      EXPECT_EQ(e.texture->GetHeight(), c.height2);
      EXPECT_EQ(e.texture->GetFormat(), e.format);
      EXPECT_EQ(e.texture->GetTypeFlags(), 0x81u);
    }
    // Rendering comes last so that the quad holds the coordinates left by the filter pass, not
    // those of the capture.
    queue->render(device.get());
    // The corners run (0, 0), (0, v), (u, v), (u, 0), the same order as the quad's positions. For
    // 800 x 600 in 1024 x 1024, u is 800/1024 = 0.78125 and v is 600/1024 = 0.5859375.
    const auto& corners = queue->quad()._texCoords2[0];
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, c.u);
    EXPECT_FLOAT_EQ(corners[2].y, c.v);
    EXPECT_FLOAT_EQ(corners[1].y, c.v);
    EXPECT_FLOAT_EQ(corners[3].x, c.u);
  }
}

TEST_F(PostEffectTest, AResizeReallocatesTheSceneAtTheNextBeginAndTheOthersOnlyWhenTheyExist) {
  // Gray needs no depth and nothing captures the scene yet, so the resize below must not create
  // the depth or snapshot texture.
  add({"PostEffectGray"});
  frame(800, 600);
  orvix::glrender::ITexture* scene = queue->getSceneTexture();
  frame(800, 600);
  EXPECT_EQ(queue->getSceneTexture(), scene) << "kept while the size stays";
  frame(1920, 1080);
  ASSERT_NE(queue->getSceneTexture(), nullptr);
  EXPECT_EQ(queue->getSceneTexture()->GetWidth(), 2048u);
  EXPECT_EQ(queue->getSceneTexture()->GetHeight(), 2048u);
  EXPECT_EQ(queue->getDepthTexture(), nullptr);
  EXPECT_EQ(queue->getSnapshotTexture(), nullptr);

  add({"PostEffectDoF"});
  frame(1920, 1080);
  queue->captureScene(device.get(), true);
  ASSERT_NE(queue->getDepthTexture(), nullptr);
  ASSERT_NE(queue->getSnapshotTexture(), nullptr);
  // A smaller viewport shrinks the textures too: 640 x 480 needs 1024 x 512. All three follow in
  // this one frame, without another captureScene.
  frame(640, 480);
  for (orvix::glrender::ITexture* texture :
       {queue->getSceneTexture(), queue->getDepthTexture(), queue->getSnapshotTexture()}) {
    EXPECT_EQ(texture->GetWidth(), 1024u);
    EXPECT_EQ(texture->GetHeight(), 512u);
  }
}

// The quad over the output (800 × 600) and over part of a 256 × 256 target,
// with and without the half-pixel shift of top-left pixel origins.
TEST_F(PostEffectTest, TheQuadCoversTheTargetShiftedHalfAPixelOnlyForTopLeftOrigins) {
  struct Case {
    uint8_t topLeftOrigin;
    bool toTarget;
    // Half a pixel is 1/width and 1/height in clip units, where the target spans 2. For 800 x 600
    // that is 0.00125 and 0.0016667, so the left edge moves from -1 to -1.00125 and the top from 1
    // to 1.0016667. For 256 x 256 it is 0.00390625 both ways.
    float x0, y0, x1, y1;
  };
  const Case cases[] = {
      {1, false, -1.00125f, 1.0016667f, 0.99875f, -0.9983333f},
      {0, false, -1.0f, 1.0f, 1.0f, -1.0f},
      {0, true, -0.5f, 1.0f, 0.5f, 0.0f},
      {1, true, -0.50390625f, 1.00390625f, 0.49609375f, 0.00390625f},
  };
  add({"PostEffectGray"});
  frame();
  auto target = device->CreateTexture("target", nullptr, 256, 256, 0, 0, 0x81);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.topLeftOrigin) + (c.toTarget ? " target" : " output"));
    orvix::glrender::GetRenderConfig()->topLeftPixelOrigin = c.topLeftOrigin;
    ASSERT_TRUE(queue->begin(device.get(), true));
    // Cleared after begin, so that only the bindings made by setRenderTarget are compared below.
    device->calls.clear();
    // The rectangle is x, y, width, height. Its x range of 64 to 192 out of 256 maps to -0.5 to
    // 0.5, and its y range of 0 to 128 maps to 1 down to 0.
    const PostEffectQueue::Rect part = {64, 0, 128, 128};
    queue->setRenderTarget(c.toTarget ? target.get() : nullptr, c.toTarget ? &part : nullptr,
                           0.25f);
    const auto& p = queue->quad()._positions;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[0].x, c.x0);
    EXPECT_FLOAT_EQ(p[0].y, c.y0);
    EXPECT_FLOAT_EQ(p[1].x, c.x0);
    EXPECT_FLOAT_EQ(p[1].y, c.y1);
    EXPECT_FLOAT_EQ(p[2].x, c.x1);
    EXPECT_FLOAT_EQ(p[2].y, c.y1);
    EXPECT_FLOAT_EQ(p[3].x, c.x1);
    EXPECT_FLOAT_EQ(p[3].y, c.y0);
    // The last argument of setRenderTarget becomes the quad's z.
    EXPECT_FLOAT_EQ(p[2].z, 0.25f);
    // The viewport spans the whole target even when only a part is drawn; the part is expressed by
    // the quad's positions alone. Limiting the viewport as well would scale the quad down twice.
    const std::vector<std::string> bound =
        c.toTarget ? std::vector<std::string>{"target " + std::string(target->GetName()),
                                              "viewport 0 0 256 256"}
                   : std::vector<std::string>{"target none", "viewport 0 0 800 600"};
    EXPECT_EQ(device->only({"target", "viewport"}), bound);
    // Pairs with the begin above, so each case starts from restored state.
    queue->restore();
  }
}

// Covers the frame, readDepth and render. captureScene is left out on purpose: it copies the scene
// even when no effect is queued.
TEST_F(PostEffectTest, AnEmptyQueueTouchesNoDeviceState) {
  frame();
  EXPECT_TRUE(device->calls.empty());
  queue->readDepth(device.get());
  queue->render(device.get());
  EXPECT_TRUE(device->calls.empty());
}

TEST_F(PostEffectTest, ReadDepthDrawsTheReadDepthPassOnceTheDepthTextureExists) {
  const float view[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device->SetTransform(orvix::glrender::TRANSFORM_CAMERA, view);
  device->SetTransform(orvix::glrender::TRANSFORM_PROJECTION, view);
  add({"PostEffectDoF"});
  device->calls.clear();
  queue->readDepth(device.get());  // no ReadDepth material yet, so no depth texture
  // What readDepth must put back at its end, whether or not it drew: the target, the viewport,
  // both transforms set above and the programs.
  const std::vector<std::string> restored = {"target none",       "viewport 0 0 800 600",
                                             "transform 0 other", "transform 2 other",
                                             "UnbindGPUProgram",  "UnbindGPUProgram"};
  const auto restoredCount = static_cast<std::ptrdiff_t>(restored.size());
  // Compares just the last calls, as many as restored holds, so whatever is recorded before them
  // does not matter here.
  std::vector<std::string> tail(device->calls.end() - restoredCount, device->calls.end());
  EXPECT_EQ(tail, restored);
  EXPECT_TRUE(device->only({"apply", "CopyColorBufferToTexture"}).empty());

  frame();  // makes the material, then the depth texture
  ASSERT_NE(queue->getDepthTexture(), nullptr);
  device->calls.clear();
  queue->readDepth(device.get());
  const std::string depth = queue->getDepthTexture()->GetName();
  // The colour copy reads the current target, so it has to come before the depth texture is bound
  // as target. The pass then samples the scene at stage 0 and the copied depth buffer at stage 1.
  EXPECT_EQ(
      device->only(
          {"apply", "CopyColorBufferToTexture", "CopyDepthBufferToTexture", "target", "stage"}),
      (std::vector<std::string>{"CopyDepthBufferToTexture 0 0 800 600 -> $SceneDepth 0 0 800 600",
                                "CopyColorBufferToTexture current 0 0 800 600 -> t1 0 0 800 600 1",
                                "target " + depth, "stage 0 t1", "stage 1 $SceneDepth",
                                "apply read_depth", "target none"}));
  tail.assign(device->calls.end() - restoredCount, device->calls.end());
  EXPECT_EQ(tail, restored);
}

TEST_F(PostEffectTest, CaptureSceneCopiesTheFrameIntoTheSnapshotOrReusesIt) {
  queue->captureScene(device.get(), true);
  ASSERT_NE(queue->getSnapshotTexture(), nullptr);
  const std::string snapshot = queue->getSnapshotTexture()->GetName();
  // The frame reaches the snapshot in two steps: it is copied into the scene texture and then
  // drawn as a quad into the snapshot. The snapshot is left bound at stage 0 for whatever draws
  // next.
  EXPECT_EQ(
      device->only({"CopyColorBufferToTexture", "target", "stage", "RenderStreamsRaw"}),
      (std::vector<std::string>{"CopyColorBufferToTexture current 0 0 800 600 -> t1 0 0 800 600 1",
                                "target " + snapshot, "stage 0 t1", "RenderStreamsRaw 4 2",
                                "target none", "stage 0 " + snapshot}));
  EXPECT_TRUE(device->called("EnableZTest"));
  device->calls.clear();
  // With false nothing is copied or drawn, and the snapshot from the earlier call is only bound
  // again.
  queue->captureScene(device.get(), false);
  const std::vector<std::string> reused = {"stage 0 " + snapshot};
  EXPECT_EQ(device->only({"CopyColorBufferToTexture", "target", "stage", "RenderStreamsRaw"}),
            reused);
}

TEST_F(PostEffectTest, ReleaseAllDropsEffectsTexturesAndDevice) {
  // DoF brings in the depth flag and the depth texture, so the frame leaves something of each kind
  // for releaseAll to drop.
  add({"PostEffectDoF", "PostEffectGray"});
  frame();
  queue->releaseAll();
  EXPECT_TRUE(queue->effects().empty());
  EXPECT_FALSE(queue->readsDepth());
  EXPECT_EQ(queue->getSceneTexture(), nullptr);
  EXPECT_EQ(queue->getDepthTexture(), nullptr);
  EXPECT_EQ(queue->getDevice(), nullptr);
  EXPECT_TRUE(queue->quad()._positions.empty());
}

TEST_F(PostEffectTest, CamerasMakeThisQueueAndTheBloomSwitchAddsAndRemovesBloom) {
  // Has to run before the camera first needs a queue, which happens when bloom is switched on
  // below.
  orvix::engine::InstallPostEffects();
  orvix::engine::Camera camera;
  camera.setBloomEnabled(true);
  // The cast gives null both when the camera has no queue and when its queue is of another class.
  // The camera keeps ownership of the pointer.
  auto* made = dynamic_cast<PostEffectQueue*>(camera.getPostEffects());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(classNames(*made), std::vector<std::string>{"PostEffectBloom"});
  camera.addPostEffect("PostEffectGray");
  // Switching bloom off takes out the bloom effect alone; Gray, added by name, stays.
  camera.setBloomEnabled(false);
  EXPECT_EQ(classNames(*made), std::vector<std::string>{"PostEffectGray"});
  camera.clearPostEffects();
  // Clearing empties the queue but does not destroy it, so made can still be read.
  EXPECT_TRUE(made->effects().empty());
}

}  // namespace
}  // namespace orvix::test
