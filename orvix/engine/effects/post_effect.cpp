// The post effects' shared steps: the material made once and polled until
// ready, one pass fetched, given its constants and drawn, and the common
// one-pass body of the filters.
#include "orvix/engine/effects/post_effect.h"

#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/gpu_program.h"

namespace orvix::engine {

namespace gl = orvix::glrender;

bool PostEffect::loadMaterial(Skin2::Ref& material, const char* creation) {
  if (loaded_) return true;
  if (!material) Skin2::CreateSkin2(material, creation, 0, nullptr, nullptr);
  loaded_ = PostEffectMaterialReady(material.get());
  return loaded_;
}

// Not Skin2::isReady: that loads the technique the render configuration
// chooses, and reports the configuration's missing technique.
bool PostEffectMaterialReady(Skin2* material) {
  if (material == nullptr) return false;
  // A creation script still arriving is run by the material's own load.
  if (material->_pendingScript != nullptr) material->loadToDevice(nullptr);
  if (material->_pendingScript != nullptr || material->_techniques.empty()) return false;
  bool ready = true;
  for (const auto& [name, technique] : material->_techniques)
    for (const std::shared_ptr<Pass2>& pass : technique->_passes)
      if (pass->loadToDevice(nullptr, material->_basePath.c_str()) !=
          orvix::kernel::RES_STATE_ON_DEVICE)
        ready = false;
  return ready;
}

Technique2* PostEffectTechnique(Skin2* material, const char* name) {
  return material != nullptr ? material->getTech(name) : nullptr;
}

Pass2* PostEffectPass(Technique2* technique) {
  return technique != nullptr ? technique->getPass(0) : nullptr;
}

bool PostEffectHasConstant(Pass2* pass, const char* name) {
  return pass != nullptr && pass->_pixelProgram &&
         pass->_pixelProgram->getConstant(name) != nullptr;
}

void SetPostEffectConstant(gl::IRenderDevice* device, Pass2* pass, const char* name,
                           const float* values, int registers) {
  if (device == nullptr || pass == nullptr || !pass->_pixelProgram) return;
  const gl::GPUProgramConstant* constant = pass->_pixelProgram->getConstant(name);
  if (constant == nullptr) return;
  device->SetShaderConstantF(1, constant->registerIndex, values, registers);
}

void DrawPostEffectPass(PostEffectQueue& queue, Pass2* pass) {
  pass->apply(nullptr);
  queue.drawQuad(pass);
}

bool PostEffectCommon::load(gl::IRenderDevice*) {
  return loadMaterial(material_, "createSkin2_PostEffectCommon()");
}

void PostEffectCommon::apply(gl::IRenderDevice*) {
  if (owner_ == nullptr) return;
  PostEffectQueue& queue = *owner_;
  Technique2* technique = PostEffectTechnique(material_.get(), getTechniqueName());
  if (technique == nullptr) return;
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  const PostEffectQueue::Rect frame = queue.frameRect();
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  Pass2* pass = PostEffectPass(technique);
  if (pass == nullptr) return;
  DrawPostEffectPass(queue, pass);
}

}  // namespace orvix::engine
