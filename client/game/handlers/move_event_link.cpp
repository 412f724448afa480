// The move-event registers' handler row and message sink.
#include "client/game/handlers/move_event_link.h"

#include "client/data/maps/move_event_triggers.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/net/client_net_io.h"

namespace cvgame::handlers {

// Joins the move-event registers to the network in both directions: incoming messages reach them
// through a target handler, and their own leave through connection. The sink holds a reference to
// connection, so UnlinkMoveEvents has to run before connection is destroyed.
void LinkMoveEvents(net::CClientNetIO& connection) {
  auto& registers = cvdata::PlayerMoveRegisterMgr::getInstance();
  setTargetHandler(
      Target::PlayerMoveRegisterMgr,
      [&registers](uint16_t, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
        return registers.onA2CClearNPC(message, length, info);
      });
  registers.setSink([&connection](const uint8_t* message, uint32_t length, int wrap) {
    connection.Send(message, length, wrap != 0);
  });
}

void UnlinkMoveEvents() {
  // With the slot empty, callTarget answers -1 for this target.
  setTargetHandler(Target::PlayerMoveRegisterMgr, nullptr);
  cvdata::PlayerMoveRegisterMgr::getInstance().setSink(nullptr);
}

}  // namespace cvgame::handlers
