#pragma once
// The disenchant dialog's services as calls: the installed function, else
// the running client's.
#include <cstdint>

namespace client::dialogs::disenchant_calls {

void Send(const uint8_t* bytes, uint32_t length);
// The local player's state; -1 without one.
int32_t UserState();
void ShowBox(const char* key);

}  // namespace client::dialogs::disenchant_calls
