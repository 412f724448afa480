#pragma once
// The scripts the world map calls: "WorldMap.showPlayerCurrentMap",
// "WorldMap.onMouseMove", "WorldMap.onClickCheck" and
// "LINK.moveToNPCAndContact". A missing table or function skips the call
// (with the manager's Error line); a call that raises is logged under the
// map's label and the map goes on. Main thread only.
#include <cstdint>

#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/widget.h"

namespace client::hud {

void CallShowPlayerCurrentMap(bool a, bool b);
void CallMouseMove(int32_t localX, int32_t localY, float worldX, float worldZ);
// The script's number for the event (2: the script consumed it); 0 when
// the script is missing, answers no number or fails, so the map handles
// the event itself.
int32_t CallClickCheck(const orvix::engine::GUIEvent& event);
void CallMoveToNpcAndContact(uint32_t npcId);

}  // namespace client::hud
