// The effects manager's part of the engine start-up: the view's frame
// update and teardown, the dynamic transform node's collision effect and
// the engine's script registration reach it through their points.
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"

namespace orvix::engine {

void InstallEffectsStartHooks() {
  static const bool installed = [] {
    GetViewFrameHooks().effectsUpdate = [](float interval) { SEMgr::instance().update(interval); };
    SetTeardownStep(TeardownStep::kEffects, [] { SEMgr::instance().clear(); });
    SetEngineScriptStep(EngineScriptStep::kEffects, &SEMgr::registerScript);
    NtransdynaHooks hooks = GetNtransdynaHooks();
    hooks.insertEffect = [](const orvix::utils::AutoRef<Node>& effect, const Matrix44& placement,
                            float duration) {
      SEMgr::instance().insertEffect(effect.get(), &placement, duration, nullptr, nullptr, 0.0f);
    };
    SetNtransdynaHooks(hooks);
    return true;
  }();
  (void)installed;
}

}  // namespace orvix::engine
