#pragma once
// The particle emitter's test world: the effect classes registered, an
// emitter class whose world matrix the test places ("PlacedParticles"),
// the 15-bit generator seeded, the effect density and the colour order
// put back after each test, a ready skin "/fx/spark.skin" that the render
// queue accepts, and frames of chosen lengths.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/resource.h"

namespace orvix::test {

using orvix::engine::Nparticlesys;
using orvix::kernel::AttribVec2;
using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

class PlacedParticles : public Nparticlesys {
 public:
  void place(const Matrix44f& world) {
    Matrix44f inverse = world;
    inverse.invert();
    setWorldMatrixOnly(world, inverse);
  }
};

inline AttribVec3 V3(float x, float y, float z) {
  AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

inline AttribVec4 V4(float x, float y, float z, float w) {
  AttribVec4 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z, v.v[3] = w;
  return v;
}

// The ready skin's path.
inline constexpr const char* kSkin = "/fx/spark.skin";

class ParticleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterTexMapClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    q5Kernel_RegisterObjectType("PlacedParticles",
                                &orvix::engine::createEngineObject<PlacedParticles>,
                                &orvix::engine::destroyEngineObject<PlacedParticles>,
                                &Nparticlesys::Nparticlesys_ScriptInterface::instance());
  }
  void SetUp() override {
    orvix::kernel::CSeedRand(7);
    density_ = orvix::engine::g_fEffectDensity;
    colourOrder_ = orvix::glrender::useDirect3D9;
    orvix::glrender::useDirect3D9 = 0;
    skin_ = orvix::engine::Skin::Ref(q5Kernel_CreateObject("Skin", kSkin));
    ASSERT_TRUE(skin_);
    skin_->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  }
  void TearDown() override {
    orvix::engine::g_fEffectDensity = density_;
    orvix::glrender::useDirect3D9 = colourOrder_;
    orvix::engine::SEMgr::instance().clear();
    skin_->SetObjectName(nullptr);
    skin_ = nullptr;
  }

  // An emitter that emits straight up at speed 1 with size 0.5, updating,
  // with a long life, made through the class table.
  static orvix::utils::AutoRef<PlacedParticles> emitter(int32_t countMax = 1000) {
    orvix::utils::AutoRef<PlacedParticles> node(q5Kernel_CreateObject("PlacedParticles"));
    EXPECT_TRUE(node);
    node->setCountMax(countMax);
    node->setLife(100.0f);
    node->setEmitDirMin(V3(0.0f, 1.0f, 0.0f));
    node->setEmitDirMax(V3(0.0f, 1.0f, 0.0f));
    node->setEmitSpeedMin(1.0f);
    node->setEmitSpeedMax(1.0f);
    node->setEmitSizeMin(0.5f);
    node->setEmitSizeMax(0.5f);
    node->setUpdateEnabled(true);
    return node;
  }
  // Particles emitted in each of the frames.
  static std::vector<int> run(Nparticlesys& node, const std::vector<float>& frames) {
    std::vector<int> emitted;
    for (float dt : frames) {
      const size_t before = node.particles().size();
      node.update(0, dt);
      emitted.push_back(static_cast<int>(node.particles().size() - before));
    }
    return emitted;
  }
  static std::vector<float> frames(int count, float dt) { return std::vector<float>(count, dt); }

  orvix::engine::Skin::Ref skin_;
  float density_ = 1.0f;
  uint8_t colourOrder_ = 0;
};

}  // namespace orvix::test
