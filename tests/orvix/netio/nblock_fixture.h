#pragma once
// The client's model connected to the game-server stand-in, with helpers
// that wait for queued records on the transport's semaphore (bounded).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framing_fixture.h"
#include "game_server_peer.h"
#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/threads.h"
#include "queue_reader.h"

namespace orvix::test {

class NBlockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = std::make_unique<orvix::netio::NetTCPNBlock>();
    model_->setSocketOptions(0, 0, 1);
    ASSERT_TRUE(model_->createMsgQueue(4096, 2u << 20));
  }

  QueuedRecord nextRecord(int timeoutMs = 5000) { return nextRecordOf(*model_, timeoutMs); }

  // Expects a transport event with the code for the handle.
  void expectEvent(uint8_t code, const orvix::kernel::bxMPID& handle) {
    QueuedRecord record = nextRecord();
    ASSERT_EQ(record.header, 3u | orvix::netio::kEventFlag) << "no event " << int(code);
    EXPECT_EQ(record.payload, (std::vector<uint8_t>{0, 0, code}));
    EXPECT_EQ(record.handle, handle);
  }

  // Connects to a stand-in and waits for the established event.
  orvix::kernel::bxMPID connectTo(orvix::testpeer::GameServerPeer& peer) {
    orvix::kernel::bxMPID handle = model_->connect("127.0.0.1", peer.port());
    EXPECT_NE(handle, orvix::kernel::bxMPID{});
    EXPECT_TRUE(peer.accept());
    expectEvent(orvix::netio::NETEVENT_ESTABLISHED, handle);
    return handle;
  }
  orvix::kernel::bxMPID connectToPeer() { return connectTo(peer_); }

  orvix::testpeer::GameServerPeer peer_;
  std::unique_ptr<orvix::netio::NetTCPNBlock> model_;
};

}  // namespace orvix::test
