#pragma once
// The client's records that the item, crafting and buff scripts read, and
// their registration steps: "ItemInfoClient" and "ItemSetClient" (step 14,
// on the game-logic "ItemInfoBase" and "ItemSet"), and "BuffInfoClient"
// (step 24, on "BuffInfo", the data library's cvdata::BuffInfoClient).
// None has a constructor: scripts receive them.
#include "client/data/buff_info_client.h"

namespace cvbind {

void regItemSetLua();
void regBuffInfoLua();
// Puts both into their steps of the master registration, once.
bool installRecordClasses();

}  // namespace cvbind
