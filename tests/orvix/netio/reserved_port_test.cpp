// The tests' listening ports: a reserved port stays the test's while it is
// held (no other socket can bind it, connects to it are refused), and a
// model's listening socket still binds it.
#include <gtest/gtest.h>

#include "raw_client.h"
#include "select/net_tcp_select.h"
#include "test_addresses.h"

namespace {

using orvix::test::kLoopback;

TEST(ReservedPort, NobodyButAModelTakesIt) {
  orvix::test::ReservedPort reserved;
  ASSERT_NE(reserved.port(), 0);
  platform::Socket other = platform::createTcpSocket();
  EXPECT_FALSE(platform::bindSocket(other, kLoopback, reserved.port()));
  platform::closeSocket(other);
  EXPECT_FALSE(orvix::test::RawClient(reserved.port()).connected());

  orvix::netio::NetTCPSelect model;
  ASSERT_TRUE(model.createMsgQueue(4096, 1u << 20));
  ASSERT_TRUE(model.listen("127.0.0.1", reserved.port(), 5));
  EXPECT_TRUE(orvix::test::RawClient(reserved.port()).connected());
}

}  // namespace
