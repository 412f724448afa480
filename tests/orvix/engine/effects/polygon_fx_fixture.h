#pragma once
// The polygon, ground-polygon, speed-up and ribbon tests: a recording
// collector that also records the projected decals, ready plain skins and
// Skin2 materials made by name, playing effect nodes, the packed colour
// of the OpenGL order, and a fixed kernel frame clock the test steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "orvix/engine/material/skin.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/resource.h"
#include "support/recording_collector.h"

namespace orvix::test {

class DecalCollector : public RecordingCollector {
 public:
  struct Decal {
    orvix::math::Matrix44f projector;
    orvix::engine::RenderSkin* skin = nullptr;
    orvix::engine::Node* node = nullptr;
  };
  bool addProjectedDecal(orvix::glrender::IRenderDevice*, const orvix::math::Matrix44f& projector,
                         orvix::engine::RenderSkin* skin, orvix::engine::Node* node) override {
    decals.push_back({projector, skin, node});
    return true;
  }
  void clearRecords() {
    batches.clear();
    decals.clear();
  }
  std::vector<Decal> decals;
};

// The kernel's frame clock at a tick the test sets.
inline uint32_t& fixedTick() {
  static uint32_t tick = 1000;
  return tick;
}

class PolygonFxTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    q5Kernel_GetKernelServer()->setClock({[] { return fixedTick(); }, nullptr, nullptr});
  }
  void TearDown() override {
    q5Kernel_GetKernelServer()->setClock({});
    EffectsTest::TearDown();
  }
  // One kernel frame of intervalMs.
  static void stepFrameClock(uint32_t intervalMs) {
    q5Kernel_UpdateFrame();
    fixedTick() += intervalMs;
    q5Kernel_UpdateFrame();
  }
  // A plain skin of the path, on the device.
  static orvix::engine::Skin::Ref readySkin(const char* path) {
    orvix::engine::Skin::Ref skin(q5Kernel_CreateObject("Skin", path));
    EXPECT_TRUE(skin) << path;
    if (skin) skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    return skin;
  }
  // A playing node of the class (start 0, endless), never culled by
  // distance, with the plain skin given (none for an empty path).
  template <class T>
  static orvix::utils::AutoRef<T> playing(const char* className, const char* skinPath) {
    auto node = make<T>(className);
    EXPECT_TRUE(node) << className;
    if (!node) return node;
    node->setCullDistance(-1.0f);
    node->setUpdateEnabled(true);
    if (skinPath[0] != '\0') {
      readySkins_.push_back(readySkin(skinPath));
      set(node.get(), "Skin", orvix::kernel::AttribValue(std::string(skinPath)));
    }
    node->update(0, 0.0f);
    EXPECT_EQ(node->playState(), orvix::engine::Nsebase::kPlaying);
    return node;
  }
  static void set(orvix::engine::Node* node, const char* key,
                  const orvix::kernel::AttribValue& value) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(node, key, value)) << key;
  }
  static orvix::kernel::AttribVec3 vec3(float x, float y, float z) {
    orvix::kernel::AttribVec3 out;
    out.v[0] = x;
    out.v[1] = y;
    out.v[2] = z;
    return out;
  }
  static orvix::kernel::AttribVec4 vec4(float r, float g, float b, float a) {
    orvix::kernel::AttribVec4 out;
    out.v[0] = r;
    out.v[1] = g;
    out.v[2] = b;
    out.v[3] = a;
    return out;
  }
  // A 0..255 channel per byte: A·2^24 + B·2^16 + G·2^8 + R.
  static uint32_t glColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (b << 16) | (g << 8) | r;
  }
  // A Skin2 text that makes a material ready without textures.
  static constexpr const char* kReadySkin2 = "orvix_load.skin2:addNewTech('default'):addPass()";

  static inline std::vector<orvix::engine::Skin::Ref> readySkins_;
  DecalCollector collector;
};

inline void expectMatrix(const orvix::math::Matrix44f& got, const orvix::math::Matrix44f& want,
                         const std::string& what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got.get(r, c), want.get(r, c), 1e-4f) << what << " [" << r << "][" << c << "]";
}

// T(tx, ty, tz) · R(angle about the axis) · Scale(sx, sy, sz).
inline orvix::math::Matrix44f trs(float tx, float ty, float tz, float angle, float ax, float ay,
                                  float az, float sx, float sy, float sz) {
  orvix::math::Matrix44f t, r, s, out;
  t.MakeTranslation(tx, ty, tz);
  r.MakeRotation(angle, ax, ay, az);
  s.MakeScale(sx, sy, sz);
  orvix::math::Matrix44f::Multiply(out, r, s);
  orvix::math::Matrix44f::Multiply(out, t, out);
  return out;
}

}  // namespace orvix::test
