#pragma once
// The effects manager in the client: its start-up hooks in the engine, the
// effect table's manager point (the table's names for the manager's
// operations: "AddAttach" is AddEffectToBone, "SetArriveEffect" the hit
// effect, "SetEffectMatrix" the transform, "SetEffectLife" the lifetime),
// and the view's effects step, which gives the manager its root group and
// a sound callback that plays a named sound at a position. The game's
// effects point takes "SEMgr" "setEffectGroup" (the running game's effect
// group becomes the root) and "reset" (every effect goes, the view's root
// is the root again); a display figure's look change moves the effects on
// the old model's bones to the new model. Main thread only.
namespace client::view {
struct ViewServices;
}

namespace cvdata {
class EffectManager;
}

namespace client::shell {

// The manager as the effect table sees it (one process-wide object).
cvdata::EffectManager& ClientEffectManager();

// Installs the engine hooks and the table's point, and fills the view's
// effects step. Calling it again changes nothing but the view's step.
void WireEffects(client::view::ViewServices& services);

}  // namespace client::shell
