// The HTTP connection pool is made on its first use: static
// initialisation and the network module's start-up start no thread of
// it and log nothing, and the first use starts only its idle thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "orvix/kernel/kernel_server.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/net_tcp.h"
#include "support/capture_appender.h"
#include "support/fresh_run.h"

namespace {

size_t threadCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// The test runs in a fresh process of its own, where nothing has used the
// pool yet and no earlier test left a thread running.
TEST(ConnectionPoolStartUp, StartUpMakesNoPoolAndFirstUseLogsNothing) {
  if (!orvix::test::inFreshRunOfThisTest()) return;
  EXPECT_EQ(threadCount(), 1u) << "static initialisation started a thread";
  // ThreadSanitizer's runtime starts a thread of its own at the program's
  // first thread start; a thread started and joined here makes that happen
  // before the counts below.
  std::thread([] {}).join();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::test::CaptureAppender log;
  const size_t beforeStartUp = threadCount();
  ASSERT_TRUE(orvix::netio::NetIO_Init());
  EXPECT_EQ(threadCount(), beforeStartUp) << "the network start-up started a thread";

  orvix::netio::ConnectionPool& pool = orvix::netio::ConnectionPool::instance();
  EXPECT_EQ(&pool, &orvix::netio::ConnectionPool::instance());
  EXPECT_EQ(threadCount(), beforeStartUp + 1) << "the pool's idle thread";
  for (const std::string& line : log.messages())
    EXPECT_EQ(line.find("ConnectionPool"), std::string::npos) << line;
}

}  // namespace
