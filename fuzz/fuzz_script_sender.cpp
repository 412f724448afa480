// "Msg_Send1" on random nested tables built from the input on a budgeted
// state, sent into a recording sink. Every frame is at most 15393 bytes
// with the message id, the send type and its own data length; the
// fragments are numbered 1 to k-1, then 0; the data lengths add up to the
// codec's byte count and the joined data equals its bytes; the codec's
// decoder turns them back into an equal table (texts up to their first
// zero byte, as it keeps them); a refused table sends nothing.
#include <lua.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/bindings/script_sender.h"
#include "lua_fuzz_state.h"
#include "quiet_log.h"
#include "script_table_program.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/table_codec_state.h"

namespace {

namespace program = fuzzsupport::program;

// The root table counts as one level, so at most 79 tables nest inside "SendMsg", and a table
// built here never reaches sameTable's depth cut.
constexpr int kMaxOpen = 80;           // past the codec's 64 levels
// Without this cap a 4096-byte input could ask for about 1000 texts of up to 65535 bytes each,
// some 67 MB.
constexpr size_t kMaxText = 2u << 20;  // long texts in all

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
};

struct Build {
  Reader* in;
  size_t textBytes = 0;
};

int noFunction(lua_State*) { return 0; }

// Stores the value on top as the next element of the table below it.
void append(lua_State* L, std::vector<int>& counts) { lua_rawseti(L, -2, ++counts.back()); }

// Expects the open table on top of the stack and leaves it there; counts.back() is the last index
// used in that table.
void pushElement(lua_State* L, Build& build, uint8_t operation, std::vector<int>& counts) {
  Reader& in = *build.in;
  switch (operation) {
    case program::kNumber: {
      uint64_t bits = 0;
      // Lowest byte first, so 00 00 00 00 00 00 F0 3F makes 1.0; any bit pattern may come out, NaN
      // and infinities included.
      for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in.byte()) << (8 * i);
      double number;
      std::memcpy(&number, &bits, sizeof number);
      lua_pushnumber(L, number);
      return append(L, counts);
    }
    case program::kBoolean: lua_pushboolean(L, in.byte() & 1); return append(L, counts);
    case program::kShortText: {
      const size_t length = in.byte();
      const size_t start = in.at;
      // in.at is at most in.size, so the subtraction cannot wrap; 200 bytes asked for with 50 left
      // takes 50.
      const size_t taken = std::min(length, in.size - start);
      in.at += taken;
      lua_pushlstring(L, reinterpret_cast<const char*>(in.data + start), taken);
      return append(L, counts);
    }
    case program::kLongText: {
      const size_t length = in.u16();
      const char filler = static_cast<char>(in.byte());
      // The operands are already consumed, so later operations read from the same place whether or
      // not this text fits; a text that does not fit uses up no index.
      if (build.textBytes + length > kMaxText) return;
      build.textBytes += length;
      lua_pushlstring(L, std::string(length, filler).data(), length);
      return append(L, counts);
    }
    // Leaves a hole: number, nil, number fills indices 1 and 3.
    case program::kNil: ++counts.back(); return;
    case program::kFunction: lua_pushcfunction(L, &noFunction); return append(L, counts);
    case program::kSmallNumber: lua_pushnumber(L, in.byte()); return append(L, counts);
    // kOpen at the nesting limit and kClose on the root table end up here and do nothing.
    default: return;
  }
}

// Builds "SendMsg" (protected: memory may run out on the budget).
int buildSendTable(lua_State* L) {
  Build& build = *static_cast<Build*>(lua_touserdata(L, 1));
  Reader& in = *build.in;
  // The fuzzer entry reads these flags again from data[0], so they must stay the first byte taken.
  const uint8_t flags = in.byte();
  const uint16_t type = in.u16();
  if (flags & program::kNotATable) {
    lua_pushstring(L, "not a table");
    lua_setglobal(L, "SendMsg");
    return 0;
  }
  lua_newtable(L);
  // lua_setglobal pops its value, so the copy goes to the global and the original stays on the
  // stack to be filled. An early return from the loop still leaves "SendMsg" with what was stored
  // in it so far.
  lua_pushvalue(L, -1);
  lua_setglobal(L, "SendMsg");
  if (flags & program::kHasType) {
    lua_pushnumber(L, type);
    lua_setfield(L, -2, "wMsgType");
  }
  if (flags & program::kSendTypeTwo) {
    lua_pushnumber(L, 2);
    lua_setfield(L, -2, "SendType");
  }
  std::vector<int> counts{0};
  while (in.more()) {
    if (!lua_checkstack(L, 4)) return 0;
    const uint8_t operation = in.byte() % program::kOperationCount;
    if (operation == program::kOpen && counts.size() < kMaxOpen) {
      lua_newtable(L);
      counts.push_back(0);
    } else if (operation == program::kClose && counts.size() > 1) {
      // The child's count goes first, so that append takes the parent's next index: a table closed
      // as the root's first element lands at index 1 of the root.
      counts.pop_back();
      append(L, counts);
    } else {
      pushElement(L, build, operation, counts);
    }
  }
  // The input may end with tables still open; storing from the innermost outwards attaches them
  // all to the root.
  while (counts.size() > 1) {
    counts.pop_back();
    append(L, counts);
  }
  return 0;
}

bool sameValue(lua_State* L, int a, int b, int depth);

// a and b must be absolute indices, since the pushes here would shift relative ones. Only elements
// 1 to the length of a are compared; named fields are left to the caller.
bool sameTable(lua_State* L, int a, int b, int depth) {
  if (depth > kMaxOpen) return true;
  if (!lua_checkstack(L, 4)) __builtin_trap();
  const int count = static_cast<int>(lua_objlen(L, a));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, a, i);
    lua_rawgeti(L, b, i);
    const bool same = sameValue(L, lua_gettop(L) - 1, lua_gettop(L), depth + 1);
    lua_pop(L, 2);
    if (!same) return false;
  }
  return true;
}

bool sameValue(lua_State* L, int a, int b, int depth) {
  if (lua_type(L, a) != lua_type(L, b)) return false;
  switch (lua_type(L, a)) {
    case LUA_TNUMBER: {
      const double x = lua_tonumber(L, a), y = lua_tonumber(L, b);
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, a) == lua_toboolean(L, b);
    case LUA_TSTRING: {
      size_t n = 0, m = 0;
      const char* x = lua_tolstring(L, a, &n);
      const char* y = lua_tolstring(L, b, &m);
      // The decoder keeps a text up to its first zero byte.
      n = strnlen(x, n);
      // A text "ab", zero byte, "c" has n cut from 4 to 2, so the decoded text must be exactly
      // "ab".
      return n == m && std::memcmp(x, y, n) == 0;
    }
    case LUA_TTABLE: return sameTable(L, a, b, depth);
    default: return true;
  }
}

// Low byte first. The casts to uint8_t keep a char such as 0xFF from sign-extending over the other
// byte; at + 1 must lie inside bytes.
uint16_t u16At(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// Filled by the sink, which is installed once per process, so each run has to clear it before
// sending.
std::vector<std::string> frames;

void checkFrames(const LuaMsgBuffer& reference, bool sendTypeTwo) {
  std::string joined;
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string& frame = frames[i];
    // Has to come before the field reads below, which go up to offset 8.
    if (frame.size() < cvbind::kFrameHeaderBytes || frame.size() > cvbind::kFrameBytes)
      __builtin_trap();
    if (u16At(frame, 0) != cvbind::kScriptMessageId) __builtin_trap();
    if (static_cast<uint8_t>(frame[2]) != (sendTypeTwo ? 2 : 1)) __builtin_trap();
    const uint32_t length = u16At(frame, 3) | static_cast<uint32_t>(u16At(frame, 5)) << 16;
    if (length != frame.size() - cvbind::kFrameHeaderBytes) __builtin_trap();
    // Three frames carry 1, 2, 0; a single frame carries 0.
    const uint16_t expected = i + 1 == frames.size() ? 0 : static_cast<uint16_t>(i + 1);
    if (u16At(frame, 7) != expected) __builtin_trap();
    joined += frame.substr(cvbind::kFrameHeaderBytes);
  }
  if (joined.size() != static_cast<size_t>(reference.used()) ||
      std::memcmp(joined.data(), reference.data(), joined.size()) != 0)
    __builtin_trap();
}

void checkDecodesEqual(lua_State* L, const LuaMsgBuffer& reference) {
  const zephrin::codec::ByteSpan bytes{reference.data(), reference.used()};
  const auto decoded = zephrin::codec::writeSendMsgOn(L, "Decoded", bytes);
  if (decoded == zephrin::codec::StepResult::Raised) return;  // the budget ran out
  if (decoded != zephrin::codec::StepResult::Done) __builtin_trap();
  lua_getglobal(L, "SendMsg");
  lua_getglobal(L, "Decoded");
  if (!sameTable(L, lua_gettop(L) - 1, lua_gettop(L), 0)) __builtin_trap();
  // This call pushes a value, so the -2 in the next one names "Decoded", not "SendMsg". A table
  // built without wMsgType reads as 0 in the comparison.
  lua_getfield(L, -2, "wMsgType");
  lua_getfield(L, -2, "wMsgType");
  if (static_cast<uint16_t>(static_cast<int64_t>(lua_tonumber(L, -2))) != lua_tonumber(L, -1))
    __builtin_trap();
  lua_settop(L, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    silenceLogForFuzzing();
    cvbind::setMessageSink([](const uint8_t* frame, uint32_t length, bool wrap) {
      if (!wrap) __builtin_trap();
      frames.emplace_back(reinterpret_cast<const char*>(frame), length);
      return true;
    });
    return true;
  }();
  (void)quiet;
  if (size > 4096) return 0;
  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr) return 0;
  Reader in{data, size};
  Build build{&in};
  if (lua_cpcall(L, &buildSendTable, &build) != 0) return 0;
  // A plain string as "SendMsg" never gets a SendType, so the flag counts only for a table.
  const bool sendTypeTwo =
      size > 0 && (data[0] & program::kSendTypeTwo) && !(data[0] & program::kNotATable);

  frames.clear();
  LuaMsgBuffer buffer(cvbind::kFragmentDataBytes);
  const bool sent = cvbind::sendScriptMessageOn(L, buffer);
  // lua_cpcall leaves nothing on the stack when it succeeds, so anything found here was left by
  // the sender.
  if (lua_gettop(L) != 0) __builtin_trap();
  LuaMsgBuffer reference(cvbind::kFragmentDataBytes);
  const auto encoded = zephrin::codec::readSendMsgOn(L, "SendMsg", reference);
  lua_settop(L, 0);
  if (!sent) {
    if (!frames.empty()) __builtin_trap();
    return 0;
  }
  if (encoded != zephrin::codec::StepResult::Done || frames.empty()) __builtin_trap();
  checkFrames(reference, sendTypeTwo);
  checkDecodesEqual(L, reference);
  return 0;
}
