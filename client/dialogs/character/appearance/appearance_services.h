#pragma once
// The appearance dialog's services in force.
#include "client/dialogs/character/appearance_dialog.h"

namespace client::dialogs {

const AppearanceServices& InstalledAppearanceServices();

}  // namespace client::dialogs
