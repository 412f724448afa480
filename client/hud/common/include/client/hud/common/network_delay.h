#pragma once
// NetworkDelay: the process-wide record of the delays the client can
// measure: the round trip to the game server (the ping, from the server's
// delay check, message 1287), the round trip to the gateway (from the
// gateway's connect answer, message 82) and the server's own timings that
// come with the delay check. Each window holds one sample, so every new
// sample replaces the last and each average equals the last sample; a
// window position holds a sample or none (a real 0-ms ping is a sample).
// Main thread only.
#include <cstdint>
#include <functional>

namespace client::hud {

class NetworkDelay {
 public:
  // The millisecond tick the delays are measured against.
  using Tick = std::function<uint32_t()>;
  static constexpr int kWindow = 1;

  // The one object, made on first use.
  static NetworkDelay& Instance();

  // The tick source: the kernel's monotonic millisecond tick when empty.
  void setTick(Tick tick);

  // The handler of the delay check: 0 when taken; -1 for a null buffer or
  // a message of another length than 18 bytes (with an Error line), which
  // changes nothing.
  int32_t resiveCheckMessage(const uint8_t* message, uint32_t length);
  // The gateway's echo of the client's tick: the gateway delay.
  void onGatewayConnect(uint32_t echoedTick);
  // The average ping; 0 before the first delay check.
  int32_t getAverageDelay();

  uint32_t ping() const { return ping_; }
  uint32_t gatewayDelay() const { return gatewayDelay_; }
  uint32_t serverRoundTrip() const { return serverRoundTrip_[0]; }
  uint32_t serverFrame() const { return serverFrame_[0]; }
  uint32_t gatewayFrame() const { return gatewayFrame_[0]; }
  int32_t averageGatewayDelay() const { return averageGateway_; }
  int32_t averageServerRoundTrip() const { return averageServerRoundTrip_; }
  int32_t averageServerFrame() const { return averageServerFrame_; }
  int32_t averageGatewayFrame() const { return averageGatewayFrame_; }

  // Back to the state of a new process (tests).
  void resetForTest();

 private:
  NetworkDelay() = default;
  uint32_t now() const;
  void computeAverages();

  Tick tick_;
  uint32_t ping_ = 0;
  uint32_t gatewayDelay_ = 0;
  uint32_t pings_[kWindow] = {};
  bool pingPresent_[kWindow] = {};
  uint8_t pingIndex_ = 0;
  uint32_t gateways_[kWindow] = {};
  uint8_t gatewayIndex_ = 0;
  uint32_t serverRoundTrip_[kWindow] = {};
  uint32_t serverFrame_[kWindow] = {};
  uint32_t gatewayFrame_[kWindow] = {};
  int32_t averagePing_ = 0;
  int32_t averageGateway_ = 0;
  int32_t averageServerRoundTrip_ = 0;
  int32_t averageServerFrame_ = 0;
  int32_t averageGatewayFrame_ = 0;
  // Set at start and by every delay check; never cleared, so each read
  // of the average recomputes it (the gateway sample included).
  uint8_t changed_ = 1;
};

}  // namespace client::hud
