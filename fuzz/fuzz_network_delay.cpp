// The network delays' delay check on any bytes and length. The first byte
// chooses a null buffer (bit 0) and whether the message takes the id 1287
// (bit 1), the next four give the clock's tick, the rest is the message.
// Oracle: the check is taken (0) exactly for a buffer of 18 bytes with
// the id 1287; then the ping is the tick minus the echoed tick and the
// samples equal the decoder's fields; a refusal changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/game/messages/network_delay_messages.h"
#include "client/hud/common/network_delay.h"
#include "quiet_log.h"

namespace {

struct Seen {
  uint32_t ping, roundTrip, serverFrame, gatewayFrame, gateway;
  int32_t average;
  bool operator==(const Seen&) const = default;
};

Seen seen(client::hud::NetworkDelay& delay) {
  return {delay.ping(),         delay.serverRoundTrip(), delay.serverFrame(),
          delay.gatewayFrame(), delay.gatewayDelay(),    delay.getAverageDelay()};
}

uint32_t now = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    silenceLogForFuzzing();
    client::hud::NetworkDelay::Instance().setTick([] { return now; });
    return true;
  }();
  (void)quiet;
  if (size < 5) return 0;
  const bool nullBuffer = (data[0] & 1) != 0;
  const bool ownId = (data[0] & 2) != 0;
  std::memcpy(&now, data + 1, sizeof now);
  std::vector<uint8_t> message(data + 5, data + size);
  if (ownId && message.size() >= 2) {
    message[0] = cvgame::msg::kNetworkDelayCheck & 0xFF;
    message[1] = cvgame::msg::kNetworkDelayCheck >> 8;
  }
  client::hud::NetworkDelay& delay = client::hud::NetworkDelay::Instance();
  const Seen before = seen(delay);
  const uint8_t* buffer = nullBuffer || message.empty() ? nullptr : message.data();
  const auto length = static_cast<uint32_t>(message.size());
  const int32_t result = delay.resiveCheckMessage(buffer, length);
  const bool wanted = buffer != nullptr && length == 18 && message[0] == 0x07 && message[1] == 0x05;
  if (result != (wanted ? 0 : -1)) std::abort();
  if (!wanted) {
    if (!(seen(delay) == before)) std::abort();
    return 0;
  }
  cvgame::msg::NetworkDelayCheck check;
  if (cvgame::msg::decode(message.data(), length, check) != 18) std::abort();
  if (delay.ping() != now - check.tick || delay.serverRoundTrip() != check.serverRoundTrip ||
      delay.serverFrame() != check.serverFrame || delay.gatewayFrame() != check.gatewayFrame ||
      delay.getAverageDelay() != static_cast<int32_t>(now - check.tick))
    std::abort();
  return 0;
}
