// A queued Skin2 batch whose pass has a vertex program: the queue's draw
// context hands the program's automatic constants the world as drawn, the
// screen-space flag of the batch's render data, the collector's extra
// matrix and ambient colour, and the render data's own constants. The
// material variants of FoggedOptimize reach the queue through its install.
#include <string>
#include <vector>

#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/gpu_program.h"
#include "render_queue_draw_fixture.h"

namespace orvix::test {
namespace {

// A program that is ready as it is.
class QueueProgram : public orvix::glrender::GPUProgram2 {
 public:
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
};

// Render data that note the constants they are asked to fill.
class ConstantDatas : public LabelledDatas {
 public:
  using LabelledDatas::LabelledDatas;
  void setShaderConstants(orvix::glrender::IRenderDevice*, orvix::glrender::GPUProgram2*,
                          orvix::glrender::GPUProgramConstant* constant) override {
    asked.push_back(constant->name);
  }
  std::vector<std::string> asked;
};

TEST_F(QueueDrawTest, AutomaticConstantsReadTheEntryAndItsCollector) {
  // The device's constant buffer takes its size from the configuration.
  const orvix::glrender::RenderConfig saved = *orvix::glrender::GetRenderConfig();
  orvix::glrender::GetRenderConfig()->maxVertexConstants = 32;
  QueueProgram program;  // outlives the material that holds it
  program.setState(3);
  Skin2::Ref skin = makeSkin2(3);
  Pass2* pass = skin->getChosenTechnique()->getPass(0);
  const struct {
    const char* name;
    int32_t tag;
    int32_t reg;
  } constants[] = {{"World", 0, 0},
                   {"WorldView", 18, 4},
                   {"Shadow", 110, 8},
                   {"Ambient", 34, 12},
                   {"Bones", 115, 13}};
  for (const auto& c : constants) {
    program.addConstant(c.name, c.tag);
    program.mutableConstants().back().registerIndex = c.reg;
    program.mutableConstants().back().registerCount = 4;
  }
  pass->_vertexProgram = &program;
  pass->_device = device;

  data.push_back(std::make_unique<ConstantDatas>("programmed", &passNames));
  auto* batch = static_cast<ConstantDatas*>(data.back().get());
  batch->_screenSpace = true;
  collector->_layerMask |= 1u;
  collector->_extraMatrix.MakeTranslation(5.0f, 0.0f, 0.0f);
  collector->_ambient[0] = 0.25f;
  collector->_ambient[1] = 0.5f;
  collector->_ambient[2] = 0.75f;
  collector->_world.MakeTranslation(0.0f, 2.0f, 0.0f);
  collector->queueSkin2Batch(batch, identity, identity, skin.get(), nullptr, 1, 2, 5.0f,
                             skin->_nShaderId, 0, orvix::engine::TextureRef());
  collector->_world.identity();
  run();

  *orvix::glrender::GetRenderConfig() = saved;
  pass->_vertexProgram = nullptr;
  ASSERT_EQ(device->ConstantBuffer(0)->registerCount(), 32);
  const float* r = device->ConstantBuffer(0)->registers();
  auto matrixAt = [r](int reg) {
    float m[16];
    std::copy(r + reg * 4, r + reg * 4 + 16, m);
    return Matrix44f(m);
  };
  const Matrix44f world = matrixAt(0);
  EXPECT_EQ(matrixAt(4), Matrix44f::Identity) << "a screen-space batch has no view";
  Matrix44f shifted;
  Matrix44f::Multiply(shifted, collector->_extraMatrix, world);
  EXPECT_EQ(matrixAt(8), shifted) << "the extra matrix comes before the entry's world";
  // This device records its vector constants instead of keeping them.
  EXPECT_EQ(only({"SetShaderConstantF"}),
            std::vector<std::string>{"SetShaderConstantF 0 12 0.25 0.5 0.75 1"});
  EXPECT_EQ(batch->asked, std::vector<std::string>{"Bones"});
  collector->clear();
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

TEST_F(QueueDrawTest, FoggedOptimizeInstallsEveryChoice) {
  orvix::engine::InstallFoggedOptimize();
  const MaterialVariants& variants = orvix::engine::GetMaterialVariants();
  EXPECT_NE(variants.chooseFogged, nullptr);
  EXPECT_NE(variants.chooseProjectShadow, nullptr);
  EXPECT_NE(variants.chooseFoggedForOldSkin, nullptr);
  EXPECT_NE(variants.chooseProjectShadowForOldSkin, nullptr);
  EXPECT_NE(variants.chooseOutline, nullptr);
  ASSERT_NE(variants.defaultMaterial, nullptr);
  // Before its materials are built every choice is empty.
  orvix::engine::FoggedOptimize::instance().clear();
  orvix::engine::TextureRef texture;
  EXPECT_EQ(variants.defaultMaterial(), nullptr);
  EXPECT_EQ(variants.chooseFogged(nullptr, texture), nullptr);
  EXPECT_EQ(variants.chooseOutline(nullptr), nullptr);
}

}  // namespace
}  // namespace orvix::test
