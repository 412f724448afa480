// The render queue's material variants from the process-wide FoggedOptimize.
#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/render_queue.h"

namespace orvix::engine {

// Connects the render queue to the shared FoggedOptimize by filling a table of functions and
// handing it over in one call. The lambdas capture nothing and fetch the instance when they are
// called, so installing the table does not itself create or touch that object. Each one passes its
// arguments straight on, and texture goes by reference, so a choice can also replace the caller's
// texture.
void InstallFoggedOptimize() {
  MaterialVariants variants;
  variants.chooseFogged = [](Skin2* material, TextureRef& texture) {
    return FoggedOptimize::instance().chooseFogged(material, texture);
  };
  variants.chooseProjectShadow = [](Skin2* material, TextureRef& texture) {
    return FoggedOptimize::instance().chooseProjectShadow(material, texture);
  };
  variants.chooseFoggedForOldSkin = [](orvix::glrender::IShader* shader,
                                       const TexMapGroupList& groups, TextureRef& texture) {
    return FoggedOptimize::instance().chooseFoggedForOldSkin(shader, groups, texture);
  };
  variants.chooseProjectShadowForOldSkin = [](orvix::glrender::IShader* shader,
                                              const TexMapGroupList& groups, TextureRef& texture) {
    return FoggedOptimize::instance().chooseProjectShadowForOldSkin(shader, groups, texture);
  };
  variants.defaultMaterial = [] { return FoggedOptimize::instance().defaultMaterial(); };
  variants.chooseOutline = [](Skin2* material) {
    return FoggedOptimize::instance().chooseOutline(material);
  };
  SetMaterialVariants(variants);
}

}  // namespace orvix::engine
