// The post effects' class-table entries, queue factory and script step.
#include "orvix/engine/effects/post_effect_classes.h"

#include <memory>

#include "orvix/engine/effects/post_effect_bloom.h"
#include "orvix/engine/effects/post_effect_depth.h"
#include "orvix/engine/effects/post_effect_filters.h"
#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/effects/post_effect_tuning.h"
#include "orvix/engine/effects/post_effect_volumn_light.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/view_scripts.h"

namespace orvix::engine {

// Makes the post effects known to the engine: one function fills the class table, the other
// installs the queue factory and the script step. Neither calls the other, so a start-up that
// wants both must call both. The twelve classes share the attribute table of q5Object, so their
// entries differ only in name and type.
void registerPostEffectClasses() {
  auto* table = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
  setEngineClass<PostEffectBloom>("PostEffectBloom", table);
  setEngineClass<PostEffectVolumnLight>("PostEffectVolumnLight", table);
  setEngineClass<PostEffectGray>("PostEffectGray", table);
  setEngineClass<PostEffectEmboss>("PostEffectEmboss", table);
  setEngineClass<PostEffectMosaic>("PostEffectMosaic", table);
  setEngineClass<PostEffectSmooth>("PostEffectSmooth", table);
  setEngineClass<PostEffectSharpen>("PostEffectSharpen", table);
  setEngineClass<PostEffectWaterColor>("PostEffectWaterColor", table);
  setEngineClass<PostEffectInvertColor>("PostEffectInvertColor", table);
  setEngineClass<PostEffectDoF>("PostEffectDoF", table);
  setEngineClass<PostEffectHDR>("PostEffectHDR", table);
  setEngineClass<PostEffectSSAO>("PostEffectSSAO", table);
}

void InstallPostEffects() {
  // The initialiser of the static runs once, even with several threads arriving together. Later
  // calls do nothing and so do not overwrite a factory or step set in between.
  static const bool installed = [] {
    SetPostEffectQueueFactory(
        [] { return std::unique_ptr<PostEffectQueueBase>(std::make_unique<PostEffectQueue>()); });
    // The lambda only fits the step's signature; the Lua state it receives is not used.
    SetEngineScriptStep(EngineScriptStep::kPostEffects,
                        [](lua_State*) { registerPostEffectFunctions(); });
    return true;
  }();
  (void)installed;
}

}  // namespace orvix::engine
