/*
 * Drives both no-wait calls over one connected pair: a receive with nothing sent, a receive after
 * three bytes, then sends repeated until the peer, which reads nothing, leaves no room.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sockets.h"
#include "socket_pair.h"

namespace {

using namespace platform;

// A blocking socket still answers at once: nothing to read, or no room left.
TEST(SocketsNoWait, NeverBlockABlockingSocket) {
  SocketPair pair;
  char buffer[16];
  EXPECT_EQ(receiveNoWait(pair.near, buffer, sizeof buffer), -1);
  EXPECT_EQ(lastSocketError(), SocketWouldBlock);
  ASSERT_EQ(sendBytes(pair.far, "abc", 3), 3);
  long got = -1;
  // Tries again because sent bytes may take a moment to reach the other end.
  for (int i = 0; i < 1000 && got < 0; ++i) got = receiveNoWait(pair.near, buffer, sizeof buffer);
  EXPECT_EQ(got, 3);

  setSendBufferSize(pair.near, 4096);
  std::vector<uint8_t> bytes(1 << 16, 7);
  SocketSlice slices[2] = {{bytes.data(), 10}, {bytes.data() + 10, bytes.size() - 10}};
  long total = 0;
  for (;;) {
    long n = sendSlicesNoWait(pair.near, slices, 2);
    if (n < 0) break;
    total += n;
    // Bounds the loop at 64 MiB should sends keep succeeding.
    ASSERT_LT(total, 64L << 20) << "the peer's buffer never filled";
  }
  EXPECT_EQ(lastSocketError(), SocketWouldBlock);
  EXPECT_GT(total, 0);
}

}  // namespace
