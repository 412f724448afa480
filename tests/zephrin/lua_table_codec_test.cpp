/*
 * Checks the binary form of Lua tables in both directions, comparing exact bytes, read positions
 * and log lines. A script expression is evaluated to a table, encoded into a LuaMsgBuffer and
 * compared with bytes built by CodecBytes; for the way back, bytes are put into a buffer and
 * decoded into a table that scripts then inspect. An evaluated value stays reachable as the global
 * __codec_value, so it has to be copied to another name before the next evaluation replaces it.
 * Later tests cover the forms built on the table codec: messages led by a two-byte type and
 * records led by a four-byte length. The last one tests the buffer's growth by itself.
 */
#include "zephrin/lua_table_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "codec_bytes.h"
#include "codec_fixture.h"

namespace zephrin::test {
namespace {

// First constructor argument of the buffers; the buffer test at the end shows with a small value
// how it sets both the starting capacity and the growth.
constexpr int kStep = 15384;

// Adds one-call encoding and decoding to the fixture. Both helpers take the expected outcome and
// hand back their result on failure too, so tests can look at what was written or read before the
// error.
class TableCodecTest : public CodecTest {
 protected:
  // Encodes the value of a script expression into a new buffer. The name "T" is what the codec's
  // log lines call the table.
  std::string encode(const std::string& expression, bool expected = true) {
    LuaMsgBuffer buffer(kStep);
    EXPECT_EQ(LuaUtil::encodeTable(eval(expression), buffer, "T"), expected) << expression;
    return bytesOf(buffer);
  }
  // Decodes the bytes into a fresh global "D"; the position after it.
  int32_t decode(const std::string& bytes, bool expected = true) {
    LuaMsgBuffer buffer(kStep);
    fill(buffer, bytes);
    int32_t position = 0;
    // The table is filled in place, and __codec_value still refers to the same table, so naming it
    // D afterwards exposes the decoded content, even a partly filled one.
    EXPECT_EQ(LuaUtil::decodeTable(eval("{}"), buffer, position, "D"), expected);
    run("D = __codec_value");
    return position;
  }
};

TEST_F(TableCodecTest, GoldenEncodings) {
  // An empty table is just its two-byte count; the length is given because the bytes are zeros.
  EXPECT_EQ(encode("{}"), std::string("\x00\x00", 2));
  // A two-byte count, then a tag before each value: 1 with one byte, 3 with an eight-byte double,
  // 4 with a two-byte length and the characters. That makes 2 + 2 + 9 + 5 = 18 bytes. The "ab"
  // needs its own literal, since a and b are hex digits and would be read as part of the \x00
  // escape.
  const std::string expected(
      "\x03\x00"
      "\x01\x01"
      "\x03\x00\x00\x00\x00\x00\x00\x00\x40"
      "\x04\x02\x00"
      "ab",
      18);
  EXPECT_EQ(encode("{true, 2, 'ab'}"), expected);
  // Ties the CodecBytes builder to the handwritten bytes, because the other tests take their
  // expected values from it.
  EXPECT_EQ(encode("{true, 2, 'ab'}"),
            CodecBytes().count(3).boolean(1).number(2).string("ab").str());
  EXPECT_EQ(decode(expected), 18);
  EXPECT_TRUE(check("D[1] == true and D[2] == 2 and D[3] == 'ab' and #D == 3"));
}

TEST_F(TableCodecTest, NilElementInsideTheCountTravelsAsOneByte) {
  // Built by assignment, so that its length is 1: the field "n" gives the count.
  EXPECT_EQ(encode("(function() local t = {} t[1] = 1 t[3] = 'x' t.n = 3 return t end)()"),
            CodecBytes().count(3).number(1).nil().string("x").str());
  EXPECT_TRUE(log_.contains("[LuaUtil::encodeTable]:Table(T): SendMsg[2] is nil / none! \r\n"));
  // The nil uses up its index, so 'x' lands at 3 and not at 2.
  decode(CodecBytes().count(3).number(1).nil().string("x").str());
  EXPECT_TRUE(check("D[1] == 1 and D[2] == nil and D[3] == 'x'"));
  EXPECT_TRUE(log_.contains("[LuaUtil::decodeTable]:Table(D): AcceptMsg[2] is nil / none! \r\n"));
}

TEST_F(TableCodecTest, CountIsTheFieldNElseTheLength) {
  struct Case {
    const char* table;
    std::string bytes;
  };
  // A field n counts only if it is a number, not negative and in the table itself: n = 1 hides 'b'
  // and n = 0 hides everything. The -1, the string '2' and the n behind __index are passed over,
  // and the length 1 is used.
  const Case cases[] = {
      {"{n = 1, 'a', 'b'}", CodecBytes().count(1).string("a").str()},
      {"{n = 0, 'a'}", CodecBytes().count(0).str()},
      {"{n = -1, 'a'}", CodecBytes().count(1).string("a").str()},
      {"{n = '2', 'a'}", CodecBytes().count(1).string("a").str()},
      {"setmetatable({'a'}, {__index = {n = 2}})", CodecBytes().count(1).string("a").str()},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.table), c.bytes) << c.table;
}

// Scalars go in with a raw set; a nested table with an ordinary one, which
// a metatable of the receiving table sees.
TEST_F(TableCodecTest, NestedTablesAreStoredThroughTheMetatable) {
  // Both elements go to the same table, so the difference in storing shows in one decode.
  LuaMsgBuffer buffer(kStep);
  fill(buffer, CodecBytes().count(2).number(7).table(1).string("in").str());
  int32_t position = 0;
  // The metamethod notes each key it is called for. Key 1 holds a number stored raw and goes
  // unnoticed, so `seen` ends as '2' and not '12'.
  const luabind::object target = eval(
      "setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v) seen = (seen or '') .. k "
      "end})");
  run("M = __codec_value");
  ASSERT_TRUE(LuaUtil::decodeTable(target, buffer, position, "D"));
  EXPECT_TRUE(check("seen == '2' and M[1] == 7 and M[2][1] == 'in'"));
  // The metamethod appends to `seen`, so a leftover value would join the result of a later run.
  run("seen = nil M = nil");
}

// A two-byte length can say at most 65535, so 65536 is the first refused size for strings and for
// counts, whether the count comes from the length or from n. A refusal inside a nested table is
// reported again by the outer one under the path T[1].
TEST_F(TableCodecTest, RefusedValues) {
  struct Case {
    const char* expression;
    const char* line;
  } cases[] = {
      {"{string.rep('x', 65536)}",
       "[LuaUtil::encodeTable]:Table(T) parameter(1) string len(65536) < 0 or overrange(65535)! "
       "\r\n"},
      {"(function() local t = {} for i = 1, 65536 do t[i] = i end return t end)()",
       "[LuaUtil::encodeTable]: Table(T) GetN() return (65536) < 0 or overrange(65535)! \r\n"},
      {"{n = 65536}",
       "[LuaUtil::encodeTable]: Table(T) GetN() return (65536) < 0 or overrange(65535)! \r\n"},
      {"{1, print}",
       "[LuaUtil::encodeTable]:Table(T): SendMsg[2]'s type(function) cannot send! \r\n"},
      {"{coroutine.create(function() end)}",
       "[LuaUtil::encodeTable]:Table(T): SendMsg[1]'s type(thread) cannot send! \r\n"},
      {"{{1, print}}",
       "[LuaUtil::encodeTable]:Table(T): LUA_TTABLE: read Table(T[1]) return false! \r\n"},
      {"{newproxy(false)}",
       "[LuaUtil::encodeTable]:Table(T): SendMsg[1] is userdata, but not find getRegName() "
       "function! \r\n"},
  };
  for (const Case& c : cases) {
    // The log is searched for a matching line, so lines of the previous case must be gone.
    log_.clear();
    encode(c.expression, false);
    EXPECT_TRUE(log_.contains(c.line)) << c.expression;
  }
  // Already written bytes stay: the count and the first element.
  EXPECT_EQ(encode("{7, print}", false).substr(0, 11), CodecBytes().count(2).number(7).str());
}

TEST_F(TableCodecTest, DecodedStringsEndAtTheirFirstZero) {
  // The string announces three bytes, 'a', zero and 'b'. All three are consumed although the value
  // ends at the zero, so the boolean after it is still found. Its byte 7 shows that a nonzero
  // value other than 1 reads as true.
  const std::string bytes =
      CodecBytes().count(2).u8(4).u16(3).raw(std::string("a\0b", 3)).boolean(7).str();
  EXPECT_EQ(decode(bytes), static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(check("D[1] == 'a' and D[2] == true"));
}

TEST_F(TableCodecTest, UnknownTagsAreSkippedWithoutPayload) {
  // The tags 9 and 0x80 take one byte each and leave their elements nil, so the third tag is read
  // at offset 4. Nothing is logged and the decode still succeeds.
  const std::string bytes = CodecBytes().count(3).u8(9).u8(0x80).boolean(0).str();
  log_.clear();
  EXPECT_EQ(decode(bytes), static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(check("D[1] == nil and D[2] == nil and D[3] == false"));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(TableCodecTest, ShortInputFailsAtTheFirstFieldThatRunsPast) {
  // In the log lines ReadSize is the offset the read would reach and range the bytes present: a
  // number tag ends at offset 3 and needs 8 more, so with 10 bytes the line says 11 over 10. Tag 6
  // is refused outright, unlike the unknown tags that are skipped.
  struct Case {
    std::string bytes;
    const char* line;
  } cases[] = {
      {std::string("\x01", 1),
       "[LuaUtil::decodeTable]: ReadSize(2) over range(1)! when read parameter count! \r\n"},
      {CodecBytes().count(2).boolean(1).str(),
       "[LuaUtil::decodeTable]: ReadSize(5) over range(4)! when read parameter(2)'s type! \r\n"},
      {CodecBytes().count(1).u8(1).str(),
       "[LuaUtil::decodeTable]:LUA_TBOOLEAN: ReadSize(4) over range(3)! when read parameter(1)! "
       "\r\n"},
      {CodecBytes().count(1).u8(3).raw("1234567").str(),
       "[LuaUtil::decodeTable]:LUA_TNUMBER: ReadSize(11) over range(10)! when read parameter(1)! "
       "\r\n"},
      {CodecBytes().count(1).u8(4).u8(1).str(),
       "[LuaUtil::decodeTable]:LUA_TSTRING - type: ReadSize(5) over range(4)! when read "
       "parameter(1)'s length! \r\n"},
      {CodecBytes().count(1).u8(4).u16(3).raw("ab").str(),
       "[LuaUtil::decodeTable]:LUA_TSTRING - string: ReadSize(8) over range(7)! when read "
       "parameter(1)'s length! \r\n"},
      {CodecBytes().count(1).u8(7).u16(4).raw("Ech").str(),
       "[LuaUtil::decodeTable]:LUA_TUSERDATA - class name - string: ReadSize(9) over range(8)! "
       "when read parameter(1)'s length! \r\n"},
      {CodecBytes().count(1).u8(7).u16(4).raw("Echo").u16(2).raw("x").str(),
       "[LuaUtil::decodeTable]:LUA_TUSERDATA - class data - data: ReadSize(13) over range(12)! "
       "when read parameter(1)'s length! \r\n"},
      {CodecBytes().count(1).u8(6).str(),
       "[LuaUtil::decodeTable]:Table(D): when read parameter(1)'s type(6) cannot send! \r\n"},
      {CodecBytes().count(2).number(5).table(2).boolean(1).str(),
       "[LuaUtil::decodeTable]:Table(D): LUA_TTABLE: write Table(D[2]) return false! \r\n"},
  };
  for (const Case& c : cases) {
    log_.clear();
    decode(c.bytes, false);
    EXPECT_TRUE(log_.contains(c.line)) << c.line;
  }
  // The partly filled nested table stays in place.
  EXPECT_TRUE(check("D[1] == 5 and D[2][1] == true"));
}

TEST_F(TableCodecTest, MessageObjectsTravelThroughTheirClass) {
  // An object travels as its class name and a block of data, which the class turns back into an
  // object on decoding.
  const std::string bytes = encode("{makeEcho('hello'), 3}");
  EXPECT_EQ(bytes, CodecBytes().count(2).object("Echo", "hello").number(3).str());
  EXPECT_EQ(decode(bytes), static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(check("echoText(D[1]) == 'hello/5' and D[2] == 3"));
  // The class was lent the received bytes; the loan ended with the decode.
  EXPECT_TRUE(check("Echo.lastView.Size == 0"));
}

TEST_F(TableCodecTest, OnlyMessageClassesAreCalled) {
  // Standard Lua has `print` as a function and `string` as a library table, yet both names get the
  // same refusal as a name that stands for nothing.
  for (const char* name : {"print", "NotAClass", "string", "nothingHere"}) {
    log_.clear();
    decode(CodecBytes().count(1).object(name, "x").str(), false);
    EXPECT_TRUE(
        log_.contains(std::string("[LuaUtil::decodeTable]:Table(D): parameter(1)'s class(") + name +
                      ") is not a message class! \r\n"))
        << name;
  }
}

TEST_F(TableCodecTest, AFailingClassIsCaughtAndItsLoanEnds) {
  // The script error becomes a false result and a log line instead of leaving the decoder, and the
  // view is emptied on this path as well.
  decode(CodecBytes().count(1).object("Broken", "data").str(), false);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call [LuaUtil::decodeTable]. bug: "));
  EXPECT_TRUE(log_.contains("broken class"));
  EXPECT_TRUE(check("Broken.lastView.Size == 0"));
}

TEST_F(TableCodecTest, NestingIsBounded) {
  // A table that contains itself would be followed without end if the depth were not limited.
  encode("(function() local t = {} t[1] = t return t end)()", false);
  EXPECT_TRUE(log_.contains("tables nest deeper than 64! \r\n"));
  CodecBytes deep;
  deep.count(1);
  // Each step opens one more table with a single element, 101 levels in all, so the depth limit is
  // met before the bytes run out.
  for (int i = 0; i < 100; ++i) deep.table(1);
  log_.clear();
  decode(deep.str(), false);
  EXPECT_TRUE(log_.contains("tables nest deeper than 64! \r\n"));
  // 64 levels are fine both ways.
  const std::string nested =
      encode("(function() local t = {} for i = 1, 63 do t = {t} end return t end)()");
  EXPECT_EQ(decode(nested), static_cast<int32_t>(nested.size()));
}

TEST_F(TableCodecTest, MessageFormRoundTrip) {
  ASSERT_TRUE(
      run("SendMsg = {wMsgType = 0x1234, 1.5, 'two', {3, {four = 4, 'deep'}, false},"
          " makeEcho('obj')}"));
  LuaMsgBuffer buffer(kStep);
  // ReadSendMsg goes from the Lua global to the buffer and WriteSendMsg from the buffer to the
  // global, so the names are seen from the Lua side.
  ASSERT_TRUE(LuaUtil::ReadSendMsg("SendMsg", buffer));
  const std::string bytes = bytesOf(buffer);
  // The type comes first, low byte leading: 0x1234 is 34 12. The field `four` has a string key and
  // is lost on the way, as only elements 1 up to the count travel.
  EXPECT_EQ(bytes.substr(0, 2), "\x34\x12");
  ASSERT_TRUE(LuaUtil::WriteSendMsg("AcceptMsg", buffer));
  EXPECT_TRUE(
      check("AcceptMsg.wMsgType == 0x1234 and AcceptMsg[1] == 1.5 and "
            "AcceptMsg[2] == 'two' and AcceptMsg[3][1] == 3 and "
            "AcceptMsg[3][2][1] == 'deep' and AcceptMsg[3][2].four == nil and "
            "AcceptMsg[3][3] == false and echoText(AcceptMsg[4]) == 'obj/3'"));
  // Sending what was received gives the same bytes but for the object's data.
  ASSERT_TRUE(run("AcceptMsg[4] = makeEcho('obj')"));
  // The same buffer is used again, so equal bytes also show that its old content was replaced and
  // not added to.
  ASSERT_TRUE(LuaUtil::ReadSendMsg("AcceptMsg", buffer));
  EXPECT_EQ(bytesOf(buffer), bytes);
}

TEST_F(TableCodecTest, MessageFormEdges) {
  LuaMsgBuffer buffer(kStep);
  const std::string type7("\x07\x00", 2);
  // A message may be its type alone, without a count. The number stored in AcceptMsg beforehand is
  // replaced by a table, and the nested next calls show that wMsgType is its only key.
  fill(buffer, type7);
  ASSERT_TRUE(run("AcceptMsg = 5"));
  EXPECT_TRUE(LuaUtil::WriteSendMsg("AcceptMsg", buffer));
  EXPECT_TRUE(check("AcceptMsg.wMsgType == 7 and next(AcceptMsg, next(AcceptMsg)) == nil"));

  // Bytes left after the table are logged as a size error, but the message is still accepted.
  fill(buffer, type7 + CodecBytes().count(1).boolean(1).str() + "zz");
  log_.clear();
  EXPECT_TRUE(LuaUtil::WriteSendMsg("AcceptMsg", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::WriteSendMsg]:wMsgType:7 size error! \r\n"));

  // One byte cannot hold the two-byte type.
  fill(buffer, "\x07");
  EXPECT_FALSE(LuaUtil::WriteSendMsg("AcceptMsg", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::WriteSendMsg]: buff leng(1) not enough! \r\n"));
  // The name is checked before the content: the buffer is still too short, yet the line is about
  // the name.
  EXPECT_FALSE(LuaUtil::WriteSendMsg("", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::WriteSendMsg]: sAcceptMsgTableName is null! \r\n"));
  fill(buffer, type7 + CodecBytes().count(2).boolean(1).str());
  EXPECT_FALSE(LuaUtil::WriteSendMsg("AcceptMsg", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::WriteSendMsg]: decodeTable() return false! \r\n"));
  // A failed decode leaves the elements read so far in the global, so its presence does not mean
  // success.
  EXPECT_TRUE(check("AcceptMsg[1] == true"));

  EXPECT_FALSE(LuaUtil::ReadSendMsg(nullptr, buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::ReadSendMsg]: sSendMsgTableName is null! \r\n"));
  ASSERT_TRUE(run("SendMsg = 3"));
  EXPECT_FALSE(LuaUtil::ReadSendMsg("SendMsg", buffer));
  EXPECT_TRUE(log_.contains(
      "[LuaUtil::ReadSendMsg]: sSendMsgTableName:SendMsg is not a table in lua! \r\n"));
  ASSERT_TRUE(run("SendMsg = {wMsgType = 'x'}"));
  EXPECT_FALSE(LuaUtil::ReadSendMsg("SendMsg", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::ReadSendMsg]: Table.wMsgType is not number! \r\n"));
  // The type is valid here, so the failure comes from the function in the table and is reported
  // with type 9.
  ASSERT_TRUE(run("SendMsg = {wMsgType = 9, print}"));
  EXPECT_FALSE(LuaUtil::ReadSendMsg("SendMsg", buffer));
  EXPECT_TRUE(log_.contains("[LuaUtil::ReadSendMsg]:wMsgType(9): encodeTable() error! \r\n"));
}

TEST_F(TableCodecTest, EmbeddedRecords) {
  const CodecBytes body = CodecBytes().count(2).string("pet").number(11);
  const std::string record = body.record() + "rest";
  uint32_t size = 0;
  luabind::object table = eval("{}");
  EXPECT_TRUE(AppendLuaDataStream::stream2LuaTable(
      table, reinterpret_cast<const uint8_t*>(record.data()), record.size(), &size));
  // The size covers the four length bytes and the body but not the "rest" behind it, so a caller
  // can step to what follows.
  EXPECT_EQ(size, body.str().size() + 4);
  run("D = __codec_value");
  EXPECT_TRUE(check("D[1] == 'pet' and D[2] == 11"));

  // The first record says 3 but has 2 bytes after its length field. The second says 4 while its
  // table ends after 3, so the length must match exactly. The third has a fitting length but lacks
  // its element, and the fourth is too short for the length field itself, which is reported as 0.
  struct Case {
    std::string bytes;
    const char* line;
  } cases[] = {
      {CodecBytes().u32(3).raw(CodecBytes().count(1).nil().str()).str().substr(0, 6),
       "[AppendLuaDataStream::stream2LuaTable]: record length(3) runs past the 6 bytes "
       "available! \r\n"},
      {CodecBytes().u32(4).raw(CodecBytes().count(1).nil().str()).raw("x").str(),
       "[AppendLuaDataStream::stream2LuaTable]: read size error! \r\n"},
      {CodecBytes().u32(2).raw(CodecBytes().count(1).str()).str(),
       "[AppendLuaDataStream::stream2LuaTable]: decodeTable() return error! \r\n"},
      {std::string("\x01\x00", 2),
       "[AppendLuaDataStream::stream2LuaTable]: record length(0) runs past the 2 bytes "
       "available! \r\n"},
  };
  for (const Case& c : cases) {
    log_.clear();
    // The size pointer may be null when the caller has no use for it.
    EXPECT_FALSE(AppendLuaDataStream::stream2LuaTable(
        eval("{}"), reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), nullptr));
    EXPECT_TRUE(log_.contains(c.line)) << c.line;
  }
}

TEST(LuaMsgBufferTest, GrowsByStepsKeepsZeroTailAndStopsAtItsLimit) {
  orvix::test::CaptureAppender log;
  // Step 8 and limit 40; the first append fits into the starting capacity.
  LuaMsgBuffer buffer(8, 40);
  EXPECT_EQ(buffer.capacity(), 8);
  ASSERT_TRUE(buffer.append("abcdef", 6));
  EXPECT_EQ(buffer.capacity(), 8);
  ASSERT_TRUE(buffer.append("ghij", 4));
  // Growth goes to the needed size plus one step, 10 + 8 = 18.
  EXPECT_EQ(buffer.capacity(), 18);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 10), "abcdefghij");
  for (int i = 10; i < buffer.capacity(); ++i) EXPECT_EQ(buffer.data()[i], 0);
  const std::string big(31, 'x');
  // 10 + 31 = 41 is one over the limit. The append is refused as a whole, so the used size stays
  // 10.
  EXPECT_FALSE(buffer.append(big.data(), big.size()));
  EXPECT_TRUE(log.contains("[LuaMsgBuffer::append]: size(41) over limit(40)! \r\n"));
  EXPECT_EQ(buffer.used(), 10);
  ASSERT_TRUE(buffer.append(big.data(), 30));
  EXPECT_EQ(buffer.used(), 40);
  // The usual growth would give 40 + 8 = 48, but the limit holds it at 40.
  EXPECT_EQ(buffer.capacity(), 40);
  buffer.clear();
  EXPECT_EQ(buffer.used(), 0);
  // Clearing zeroes the whole capacity, so no old bytes remain behind the next content.
  for (int i = 0; i < buffer.capacity(); ++i) EXPECT_EQ(buffer.data()[i], 0);
}

}  // namespace
}  // namespace zephrin::test
