#pragma once
// How many items one take-out from a container record moves: what it
// holds, at most one stack of the kept kind.
#include <cstdint>

#include "zephrin/item.h"

namespace client::dialogs {

// 0 when the record holds nothing, or when the item table does not know
// the kept kind or gives it no stack size (an Error line naming the caller
// and the slot): a move request of count 0 would move the container itself.
uint16_t ContainerTakeOutCount(const zephrin::Item& container, const char* caller, uint8_t slot);

}  // namespace client::dialogs
