// The effects manager's part of the engine start-up: the view's frame
// update and teardown, the dynamic transform node's collision effect, the
// engine's script registration and the player avatars' battle state reach
// the effects through their points.
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/post_effect_classes.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"

namespace orvix::engine {

void InstallEffectsStartHooks() {
  static const bool installed = [] {
    GetViewFrameHooks().effectsUpdate = [](float interval) { SEMgr::instance().update(interval); };
    SetTeardownStep(TeardownStep::kEffects, [] {
      SEMgr::instance().clear();
      // Before the collision library can close.
      Nparticlesys::releaseSharedRay();
    });
    SetEngineScriptStep(EngineScriptStep::kEffects, &SEMgr::registerScript);
    NtransdynaHooks hooks = GetNtransdynaHooks();
    hooks.insertEffect = [](const orvix::utils::AutoRef<Node>& effect, const Matrix44& placement,
                            float duration) {
      SEMgr::instance().insertEffect(effect.get(), &placement, duration, nullptr, nullptr, 0.0f);
    };
    SetNtransdynaHooks(hooks);
    CharacterPlayer::setBattleModeWalk(&setBattleMode);
    InstallPostEffects();
    return true;
  }();
  (void)installed;
}

}  // namespace orvix::engine
