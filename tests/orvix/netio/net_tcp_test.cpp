// The transport base: socket-error report, addresses, connection creation.
#include <gtest/gtest.h>

#include "framing_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::netio::NetTCP;

TEST(SocketError, NamedUnknownAndSilentCodes) {
  struct Case {
    int code;
    const char* line;  // null: nothing logged
  };
  const Case cases[] = {
      {10054, "[op] Socket Error:WSAECONNRESET.\r\n"},
      {64, "[op] Socket Error:ERROR_NETNAME_DELETED.\r\n"},
      {10093, "[op] Socket Error:WSANOTINITIALISED.\r\n"},
      {12345, "[op] Unkown error. nError = 12345\r\n"},
      {1236, nullptr},
  };
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    EXPECT_EQ(NetTCP::socketError("[op]", c.code), c.code);
    std::vector<std::string> expected;
    if (c.line) expected.push_back(c.line);
    EXPECT_EQ(log.messages(), expected) << c.code;
  }
  orvix::test::CaptureAppender log;
  EXPECT_EQ(NetTCP::socketError(nullptr, 5), 0);
  EXPECT_TRUE(log.contains("[NetTCP::socketError]: Invalid params.\r\n"));
}

TEST(SocketError, ErrnoMapsToTheEngineNumbers) {
  EXPECT_EQ(platform::socketErrorFromErrno(ECONNRESET), 10054);
  EXPECT_EQ(platform::socketErrorFromErrno(ECONNREFUSED), 10061);
  EXPECT_EQ(platform::socketErrorFromErrno(EAGAIN), 10035);
  EXPECT_EQ(platform::socketErrorFromErrno(EINPROGRESS), 10035);
  EXPECT_EQ(platform::socketErrorFromErrno(EPIPE), 10054);
  EXPECT_EQ(platform::socketErrorFromErrno(0), 0);
}

TEST(Addresses, PrivateRangesAndText) {
  EXPECT_TRUE(NetTCP::isPrivateAddress(0xAC1FFFFF));   // 172.31.255.255
  EXPECT_FALSE(NetTCP::isPrivateAddress(0xAC200000));  // 172.32.0.0
  EXPECT_FALSE(NetTCP::isPrivateAddress(0x0B000000));  // 11.0.0.0
  EXPECT_TRUE(NetTCP::isPrivateAddress(0x0A000000));
  EXPECT_TRUE(NetTCP::isPrivateAddress(0xC0A8FFFF));
  std::string text;
  NetTCP::addrToString(0x7F000001, &text);
  EXPECT_EQ(text, "127.0.0.1");
  EXPECT_EQ(NetTCP::getAddrByName("127.0.0.1"), 0x7F000001u);
  orvix::test::CaptureAppender log;
  EXPECT_EQ(NetTCP::getAddrByName("no-such-host.invalid"), 0u);
  EXPECT_TRUE(
      log.contains("[NetTCP::getAddrByName]: Can't parse the name<no-such-host.invalid>.\r\n"));
  EXPECT_EQ(NetTCP::getAddrByName(nullptr), 0u);
  EXPECT_TRUE(log.contains("[NetTCP::getAddrByName]: Invalid params.\r\n"));
}

// The machine's own addresses, or the line that says there are none (a
// container may have a name that does not resolve).
TEST(Addresses, HostAddressesOrTheirLine) {
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  std::list<uint32_t> addresses{1, 2, 3};
  NetTCP::getHostIP(addresses);
  if (addresses.empty())
    EXPECT_TRUE(
        log.contains("[NetTCP::getHostIP]: You have no IP.Maybe you are not on internet or "
                     "you are behind a firewall,or not in a LAN.\r\n"));
  else
    EXPECT_TRUE(log.lines().empty());
  for (uint32_t address : addresses) EXPECT_NE(address, 0u);
}

TEST(NetTCPBase, UnsupportedOperationsThrowTheTransport) {
  orvix::test::FramingTransport transport;
  NetTCP* base = &transport;
  try {
    base->connect("127.0.0.1", 1);
    FAIL();
  } catch (NetTCP* thrown) {
    EXPECT_EQ(thrown, base);
  }
  EXPECT_TRUE(base->acceptsId(7));
  base->setIdFilter(5);
  EXPECT_FALSE(base->acceptsId(7));
  EXPECT_TRUE(base->acceptsId(5));
  EXPECT_EQ(base->createNetInfo(nullptr, 0), orvix::kernel::bxMPID{});  // the base keeps no records
  orvix::test::CaptureAppender log;
  EXPECT_EQ(base->createNetInfo(nullptr, 5000), orvix::kernel::bxMPID{});
  EXPECT_TRUE(log.contains("[NetTCP::createNetInfo]: nPort is not 0, so sIP can not be NULL.\r\n"));
}

}  // namespace
