#pragma once
// What the character panel asks of the scripts and of the local player:
// a dotted global function called without arguments, and an "EXTRA"
// attribute of the local player as a whole number. Main thread only.
#include <cstdint>

namespace client::characters {
class CClientCharUser;
}

namespace client::dialogs::panel_script {

// The function at the dotted path, called with no arguments under the
// label; a missing function is logged by the script manager and skipped.
void callFunction(const char* label, const char* path);
// The attribute cut toward zero; 0 for one that is no finite 32-bit
// number.
int32_t extraValue(client::characters::CClientCharUser& user, const char* key);

}  // namespace client::dialogs::panel_script
