// The network interface list: index order, and the machine's own list.
#include "platform/net_adapters.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(NetAdapters, ListedInIndexOrderWhateverTheSourceOrder) {
  // The source applies to the whole process until it is replaced. It hands over indexes 7, 2 and
  // 5, so the names come out as a, b, c only if the list is sorted by index.
  setNetAdapterSource([](std::vector<NetAdapter>& out) {
    out = {{"c", 7, kHardwareEthernet, false, {1}},
           {"a", 2, kHardwareEthernet, false, {2}},
           {"b", 5, kHardwareLoopback, false, {}}};
    return true;
  });
  std::vector<NetAdapter> adapters(1);  // replaced, not appended to
  ASSERT_TRUE(listNetAdapters(adapters));
  ASSERT_EQ(adapters.size(), 3u);
  EXPECT_EQ(adapters[0].name, "a");
  EXPECT_EQ(adapters[1].name, "b");
  EXPECT_EQ(adapters[2].name, "c");

  setNetAdapterSource([](std::vector<NetAdapter>&) { return false; });
  EXPECT_FALSE(listNetAdapters(adapters));
  // Null drops the fake source, so the test of the machine's own list does not meet the failing
  // one.
  setNetAdapterSource(nullptr);
}

TEST(NetAdapters, TheMachinesOwnList) {
  std::vector<NetAdapter> adapters;
  ASSERT_TRUE(listNetAdapters(adapters));
  // Starts at 1 so that there is a previous entry to compare; an empty list passes.
  for (size_t i = 1; i < adapters.size(); ++i) EXPECT_LE(adapters[i - 1].index, adapters[i].index);
  for (const NetAdapter& adapter : adapters) {
    EXPECT_FALSE(adapter.name.empty());
    EXPECT_LE(adapter.address.size(), 8u);
    if (adapter.hardwareType == kHardwareLoopback) EXPECT_FALSE(adapter.wireless);
  }
}

}  // namespace
}  // namespace platform
