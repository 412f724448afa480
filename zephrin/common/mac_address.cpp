// The first wired Ethernet interface's address. Interfaces are taken in
// index order; wireless interfaces report the Ethernet hardware type on
// this system too, and are skipped.
#include "zephrin/mac_address.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "platform/net_adapters.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;

constexpr int kMacTextSize = 18;
constexpr size_t kMacLength = 6;

const platform::NetAdapter* firstWiredEthernet(const std::vector<platform::NetAdapter>& list) {
  for (const platform::NetAdapter& adapter : list)
    if (adapter.hardwareType == platform::kHardwareEthernet && !adapter.wireless) return &adapter;
  return nullptr;
}

}  // namespace

bool GetFirstEthernetPhysicalAddress(char* destination, int size) {
  if (destination == nullptr || size < kMacTextSize) {
    LogError("[GetFirstEthernetPhysicalAddress]: sMac size(%d) incorrect. \r\n", size);
    return false;
  }
  std::memset(destination, 0, static_cast<size_t>(size));
  std::vector<platform::NetAdapter> adapters;
  const platform::NetAdapter* wired =
      platform::listNetAdapters(adapters) ? firstWiredEthernet(adapters) : nullptr;
  if (wired == nullptr) {
    LogError("[GetFirstEthernetPhysicalAddress]: no physical address found. \r\n");
    return false;
  }
  if (wired->address.size() != kMacLength) {
    LogError("[GetFirstEthernetPhysicalAddress]: unsupported mac address. \r\n");
    return false;
  }
  const std::vector<uint8_t>& a = wired->address;
  std::snprintf(destination, kMacTextSize, "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", a[0], a[1], a[2], a[3],
                a[4], a[5]);
  return true;
}

}  // namespace zephrin
