// The client connection over the real "NetTCPNBlock" transport against the
// game-server stand-in on 127.0.0.1: the login message, frames with and
// without scrambling, relay messages and envelopes, the receive loop and
// the keep-alive gate. Frame headers and ticks come from set sources.
#include "client/game/net/client_net_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/game/net/scrambler.h"
#include "game_server_peer.h"
#include "net_pump.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/msg_dispatcher.h"
#include "support/capture_appender.h"
#include "support/hang_watchdog.h"

namespace cvgame::net::test {
namespace {

using msg::Bytes;

constexpr uint16_t kProbeId = 7001;

// A handler that keeps every message it gets.
struct RecordingHandler : orvix::netio::bxNMsgProcedurer {
  struct Seen {
    NetInfo* info;
    Bytes bytes;
  };
  std::vector<Seen> seen;
  std::function<void(NetInfo*, const uint8_t*, uint32_t)> then;
  bool process(NetInfo* info, const uint8_t* message, uint32_t* size) override {
    seen.push_back({info, Bytes(message, message + *size)});
    if (then) then(info, message, *size);
    return true;
  }
};

// The stand-in's side of the scrambling.
struct PeerKeys {
  uint32_t sendCounter = 0, receiveCounter = 0, sendValue = 0, receiveValue = 0;

  Bytes open(const orvix::testpeer::Frame& frame) {
    Bytes bytes = frame.payload;
    if (bytes.size() < 2) return {};
    const uint16_t header = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    EXPECT_TRUE(headerKeyed(header));
    descramble(bytes.data() + 2, static_cast<uint32_t>(bytes.size() - 2), header, receiveCounter,
               receiveValue);
    ++receiveCounter;
    return Bytes(bytes.begin() + 2, bytes.end());
  }
  // The frame: the header, then the message scrambled.
  Bytes frame(const Bytes& message, uint16_t header) {
    Bytes bytes{static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8)};
    bytes.insert(bytes.end(), message.begin(), message.end());
    const bool keyed = headerKeyed(header);
    scramble(bytes.data() + 2, static_cast<uint32_t>(message.size()), header,
             keyed ? sendCounter : 0, keyed ? sendValue : 0);
    if (keyed) ++sendCounter;
    return bytes;
  }
  // The frame in its transport packet.
  Bytes seal(const Bytes& message, uint16_t header) {
    const Bytes bytes = frame(message, header);
    return orvix::testpeer::makePacket(static_cast<uint32_t>(bytes.size()), bytes);
  }
};

Bytes probe(uint8_t fill, size_t size) {
  Bytes bytes(size, fill);
  bytes[0] = kProbeId & 0xFF;
  bytes[1] = kProbeId >> 8;
  return bytes;
}

class ClientNetIOTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::netio::NetIO_Init();
  }

  void SetUp() override {
    net_ = std::make_unique<CClientNetIO_M>();
    ASSERT_TRUE(net_->Init());
    net_->setHeaderSource([this] { return nextHeader_++; });
    net_->setTickSource([] { return 1234u; });
    net_->sServerIP = "127.0.0.1";
    net_->nServerPort = peer_.port();
    net_->sAccount = "abc";
    events_.then = [this](NetInfo* info, const uint8_t* message, uint32_t size) {
      if (size >= 3 && message[2] == orvix::netio::NETEVENT_ESTABLISHED) {
        net_->OnConnected(info);
        connected_ = true;
      }
    };
    auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
    dispatcher.Register(0, &events_);
    dispatcher.Register(kProbeId, &probes_);
  }
  void TearDown() override {
    auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
    dispatcher.Register(0, nullptr);
    dispatcher.Register(kProbeId, nullptr);
    net_.reset();
  }

  // Runs the receive loop until the condition holds (bounded).
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    return cvgame::test::pumpUntil(*net_, done, timeoutMs);
  }

  // Connects in mode 1 and reads the login message that follows.
  Bytes connectAndLogin(bool encrypt) {
    net_->bEncrypt = encrypt ? 1 : 0;
    EXPECT_TRUE(net_->ConnectToServer(1, 0));
    EXPECT_TRUE(peer_.accept());
    EXPECT_TRUE(pumpUntil([this] { return connected_; }));
    return nextMessage();
  }

  Bytes nextMessage() {
    std::vector<orvix::testpeer::Frame> frames;
    if (!peer_.readFrames(1, &frames)) return {};
    return net_->bEncrypt ? keys_.open(frames[0]) : frames[0].payload;
  }

  NetInfo& record() { return *net_->getConnectionInfo(); }

  // First, so that it also watches the stand-in's and the connection's
  // teardown: a hang there once ran into the runner's time-out unexplained.
  orvix::test::HangWatchdog watchdog_;
  orvix::testpeer::GameServerPeer peer_;
  std::unique_ptr<CClientNetIO_M> net_;
  RecordingHandler events_, probes_;
  PeerKeys keys_;
  uint32_t nextHeader_ = 0;
  bool connected_ = false;
};

TEST_F(ClientNetIOTest, LoginMessageGoesOutOnceConnectedWithOrWithoutScrambling) {
  const uint8_t digest[16] = {0x70, 0x00, 0x31, 0x99, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt);
    if (encrypt) {
      net_.reset();
      SetUp();
      connected_ = false;
    }
    orvix::test::CaptureAppender log;
    net_->sPassword =
        encrypt ? std::string(reinterpret_cast<const char*>(digest), 16) : std::string("pw-secret");
    net_->nClientVersion = 0x01020304;
    const Bytes bytes = connectAndLogin(encrypt);
    msg::Login login;
    ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), login), 66);
    EXPECT_EQ(msg::fieldText(login.account, sizeof login.account), "abc");
    EXPECT_EQ(std::memcmp(login.password, net_->sPassword.data(), net_->sPassword.size()), 0);
    EXPECT_EQ(login.version, 0x01020304u);
    if (encrypt) EXPECT_EQ(sendCounter(record()), 1u);
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find("pw-secret"), std::string::npos) << line;
    if (!encrypt) peer_.closeGraceful();
  }
}

TEST_F(ClientNetIOTest, WrappedSendsInTheWorldBecomeRelayMessages) {
  connectAndLogin(false);
  net_->roleMPID = {5, 6};
  net_->SetMode(2);
  const Bytes fits = probe(1, 16360);
  ASSERT_TRUE(net_->Send(fits.data(), 16360, true));
  Bytes bytes = nextMessage();
  ASSERT_EQ(bytes.size(), 16380u);
  msg::Relay relay;
  ASSERT_EQ(msg::decode(bytes.data(), 16380, relay), 16380);
  EXPECT_EQ(relay.role, (msg::Mpid{{5, 6}}));
  EXPECT_EQ(relay.inner, fits);

  orvix::test::CaptureAppender log;
  const Bytes over = probe(2, 16361);
  EXPECT_FALSE(net_->Send(over.data(), 16361, true));
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0],
            "[CClientNetIO_M::onSendMsg]: buffer size overflow! nLen = 16361. \r\n");
  ASSERT_TRUE(net_->Send(over.data(), 16361, false));
  EXPECT_EQ(nextMessage(), over);

  net_->SetMode(1);
  const Bytes small = probe(3, 8);
  ASSERT_TRUE(net_->Send(small.data(), 8, true));
  EXPECT_EQ(nextMessage(), small);
}

TEST_F(ClientNetIOTest, EnvelopesAndTheWrappedSendAreFramedAndBounded) {
  connectAndLogin(true);
  net_->roleMPID = {7, 8};
  const Bytes data = probe(4, 5);
  using Operation = bool (CClientNetIO_M::*)(const void*, uint32_t, bool);
  const std::vector<std::pair<Operation, uint16_t>> envelopes = {
      {&CClientNetIO_M::SendVia1019, 1019},
      {&CClientNetIO_M::SendVia1316, 1316},
      {&CClientNetIO_M::SendVia1053, 1053},
      {&CClientNetIO_M::SendVia1212, 1212},
      {&CClientNetIO_M::SendVia1219, 1219}};
  for (const auto& [operation, id] : envelopes) {
    ASSERT_TRUE((net_.get()->*operation)(data.data(), 5, false));
    const Bytes bytes = nextMessage();
    msg::Envelope envelope;
    ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), envelope), 11);
    EXPECT_EQ(envelope.id, id);
    EXPECT_EQ(envelope.data, data);
    EXPECT_FALSE((net_.get()->*operation)(data.data(), 0, false));
    EXPECT_FALSE((net_.get()->*operation)(nullptr, 5, false));
  }
  ASSERT_TRUE(net_->SendWrapped(data.data(), 5, false));
  const Bytes bytes = nextMessage();
  msg::Relay relay;
  ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), relay), 25);
  EXPECT_EQ(relay.role, (msg::Mpid{{7, 8}}));
  EXPECT_EQ(relay.inner, data);

  // Data that would run past the relay buffer is refused, not copied.
  orvix::test::CaptureAppender log;
  const Bytes over(16361, 9);
  EXPECT_FALSE(net_->SendWrapped(over.data(), 16361, false));
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0],
            "[CClientNetIO_M::onSendMsg]: buffer size overflow! nLen = 16361. \r\n");
}

TEST_F(ClientNetIOTest, ScrambledSendsCountOnlyFramesTheTransportTook) {
  connectAndLogin(true);
  ASSERT_EQ(sendCounter(record()), 1u);
  // The transport's send buffers hold at most 16380 bytes, the frame
  // header included.
  for (uint32_t size : {16379u, 16383u}) {
    const Bytes tooLong = probe(5, size);
    EXPECT_FALSE(net_->Send(tooLong.data(), size, false));
    EXPECT_EQ(sendCounter(record()), 1u);
  }
  const Bytes longest = probe(6, 16378);
  ASSERT_TRUE(net_->Send(longest.data(), 16378, false));
  EXPECT_EQ(sendCounter(record()), 2u);
  EXPECT_EQ(nextMessage(), longest);
}

TEST_F(ClientNetIOTest, ReceivedFramesAreDescrambledAndDispatchedInOrder) {
  connectAndLogin(true);
  Bytes stream;
  for (uint8_t i = 1; i <= 3; ++i) {
    const Bytes packet = keys_.seal(probe(i, 4 + i), static_cast<uint16_t>(0x2000 + i));
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  // An unkeyed header descrambles from the header alone.
  const Bytes unkeyed = keys_.seal(probe(9, 6), 0x0101);
  stream.insert(stream.end(), unkeyed.begin(), unkeyed.end());
  // One byte: shorter than its frame header.
  const Bytes cut = orvix::testpeer::makePacket(1, {0x42});
  stream.insert(stream.end(), cut.begin(), cut.end());
  const Bytes after = keys_.seal(probe(10, 3), 0x2000);
  stream.insert(stream.end(), after.begin(), after.end());
  orvix::test::CaptureAppender log;
  ASSERT_TRUE(peer_.sendChunks(stream, {7}));
  ASSERT_TRUE(pumpUntil([this] { return probes_.seen.size() >= 5; }));
  ASSERT_EQ(probes_.seen.size(), 5u);
  for (uint8_t i = 1; i <= 3; ++i) EXPECT_EQ(probes_.seen[i - 1].bytes, probe(i, 4 + i));
  EXPECT_EQ(probes_.seen[3].bytes, probe(9, 6));
  EXPECT_EQ(probes_.seen[4].bytes, probe(10, 3));
  EXPECT_EQ(receiveCounter(record()), 4u);
  bool reported = false;
  for (const std::string& line : log.messages())
    reported |= line ==
                "[CClientNetIO_M::onRecvMsg] scrambled message of 1 bytes has no frame "
                "header, dropped.\r\n";
  EXPECT_TRUE(reported);
}

TEST_F(ClientNetIOTest, ScrambledMessagesOfOneToThreeBytesAreDroppedOrPassedOnBounded) {
  connectAndLogin(true);
  auto* queue = net_->transport()->msgQueue();
  const orvix::kernel::bxMPID handle = net_->handle();
  orvix::test::CaptureAppender log;
  for (uint32_t size = 1; size <= 3; ++size) {
    Bytes frame = {0x01, 0x20, 0x00};  // keyed header 0x2001, then one byte
    frame.resize(size);
    queue->writePacket(frame.data(), &size, &handle, 0);
  }
  net_->ProcessMessages();
  // The 1-byte frame is dropped; the 2- and 3-byte ones count, and their
  // messages of 0 and 1 bytes, which hold no whole id, go no further.
  EXPECT_EQ(receiveCounter(record()), 2u);
  std::vector<std::string> expected = {
      "[CClientNetIO_M::onRecvMsg] scrambled message of 1 bytes has no frame header, dropped.\r\n",
      "[CClientNetIO_M::onRecvMsg] message of 0 bytes has no id, dropped.\r\n",
      "[CClientNetIO_M::onRecvMsg] message of 1 bytes has no id, dropped.\r\n"};
  for (const std::string& want : expected) {
    bool found = false;
    for (const std::string& line : log.messages()) found |= line == want;
    EXPECT_TRUE(found) << want;
  }
}

// A message of one byte, cut from the stream as it came, reaches no
// handler: not the one of its byte, nor one of its byte and whatever
// follows it in the receive buffer. The message after it arrives whole.
TEST_F(ClientNetIOTest, AMessageShorterThanItsIdReachesNoHandler) {
  connectAndLogin(false);
  RecordingHandler byItsByte;
  auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
  dispatcher.Register(0x42, &byItsByte);
  struct Unregister {
    ~Unregister() { orvix::netio::bxNMsgDispatcher::instance().Register(0x42, nullptr); }
  } unregister;
  Bytes stream = orvix::testpeer::makePacket(1, {0x42});
  const Bytes after = orvix::testpeer::makePacket(4, probe(3, 4));
  stream.insert(stream.end(), after.begin(), after.end());
  orvix::test::CaptureAppender log;
  ASSERT_TRUE(peer_.sendChunks(stream));
  ASSERT_TRUE(pumpUntil([this] { return !probes_.seen.empty(); }));
  EXPECT_TRUE(byItsByte.seen.empty());
  ASSERT_EQ(probes_.seen.size(), 1u);
  EXPECT_EQ(probes_.seen[0].bytes, probe(3, 4));
  size_t lines = 0;
  for (const std::string& line : log.messages())
    lines += line == "[CClientNetIO_M::onRecvMsg] message of 1 bytes has no id, dropped.\r\n";
  EXPECT_EQ(lines, 1u);
}

TEST_F(ClientNetIOTest, QueuedMessagesOfAVanishedRecordAreDroppedWithOneLine) {
  connectAndLogin(false);
  auto* queue = net_->transport()->msgQueue();
  const orvix::kernel::bxMPID gone{999, 999};
  const Bytes message = probe(1, 4);
  const uint32_t header = 4;
  orvix::test::CaptureAppender log;
  queue->writePacket(message.data(), &header, &gone, 0);
  queue->writePacket(message.data(), &header, &gone, 0);
  // A transport event goes to its handler even without a record.
  const Bytes event{0, 0, orvix::netio::NETEVENT_CLOSED};
  const uint32_t eventHeader = 3;
  queue->writePacket(event.data(), &eventHeader, &gone, 1);
  const size_t eventsBefore = events_.seen.size();
  net_->ProcessMessages();
  EXPECT_TRUE(probes_.seen.empty());
  ASSERT_EQ(events_.seen.size(), eventsBefore + 1);
  EXPECT_EQ(events_.seen.back().info, nullptr);
  int lines = 0;
  for (const std::string& line : log.messages())
    lines += line ==
             "[CClientNetIO_M::ProcessMessages] connection hNet(999,999) is gone, its "
             "messages are dropped.\r\n";
  EXPECT_EQ(lines, 1);
}

TEST_F(ClientNetIOTest, AHandlerThatClosesItsConnectionDropsTheRestOfThePass) {
  connectAndLogin(false);
  auto* queue = net_->transport()->msgQueue();
  const orvix::kernel::bxMPID handle = net_->handle();
  const Bytes message = probe(1, 4);
  const uint32_t header = 4;
  for (int i = 0; i < 3; ++i) queue->writePacket(message.data(), &header, &handle, 0);
  // The first message's handler gives its connection up, and the network
  // thread, where records are destroyed, destroys the record its followers
  // came on before the handler returns.
  probes_.then = [&](NetInfo*, const uint8_t*, uint32_t) {
    if (probes_.seen.size() != 1) return;
    orvix::netio::NetTCP* transport = net_->transport();
    ASSERT_TRUE(transport->postDestroyNetInfo(handle));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (transport->getNetInfo(handle) != nullptr && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    ASSERT_EQ(transport->getNetInfo(handle), nullptr);
  };
  orvix::test::CaptureAppender log;
  net_->ProcessMessages();
  ASSERT_EQ(probes_.seen.size(), 1u);
  int lines = 0;
  for (const std::string& line : log.messages())
    lines += line.find("is gone, its messages are dropped.") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// The loop takes the queue's records a batch at a time: messages of every
// length around the word sizes, and longest ones of which two never share
// a batch, come out whole, descrambled and in order, whether they were
// queued at once or arrived over the socket in writes of 1, 3, 4, 7 and 8
// bytes.
TEST_F(ClientNetIOTest, BatchesOfReceivedMessagesKeepEveryMessageWholeAndInOrder) {
  connectAndLogin(true);
  receiveValue(record()) = keys_.sendValue = 0x5EED1234u;
  std::vector<Bytes> sent;
  for (size_t size : {2, 3, 4, 5, 7, 8, 9, 10, 11, 15, 16, 17, 33})
    sent.push_back(probe(static_cast<uint8_t>(size), size));
  const size_t longest = CClientNetIO_M::kBufferSize - 2;
  for (uint8_t fill : {0x61, 0x62, 0x63}) {
    sent.push_back(probe(fill, longest));
    sent.push_back(probe(fill, 1000));
  }
  struct Route {
    const char* name;
    bool socket;
  };
  for (const Route& route : {Route{"queued", false}, Route{"socket", true}}) {
    SCOPED_TRACE(route.name);
    probes_.seen.clear();
    const uint32_t before = receiveCounter(record());
    Bytes stream;
    auto* queue = net_->transport()->msgQueue();
    const orvix::kernel::bxMPID handle = net_->handle();
    for (size_t i = 0; i < sent.size(); ++i) {
      // Every fourth header is unkeyed: it leaves the counter alone.
      const uint16_t header = i % 4 == 3 ? 0x0101 : static_cast<uint16_t>(0x2000 + i);
      if (!route.socket || sent[i].size() > 2000) {
        const Bytes frame = keys_.frame(sent[i], header);
        if (route.socket) {
          // Long frames would be cut into the transport's fragments.
          ASSERT_TRUE(peer_.sendChunks(stream, {1, 3, 4, 7, 8}));
          ASSERT_TRUE(pumpUntil([&] { return probes_.seen.size() == i; }));
          stream.clear();
        }
        const uint32_t size = static_cast<uint32_t>(frame.size());
        ASSERT_EQ(queue->writePacket(frame.data(), &size, &handle, 0), size);
      } else {
        const Bytes packet = keys_.seal(sent[i], header);
        stream.insert(stream.end(), packet.begin(), packet.end());
      }
    }
    if (!stream.empty()) ASSERT_TRUE(peer_.sendChunks(stream, {1, 3, 4, 7, 8}));
    if (route.socket)
      ASSERT_TRUE(pumpUntil([&] { return probes_.seen.size() >= sent.size(); }));
    else
      net_->ProcessMessages();
    ASSERT_EQ(probes_.seen.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(probes_.seen[i].bytes, sent[i]) << i;
    size_t keyed = 0;
    for (size_t i = 0; i < sent.size(); ++i) keyed += i % 4 != 3;
    EXPECT_EQ(receiveCounter(record()) - before, keyed);
  }
}

// A handler that runs the loop again (a load screen pumps the connection)
// goes on at the next message: every message is dispatched once, in order,
// also those the outer pass had taken from the queue already.
TEST_F(ClientNetIOTest, AHandlerThatRunsTheLoopAgainKeepsTheOrder) {
  connectAndLogin(false);
  auto* queue = net_->transport()->msgQueue();
  const orvix::kernel::bxMPID handle = net_->handle();
  for (uint8_t i = 1; i <= 6; ++i) {
    const Bytes message = probe(i, 4);
    const uint32_t header = 4;
    queue->writePacket(message.data(), &header, &handle, 0);
  }
  int depth = 0;
  probes_.then = [&](NetInfo*, const uint8_t* message, uint32_t) {
    // The message's bytes last only until the loop takes more.
    const uint8_t which = message[2];
    if (which != 2 && which != 4) return;
    ++depth;
    net_->ProcessMessages();
    --depth;
    // The inner pass dispatched everything; one more message after it.
    if (which == 2) {
      const Bytes late = probe(7, 4);
      const uint32_t header = 4;
      queue->writePacket(late.data(), &header, &handle, 0);
    }
  };
  net_->ProcessMessages();
  EXPECT_EQ(depth, 0);
  ASSERT_EQ(probes_.seen.size(), 7u);
  for (uint8_t i = 1; i <= 7; ++i) EXPECT_EQ(probes_.seen[i - 1].bytes, probe(i, 4)) << int{i};
}

// A record with a zero word (an empty message from the transport) ends the
// pass as an empty queue does; the messages after it come with the next.
// A handler that releases the transport ends the pass too.
TEST_F(ClientNetIOTest, AZeroRecordOrAReleasedTransportEndsThePass) {
  connectAndLogin(false);
  auto* queue = net_->transport()->msgQueue();
  const orvix::kernel::bxMPID handle = net_->handle();
  const uint32_t header = 4, zero = 0;
  const Bytes first = probe(1, 4), second = probe(2, 4), third = probe(3, 4);
  queue->writePacket(first.data(), &header, &handle, 0);
  queue->writePacket(nullptr, &zero, &handle, 0);
  queue->writePacket(second.data(), &header, &handle, 0);
  queue->writePacket(third.data(), &header, &handle, 0);
  net_->ProcessMessages();
  ASSERT_EQ(probes_.seen.size(), 1u);
  probes_.then = [&](NetInfo*, const uint8_t*, uint32_t) { net_->Release(); };
  net_->ProcessMessages();
  ASSERT_EQ(probes_.seen.size(), 2u);
  EXPECT_EQ(probes_.seen[1].bytes, second);
  EXPECT_EQ(net_->transport(), nullptr);
  net_->ProcessMessages();
  EXPECT_EQ(probes_.seen.size(), 2u);
}

TEST_F(ClientNetIOTest, KeepAliveGoesOutOnlyPastTheIntervalOnTheLoginRecord) {
  connectAndLogin(true);
  NetInfo& info = record();
  net_->KeepAlive(10.0f);  // no login reply yet: no record matches
  EXPECT_EQ(sendCounter(info), 1u);

  net_->TakeLoginSeed(&info, 0x1111, 0xABCD);
  keys_.receiveValue = 0x1111;
  EXPECT_EQ(sendValue(info), 0x1111u);
  EXPECT_EQ(receiveValue(info), 0x1111u);
  net_->KeepAlive(3.0f);  // exactly the interval: not yet
  EXPECT_EQ(sendCounter(info), 1u);
  net_->KeepAlive(0.01f);
  EXPECT_EQ(sendCounter(info), 2u);
  msg::KeepAlive alive;
  Bytes bytes = nextMessage();
  ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), alive), 10);
  EXPECT_EQ(alive.token, 0xABCDu);
  EXPECT_EQ(alive.tick, 1234u);

  // The gateway's seed: the receive value at once, the send value after
  // the next keep-alive, which still goes out under the old one.
  net_->TakeGatewaySeed(&info, 0x2222);
  EXPECT_EQ(receiveValue(info), 0x2222u);
  EXPECT_EQ(sendValue(info), 0x1111u);
  net_->KeepAlive(3.5f);
  bytes = nextMessage();
  ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), alive), 10);
  EXPECT_EQ(sendValue(info), 0x2222u);
  keys_.receiveValue = 0x2222;
  const Bytes after = probe(1, 4);
  ASSERT_TRUE(net_->Send(after.data(), 4, false));
  EXPECT_EQ(nextMessage(), after);
}

TEST_F(ClientNetIOTest, ConnectedEventsOfOtherRecordsOrInTheWorldSendNothing) {
  connectAndLogin(true);
  NetInfo& info = record();
  struct OtherRecord : NetInfo {};
  OtherRecord other;
  other.handle = {info.handle.key + 1, info.handle.index};
  net_->OnConnected(&other);
  net_->SetMode(2);
  net_->OnConnected(&info);
  EXPECT_EQ(sendCounter(info), 1u);
}

TEST(ClientNetIOInitTest, InitWithoutTheTransportClassFails) {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::netio::NetIO_Init();
  orvix::test::CaptureAppender log;
  CClientNetIO_M net("NetTCPNoSuchModel");
  EXPECT_FALSE(net.Init());
  EXPECT_EQ(net.transport(), nullptr);
  bool errorLine = false;
  for (const std::string& line : log.lines())
    errorLine |= line.find("Error") != std::string::npos &&
                 line.find(
                     "[CClientNetIO_M::Init] can not create the transport "
                     "\"NetTCPNoSuchModel\".") != std::string::npos;
  EXPECT_TRUE(errorLine);
  EXPECT_FALSE(net.Send("x", 1, false));
  EXPECT_FALSE(net.SendVia1019("x", 1, false));
}

}  // namespace
}  // namespace cvgame::net::test
