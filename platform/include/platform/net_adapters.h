#pragma once
// The machine's network interfaces with their hardware addresses, as the
// system lists them: one entry per interface that has a link-layer address.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Hardware types of the link layer (as the system numbers them).
inline constexpr uint16_t kHardwareEthernet = 1;
inline constexpr uint16_t kHardwareLoopback = 772;

struct NetAdapter {
  std::string name;
  uint32_t index = 0;  // the system's interface index
  uint16_t hardwareType = 0;
  bool wireless = false;  // a radio interface, though it may report Ethernet
  std::vector<uint8_t> address;
};

// A source of interface entries in any order; false when the list cannot be
// had.
using NetAdapterSource = std::function<bool(std::vector<NetAdapter>&)>;

// The interfaces in index order; false when the list cannot be had.
bool listNetAdapters(std::vector<NetAdapter>& adapters);

// Replaces the system's list (tests); an empty source restores it.
void setNetAdapterSource(NetAdapterSource source);

}  // namespace platform
