// The script class "luaBuffer": constructors, "Size", the signed and
// unsigned readers and writers, texts, "CopyFrom", "GetMPID", shared
// handles, read-only buffers handed over by native code, and range errors
// of reads as well as writes.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "script/lua_buffer.h"
#include "script_state_fixture.h"

namespace {

using orvix::kernel::luaBuffer;

// Adds nothing to its base. The tests run chunks with run, read an expression's value as text with
// eval, and compare logged lines through messages(). Each test ends by setting its globals to nil,
// so no buffer handle stays reachable from the script.
class LuaBufferScript : public orvix::test::BufferAndFileScriptState {};

// Values are stored as little-endian bytes, and the reader alone decides the sign: byte 255 reads
// as 255 or -1. 0x01020304 at offset 4 is stored as 04 03 02 01, so the 16-bit read at 5 takes 03
// 02 and gives 0x0203 = 515. Of wider values the low part stays: 0x1234 leaves 0x34 = 52, and
// 0x123456 leaves 0x3456 = 13398.
TEST_F(LuaBufferScript, SignedAndUnsignedViewsOfTheSameBytes) {
  ASSERT_EQ(run("b = luaBuffer(8)"), "");
  const struct {
    const char* set;
    const char* get;
    const char* expected;
  } cases[] = {
      {"b:SetUint8(0, 255)", "b:GetSint8(0)", "-1"},
      {"b:SetUint8(0, 255)", "b:GetUint8(0)", "255"},
      {"b:SetSint8(1, -2)", "b:GetUint8(1)", "254"},
      {"b:SetSint16(2, -1)", "b:GetUint16(2)", "65535"},
      {"b:SetUint16(2, 32768)", "b:GetSint16(2)", "-32768"},
      {"b:SetSint32(4, -1)", "b:GetUint32(4)", "4294967295"},
      {"b:SetUint32(4, 4294967295)", "b:GetSint32(4)", "-1"},
      {"b:SetUint32(4, 0x01020304)", "b:GetUint8(4) .. ',' .. b:GetUint16(5)", "4,515"},
      // Only the low bytes of a wider value are stored.
      {"b:SetUint8(0, 0x1234)", "b:GetUint8(0)", "52"},
      {"b:SetUint16(0, 0x123456)", "b:GetUint16(0)", "13398"},
  };
  for (const auto& c : cases) {
    // The setter has to succeed before its getter is checked: the rows share one buffer, and a
    // refused write would leave the bytes of an earlier row to be read.
    ASSERT_EQ(eval(c.set), "true") << c.set;
    EXPECT_EQ(eval(c.get), c.expected) << c.set << " then " << c.get;
  }
  EXPECT_TRUE(messages().empty());
  run("b = nil");
}

// With six bytes, a 16-bit value at 4 fills bytes 4 and 5 and fits, while at 5 it would need byte
// 6. "hello" fits at 1 for the same reason but not at 2. An identifier takes eight bytes, so
// GetMPID fails even at 0. The CopyFrom row fails on its source range, two bytes from offset 1 of
// a two-byte buffer. Refused reads give 0 or an empty text instead of a script error.
TEST_F(LuaBufferScript, WritesAndReadsOutsideAreRefusedWithTheirLines) {
  ASSERT_EQ(run("b = luaBuffer(6)"), "");
  const struct {
    const char* call;
    const char* result;
    // Null means the call must log nothing.
    const char* line;
  } cases[] = {
      {"b:SetUint16(4, 1)", "true", nullptr},
      {"b:SetUint16(5, 1)", "false", "[luaBuffer::SetData]overflow!.\r\n"},
      {"b:SetUint32(3, 1)", "false", "[luaBuffer::SetData]overflow!.\r\n"},
      {"b:SetUint8(-1, 1)", "false", "[luaBuffer::SetData]overflow!.\r\n"},
      {"b:SetString(1, 'hello')", "true", nullptr},
      {"b:SetString(2, 'hello')", "false", "[luaBuffer::SetString]overflow!.\r\n"},
      {"b:GetUint16(5)", "0", "[luaBuffer::GetData]overflow!.\r\n"},
      {"b:GetSint32(3)", "0", "[luaBuffer::GetData]overflow!.\r\n"},
      {"b:GetUint8(-1)", "0", "[luaBuffer::GetData]overflow!.\r\n"},
      {"b:GetString(6)", "", "[luaBuffer::GetString]overflow!.\r\n"},
      {"b:GetMPID(0)._Key", "0", "[luaBuffer::GetMPID]overflow!.\r\n"},
      {"b:CopyFrom(0, luaBuffer(2), 1, 2)", "false", "[luaBuffer::CopyFrom]overflow!.\r\n"},
      {"luaBuffer():GetUint8(0)", "0", "[luaBuffer::GetData]overflow!.\r\n"},
  };
  for (const auto& c : cases) {
    // Emptied for each row, so messages() holds just the line of that one call.
    log_.clear();
    EXPECT_EQ(eval(c.call), c.result) << c.call;
    EXPECT_EQ(messages(),
              c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{})
        << c.call;
  }
  // The text written at 1 has no zero after it: read to the end.
  EXPECT_EQ(eval("b:GetString(1)"), "hello");
  run("b = nil");
}

TEST_F(LuaBufferScript, SizeGrowsAndHandlesShare) {
  ASSERT_EQ(run("a = luaBuffer(4) a:SetUint32(0, 0x04030201)\n"
                "c = luaBuffer(a)\n"
                "a.Size = 2\n"
                "sizeAfterShrink = a.Size\n"
                "c.Size = 6\n"
                "c:SetUint8(5, 9)\n"
                "empty = luaBuffer()\n"
                "emptySize = empty.Size\n"
                "empty.Size = 3\n"),
            "");
  // Setting a smaller Size is ignored: the block keeps its four bytes.
  EXPECT_EQ(eval("sizeAfterShrink"), "4");
  // The growth was made through c but shows through a, since c was constructed from a and shares
  // its block.
  EXPECT_EQ(eval("a.Size"), "6");
  // 67305985 is 0x04030201, the bytes kept through the growth. Byte 4 is new and zero, byte 5 is
  // what c wrote.
  EXPECT_EQ(eval("a:GetUint32(0) .. ',' .. a:GetUint8(4) .. ',' .. a:GetUint8(5)"), "67305985,0,9");
  EXPECT_EQ(eval("emptySize .. ',' .. empty.Size"), "0,3");
  run("a = nil c = nil empty = nil");
}

TEST_F(LuaBufferScript, CopiesAndIdentifiers) {
  ASSERT_EQ(run("s = luaBuffer(8) s:SetUint32(0, 5) s:SetUint32(4, 1)\n"
                "d = luaBuffer(10)\n"
                "ok = d:CopyFrom(2, s, 0, 8)\n"
                "id = d:GetMPID(2)"),
            "");
  EXPECT_EQ(eval("ok"), "true");
  // The eight copied bytes fill offsets 2 to 9, exactly to the end of d. The first word becomes
  // the key and the second the index.
  EXPECT_EQ(eval("id._Key .. ',' .. id._Index"), "5,1");
  run("s = nil d = nil id = nil ok = nil");
}

TEST_F(LuaBufferScript, BorrowedBufferHandedToAScriptIsReadOnly) {
  const uint8_t message[3] = {0xFF, 0x10, 0x00};
  {
    luaBuffer borrowed(message, sizeof message);
    // The native handle ends with this scope, but the message array lives on to the end of the
    // test, so the script's handle still has bytes to read.
    luabind::globals(L)["msg"] = borrowed;
  }
  EXPECT_EQ(eval("msg:GetSint8(0) .. ',' .. msg:GetUint16(1)"), "-1,16");
  EXPECT_EQ(eval("msg:SetUint8(0, 1)"), "false");
  EXPECT_EQ(eval("msg:SetString(0, 'x')"), "false");
  // Assigning Size to a read-only buffer raises no script error; the refusal shows just in the
  // unchanged size and the log line.
  EXPECT_EQ(run("msg.Size = 10"), "");
  EXPECT_EQ(eval("msg.Size"), "3");
  EXPECT_EQ(message[0], 0xFF);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"[luaBuffer::SetData]set data to readonly buffer.\r\n",
                                      "[luaBuffer::SetString]set data to readonly buffer.\r\n",
                                      "[luaBuffer::Resize] resize a readonly buffer.\r\n"}));
  run("msg = nil");
}

TEST_F(LuaBufferScript, KeptMessageBufferIsEmptyAfterTheBorrowEnds) {
  {
    std::vector<uint8_t> message = {1, 2, 3, 4};
    luaBuffer borrowed(message.data(), 4);
    luabind::globals(L)["msg"] = borrowed;
    ASSERT_EQ(run("kept = msg msg = nil"), "");
    EXPECT_EQ(eval("kept:GetUint32(0)"), "67305985");
    // Must come before the vector is destroyed. It empties the shared block, so the handle kept by
    // the script sees size 0 instead of freed memory.
    borrowed.EndBorrow();
  }  // the message bytes are gone; the script still holds its handle
  log_.clear();
  EXPECT_EQ(eval("kept.Size .. ',' .. kept:GetUint8(0) .. ',' .. kept:GetString(0)"), "0,0,");
  // The buffer stays read-only after the borrow has ended. The line logged is the read-only one
  // although offset 0 is also out of range, so that check comes first.
  EXPECT_EQ(eval("kept:SetUint8(0, 1)"), "false");
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"[luaBuffer::GetData]overflow!.\r\n",
                                      "[luaBuffer::GetString]overflow!.\r\n",
                                      "[luaBuffer::SetData]set data to readonly buffer.\r\n"}));
  // Owned blocks are not affected.
  luaBuffer owned(2);
  owned.EndBorrow();
  EXPECT_EQ(owned.GetSize(), 2u);
  run("kept = nil");
}

TEST_F(LuaBufferScript, NativeHandleSeesScriptWrites) {
  luaBuffer native(4);
  luabind::globals(L)["shared"] = native;
  ASSERT_EQ(run("shared:SetUint16(1, 0xBEEF) shared.Size = 8"), "");
  // Script writes and growth go to the block the native handle also refers to, and 0xBEEF reads
  // back from the odd offset 1.
  EXPECT_EQ(native.GetData(1, 2), 0xBEEFu);
  EXPECT_EQ(native.GetSize(), 8u);
  run("shared = nil");
}

}  // namespace
