// The volumetric light, depth of field and ambient occlusion on the
// recording device: the sun's light vector, the dark map and its passes,
// the frame drawn back when the light stops after its dark map, and what
// each effect leaves when a technique of its material is missing.
#include <cmath>
#include <optional>

#include "orvix/engine/effects/post_effect_volumn_light.h"
#include "orvix/math/matrix44f.h"
#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::SunLightVector;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The camera's world-to-eye matrix for the collector.
Matrix44f viewOf(orvix::engine::PassCamera& camera) {
  Matrix44f view(*reinterpret_cast<const float(*)[16]>(camera.getViewMatrix()));
  view.invert();
  return view;
}

TEST_F(PostEffectTest, TheSunsLightVectorFollowsItsScreenPosition) {
  // A 90-degree square view: a point at (x, y, -1) in eye space lies at
  // (x, y) on the screen, so the sun's directions are picked by where it
  // should appear.
  struct Case {
    const char* name;
    Vector3f toSun;  // eye-space direction from the camera to the sun
    bool lit;
    float sx, sy, f;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, -1}, true, 0.5f, 0.5f, 1.0f},
      {"three screens right", {3, 0, -1}, true, 2.0f, 0.5f, 0.6666667f},
      {"top-left corner", {-1, 1, -1}, true, 0.0f, 0.0f, 1.0f},
      {"bottom-right corner", {1, -1, -1}, true, 1.0f, 1.0f, 1.0f},
      {"behind the camera", {0, 0, 1}, false, 0, 0, 0},
  };
  camera.setPerspective(1.5707964f, 1.0f, 0.5f, 110.0f);
  for (const Vector3f eye : {Vector3f(0, 0, 0), Vector3f(5, 2, -3)}) {
    camera.setLookAt(eye, Vector3f(eye.x, eye.y, eye.z - 1), Vector3f(0, 1, 0));
    collector._view = viewOf(camera);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " from x " + std::to_string(eye.x));
      const float length =
          std::sqrt(c.toSun.x * c.toSun.x + c.toSun.y * c.toSun.y + c.toSun.z * c.toSun.z);
      setSun(-c.toSun.x / length, -c.toSun.y / length, -c.toSun.z / length);
      const auto vector = SunLightVector(collector);
      ASSERT_EQ(vector.has_value(), c.lit);
      if (!c.lit) continue;
      EXPECT_NEAR(vector->x, c.sx, 1e-5f);
      EXPECT_NEAR(vector->y, c.sy, 1e-5f);
      EXPECT_NEAR(vector->w, c.f, 1e-5f);
      // The projected depth of the sun at the far distance less 10.
      Vector3f projected;
      const float d = 100.0f;
      Matrix44f::TransformPoint(
          projected, camera.getProjectionMatrix(),
          Vector3f(c.toSun.x / length * d, c.toSun.y / length * d, c.toSun.z / length * d));
      EXPECT_NEAR(vector->z, projected.z, 1e-4f);
    }
  }
  collector._lights.clear();
  collector._lightCount = 0;
  EXPECT_FALSE(SunLightVector(collector).has_value()) << "no light";
}

TEST_F(PostEffectTest, TheVolumetricLightDrawsItsDarkMapStreaksOcclusionAndBlend) {
  setSun(0, 0, 1);  // straight ahead of the default camera
  add({"PostEffectVolumnLight"});
  frame();
  // t1 scene, t2..t4 targets A, B and C.
  EXPECT_EQ(
      device->only({"target", "stage 0", "stage 1", "stage 2", "apply", "Clear", "SetClearColor",
                    "CopyColorBufferToTexture current all"}),
      (std::vector<std::string>{"target none", "SetClearColor 0xFFFFFFFF", "Clear colour",
                                "apply darkmap", "CopyColorBufferToTexture current all -> t3 all 1",
                                "target t2", "stage 0 t3", "apply sun_streaks",  //
                                "target t4", "stage 0 t3", "apply occlusion",    //
                                "target none", "stage 0 t1", "stage 1 t2", "stage 2 t4",
                                "apply blend", "target none"}));
  const std::vector<std::string> constants = device->only({"constant"});
  ASSERT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants[0].rfind("constant 1 0 1 0.5 0.5 ", 0), 0u) << constants[0];
  EXPECT_EQ(constants[1].rfind("constant 1 1 1 0.5 0.5 ", 0), 0u) << constants[1];
  EXPECT_EQ(device->constants[0].back(), 1.0f);
}

TEST_F(PostEffectTest, WithoutALitSunTheFramePassesUnchanged) {
  add({"PostEffectVolumnLight"});
  frame();  // no light
  EXPECT_TRUE(applied().empty());
  EXPECT_FALSE(device->called("Clear colour"));
  setSun(0, 0, -1);  // behind the camera
  frame();
  EXPECT_TRUE(applied().empty());
  EXPECT_FALSE(device->called("Clear colour"));
}

// Each effect stops at its missing technique with the passes before it
// drawn; the volumetric light, once its dark map is in the output, draws the
// frame back from the scene texture before it stops.
TEST_F(PostEffectTest, AMissingTechniqueStopsTheEffectWhereItIs) {
  struct Case {
    const char* effect;
    const char* missing;
    std::vector<std::string> passes;
    bool frameDrawnBack;
  };
  const Case cases[] = {
      {"PostEffectGray", "gray", {}, false},
      {"PostEffectBloom", "bloom_exposure", {}, false},
      {"PostEffectBloom", "bloom_blur_y", {"apply bloom_exposure", "apply bloom_blur_x"}, false},
      {"PostEffectHDR", "hdr_luminance", {"apply gray"}, false},
      {"PostEffectHDR",
       "hdr_blur_y",
       {"apply gray", "apply hdr_luminance", "apply hdr_luminance", "apply hdr_luminance",
        "apply hdr_exposure", "apply hdr_blur_x"},
       false},
      {"PostEffectVolumnLight", "darkmap", {}, false},
      {"PostEffectVolumnLight", "sun_streaks", {"apply darkmap"}, true},
      {"PostEffectVolumnLight", "occlusion", {"apply darkmap", "apply sun_streaks"}, true},
      {"PostEffectVolumnLight",
       "blend",
       {"apply darkmap", "apply sun_streaks", "apply occlusion"},
       true},
      {"PostEffectDoF", "dof_blur", {}, false},
      {"PostEffectDoF", "dof", {"apply dof_blur"}, false},
      {"PostEffectSSAO", "ssao", {}, false},
  };
  setSun(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " without " + c.missing);
    leaveOut({c.missing});
    queue = std::make_unique<orvix::engine::PostEffectQueue>();
    queue->beginFrame(&collector);
    add({c.effect});
    frame();
    EXPECT_EQ(applied(), c.passes);
    // After the last pass: the scene texture on stage 0 and a draw with no
    // program into the output.
    const std::string scene = std::string("stage 0 ") + queue->getSceneTexture()->GetName();
    size_t last = 0;
    for (size_t i = 0; i < device->calls.size(); ++i)
      if (device->calls[i].rfind("apply", 0) == 0) last = i;
    bool bound = false;
    bool drawnBack = false;
    for (size_t i = last; i < device->calls.size(); ++i) {
      bound = bound || device->calls[i] == scene;
      drawnBack = drawnBack || (bound && device->calls[i] == "RenderStreamsRaw 4 2");
    }
    EXPECT_EQ(drawnBack, c.frameDrawnBack);
  }
  leaveOut({});
}

TEST_F(PostEffectTest, DepthOfFieldBlursIntoItsTargetAndMixesByDepth) {
  add({"PostEffectDoF"});
  frame();
  // t1 the blur target (made at load), t2 the depth texture, t3 the scene.
  auto* dof = queue->effects()[0];
  ASSERT_NE(queue->getDepthTexture(), nullptr);
  const std::string depth = queue->getDepthTexture()->GetName();
  const std::string scene = queue->getSceneTexture()->GetName();
  EXPECT_EQ(device->textures[0]->GetWidth(), 512u);
  EXPECT_EQ(device->only({"target", "stage 0", "stage 1", "stage 2", "apply"}),
            (std::vector<std::string>{"target t1", "stage 0 " + scene, "apply dof_blur",
                                      "target none", "stage 0 " + scene, "stage 1 " + depth,
                                      "stage 2 t1", "apply dof", "target none"}));
  const std::vector<std::string> parameters = {"constant 1 2 1 0.04 0.08 0.5 0"};
  EXPECT_EQ(device->only({"constant"}), parameters);
  EXPECT_TRUE(dof->needsDepth());
}

TEST_F(PostEffectTest, DepthEffectsWaitForTheDepthTexture) {
  add({"PostEffectSSAO"});
  device->calls.clear();
  queue->prepare(device.get());  // the effect loads; the ReadDepth material is made
  ASSERT_TRUE(queue->effects()[0]->isLoaded());
  ASSERT_NE(queue->getDepthTexture(), nullptr) << "ready at once on this device";
  auto other = std::make_unique<orvix::engine::PostEffectQueue>();
  other->addPostEffect("PostEffectSSAO");
  other->addPostEffect("PostEffectGray");
  device->calls.clear();
  other->render(device.get());  // not prepared: nothing loaded, no depth texture
  EXPECT_TRUE(applied().empty());
  EXPECT_EQ(other->getDepthTexture(), nullptr);
}

}  // namespace
}  // namespace orvix::test
