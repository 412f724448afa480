// The receive framing: cuts the bytes of a connection into packets and
// queues each one as a message record.
#include <cstring>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::netio {

using orvix::kernel::LogError;

// Takes n bytes just read at the connection's write position, queues each whole packet found in
// the buffer and keeps an unfinished one for the next call. A packet is a 4-byte header, whose
// masked bits give the payload length, followed by the payload. False tells the caller that
// framing stopped.
bool NetTCP::combineLogicMessage(NetTCP* transport, NetInfo* info, int32_t n) {
  uint32_t held = static_cast<uint32_t>(info->recvWritePos - info->recvBuffer);
  // The sign test comes first because a negative n would turn into a huge number in the casts that
  // follow.
  if (n <= 0 || static_cast<uint32_t>(n) > kMaxPackSize ||
      static_cast<uint32_t>(n) > kRecvBufferSize - held) {
    LogError("[NetTCP::combineLogicMessage]: ALERT: nRecvSize = %d invalid !\r\n", n);
    transport->closeNetInfo(info->handle);
    return false;
  }
  if (!transport->msgQueue()) {
    LogError("[NetTCP::combineLogicMessage]MsgQueue = NULL.\r\n");
    transport->closeNetInfo(info->handle);
    return false;
  }
  info->recvWritePos += n;
  held += static_cast<uint32_t>(n);
  uint8_t* start = info->recvBuffer;
  while (held >= 4) {
    uint32_t header;
    // Packets of odd length leave the next header unaligned, so it is copied out rather than read
    // through a pointer.
    std::memcpy(&header, start, 4);
    // The size counts the header too: a payload length of 10 gives 14, and the next packet starts
    // 14 bytes on.
    uint32_t size = (header & kPackSizeMask) + 4;
    if (size > transport->maxPackSize()) {
      LogError("[NetTCP::combineLogicMessage]package size = %d (MaxSize=%d).\r\n",
               static_cast<int>(size), static_cast<int>(transport->maxPackSize()));
      info->recvWritePos = info->recvBuffer;
      return false;
    }
    if (size == 4) {
      LogError("[NetTCP::combineLogicMessage]package size = %d (pHead->_nPackSize = 0).\r\n",
               static_cast<int>(size));
      transport->closeNetInfo(info->handle);
      return false;
    }
    if (held < size) break;
    info->recvPackets += 1;
    info->recvBytes += size;
    info->lastRecvTick = orvix::kernel::GetTickMs();
    if (!transport->queuePacket(info->handle, header, start + 4)) {
      // The owner is not keeping up: drop the connection rather than grow
      // without end or lose a message silently.
      LogError("[NetTCP::combineLogicMessage]message queue full, connection closed.\r\n");
      info->recvWritePos = info->recvBuffer;
      transport->closeNetInfo(info->handle);
      return false;
    }
    start += size;
    held -= size;
  }
  // The rest may overlap its new place, which memmove allows. With 100 bytes held and packets of
  // 40 and 50, the last 10 move to the front.
  if (start != info->recvBuffer) std::memmove(info->recvBuffer, start, held);
  info->recvWritePos = info->recvBuffer + held;
  return true;
}

}  // namespace orvix::netio
