// The model's traffic lines follow its clock: none within 3 minutes, one on
// the first traffic after them.
#include <gtest/gtest.h>

#include <atomic>

#include "nblock_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::test::NBlockFixture;
using orvix::testpeer::Frame;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

std::atomic<uint32_t> fakeNow{1000};
uint32_t fakeTick() { return fakeNow.load(); }

using NBlockStatistics = NBlockFixture;

TEST_F(NBlockStatistics, LinesAfterThreeQuietMinutes) {
  fakeNow = 1000;
  model_->setClock(&fakeTick);
  auto handle = connectToPeer();
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO);
  auto message = makeMessage(3, std::vector<uint8_t>(1022, 1));
  auto exchange = [&] {
    ASSERT_TRUE(peer_.sendChunks(makePacket(1024, message)));
    ASSERT_EQ(nextRecord().header, 1024u);
    ASSERT_TRUE(model_->send(handle, message.data(), 1024));
    std::vector<Frame> frames;
    ASSERT_TRUE(peer_.readFrames(1, &frames));
  };
  exchange();  // starts the periods
  fakeNow = 1000 + 180000;
  exchange();  // exactly 3 minutes: not yet
  auto statisticLines = [&] {
    int count = 0;
    for (const std::string& line : log.messages())
      count += line.find("Network Stat") != std::string::npos || line.rfind("NBlock[", 0) == 0;
    return count;
  };
  EXPECT_EQ(statisticLines(), 0);
  fakeNow = 1000 + 180001;
  exchange();
  // The send line follows the send completion, which the peer's read does
  // not wait for: the close below orders it (the send thread ends first).
  model_.reset();
  EXPECT_EQ(statisticLines(), 3);
  bool receiveLine = false, sendLine = false, queueLine = false;
  for (const std::string& line : log.messages()) {
    receiveLine |= line.find("[NetTCPNBlock::OnIORecvComplete][") == 0 &&
                   line.find("total received bytes:0.002941 M\r\n") != std::string::npos;
    // Three sends of 1028 bytes in 180.001 s of the period and of the
    // model's age.
    sendLine |= line.find("[NetTCPNBlock::OnIOSendComplete][[") == 0 &&
                line.find(
                    "]]Network Stat:current/average sending speed is :0.016732/0.016732 "
                    "K/S,total sent bytes:0.002941 M.Average sending time is:0 ms\r\n") !=
                    std::string::npos;
    queueLine |=
        line.rfind("NBlock[", 0) == 0 &&
        line.find("Total bytes:0.002930 M.Current/total pack count speed:") != std::string::npos &&
        line.find("total pack count:3.\r\n") != std::string::npos;
  }
  EXPECT_TRUE(receiveLine);
  EXPECT_TRUE(sendLine);
  EXPECT_TRUE(queueLine);
}

}  // namespace
