// The script buffs' messages: the record read into the scripts' accept
// table under each mask, the gain with and without a source, the lost
// message's exact length, and script errors that stay contained.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/buff_messages.h"
#include "script_notice_fixture.h"

namespace cvgame::world::test {
namespace {

using cvgame::msg::Bytes;

constexpr const char* kAllFields =
    "_nID=101 _nTime=202 _nValue1=-3 _nValue2=4 _nValue3=5 _nValue4=6 _nIndex=7 _nStack=8";
constexpr const char* kIntShort = "[decodeLuaBuffData] <qorwen> read int error! size is too short!";
constexpr const char* kByteShort =
    "[decodeLuaBuffData] <qorwen> read Uint8 error! size is too short!";

// The fields of the record that the mask selects, in their order.
Bytes fieldBytes(uint8_t mask) {
  const int32_t words[] = {101, 202, -3, 4, 5, 6};
  Bytes out;
  cvgame::msg::MessageWriter w(out);
  for (int i = 0; i < 6; ++i)
    if ((mask & (1 << i)) != 0) w.u32(static_cast<uint32_t>(words[i]));
  if ((mask & 0x40) != 0) w.u8(7);
  if ((mask & 0x80) != 0) w.u8(8);
  return out;
}

class ScriptBuffTest : public ScriptNoticeTest {
 protected:
  static cvgame::msg::LuaBuffGain gain(bool source) {
    cvgame::msg::LuaBuffGain message;
    message.entityType = 3;
    message.entity = cvgame::msg::Mpid{{5, 1}};
    message.sourceFlag = source ? 1 : 0;
    message.sourceType = 2;
    message.source = cvgame::msg::Mpid{{6, 4}};
    message.record = fieldBytes(0xFF);
    return message;
  }
  static cvgame::msg::LuaBuffUpdate update(uint8_t mask, Bytes fields) {
    cvgame::msg::LuaBuffUpdate message;
    message.entityType = 3;
    message.entity = cvgame::msg::Mpid{{5, 1}};
    message.buffNumber = 9;
    message.mask = mask;
    message.fields = std::move(fields);
    return message;
  }
};

TEST_F(ScriptBuffTest, GainWithoutSourceOf38BytesSetsAllEightFields) {
  const Bytes message = encoded(gain(false));
  ASSERT_EQ(message.size(), 38u);
  EXPECT_EQ(handleBytes(message), 0);
  EXPECT_EQ(acceptFields(), kAllFields);
  EXPECT_EQ(calls(), (std::vector<std::string>{"accept", "gain 3 mpid5:1"}));
}

TEST_F(ScriptBuffTest, GainWithSourceReadsTheRecordAt21AndPassesTheSource) {
  const Bytes message = encoded(gain(true));
  ASSERT_EQ(message.size(), 47u);
  EXPECT_EQ(handleBytes(message), 0);
  EXPECT_EQ(acceptFields(), kAllFields);
  EXPECT_EQ(calls(), (std::vector<std::string>{"accept", "gain 3 mpid5:1 2 mpid6:4"}));
}

// Every length of 13 bytes or more that cuts the record, with and without
// a source: the read error, -1 and no callback.
TEST_F(ScriptBuffTest, GainWithTheRecordCutAtEveryByteCallsNothing) {
  for (const bool source : {false, true}) {
    const Bytes message = encoded(gain(source));
    const uint32_t recordAt = source ? 21 : 12;
    for (size_t length = 13; length < message.size(); ++length) {
      SCOPED_TRACE(std::to_string(length) + (source ? " with source" : ""));
      log_.clear();
      ASSERT_TRUE(run("calls = {}"));
      EXPECT_EQ(handleBytes(message, length), -1);
      const bool intsCut = length < recordAt + 24;
      EXPECT_EQ(linesWith(intsCut ? kIntShort : kByteShort), 1u);
      EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffGain] <qorwen> decode full lua buff data "
                          "return false!"),
                1u);
      EXPECT_EQ(calls(), std::vector<std::string>{"accept"});
    }
  }
}

TEST_F(ScriptBuffTest, ShortGainAndUpdateAreRefusedBeforeAnyCall) {
  EXPECT_EQ(handleBytes(encoded(gain(false)), 12), -1);
  EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffGain] <qorwen> msg size error"), 1u);
  EXPECT_EQ(handleBytes(encoded(update(0x01, fieldBytes(0x01))), 13), -1);
  EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffUpdate] <qorwen> msg size error"), 1u);
  EXPECT_TRUE(calls().empty());
}

struct MaskCase {
  uint8_t mask;
  Bytes fields;
  int answer;
  const char* set;
};

TEST_F(ScriptBuffTest, UpdateReadsTheFieldsTheMaskSelects) {
  const MaskCase cases[] = {
      {0xFF, fieldBytes(0xFF), 0, kAllFields},
      {0x42, fieldBytes(0x42), 0, "_nTime=202 _nIndex=7"},
      {0x81, fieldBytes(0x81), 0, "_nID=101 _nStack=8"},
      {0x00, bytes({0}), 0, ""},
      // Cut: the fields read before the cut stay set, and nothing is called.
      {0x42, bytes({202, 0, 0, 0}), -1, "_nTime=202"},
      {0x03, bytes({101, 0, 0, 0, 202}), -1, "_nID=101"},
  };
  for (const MaskCase& one : cases) {
    SCOPED_TRACE(std::to_string(one.mask) + " with " + std::to_string(one.fields.size()));
    ASSERT_TRUE(run("accept, calls = {}, {}"));
    EXPECT_EQ(handle(update(one.mask, one.fields)), one.answer);
    EXPECT_EQ(acceptFields(), one.set);
    if (one.answer == 0)
      EXPECT_EQ(calls(), (std::vector<std::string>{"accept", "update 3 mpid5:1 9"}));
    else
      EXPECT_EQ(calls(), std::vector<std::string>{"accept"});
  }
  EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffUpdate] <qorwen> decode lua buff data return false!"),
            2u);
}

TEST_F(ScriptBuffTest, LostNeedsExactly12Bytes) {
  cvgame::msg::LuaBuffLost lost;
  lost.entityType = 3;
  lost.entity = cvgame::msg::Mpid{{5, 1}};
  lost.buffNumber = 9;
  Bytes message = encoded(lost);
  EXPECT_EQ(handleBytes(message, 11), -1);
  message.push_back(0);
  EXPECT_EQ(handleBytes(message), -1);
  EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffLost] <qorwen> size of message error"), 2u);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(handleBytes(message, 12), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"lost 3 mpid5:1 9"});
}

// No table from the scripts (an answer that is none, or an error): the
// line, -1, and neither the record nor the callback.
TEST_F(ScriptBuffTest, NoAcceptTableRefusesGainAndUpdate) {
  for (const char* mode : {"false", "error"}) {
    SCOPED_TRACE(mode);
    log_.clear();
    ASSERT_TRUE(run("accept, calls = {}, {}"));
    setMode("accept", mode);
    EXPECT_EQ(handle(gain(false)), -1);
    EXPECT_EQ(handle(update(0xFF, fieldBytes(0xFF))), -1);
    EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffGain] <qorwen> g_getBuffAcceptData return no "
                        "table"),
              1u);
    EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffUpdate] <qorwen> g_getBuffAcceptData return no "
                        "table"),
              1u);
    EXPECT_EQ(linesWith(failure("[CGame::onEntityLuaBuffGain]")), mode[0] == 'e' ? 1u : 0u);
    EXPECT_EQ(acceptFields(), "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"accept", "accept"}));
  }
}

// A callback's error is logged under the handler's name; the handler
// still answers 0 and the record stays read.
TEST_F(ScriptBuffTest, ACallbackErrorIsContained) {
  for (const char* name : {"gain", "update", "lost"}) setMode(name, "error");
  EXPECT_EQ(handle(gain(true)), 0);
  EXPECT_EQ(handle(update(0x42, fieldBytes(0x42))), 0);
  cvgame::msg::LuaBuffLost lost;
  EXPECT_EQ(handle(lost), 0);
  EXPECT_EQ(acceptFields(), kAllFields);
  for (const char* label : {"[CGame::onEntityLuaBuffGain]", "[CGame::onEntityLuaBuffUpdate]",
                            "[CGame::onEntityLuaBuffLost]"})
    EXPECT_EQ(linesWith(failure(label)), 1u) << label;
  EXPECT_EQ(calls().size(), 5u);
}

// A table whose own field writes raise: the error is contained and the
// record counts as not decoded.
TEST_F(ScriptBuffTest, AnAcceptTableThatRaisesOnWritesIsContained) {
  ASSERT_TRUE(run("accept = setmetatable({}, {__newindex = function() error('read only') end})"));
  EXPECT_EQ(handle(gain(false)), -1);
  EXPECT_EQ(linesWith(failure("[CGame::onEntityLuaBuffGain]")), 1u);
  EXPECT_EQ(linesWith("[CGame::onEntityLuaBuffGain] <qorwen> decode full lua buff data return "
                      "false!"),
            1u);
  EXPECT_EQ(calls(), std::vector<std::string>{"accept"});
}

}  // namespace
}  // namespace cvgame::world::test
