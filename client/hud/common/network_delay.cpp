// The measured delays of the connection.
#include "client/hud/common/network_delay.h"

#include <utility>

#include "client/game/messages/network_delay_messages.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// Keeps the latest kWindow delay measurements in ring buffers and averages them on request. A
// check message stores its ping, frame and round-trip values together under one index, while
// gateway delays advance an index of their own. getAverageDelay works out the averages once a
// check message has arrived and returns the one for the ping.
uint8_t advanced(uint8_t index) {
  return static_cast<uint8_t>(index + 1 >= NetworkDelay::kWindow ? 0 : index + 1);
}

int32_t averageOf(int64_t sum, int32_t count) { return static_cast<int32_t>(sum / count); }

}  // namespace

NetworkDelay& NetworkDelay::Instance() {
  static NetworkDelay delay;
  return delay;
}

void NetworkDelay::setTick(Tick tick) { tick_ = std::move(tick); }

uint32_t NetworkDelay::now() const { return tick_ ? tick_() : orvix::kernel::GetTickMs(); }

// Returns 0 when the measurement is stored and -1 when the message is refused, in which case no
// field has changed.
int32_t NetworkDelay::resiveCheckMessage(const uint8_t* message, uint32_t length) {
  if (length != cvgame::msg::NetworkDelayCheck::kLength) {
    orvix::kernel::LogError("[NetworkDelay::resiveCheckMessage] Message Length Error!\r\n");
    return -1;
  }
  if (message == nullptr) return -1;
  cvgame::msg::NetworkDelayCheck check;
  if (cvgame::msg::decode(message, length, check) < 0) return -1;
  // The unsigned subtraction stays right when the millisecond counter wraps: sent at 0xFFFFFFF0
  // and received at 0x10 gives 32.
  ping_ = now() - check.tick;
  pings_[pingIndex_] = ping_;
  pingPresent_[pingIndex_] = true;
  serverFrame_[pingIndex_] = check.serverFrame;
  gatewayFrame_[pingIndex_] = check.gatewayFrame;
  serverRoundTrip_[pingIndex_] = check.serverRoundTrip;
  pingIndex_ = advanced(pingIndex_);
  changed_ = 1;
  return 0;
}

void NetworkDelay::onGatewayConnect(uint32_t echoedTick) {
  gatewayDelay_ = now() - echoedTick;
  gateways_[gatewayIndex_] = gatewayDelay_;
  gatewayIndex_ = advanced(gatewayIndex_);
}

void NetworkDelay::computeAverages() {
  int64_t ping = 0, gateway = 0, roundTrip = 0, serverFrame = 0, gatewayFrame = 0;
  int32_t count = 0;
  // Slots fill from 0 upwards, so the first one without a ping ends the filled part. Once the ring
  // is full all slots count, and their order does not matter for a mean.
  for (int i = 0; i < kWindow && pingPresent_[i]; ++i, ++count) {
    ping += static_cast<int32_t>(pings_[i]);
    gateway += static_cast<int32_t>(gateways_[i]);
    roundTrip += static_cast<int32_t>(serverRoundTrip_[i]);
    serverFrame += static_cast<int32_t>(serverFrame_[i]);
    gatewayFrame += static_cast<int32_t>(gatewayFrame_[i]);
  }
  // Nothing measured yet: the averages keep their values, and the division by zero is avoided.
  if (count == 0) return;
  averagePing_ = averageOf(ping, count);
  averageGateway_ = averageOf(gateway, count);
  averageServerRoundTrip_ = averageOf(roundTrip, count);
  averageServerFrame_ = averageOf(serverFrame, count);
  averageGatewayFrame_ = averageOf(gatewayFrame, count);
}

int32_t NetworkDelay::getAverageDelay() {
  if (changed_ != 0) computeAverages();
  return averagePing_;
}

void NetworkDelay::resetForTest() {
  // The time source is set aside because assigning a fresh object would replace it too.
  Tick tick = std::move(tick_);
  *this = NetworkDelay();
  tick_ = std::move(tick);
}

}  // namespace client::hud
