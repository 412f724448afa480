#pragma once
// The select model listening on 127.0.0.1 (ephemeral port) with its thread
// running, and helpers that accept raw clients through its events.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "queue_reader.h"
#include "raw_client.h"
#include "select/net_tcp_select.h"

namespace orvix::test {

class SelectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = std::make_unique<orvix::netio::NetTCPSelect>();
    ASSERT_TRUE(model_->createMsgQueue(4096, 2u << 20));
    port_ = reserved_.port();
    ASSERT_TRUE(model_->listen("127.0.0.1", port_, 80));
    ASSERT_TRUE(model_->receive());
  }

  QueuedRecord nextRecord(int timeoutMs = 5000) { return nextRecordOf(*model_, timeoutMs); }

  // Connects a raw client and returns the handle of its established event.
  orvix::kernel::bxMPID accept(RawClient& client) {
    EXPECT_TRUE(client.connected());
    QueuedRecord record = nextRecord();
    EXPECT_TRUE(isEvent(record, orvix::netio::NETEVENT_ESTABLISHED));
    return record.handle;
  }

  void expectClosed(const orvix::kernel::bxMPID& handle) {
    QueuedRecord record = nextRecord();
    EXPECT_TRUE(isEvent(record, orvix::netio::NETEVENT_CLOSED)) << record.header;
    EXPECT_EQ(record.handle, handle);
  }

  // Waits (bounded) until the select thread destroyed every given-back record.
  bool waitRecords(uint32_t count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (model_->liveRecords() != count)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  ReservedPort reserved_;
  std::unique_ptr<orvix::netio::NetTCPSelect> model_;
  uint16_t port_ = 0;
};

}  // namespace orvix::test
