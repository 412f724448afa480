// The message dispatcher: one bounds check, one load, one virtual call.
#include "orvix/netio/msg_dispatcher.h"

#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::netio {

bxNMsgDispatcher& bxNMsgDispatcher::instance() {
  static bxNMsgDispatcher dispatcher;
  return dispatcher;
}

bxNMsgProcedurer*& bxNMsgDispatcher::Register(uint16_t id, bxNMsgProcedurer* procedurer) {
  bxNMsgProcedurer*& slot = table_.at(id);
  slot = procedurer;
  return slot;
}

bool bxNMsgDispatcher::process(NetInfo* connection, const uint8_t* message, uint32_t* size) {
  if (!message || !size || (*size & kPackSizeMask) == 0) {
    orvix::kernel::LogError("[bxNMsgDispatcher::process] receive a empty packet.\n");
    return false;
  }
  // A one-byte message has no whole id: its missing high byte reads as 0.
  uint16_t id = message[0];
  if ((*size & kPackSizeMask) >= 2) id = static_cast<uint16_t>(message[0] | (message[1] << 8));
  if (bxNMsgProcedurer* procedurer = table_.get(id))
    return procedurer->process(connection, message, size);
  orvix::kernel::LogError("[bxNMsgDispatcher::process] the packet %d havn't register,source:%d\n",
                          id, connection ? connection->source : 0);
  return false;
}

}  // namespace orvix::netio
