// The scene depth on the recording device: the depth buffer copied, each
// time the queue reads depth, into the one texture the ReadDepth material
// finds by name, which grows with the viewport and keeps its object; the
// ReadDepth pass samples it over the frame, and waits for a good copy.
#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::PostEffectQueue;

// The calls of one depth read with the viewport given.
std::vector<std::string> readDepthAt(PostEffectDevice& device, PostEffectQueue& queue,
                                     std::array<int, 4> viewport) {
  std::copy(viewport.begin(), viewport.end(), device.viewport);
  device.calls.clear();
  queue.readDepth(&device);
  return device.only({"CreateTexture $SceneDepth", "CopyDepthBufferToTexture"});
}

TEST_F(PostEffectTest, TheSceneDepthIsCopiedFromTheViewportAndGrowsInPlace) {
  struct Case {
    std::array<int, 4> viewport;
    std::vector<std::string> calls;
    uint32_t side[2];  // the scene depth's size after the read
    float u, v;        // its far corner as the ReadDepth pass samples it
  };
  const Case cases[] = {
      {{16, 8, 800, 600},
       {"CreateTexture $SceneDepth 1024x1024 29 0x82",
        "CopyDepthBufferToTexture 16 8 816 608 -> $SceneDepth 0 0 800 600"},
       {1024, 1024},
       0.78125f,
       0.5859375f},
      {{0, 0, 1920, 1080},
       {"CopyDepthBufferToTexture 0 0 1920 1080 -> $SceneDepth 0 0 1920 1080"},
       {2048, 2048},
       0.9375f,
       0.52734375f},
      // Smaller again: kept at its size, sampled over the smaller frame.
      {{0, 0, 640, 480},
       {"CopyDepthBufferToTexture 0 0 640 480 -> $SceneDepth 0 0 640 480"},
       {2048, 2048},
       0.3125f,
       0.234375f},
  };
  add({"PostEffectSSAO"});
  frame();
  ASSERT_NE(queue->getDepthTexture(), nullptr);
  orvix::glrender::ITexture* first = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewport[2]) + "x" + std::to_string(c.viewport[3]));
    EXPECT_EQ(readDepthAt(*device, *queue, c.viewport), c.calls);
    orvix::glrender::ITexture* depth = queue->getSceneDepth();
    ASSERT_NE(depth, nullptr);
    if (first == nullptr) first = depth;
    EXPECT_EQ(depth, first) << "one object, which the materials keep";
    EXPECT_EQ(depth->GetWidth(), c.side[0]);
    EXPECT_EQ(depth->GetHeight(), c.side[1]);
    EXPECT_EQ(device->only({"apply"}), std::vector<std::string>{"apply read_depth"});
    const auto& corners = queue->quad()._texCoords2[1];
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, c.u);
    EXPECT_FLOAT_EQ(corners[2].y, c.v);
  }
  queue->releaseAll();
  EXPECT_EQ(queue->getSceneDepth(), nullptr);
}

// The depth texture keeps the last good frame's depth rather than one drawn
// from a copy that did not happen; without depth effects nothing is copied.
TEST_F(PostEffectTest, TheReadDepthPassWaitsForTheDepthCopyAndDepthEffects) {
  add({"PostEffectDoF"});
  frame();
  device->depthCopyAnswer = false;
  device->calls.clear();
  queue->readDepth(device.get());
  EXPECT_EQ(device->only({"CopyDepthBufferToTexture"}).size(), 1u);
  EXPECT_TRUE(device->only({"apply", "CopyColorBufferToTexture"}).empty());
  const std::vector<std::string> restored = {"target none", "viewport 0 0 800 600"};
  EXPECT_EQ(device->only({"target", "viewport"}), restored);

  device->depthCopyAnswer = true;
  queue->removePostEffect("PostEffectDoF");
  queue->addPostEffect("PostEffectGray");
  device->calls.clear();
  queue->readDepth(device.get());
  EXPECT_TRUE(device->calls.empty());
}

}  // namespace
}  // namespace orvix::test
