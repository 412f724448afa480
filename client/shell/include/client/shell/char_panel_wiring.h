#pragma once
// The character panel's ties to the client: the shell's views (the
// turning preview of a character in a dialog's control, made from the
// character preview and the local player or the player shown), the
// neighbour part of the panel's HP and MP refresh and the item functions'
// refresh of the player's HP and MP. Main thread only.
#include <memory>

#include "client/game/shell_views.h"

namespace client::shell {

// The preview of the character in the control's own view; null when the
// control is no node container or the character is null.
std::unique_ptr<cvgame::CharPreviewView> MakeDialogCharPreview(
    orvix::engine::Widget* control, client::characters::CClientCharBase* character);

// The shell's views for the game world and the dialogs.
cvgame::ShellViews ClientShellViews();

// The panel's neighbour part and item function answer.
void WireCharacterPanel();

}  // namespace client::shell
