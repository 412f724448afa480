// "Msg_Send1" into a recording sink: frame sizes and numbers from encoded
// lengths computed by the tests' own writer of the codec's format, the send
// type, the refusals, and no allocation once the buffer has grown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/script_sender.h"
#include "support/allocation_counter.h"
#include "zephrin/codec_bytes.h"
#include "zephrin/lua_msg_buffer.h"

namespace cvbind::test {
namespace {

using zephrin::test::CodecBytes;

// Each test fills the Lua global SendMsg, calls luaCMsg_Send and looks at what reaches the sink
// set by the fixture. The sink copies each frame into sent_, because the pointer it gets is only
// looked at during the call. A frame starts with nine header bytes: a 16-bit number at 0, the send
// type at 2, the 32-bit data length at 3 and the frame number at 7. The encoded message follows,
// cut across as many frames as it needs, and joinedData puts it together again.
struct SentFrame {
  std::string bytes;
  uint32_t length = 0;
  bool wrap = false;
};

// Reads the low byte first: 0x1C, 0x03 gives 0x031C, which is 796. The casts to uint8_t keep a
// byte of 0x80 or more from being sign-extended where char is signed.
uint16_t readU16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}
uint32_t readU32(const std::string& bytes, size_t at) {
  return readU16(bytes, at) | static_cast<uint32_t>(readU16(bytes, at + 2)) << 16;
}

class ScriptSenderTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    setMessageSink([this](const uint8_t* frame, uint32_t length, bool wrap) {
      sent_.push_back({std::string(reinterpret_cast<const char*>(frame), length), length, wrap});
      return true;
    });
    // The Lua state is shared, so a message left by an earlier test is removed first.
    ASSERT_TRUE(run("SendMsg = nil"));
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be unset before the fixture is destroyed.
    setMessageSink(nullptr);
    BindingTest::TearDown();
  }

  // A message of one string element whose message form (type, count,
  // element) is exactly `size` bytes; the writer's bytes of it.
  std::string sendSized(size_t size, uint16_t type = 33) {
    // The same message with an empty string gives the fixed overhead, and the text fills the rest.
    // The size must be at least that overhead, or the unsigned subtraction wraps.
    const size_t text = size - CodecBytes().u16(type).count(1).string("").str().size();
    EXPECT_TRUE(run("SendMsg = {wMsgType = " + std::to_string(type) + ", string.rep('s', " +
                    std::to_string(text) + ")}"));
    const std::string expected =
        CodecBytes().u16(type).count(1).string(std::string(text, 's')).str();
    EXPECT_EQ(expected.size(), size);
    EXPECT_TRUE(luaCMsg_Send());
    return expected;
  }

  std::string joinedData() const {
    std::string data;
    for (const SentFrame& frame : sent_) data += frame.bytes.substr(kFrameHeaderBytes);
    return data;
  }

  std::vector<SentFrame> sent_;
};

struct SizeCase {
  size_t encoded;
  std::vector<uint32_t> frameLengths;
  std::vector<uint16_t> numbers;
};

TEST_F(ScriptSenderTest, EncodedDataIsCutIntoNumberedFrames) {
  // One frame carries at most 15384 data bytes, or 15393 with its header. One byte more gives a
  // second frame of 10, and 40000 leaves 40000 - 2 * 15384 = 9232, a last frame of 9241. Frames
  // count up from 1, except that the last or only one is numbered 0.
  const std::vector<SizeCase> cases = {
      {15384, {15393}, {0}},
      {15385, {15393, 10}, {1, 0}},
      {40000, {15393, 15393, 9241}, {1, 2, 0}},
      {100, {109}, {0}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.encoded);
    sent_.clear();
    const std::string expected = sendSized(c.encoded);
    ASSERT_EQ(sent_.size(), c.frameLengths.size());
    for (size_t i = 0; i < sent_.size(); ++i) {
      const SentFrame& frame = sent_[i];
      EXPECT_EQ(frame.length, c.frameLengths[i]);
      EXPECT_TRUE(frame.wrap);
      EXPECT_EQ(readU16(frame.bytes, 0), 796);
      EXPECT_EQ(static_cast<uint8_t>(frame.bytes[2]), 1);
      EXPECT_EQ(readU32(frame.bytes, 3), frame.length - kFrameHeaderBytes);
      EXPECT_EQ(readU16(frame.bytes, 7), c.numbers[i]);
    }
    EXPECT_EQ(joinedData(), expected);
  }
}

TEST_F(ScriptSenderTest, AnEmptyTableWithAWideTypeIsThirteenBytes) {
  ASSERT_TRUE(run("SendMsg = {wMsgType = 70000}"));
  EXPECT_TRUE(luaCMsg_Send());
  ASSERT_EQ(sent_.size(), 1u);
  // 70000 is 0x11170, and only its low 16 bits travel, as 70 11. The data length is 4: the type
  // and a zero element count. The length 13 is passed explicitly because the literal contains zero
  // bytes.
  const std::string expected("\x1C\x03\x01\x04\x00\x00\x00\x00\x00\x70\x11\x00\x00", 13);
  EXPECT_EQ(sent_[0].bytes, expected);
}

TEST_F(ScriptSenderTest, OnlyTheNumberTwoChoosesSendTypeTwo) {
  // The string '2' is not converted to a number and 2.5 is not cut down to 2, so both fall back to
  // send type 1.
  const std::vector<std::pair<std::string, uint8_t>> cases = {
      {"2", 2}, {"'2'", 1}, {"nil", 1}, {"1", 1}, {"3", 1}, {"2.5", 1}, {"true", 1}, {"{}", 1}};
  for (const auto& [sendType, expected] : cases) {
    SCOPED_TRACE(sendType);
    sent_.clear();
    ASSERT_TRUE(run("SendMsg = {wMsgType = 5, SendType = " + sendType + ", 7}"));
    EXPECT_TRUE(luaCMsg_Send());
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(sent_[0].bytes[2]), expected);
    // SendType is a field, not an element: one element travels.
    EXPECT_EQ(readU16(sent_[0].bytes, 11), 1);
  }
}

TEST_F(ScriptSenderTest, RefusedTablesSendNothing) {
  struct Refusal {
    const char* script;
    std::vector<std::string> lines;
  };
  // The lines are compared in order, from the innermost step outwards. A value that is no table
  // stops before ReadSendMsg and so leaves one line only.
  const std::vector<Refusal> cases = {
      {"SendMsg = nil", {"[SendMsg]: nObjType(0) is not table! \r\n"}},
      {"SendMsg = 'text'", {"[SendMsg]: nObjType(4) is not table! \r\n"}},
      {"SendMsg = {wMsgType = 1, print}",
       {"[LuaUtil::encodeTable]:Table(SendMsg): SendMsg[1]'s type(function) cannot send! \r\n",
        "[LuaUtil::ReadSendMsg]:wMsgType(1): encodeTable() error! \r\n",
        "[luaCMsg_Send]: ReadSendMsg() return false! \r\n"}},
      {"SendMsg = {1, 2}",
       {"[LuaUtil::ReadSendMsg]: nObjType no valid ! \r\n",
        "[LuaUtil::ReadSendMsg]: Table.wMsgType is not number! \r\n",
        "[luaCMsg_Send]: ReadSendMsg() return false! \r\n"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.script);
    log_.clear();
    ASSERT_TRUE(run(c.script));
    EXPECT_FALSE(luaCMsg_Send());
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(messages(), c.lines);
  }
}

// A script error while "SendType" is read is logged; the message still goes
// out, with send type 1.
TEST_F(ScriptSenderTest, AnErrorReadingTheSendTypeIsLoggedAndTheMessageSent) {
  // wMsgType and the element are in the table itself, so only the absent SendType reaches the
  // raising __index. Error level 0 keeps the position out of the message.
  ASSERT_TRUE(
      run("SendMsg = setmetatable({wMsgType = 3, 8}, "
          "{__index = function() error('no such field', 0) end})"));
  EXPECT_TRUE(luaCMsg_Send());
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(sent_[0].bytes[2]), 1);
  EXPECT_EQ(joinedData(), CodecBytes().u16(3).count(1).number(8).str());
  EXPECT_EQ(count("[LUA]error occurred when call [luaCMsg_Send]. bug: no such field !\r\n"), 1u);
}

TEST_F(ScriptSenderTest, ANilElementIsSentAsItsTag) {
  ASSERT_TRUE(run("SendMsg = {wMsgType = 9, 1, nil, 3}"));
  EXPECT_TRUE(luaCMsg_Send());
  ASSERT_EQ(sent_.size(), 1u);
  // The nil keeps its place and is counted, so the receiver still finds 3 as the third element.
  const std::string expected = CodecBytes().u16(9).count(3).number(1).nil().number(3).str();
  EXPECT_EQ(joinedData(), expected);
  EXPECT_EQ(count("[LuaUtil::encodeTable]:Table(SendMsg): SendMsg[2] is nil / none! \r\n"), 1u);
}

TEST_F(ScriptSenderTest, WithoutASinkTheFramesAreDroppedWithOneLine) {
  setMessageSink(nullptr);
  // 40000 characters and their overhead lie between two and three full frames. Dropping them still
  // counts as a successful send.
  ASSERT_TRUE(run("SendMsg = {wMsgType = 1, string.rep('x', 40000)}"));
  EXPECT_TRUE(luaCMsg_Send());
  EXPECT_EQ(messages(),
            std::vector<std::string>{"[luaCMsg_Send] no connection yet: 3 frames dropped\r\n"});
}

TEST_F(ScriptSenderTest, ASecondSendOfTheSameSizeAllocatesNothing) {
  size_t frames = 0;
  // This sink only counts, as storing the frames would itself allocate and spoil the measurement.
  setMessageSink([&frames](const uint8_t*, uint32_t, bool) { return ++frames > 0; });
  ASSERT_TRUE(run("SendMsg = {wMsgType = 1, string.rep('x', 50000), {1, 2, 'three'}}"));
  ASSERT_TRUE(luaCMsg_Send());
  // A control run: the counter has to notice a known allocation, or the zero below would prove
  // nothing.
  orvix::test::AllocationCount check;
  orvix::test::allocateOneBlock();
  check.stop();
  EXPECT_GE(check.count(), 1u);
  const int32_t capacity = scriptSendBuffer().capacity();
  orvix::test::AllocationCount sending;
  const bool sent = luaCMsg_Send();
  sending.stop();
  EXPECT_TRUE(sent);
  EXPECT_EQ(sending.count(), 0u);
  EXPECT_EQ(scriptSendBuffer().capacity(), capacity);
  // A little over 50000 bytes take four frames, and the message was sent twice.
  EXPECT_EQ(frames, 8u);
}

}  // namespace
}  // namespace cvbind::test
