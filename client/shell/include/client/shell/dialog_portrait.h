#pragma once
// The shell's portrait for the dialogs: a CPortrait3d on a control's own
// 3D view. Main thread only.
#include <memory>

#include "client/game/shell_views.h"

namespace client::shell {

// The portrait attached to the control; null when the control has no
// node container of its own.
std::unique_ptr<cvgame::CharPortraitView> MakeDialogPortrait(orvix::engine::Widget* control);

}  // namespace client::shell
