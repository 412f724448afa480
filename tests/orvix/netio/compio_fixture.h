#pragma once
// The completion-port model, its limits set through the configuration keys
// it reads at construction, either listening on 127.0.0.1 (ephemeral port)
// or driven through a scripted port with a test clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "compio/net_tcp_compio.h"
#include "orvix/kernel/core_config.h"
#include "platform/sockets.h"
#include "queue_reader.h"
#include "raw_client.h"
#include "scripted_port.h"

namespace orvix::test {

class CompIOFixture : public ::testing::Test {
 protected:
  static std::atomic<uint32_t>& clock() {
    static std::atomic<uint32_t> tick{1000};
    return tick;
  }
  static uint32_t testTick() { return clock().load(); }

  void SetUp() override { configure(750, 5000, 60000); }

  // The limits of the next model made.
  static void configure(int32_t maxPerIORef, int32_t maxSendMsgTime, int32_t logInterval) {
    auto& config = orvix::kernel::CoreConfig::instance();
    config.setIntegerVar("MAX_PER_IO_REF", maxPerIORef);
    config.setIntegerVar("MAX_SEND_MSG_TIME", maxSendMsgTime);
    config.setIntegerVar("LOG_IOCP_INTERVAL", logInterval);
    config.setIntegerVar("CompIONetInfoPool", 64);
    config.setIntegerVar("CompIOSendPool", 128);
  }

  void makeModel() {
    model_ = std::make_unique<orvix::netio::NetTCPCompIO>();
    ASSERT_TRUE(model_->createMsgQueue(4096, 8u << 20));
  }

  void listen() {
    makeModel();
    port_ = reserved_.port();
    ASSERT_TRUE(model_->listen("127.0.0.1", port_, 512));
  }

  // A model on a scripted port and the test clock, without threads.
  void script() {
    makeModel();
    auto port = std::make_unique<ScriptedPort>();
    scripted_ = port.get();
    model_->useIoPort(std::move(port));
    clock() = 1000;
    model_->setClock(&testTick);
  }

  QueuedRecord nextRecord(int timeoutMs = 5000) { return nextRecordOf(*model_, timeoutMs); }

  orvix::kernel::bxMPID expectEvent(uint8_t code) {
    QueuedRecord record = nextRecord();
    EXPECT_TRUE(isEvent(record, code)) << "no event " << int(code) << ", header " << record.header;
    return record.handle;
  }

  bool waitRecords(uint32_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (model_->liveRecords() != count)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  ReservedPort reserved_;
  std::unique_ptr<orvix::netio::NetTCPCompIO> model_;
  ScriptedPort* scripted_ = nullptr;
  uint16_t port_ = 0;
};

}  // namespace orvix::test
