#pragma once
// The showing every pop-up menu shares: the dialog's own showing, then,
// when shown, it becomes the dialog manager's current pop-up (which hides
// the previous one), and when hidden there is none. So at most one pop-up
// menu is open, and a click that reaches no control closes it.
namespace orvix::engine {
class CDlgBase;
}

namespace client::hud {

void ShowAsPopup(orvix::engine::CDlgBase& dialog, bool show, bool withSound);

}  // namespace client::hud
