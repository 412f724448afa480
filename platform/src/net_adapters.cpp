// Network interfaces from the system's interface list: the link-layer
// entries give each interface's index, hardware type and address; an
// interface with a wireless folder in the system's device tree is a radio.
#include "platform/net_adapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// Any stat failure, including a denied permission, counts as absence.
bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool isWireless(const std::string& name) {
  const std::string folder = "/sys/class/net/" + name;
  return exists(folder + "/wireless") || exists(folder + "/phy80211");
}

bool systemAdapters(std::vector<NetAdapter>& adapters) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface is listed once per address, and some entries have no address at all. Keeping
    // only the packet family skips its IP entries and makes the cast below valid.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    NetAdapter adapter;
    adapter.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    adapter.index = static_cast<uint32_t>(link->sll_ifindex);
    adapter.hardwareType = link->sll_hatype;
    // The reported length can exceed the 8 bytes that sll_addr holds, so it is capped: a 6-byte
    // address stays whole, a 20-byte one is cut to 8.
    const size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
    adapter.address.assign(link->sll_addr, link->sll_addr + length);
    adapter.wireless = isWireless(adapter.name);
    adapters.push_back(std::move(adapter));
  }
  ::freeifaddrs(list);
  return true;
}

std::mutex& sourceLock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold sourceLock() while using the returned reference.
NetAdapterSource& replacement() {
  static NetAdapterSource source;
  return source;
}

}  // namespace

// An empty source brings back the system listing.
void setNetAdapterSource(NetAdapterSource source) {
  std::lock_guard<std::mutex> guard(sourceLock());
  replacement() = std::move(source);
}

bool listNetAdapters(std::vector<NetAdapter>& adapters) {
  NetAdapterSource source;
  {
    // The source is copied under the lock but called after its release, so it may itself call
    // setNetAdapterSource without deadlock.
    std::lock_guard<std::mutex> guard(sourceLock());
    source = replacement();
  }
  // Earlier contents are lost even when the listing then fails.
  adapters.clear();
  if (!(source ? source(adapters) : systemAdapters(adapters))) return false;
  std::stable_sort(adapters.begin(), adapters.end(),
                   [](const NetAdapter& a, const NetAdapter& b) { return a.index < b.index; });
  return true;
}

}  // namespace platform
