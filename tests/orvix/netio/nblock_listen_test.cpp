// The model's listening side: accepted connections, their events and lines.
#include <gtest/gtest.h>

#include "nblock_fixture.h"
#include "raw_client.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::test::NBlockFixture;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

using NBlockListen = NBlockFixture;

TEST_F(NBlockListen, AcceptsAndTalks) {
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO | orvix::kernel::LOG_ERROR);
  orvix::test::ReservedPort reserved;
  uint16_t port = reserved.port();
  ASSERT_TRUE(model_->listen("127.0.0.1", port, 5));
  EXPECT_FALSE(model_->listen("127.0.0.1", port, 5));
  EXPECT_TRUE(log.contains("[NetTCPNBlock::listen] only listen once plz.\r\n"));
  EXPECT_TRUE(log.contains("NetTCPNBlock::listen(127.0.0.1:" + std::to_string(port) + ") socket="));

  platform::Socket client = platform::createTcpSocket();
  ASSERT_TRUE(platform::connectSocket(client, 0x7F000001, port));
  auto record = nextRecord();
  ASSERT_EQ(record.header, 3u | orvix::netio::kEventFlag);
  EXPECT_EQ(record.payload, (std::vector<uint8_t>{0, 0, orvix::netio::NETEVENT_ESTABLISHED}));
  bxMPID handle = record.handle;
  orvix::netio::NetInfo* info = model_->getNetInfo(handle);
  ASSERT_NE(info, nullptr);
  uint32_t address = 0;
  uint16_t peerPort = 0;
  EXPECT_TRUE(orvix::netio::NetTCP::getAddr(info, &address, &peerPort));
  EXPECT_EQ(address, 0x7F000001u);
  uint16_t clientPort = platform::localPort(client);
  EXPECT_EQ(peerPort, clientPort);

  auto packet = makePacket(3, makeMessage(12, {5}));
  ASSERT_EQ(platform::sendBytes(client, packet.data(), packet.size()),
            static_cast<long>(packet.size()));
  record = nextRecord();
  EXPECT_EQ(record.payload, makeMessage(12, {5}));
  EXPECT_EQ(record.handle, handle);

  EXPECT_TRUE(model_->listen_stop());
  EXPECT_TRUE(
      log.contains("NetTCPNBlock::listen_stop(127.0.0.1:" + std::to_string(port) + ") socket = "));
  platform::closeSocket(client);
  auto closed = nextRecord();
  EXPECT_EQ(closed.payload, (std::vector<uint8_t>{0, 0, orvix::netio::NETEVENT_CLOSED}));
  model_->postDestroyNetInfo(handle);
  // The accept line follows the established event; ending the model joins
  // its work thread, which orders the line before this check.
  model_.reset();
  EXPECT_TRUE(log.contains("NetTCPNBlock::(127.0.0.1:" + std::to_string(port) +
                           ") accept connection from(127.0.0.1:" + std::to_string(clientPort) +
                           ")"));
}

TEST_F(NBlockListen, BadListenArguments) {
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(model_->listen(nullptr, 5000, 5));
  EXPECT_FALSE(model_->listen("127.0.0.1", 0, 5));
  EXPECT_EQ(log.messages(),
            std::vector<std::string>(2, "[NetTCPNBlock::listen]: Invalid params.\r\n"));
  orvix::netio::NetInfo none;
  EXPECT_FALSE(orvix::netio::NetTCP::getAddr(&none, nullptr, nullptr));
  EXPECT_TRUE(log.contains("[NetTCP::getAddr]: Invalid params.Socket is invalid.\r\n"));
}

}  // namespace
