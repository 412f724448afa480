#pragma once
// The engine's key codes and the platform's virtual keys: two 256-entry
// tables, every entry without a key 0.
#include <cstdint>

namespace orvix::glrender {

// Fills both tables; done once, later calls change nothing. The lookups
// build them themselves when needed.
void BuildKeyTables();
// The engine key of a virtual key; 0 for none or one outside the table.
uint32_t KeyFromVirtualKey(uint32_t virtualKey);
// The virtual key of an engine key; 0 for none or one outside the table.
uint32_t VirtualKeyFromKey(uint32_t key);

}  // namespace orvix::glrender
