// The log-service messages byte for byte, the queue drained the way a
// sender must drain it, and the script class.
#include "zephrin/log_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <luabind/luabind.hpp>
#include <string>
#include <thread>
#include <vector>

#include "orvix/kernel/threads.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace zephrin {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian fields appended one after the other.
struct Expect {
  Bytes bytes;
  // Appends the low `width` bytes of the value, lowest byte first, so n(1004, 2) gives EC 03.
  // Higher bytes are dropped without notice. A negative field must be cast to its own width first:
  // uint32_t(-2) with width 4 gives FE FF FF FF.
  Expect& n(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
};

// Uses up one semaphore count before taking the front message, so the count and the queue stay in
// step. The zero timeout turns a message that was not queued into a failed check instead of a
// hang.
Bytes takeOne(NetIOToLog& log) {
  Bytes message;
  EXPECT_EQ(q5Kernel_WaitForSingleObject(log.semaphore(), 0), platform::WaitObject0);
  EXPECT_TRUE(log.takeFront(message));
  return message;
}

struct Case {
  const char* name;
  std::function<bool(NetIOToLog&)> send;
  Bytes expected;
};

TEST(LogService, EveryMessageHasItsLayout) {
  // Exactly 32 characters, the longest text accepted here, so the text bytes carry no terminating
  // zero.
  const std::string text32(32, 'e');
  // The fields before the text take 2 + 4 + 4 + 4 = 14 bytes, so the 32 characters cover offsets
  // 14 to 45.
  Bytes enchant = Expect{}.n(1004, 2).n(uint32_t(-2), 4).n(3, 4).n(4, 4).bytes;
  // The i16 after the text starts at offset 46, on the text field's last
  // byte.
  enchant.insert(enchant.end(), text32.begin(), text32.end());
  const Case cases[] = {
      {"989", [](NetIOToLog& l) { return l.SendGuildWarResultLog(1, -1, 7); },
       Expect{}.n(989, 2).n(1, 1).n(0xFFFFFFFF, 4).n(7, 4).bytes},
      {"991",
       [](NetIOToLog& l) { return l.SendGuildWarTurnOnLog(3, 1000); },
       {0xDF, 0x03, 0x03, 0xE8, 0x03, 0x00, 0x00}},
      {"992", [](NetIOToLog& l) { return l.SendGuildWarTurnOffLog(4, 5); },
       Expect{}.n(992, 2).n(4, 1).n(5, 4).bytes},
      {"993", [](NetIOToLog& l) { return l.SendRoleContributeChangeLog(-3, 1, 2); },
       Expect{}.n(993, 2).n(uint32_t(-3), 4).n(1, 4).n(2, 4).bytes},
      {"994", [](NetIOToLog& l) { return l.SendRoleRpChangeLog(1, 2, 3); },
       Expect{}.n(994, 2).n(1, 4).n(2, 4).n(3, 4).bytes},
      {"995", [](NetIOToLog& l) { return l.SendGuildRpChangeLog(1, 2, 3); },
       Expect{}.n(995, 2).n(1, 4).n(2, 4).n(3, 4).bytes},
      {"996", [](NetIOToLog& l) { return l.SendHomePayByItem(1, 2, 3, 4, 5); },
       Expect{}.n(996, 2).n(1, 4).n(2, 4).n(3, 4).n(4, 4).n(5, 4).bytes},
      {"1004",
       [&](NetIOToLog& l) {
         // The -5 travels as the two-byte value 0xFFFB, the bytes FB FF, and 65535 as FF FF.
         return l.SendEnchantItemProcessLog(-2, 3, 4, text32.c_str(), -5, 65535);
       },
       Expect{enchant}.n(uint16_t(-5), 2).n(65535, 2).bytes},
      {"1005", [](NetIOToLog& l) { return l.SendEnchantItemOverMaxLog(1, 2, 3, "ab", 4, 5); },
       [] {
         // A short text is padded with zeros: 2 characters and 30 zeros keep the next field at
         // offset 46, the same place as after a full text.
         Bytes b = Expect{}.n(1005, 2).n(1, 4).n(2, 4).n(3, 4).bytes;
         b.push_back('a');
         b.push_back('b');
         b.resize(b.size() + 30, 0);
         return Expect{b}.n(4, 2).n(5, 2).bytes;
       }()},
      {"1006", [](NetIOToLog& l) { return l.SendEnchantMapTeleportLog(9, 10); },
       Expect{}.n(1006, 2).n(9, 4).n(10, 4).bytes},
      {"1007", [](NetIOToLog& l) { return l.SendRoleUseRpChangeLog(1, 2, 3, 4, 5); },
       Expect{}.n(1007, 2).n(1, 4).n(2, 4).n(3, 4).n(4, 4).n(5, 4).bytes},
      {"1008", [](NetIOToLog& l) { return l.SendRoleContributeChangeRPLog(1, 2, 3, 4, 5); },
       Expect{}.n(1008, 2).n(1, 4).n(2, 4).n(3, 4).n(4, 4).n(5, 4).bytes},
      {"1009", [](NetIOToLog& l) { return l.SendRoleTradeByContributeLog(1, 2, 3); },
       Expect{}.n(1009, 2).n(1, 4).n(2, 4).n(3, 4).bytes},
      {"1406", [](NetIOToLog& l) { return l.SendSiegeWarLog(1, 2, 3, 4); },
       Expect{}.n(1406, 2).n(1, 1).n(2, 4).n(3, 4).n(4, 1).bytes},
      {"1407",
       [](NetIOToLog& l) { return l.SendSiegeWarGuardLog(1, 2, 3, -1, 5); },
       {0x7F, 0x05, 0x01, 0x02, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00}},
  };
  // Sizes written out by hand, in the order of the cases, as a second check on the expected bytes;
  // the first is 2 + 1 + 4 + 4 = 11. The loop indexes this array by case number, so a new case
  // needs its length at the same position.
  const size_t lengths[] = {11, 7, 7, 14, 14, 14, 22, 50, 50, 10, 22, 22, 14, 12, 13};
  NetIOToLog log;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(cases[i].send(log)) << cases[i].name;
    // Each message is taken before the next one is sent, so a wrong layout is reported under the
    // name of its own case.
    const Bytes message = takeOne(log);
    EXPECT_EQ(message, cases[i].expected) << cases[i].name;
    EXPECT_EQ(message.size(), lengths[i]) << cases[i].name;
  }
  // Taking a message gives its block back, so nothing stays in use after the last case.
  EXPECT_EQ(log.usedBlocks(), 0u);
}

TEST(LogService, EnchantTextsMustFit) {
  orvix::test::CaptureAppender capture;
  NetIOToLog log;
  // One character more than the 32 that the layout test sends successfully.
  const std::string text33(33, 'x');
  EXPECT_FALSE(log.SendEnchantItemProcessLog(1, 2, 3, text33.c_str(), 4, 5));
  EXPECT_FALSE(log.SendEnchantItemOverMaxLog(1, 2, 3, nullptr, 4, 5));
  // A refused send must not raise the semaphore, or a sender would wake up to an empty queue.
  EXPECT_EQ(q5Kernel_WaitForSingleObject(log.semaphore(), 0), platform::WaitTimeout);
  // The whole list is compared, so each refusal has to log exactly one line.
  EXPECT_EQ(capture.messages(),
            (std::vector<std::string>{
                "[NetIOToLog::SendEnchantItemProcessLog]pPropertyBuf is invalid\r\n",
                "[NetIOToLog::SendEnchantItemOverMaxLog]pPropertyBuf is invalid\r\n"}));
}

TEST(LogService, LongMessagesAreCut) {
  orvix::test::CaptureAppender capture;
  NetIOToLog log;
  Bytes big(5000);
  // The pattern repeats only every 256 bytes, so shifted or reordered data would show in the
  // comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  // The call still reports success for an oversized message: the first 4000 bytes are queued, the
  // rest is dropped and a line is logged.
  EXPECT_TRUE(log.send(big.data(), 5000));
  EXPECT_EQ(takeOne(log), Bytes(big.begin(), big.begin() + 4000));
  EXPECT_EQ(capture.messages(),
            std::vector<std::string>{"[NetIOToLog::send]:nSize is bigger than max buffer size!"});
}

TEST(LogService, TheSemaphoreCountsQueuedMessages) {
  NetIOToLog log;
  log.SendGuildWarTurnOnLog(1, 1);
  log.SendGuildWarTurnOnLog(2, 2);
  // Starts at a value no count can have, so a call that leaves it unwritten fails the check below.
  long previous = -1;
  // Raises the count from 2 to 3 and reports the count before the release, which is the number of
  // queued messages.
  ASSERT_TRUE(q5Kernel_ReleaseSemaphore(log.semaphore(), 1, &previous));
  EXPECT_EQ(previous, 2);
  // Byte 2 is the first argument, right after the two-byte message number; 1 and then 2 shows
  // first in, first out.
  EXPECT_EQ(takeOne(log)[2], 1);
  EXPECT_EQ(takeOne(log)[2], 2);
  Bytes none;
  EXPECT_FALSE(log.takeFront(none)) << "the extra count finds an empty queue";
}

// A sender thread waits on the semaphore and takes each message under the
// lock while the main thread queues; the order survives and every block
// goes back to the pool, which grows by 64 blocks at a time.
TEST(LogService, ASenderDrainsInOrder) {
  NetIOToLog log;
  constexpr int kMessages = 300;
  std::vector<uint32_t> received;
  std::thread sender([&] {
    Bytes message;
    while (static_cast<int>(received.size()) < kMessages) {
      // The ten-second limit ends the thread if a count goes missing, so join returns and the size
      // check reports the loss.
      if (q5Kernel_WaitForSingleObject(log.semaphore(), 10000) != platform::WaitObject0) return;
      if (!log.takeFront(message)) return;
      // The second argument sits at offsets 3 to 6, low byte first: message 258 carries 02 01 00
      // 00, and 2 | 1 << 8 is 258 again.
      received.push_back(message[3] | message[4] << 8 | message[5] << 16 | message[6] << 24);
    }
  });
  for (int i = 0; i < kMessages; ++i) log.SendGuildWarTurnOffLog(0, static_cast<uint32_t>(i));
  // The vector has no lock of its own, so it is read only after the thread has ended.
  sender.join();
  ASSERT_EQ(received.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) EXPECT_EQ(received[i], static_cast<uint32_t>(i));
  EXPECT_EQ(log.usedBlocks(), 0u);
}

TEST(LogService, ScriptClass) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  // The class has to be registered before a pointer to it can be stored in a global on the next
  // lines.
  registerLogServiceScript(L);
  NetIOToLog log;
  luabind::globals(L)["logService"] = &log;
  orvix::test::CaptureAppender capture;
  // Since pcall is the last entry of the table, all its results are stored: false at index 4 and
  // the error text after it. The nil in the second call reaches the method as a null text and is
  // refused.
  ASSERT_TRUE(manager->DoString(R"lua(
    logResult = {logService:SendGuildWarTurnOnLog(3, 1000),
                 logService:SendEnchantItemProcessLog(1, 2, 3, nil, 4, 5),
                 logService:SendEnchantItemProcessLog(1, 2, 3, "ok", 4, 5),
                 pcall(NetIOToLog)}
  )lua"));
  const luabind::object result = luabind::globals(L)["logResult"];
  EXPECT_TRUE(luabind::object_cast<bool>(result[1]));
  EXPECT_FALSE(luabind::object_cast<bool>(result[2]));
  EXPECT_TRUE(luabind::object_cast<bool>(result[3]));
  EXPECT_FALSE(luabind::object_cast<bool>(result[4])) << "no constructor";
  // Two messages are queued for the three calls, because the refused one left nothing behind.
  EXPECT_EQ(takeOne(log), (Bytes{0xDF, 0x03, 0x03, 0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(takeOne(log).size(), 50u);
  // The global points to the local `log`, so it is cleared before that object goes out of scope.
  manager->DoString("logService = nil logResult = nil");
}

}  // namespace
}  // namespace zephrin
