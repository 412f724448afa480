// The scene's shared render resources in the main view's frame: the dynamic
// shadow maps, the environment map, the material variants and the
// highlight's glow materials, each in its collect, preparation and draw
// step, and their release by View::clear.
#include "orvix/engine/dynamic_shadow_maps.h"
#include "orvix/engine/environment_map.h"
#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view.h"

namespace orvix::engine {

void InstallSharedRenderSteps() {
  InstallDynamicShadowMaps();
  InstallFoggedOptimize();
  ViewFrameHooks& hooks = GetViewFrameHooks();
  hooks.environmentCollect = [](View&, Camera&) { EnvironmentMap::instance().collect(); };
  hooks.environmentDraw = [](View& view) { EnvironmentMap::instance().draw(view.getDevice()); };
  hooks.foggedOptimizeCheck = [](orvix::glrender::IRenderDevice*) {
    FoggedOptimize::instance().checkInited();
  };
  hooks.createGlowMaterials = [](orvix::glrender::IRenderDevice*) {
    DefaultHilightCallback::instance().createGlowMaterials();
  };
  SetTeardownStep(TeardownStep::kShadowEnvironmentVariants, [] {
    DynamicShadowMaps::instance().clear();
    EnvironmentMap::instance().clear();
    FoggedOptimize::instance().clear();
  });
  SetTeardownStep(TeardownStep::kHighlightMaterials,
                  [] { DefaultHilightCallback::instance().releaseGlowMaterials(); });
}

}  // namespace orvix::engine
