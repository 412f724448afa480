#pragma once
// Joins the move-event registers of the maps to the connection: the
// server's GMA2C_PLAYER_MOVE_CLEAR_NPC (1402) reaches the registers, and
// the registers' move-event messages (1359) leave through the connection,
// wrapped for the world. The game object links them once at start-up and
// unlinks them when it goes.
namespace cvgame::net {
class CClientNetIO;
}

namespace cvgame::handlers {

void LinkMoveEvents(net::CClientNetIO& connection);
void UnlinkMoveEvents();

}  // namespace cvgame::handlers
