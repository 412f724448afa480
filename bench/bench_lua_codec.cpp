// A script message of about 200 elements (numbers, strings and nested
// tables) sent and received through the table codec: the message form
// written from the global "SendMsg" and read back into "AcceptMsg". In the
// same run it measures
// - a serializer of the same format written in Lua, on the same state; it
//   must write the codec's very bytes, or the program fails;
// - the floor of receiving: the same tables and strings made through the C
//   API of Debian's stock Lua 5.1.5 (stock_lua.h), in a stock state that
//   holds its own "SendMsg" as ours does; they must equal what the codec
//   decoded, or the program fails;
// - memcpy of the encoded bytes.
// Prints the ratios at the end; the decoder's target is at most 1.5 times
// the stock floor.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include <cstdio>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "codec_stock_floor.h"
#include "script/lua_buffer_script.h"
#include "stock_lua.h"
#include "timing_reporter.h"
#include "zephrin/table_codec_state.h"

namespace {

using zephrin::codec::ByteSpan;
using zephrin::codec::StepResult;

const char* const kMessage = R"lua(
SendMsg = {wMsgType = 0x2A1}
for i = 1, 200 do
  local kind = i % 4
  if kind == 0 then SendMsg[i] = i * 1.25
  elseif kind == 1 then SendMsg[i] = "item name " .. i
  elseif kind == 2 then SendMsg[i] = {i, "slot", {i * 2, true}}
  else SendMsg[i] = i end
end
)lua";

// The same byte format, written in Lua (doubles through frexp and ldexp).
const char* const kLuaSerializer = R"lua(
local char, byte, concat, floor = string.char, string.byte, table.concat, math.floor
local frexp, ldexp = math.frexp, math.ldexp
local function u16(n) return char(n % 256, floor(n / 256) % 256) end
local function double(x)
  local sign = 0
  if x < 0 then sign = 128; x = -x end
  if x == 0 then return char(0, 0, 0, 0, 0, 0, 0, sign) end
  local m, e = frexp(x)
  e = e + 1022
  m = (m * 2 - 1) * 2 ^ 52
  local b = {}
  for i = 1, 6 do b[i] = m % 256; m = floor(m / 256) end
  b[7] = m % 16 + (e % 16) * 16
  b[8] = floor(e / 16) + sign
  return char(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8])
end
local function encode(t, out)
  local n = #t
  out[#out + 1] = u16(n)
  for i = 1, n do
    local v = t[i]
    local kind = type(v)
    if kind == "number" then out[#out + 1] = "\3" .. double(v)
    elseif kind == "string" then out[#out + 1] = "\4" .. u16(#v) .. v
    elseif kind == "boolean" then out[#out + 1] = v and "\1\1" or "\1\0"
    elseif kind == "table" then out[#out + 1] = "\5"; encode(v, out)
    else out[#out + 1] = "\0" end
  end
end
function luaSend(msg)
  local out = {u16(msg.wMsgType)}
  encode(msg, out)
  return concat(out)
end
local function readDouble(s, p)
  local b1, b2, b3, b4, b5, b6, b7, b8 = byte(s, p, p + 7)
  local sign = b8 >= 128 and -1 or 1
  local e = (b8 % 128) * 16 + floor(b7 / 16)
  local m = (((((b7 % 16) * 256 + b6) * 256 + b5) * 256 + b4) * 256 + b3) * 65536 + b2 * 256 + b1
  if e == 0 then return sign * ldexp(m, -1074) end
  return sign * ldexp(m + 2 ^ 52, e - 1075)
end
local function decode(s, p, t)
  local lo, hi = byte(s, p, p + 1)
  p = p + 2
  for i = 1, lo + hi * 256 do
    local tag = byte(s, p)
    p = p + 1
    if tag == 3 then t[i] = readDouble(s, p); p = p + 8
    elseif tag == 4 then
      local a, b = byte(s, p, p + 1)
      local length = a + b * 256
      t[i] = s:sub(p + 2, p + 1 + length)
      p = p + 2 + length
    elseif tag == 1 then t[i] = byte(s, p) ~= 0; p = p + 1
    elseif tag == 5 then local nested = {}; t[i] = nested; p = decode(s, p, nested)
    end
  end
  return p
end
function luaAccept(s)
  local lo, hi = byte(s, 1, 2)
  local t = {wMsgType = lo + hi * 256}
  decode(s, 3, t)
  AcceptMsg = t
end
)lua";

bool failed = false;

struct BenchState {
  BenchState() {
    L = luaL_newstate();
    luaL_openlibs(L);
    luabind::open(L);
    orvix::kernel::regLuaBuffer(L);
    if (luaL_dostring(L, kMessage) != 0 || luaL_dostring(L, kLuaSerializer) != 0) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      failed = true;
    }
    send();
    encoded.assign(buffer.data(), buffer.data() + buffer.used());
  }
  ~BenchState() { lua_close(L); }

  bool send() { return zephrin::codec::readSendMsgOn(L, "SendMsg", buffer) == StepResult::Done; }
  bool accept() {
    return zephrin::codec::writeSendMsgOn(L, "AcceptMsg", ByteSpan{buffer.data(), buffer.used()}) ==
           StepResult::Done;
  }

  lua_State* L;
  LuaMsgBuffer buffer{15384};
  std::vector<uint8_t> encoded;
};

BenchState& bench() {
  static BenchState state;
  return state;
}

void BM_Codec(benchmark::State& state) {
  BenchState& b = bench();
  for (auto _ : state) {
    if (!b.send() || !b.accept()) {
      failed = true;
      state.SkipWithError("the codec failed");
      break;
    }
  }
}
BENCHMARK(BM_Codec);

void BM_LuaSerializer(benchmark::State& state) {
  BenchState& b = bench();
  lua_State* L = b.L;
  lua_getglobal(L, "luaSend");
  lua_getglobal(L, "SendMsg");
  lua_call(L, 1, 1);
  size_t length = 0;
  const char* bytes = lua_tolstring(L, -1, &length);
  if (std::string(bytes, length) !=
      std::string(reinterpret_cast<const char*>(b.encoded.data()), b.encoded.size())) {
    failed = true;
    state.SkipWithError("the Lua serializer writes other bytes than the codec");
  }
  lua_pop(L, 1);
  for (auto _ : state) {
    lua_getglobal(L, "luaAccept");
    lua_getglobal(L, "luaSend");
    lua_getglobal(L, "SendMsg");
    lua_call(L, 1, 1);
    lua_call(L, 1, 0);
  }
}
BENCHMARK(BM_LuaSerializer);

void BM_Decode(benchmark::State& state) {
  BenchState& b = bench();
  for (auto _ : state) {
    if (!b.accept()) {
      failed = true;
      state.SkipWithError("the decoder failed");
      break;
    }
  }
}
BENCHMARK(BM_Decode);

// The stock state and the planned values of the encoded message.
struct StockFloor {
  StockFloor() {
    std::string error;
    lua = orvix::bench::LoadStockLua(error);
    if (lua == nullptr) {
      std::fprintf(stderr, "stock Lua: %s\n", error.c_str());
      return;
    }
    if (!orvix::bench::PlanMessage(bench().encoded, type, values)) {
      std::fprintf(stderr, "stock Lua: the encoded message holds values the floor cannot make\n");
      return;
    }
    S = lua->newState();
    if (lua->loadString(S, kMessage) != 0 || lua->pcall(S, 0, 0, 0) != 0) {
      std::fprintf(stderr, "stock Lua: %s\n", lua->toLString(S, -1, nullptr));
      return;
    }
    ready = true;
  }
  ~StockFloor() {
    if (S != nullptr) lua->close(S);
  }
  void build() { orvix::bench::BuildStockMessage(*lua, S, "AcceptMsg", type, values); }

  const orvix::bench::StockLua* lua = nullptr;
  orvix::bench::StockState* S = nullptr;
  uint16_t type = 0;
  std::vector<orvix::bench::PlannedValue> values;
  bool ready = false;
};

// Both states' "AcceptMsg" described alike: the floor makes what the
// decoder made.
bool sameValues(BenchState& b, StockFloor& floor) {
  if (!b.accept()) return false;
  floor.build();
  lua_getglobal(b.L, "AcceptMsg");
  const std::string ours = orvix::bench::DescribeTable(b.L, lua_gettop(b.L));
  lua_pop(b.L, 1);
  floor.lua->getField(floor.S, orvix::bench::StockLua::kGlobalsIndex, "AcceptMsg");
  const std::string stock =
      orvix::bench::DescribeTable(*floor.lua, floor.S, floor.lua->getTop(floor.S));
  floor.lua->setTop(floor.S, -2);
  return ours == stock && ours.size() > 100;
}

void BM_StockFloor(benchmark::State& state) {
  static StockFloor floor;
  if (!floor.ready || !sameValues(bench(), floor)) {
    failed = true;
    state.SkipWithError(floor.ready ? "the stock floor makes other values than the decoder"
                                    : "the stock Lua floor could not start");
    return;
  }
  for (auto _ : state) floor.build();
}
BENCHMARK(BM_StockFloor);

void BM_Memcpy(benchmark::State& state) {
  BenchState& b = bench();
  std::vector<uint8_t> copy(b.encoded.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), b.encoded.data(), b.encoded.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\na message of %zu bytes; codec sending and receiving against:\n",
              bench().encoded.size());
  reporter.printRatio("Lua serializer", "BM_Codec", "BM_LuaSerializer");
  reporter.printRatio("memcpy", "BM_Codec", "BM_Memcpy");
  std::printf("decoder against the same values made through stock Lua's C API (target 1.5):\n");
  reporter.printRatio("stock Lua C API (floor)", "BM_Decode", "BM_StockFloor");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: see the lines above\n");
  return failed ? 1 : 0;
}
