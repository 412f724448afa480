#pragma once
// The game hint joined to its callers: the string table's hint outputs
// and the main view's three hint hooks. The object must outlive what it
// is installed in, or be taken out first. Main thread only.
#include "client/hud/hints/game_hint.h"
#include "client/view/view_services.h"

namespace client::hud {

// The string table's "gameHint" output goes to CGameHint::AddHint and its
// "centralHint" output to CGameHint::AddCentralHint.
void InstallGameHintOutputs(CGameHint& hints);
// Both outputs empty again (their texts are dropped).
void RemoveGameHintOutputs();

// The view's hintUpdate (each frame), getHintLines and setHintLines (on a
// resize) answered by the object.
void InstallGameHintViewHooks(CGameHint& hints, client::view::ViewServices& services);

}  // namespace client::hud
