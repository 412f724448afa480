// The wire form of the server's delay check.
#include "client/game/messages/network_delay_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the delay check as four 32-bit words, 16 bytes after the id, in the same order
// both ways. The shared decode and encode handle the id, and reencodeNetworkDelay runs both
// through a list of one message.
bool NetworkDelayCheck::read(MessageReader& r) {
  return r.u32(tick) && r.u32(serverRoundTrip) && r.u32(serverFrame) && r.u32(gatewayFrame);
}
void NetworkDelayCheck::write(MessageWriter& w) const {
  w.u32(tick);
  w.u32(serverRoundTrip);
  w.u32(serverFrame);
  w.u32(gatewayFrame);
}

bool reencodeNetworkDelay(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known) {
  return MessageList<NetworkDelayCheck>::reencode(id, data, length, out, read, known);
}

template int decode<NetworkDelayCheck>(const uint8_t*, uint32_t, NetworkDelayCheck&);
template void encode<NetworkDelayCheck>(const NetworkDelayCheck&, Bytes&);

}  // namespace cvgame::msg
