// The physical address of the first wired Ethernet interface, over fake
// interface lists and once over the machine's own.
#include "zephrin/mac_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "platform/net_adapters.h"
#include "support/capture_appender.h"

namespace zephrin {
namespace {

using platform::kHardwareEthernet;
using platform::kHardwareLoopback;
using platform::NetAdapter;

const NetAdapter kLoopback{"lo", 1, kHardwareLoopback, false, {0, 0, 0, 0, 0, 0}};
const NetAdapter kWired{"eth0", 2, kHardwareEthernet, false, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xEF}};
const NetAdapter kRadio{"wlan0", 3, kHardwareEthernet, true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};

class MacAddressTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::setNetAdapterSource(nullptr); }
  static void use(std::vector<NetAdapter> list) {
    platform::setNetAdapterSource([list](std::vector<NetAdapter>& out) {
      out = list;
      return true;
    });
  }
  orvix::test::CaptureAppender log_;
};

TEST_F(MacAddressTest, FakeLists) {
  NetAdapter radioFirst = kRadio, wiredSecond = kWired, eightBytes = kWired;
  radioFirst.index = 2;
  wiredSecond.index = 3;
  eightBytes.address = {1, 2, 3, 4, 5, 6, 7, 8};
  NetAdapter laterWired = kWired, earlierWired = kWired;
  laterWired.index = 9;
  laterWired.address = {9, 9, 9, 9, 9, 9};
  earlierWired.index = 4;
  earlierWired.address = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc};
  struct Case {
    const char* what;
    std::vector<NetAdapter> list;
    const char* text;  // empty: failure with the line
    const char* line;
  };
  const Case cases[] = {
      {"wired only", {kLoopback, kWired}, "00-1a-2b-3c-4d-ef", ""},
      {"wireless first", {kLoopback, radioFirst, wiredSecond}, "00-1a-2b-3c-4d-ef", ""},
      {"no Ethernet",
       {kLoopback},
       "",
       "[GetFirstEthernetPhysicalAddress]: no physical address found. \r\n"},
      {"radio only",
       {kRadio},
       "",
       "[GetFirstEthernetPhysicalAddress]: no physical address found. \r\n"},
      {"eight bytes",
       {eightBytes, wiredSecond},
       "",
       "[GetFirstEthernetPhysicalAddress]: unsupported mac address. \r\n"},
      {"out of index order", {laterWired, kLoopback, earlierWired}, "12-34-56-78-9a-bc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    use(c.list);
    log_.clear();
    char text[20];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(GetFirstEthernetPhysicalAddress(text, sizeof text), *c.text != 0);
    EXPECT_EQ(std::string(text), c.text);
    EXPECT_EQ(text[19], 0);  // the whole buffer was zeroed
    if (*c.line)
      EXPECT_EQ(log_.messages(), std::vector<std::string>{c.line});
    else
      EXPECT_TRUE(log_.lines().empty());
  }
}

TEST_F(MacAddressTest, BufferTooSmallAndListUnavailable) {
  use({kWired});
  char text[18];
  std::memset(text, '#', sizeof text);
  EXPECT_FALSE(GetFirstEthernetPhysicalAddress(text, 17));
  EXPECT_EQ(text[0], '#');
  EXPECT_TRUE(GetFirstEthernetPhysicalAddress(text, 18));
  EXPECT_EQ(std::string(text), "00-1a-2b-3c-4d-ef");
  platform::setNetAdapterSource([](std::vector<NetAdapter>&) { return false; });
  EXPECT_FALSE(GetFirstEthernetPhysicalAddress(text, 18));
  EXPECT_FALSE(GetFirstEthernetPhysicalAddress(nullptr, 18));
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[GetFirstEthernetPhysicalAddress]: sMac size(17) incorrect. \r\n",
                "[GetFirstEthernetPhysicalAddress]: no physical address found. \r\n",
                "[GetFirstEthernetPhysicalAddress]: sMac size(18) incorrect. \r\n"}));
}

TEST_F(MacAddressTest, TheMachineGivesAnAddressOrTheNotFoundLine) {
  char text[18];
  if (GetFirstEthernetPhysicalAddress(text, sizeof text)) {
    EXPECT_TRUE(std::regex_match(text, std::regex("([0-9a-f]{2}-){5}[0-9a-f]{2}"))) << text;
    EXPECT_TRUE(log_.lines().empty());  // the address is never logged
  } else {
    EXPECT_EQ(log_.messages(),
              std::vector<std::string>{
                  "[GetFirstEthernetPhysicalAddress]: no physical address found. \r\n"});
  }
}

}  // namespace
}  // namespace zephrin
