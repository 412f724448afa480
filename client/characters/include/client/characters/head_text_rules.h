#pragma once
// The rules of the head texts that others share: the NPC types whose names
// the display option never shows (only the mouse-over or the switch that
// shows every name does).
#include <cstdint>

namespace client::characters {

bool isHoverNamedNpcType(uint32_t npcType);

}  // namespace client::characters
