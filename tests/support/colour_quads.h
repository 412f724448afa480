#pragma once
// Render data and materials for drawing plain coloured quads through the
// render queue: a quad of one vertex colour, indexed as two triangles, and
// a Skin2 material whose one pass shows the vertex colour without light,
// fog, depth test or culling, blended or not.
#include <memory>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/math/vector3f.h"

namespace orvix::test {

inline std::unique_ptr<orvix::engine::RenderDatas> ColourQuad(
    const orvix::math::Vector3f (&corners)[4], uint32_t abgr) {
  using orvix::engine::RenderDatas;
  auto data = std::make_unique<RenderDatas>();
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  const uint32_t colors[4] = {abgr, abgr, abgr, abgr};
  data->addPositions(corners, 4);
  data->addIndices(indices, 6);
  data->addColors(colors, 4);
  data->_streamFlags = RenderDatas::kPositionFlag | RenderDatas::kColorFlag;
  data->_indexed = true;
  data->_primitiveCount = 2;
  return data;
}

// A new Skin2 with one technique "default" of one pass without light, fog,
// depth test or culling, and one stage; the pass for the caller to finish
// before the material is loaded. Skin2 must be registered.
inline orvix::engine::Pass2* UnlitSkin2Pass(uint32_t shaderId, orvix::engine::Skin2::Ref& skin) {
  skin = orvix::engine::Skin2::Ref(q5Kernel_CreateObject("Skin2"));
  skin->_nShaderId = shaderId;
  orvix::engine::Pass2* pass = skin->addNewTech("default")->addPass();
  pass->_bEnableLight = false;
  pass->_bEnableFog = false;
  pass->_bEnableZTest = false;
  pass->_bEnableZWrite = false;
  pass->_nCullMode = 2;
  pass->_nStageCount = 1;
  return pass;
}

// Skin2 must be registered. The material's load state is in *state.
inline orvix::engine::Skin2::Ref VertexColourSkin2(uint32_t shaderId, bool blend,
                                                   uint32_t* state = nullptr) {
  using orvix::engine::RenderDatas;
  orvix::engine::Skin2::Ref skin;
  orvix::engine::Pass2* pass = UnlitSkin2Pass(shaderId, skin);
  pass->_bEnableAlphaBlend = blend;
  pass->_nStreamMask = RenderDatas::kPositionFlag | RenderDatas::kColorFlag;
  pass->getStage(0)->_OpColor = {1, 2, 0, 0, 1};  // the vertex colour
  pass->getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  const uint32_t loaded = skin->loadToDevice(nullptr);
  if (state != nullptr) *state = loaded;
  return skin;
}

}  // namespace orvix::test
