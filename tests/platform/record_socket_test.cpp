// Record sockets: whole records in order, limits, the peer's end.
#include "platform/record_socket.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The three records are all queued before the first is read, so a stream without record boundaries
// would run them together. The last one, 5000 bytes, must arrive in one piece.
TEST(RecordSocket, RecordsArriveWholeAndInOrder) {
  RecordSocket a, b;
  int error = 0;
  ASSERT_TRUE(RecordSocket::makePair(a, b, error));
  for (const std::string& record :
       {std::string("one"), std::string("two two"), std::string(5000, 'x')})
    ASSERT_TRUE(a.send(record.data(), record.size()));
  std::vector<uint8_t> out;
  ASSERT_EQ(b.receive(out, 8192, true), RecordSocket::Received::kRecord);
  EXPECT_EQ(text(out), "one");
  ASSERT_EQ(b.receive(out, 8192, false), RecordSocket::Received::kRecord);
  EXPECT_EQ(text(out), "two two");
  ASSERT_EQ(b.receive(out, 8192, false), RecordSocket::Received::kRecord);
  EXPECT_EQ(out.size(), 5000u);
  // With false as the last argument an empty queue answers at once with kNothing; true here would
  // wait for a record that never comes.
  EXPECT_EQ(b.receive(out, 8192, false), RecordSocket::Received::kNothing);
}

TEST(RecordSocket, ARecordAboveTheLimitIsDroppedAndTheNextOneReads) {
  RecordSocket a, b;
  int error = 0;
  ASSERT_TRUE(RecordSocket::makePair(a, b, error));
  // One byte above the limit of 100 used below. The whole record is discarded, not cut to 100
  // bytes, so no remainder of it turns up ahead of the next one.
  const std::string big(101, 'b');
  ASSERT_TRUE(a.send(big.data(), big.size()));
  ASSERT_TRUE(a.send("next", 4));
  std::vector<uint8_t> out;
  EXPECT_EQ(b.receive(out, 100, true), RecordSocket::Received::kTruncated);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(b.receive(out, 100, true), RecordSocket::Received::kRecord);
  EXPECT_EQ(text(out), "next");
}

TEST(RecordSocket, ThePeersEndIsSeenAfterItsLastRecord) {
  RecordSocket a, b;
  int error = 0;
  ASSERT_TRUE(RecordSocket::makePair(a, b, error));
  ASSERT_TRUE(a.send("last", 4));
  // Closed with a record still queued. The peer gets that record first and kClosed only
  // afterwards, which tells an ended connection from a merely empty queue.
  a.close();
  std::vector<uint8_t> out;
  EXPECT_EQ(b.receive(out, 100, false), RecordSocket::Received::kRecord);
  EXPECT_EQ(b.receive(out, 100, false), RecordSocket::Received::kClosed);
  EXPECT_FALSE(b.send("x", 1)) << "no signal, a false result";
}

}  // namespace
}  // namespace platform

TEST(RecordSocket, ASendThatCannotGoOutFailsAfterItsTimeout) {
  RecordSocket a, b;
  int error = 0;
  ASSERT_TRUE(RecordSocket::makePair(a, b, error)) << error;
  ASSERT_TRUE(a.setSendTimeout(50));
  // The peer reads nothing: the queue fills and a send gives up instead of
  // waiting for ever.
  const std::vector<uint8_t> record(4096, 7);
  bool refused = false;
  // The count bounds the loop at 100000 * 4096 bytes, about 410 MB, so a queue that never fills
  // ends in a failed check instead of an endless loop. The other end stays open throughout, so a
  // refusal does not come from a closed peer.
  for (int sent = 0; sent < 100000 && !refused; ++sent)
    refused = !a.send(record.data(), record.size());
  EXPECT_TRUE(refused);
  EXPECT_FALSE(RecordSocket().setSendTimeout(50)) << "no descriptor, no option";
}
