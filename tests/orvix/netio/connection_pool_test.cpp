/*
 * Runs ConnectionPool against an HttpPeer on the loopback address: require hands out a socket, and
 * release takes it back with an error code, where 0 keeps it for the next caller. establishedCount
 * adds up the connections made, while openCount tells how many a site still has. Tests that
 * connect build their own pool, but the limit per site is the global g_connectionCountPerSite, so
 * a test that changes it must set it back to 2.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "http_peer.h"
#include "orvix/netio/connection_pool.h"
#include "platform/clock.h"
#include "test_addresses.h"

namespace orvix::netio {
namespace {
using orvix::test::kLoopback;

TEST(ConnectionPool, CleanReleaseIsReusedWithoutNewConnection) {
  test::HttpPeer peer;
  ConnectionPool pool;
  platform::Socket first = pool.require(kLoopback, peer.port(), "127.0.0.1");
  ASSERT_NE(first, platform::InvalidSocket);
  EXPECT_EQ(pool.inUseCount(), 1u);
  pool.release(first, 0);
  EXPECT_EQ(pool.inUseCount(), 0u);
  EXPECT_EQ(pool.require(kLoopback, peer.port(), "127.0.0.1"), first);
  EXPECT_EQ(pool.establishedCount(), 1u);
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 1u);
  pool.release(first, 0);
}

TEST(ConnectionPool, FullSiteWaitsAndReceivesTheReturnedSocket) {
  test::HttpPeer peer;
  ConnectionPool pool;
  platform::Socket a = pool.require(kLoopback, peer.port(), "127.0.0.1");
  platform::Socket b = pool.require(kLoopback, peer.port(), "127.0.0.1");
  ASSERT_NE(a, platform::InvalidSocket);
  ASSERT_NE(b, platform::InvalidSocket);
  std::atomic<platform::Socket> third{platform::InvalidSocket};
  std::thread waiter([&] { third = pool.require(kLoopback, peer.port(), "127.0.0.1"); });
  // The third caller is inside the wait before the socket comes back.
  while (pool.waitingCount() != 1) std::this_thread::yield();
  EXPECT_EQ(third.load(), platform::InvalidSocket);
  pool.release(b, 0);
  waiter.join();
  EXPECT_EQ(third.load(), b);
  EXPECT_EQ(pool.establishedCount(), 2u);
  pool.release(a, 0);
  // The third caller holds b by now, so this gives back its loan and not the one ended above.
  pool.release(b, 0);
}

TEST(ConnectionPool, FailedReleaseClosesAndFreesTheSlot) {
  test::HttpPeer peer;
  ConnectionPool pool;
  platform::Socket a = pool.require(kLoopback, peer.port(), "127.0.0.1");
  ASSERT_NE(a, platform::InvalidSocket);
  pool.release(a, 10054);
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 0u);
  pool.release(a, 0);  // no longer the pool's: ignored
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 0u);
  platform::Socket b = pool.require(kLoopback, peer.port(), "127.0.0.1");
  // The system may give the new socket the old number, so the count of connections made, and not a
  // comparison with a, proves a new one.
  EXPECT_EQ(pool.establishedCount(), 2u);
  pool.release(b, 0);
}

TEST(ConnectionPool, IdleConnectionClosesAfterAMinute) {
  test::HttpPeer peer;
  ConnectionPool pool;
  platform::Socket a = pool.require(kLoopback, peer.port(), "127.0.0.1");
  ASSERT_NE(a, platform::InvalidSocket);
  // The pool's own release time lies somewhere between before and after. Counting from before, the
  // limit is surely not reached; counting from after, it surely is.
  uint32_t before = platform::monotonicMilliseconds();
  pool.release(a, 0);
  uint32_t after = platform::monotonicMilliseconds();
  EXPECT_EQ(pool.closeIdle(before + ConnectionPool::kIdleLimitMs - 1), 0u);
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 1u);
  // The pool's thread reads its clock before it takes the lock, so a
  // connection may come back after that reading: it is not idle yet.
  EXPECT_EQ(pool.closeIdle(before - 1), 0u);
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 1u);
  EXPECT_EQ(pool.closeIdle(after + ConnectionPool::kIdleLimitMs), 1u);
  EXPECT_EQ(pool.openCount(kLoopback, peer.port()), 0u);
}

TEST(ConnectionPool, SitesOnDifferentPortsHaveSeparateLimits) {
  test::HttpPeer one, two;
  ConnectionPool pool;
  // With one connection per site, the second require would wait for good if both ports counted as
  // one site.
  g_connectionCountPerSite = 1;
  platform::Socket a = pool.require(kLoopback, one.port(), "127.0.0.1");
  platform::Socket b = pool.require(kLoopback, two.port(), "127.0.0.1");
  // Set back ahead of the assertions, since a failed ASSERT leaves the test at once and later
  // tests would run with 1.
  g_connectionCountPerSite = 2;
  ASSERT_NE(a, platform::InvalidSocket);
  ASSERT_NE(b, platform::InvalidSocket);
  EXPECT_NE(a, b);
  pool.release(a, 0);
  pool.release(b, 0);
}

TEST(ConnectionPool, DownloadOptionNameIgnoresCase) {
  SetDownloadOption("connectionCOUNTpersite", "4");
  EXPECT_EQ(g_connectionCountPerSite.load(), 4);
  // A shorter name that matches only the start is ignored, so 4 stays.
  SetDownloadOption("ConnectionCount", "9");
  EXPECT_EQ(g_connectionCountPerSite.load(), 4);
  SetDownloadOption("ConnectionCountPerSite", "2");
  EXPECT_EQ(g_connectionCountPerSite.load(), 2);
}

TEST(ConnectionPool, ResolveGivesTheFirstAddressInHostOrder) {
  EXPECT_EQ(ConnectionPool::resolve("127.0.0.1"), kLoopback);
  EXPECT_EQ(ConnectionPool::resolve(nullptr), 0u);
}

}  // namespace
}  // namespace orvix::netio
