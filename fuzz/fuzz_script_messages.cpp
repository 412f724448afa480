// Runs of script message fragments over the three server routes (795, 1229,
// 1364) on the headless game object, with a budgeted script state made the
// current one. The input's head picks how "NMSG_Accept" answers (true,
// false, raising, or no global function, the game server's route then
// calling its kept reference alone) and the routes' buffer limit, small
// enough for an input to pass it. Then each operation byte picks a route
// and one of: a fragment of raw input bytes; a payload encoded by the
// codec, cut into parts queued on the route; the route's next queued part;
// a fragment too short, one above 15,384 bytes with a matching length, and
// one whose p + 8 differs from its length.
//
// Oracle, a model of each route's joined bytes: every fragment gives the
// modelled result (-1 when refused); the buffer holds exactly the accepted
// fragments' bytes since the last complete payload, refusal or payload
// past the limit, and is empty after each payload; "NMSG_Accept" is called
// exactly for the payloads the codec decodes, and sees in "AcceptMsg" the
// table that the codec's own decoding of the joined bytes re-encodes to;
// "printAcceptMsg" follows each raising call.
#include <lauxlib.h>
#include <lualib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/game/messages/script_messages.h"
#include "client/scripts/cached_functions.h"
#include "game_fuzz_world.h"
#include "lua_fuzz_state.h"
#include "zephrin/table_codec_state.h"

namespace {

using cvgame::msg::Bytes;
using zephrin::codec::ByteSpan;
using zephrin::codec::StepResult;

constexpr uint16_t kRoutes[3] = {795, 1229, 1364};

enum Answer : uint8_t { kTrue, kFalse, kRaise, kNoGlobal, kAnswerCount };

struct Calls {
  Answer answer = kTrue;
  std::vector<Bytes> seen;  // each call's "AcceptMsg" re-encoded (empty: not encodable)
  int printed = 0;
};
Calls* calls = nullptr;

// The table of that global re-encoded in message form; empty when it cannot be.
Bytes reencoded(lua_State* L, const char* name) {
  LuaMsgBuffer buffer(256);
  const StepResult result = zephrin::codec::readSendMsgOn(L, name, buffer);
  lua_settop(L, 0);
  if (result != StepResult::Done) return {};
  return {buffer.data(), buffer.data() + buffer.used()};
}

int acceptFunction(lua_State* L) {
  calls->seen.push_back(reencoded(L, "AcceptMsg"));
  if (calls->answer == kRaise) return luaL_error(L, "accept raised");
  lua_pushboolean(L, calls->answer != kFalse);
  return 1;
}

int printFunction(lua_State*) {
  ++calls->printed;
  return 0;
}

// The standard libraries and luabind, and the two recording functions.
bool prepare(lua_State* L) {
  luaL_openlibs(L);
  try {
    luabind::open(L);
  } catch (...) {
    return false;
  }
  lua_register(L, "NMSG_Accept", &acceptFunction);
  lua_register(L, "printAcceptMsg", &printFunction);
  return true;
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool done() const { return at >= size; }
  uint8_t u8() { return at < size ? data[at++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
  // Up to n bytes of the input, fewer when it runs out.
  Bytes take(size_t n) {
    n = std::min(n, size - std::min(at, size));
    Bytes out(data + at, data + at + n);
    at += n;
    return out;
  }
};

// A payload encoded by the codec: the type and a table of a text and a
// number.
Bytes encodedPayload(lua_State* L, uint16_t type, uint16_t textLength, uint8_t filler) {
  lua_newtable(L);
  lua_pushnumber(L, type);
  lua_setfield(L, -2, "wMsgType");
  const std::string text(textLength, static_cast<char>(filler));
  lua_pushlstring(L, text.data(), text.size());
  lua_rawseti(L, -2, 1);
  lua_pushnumber(L, filler * 0.5);
  lua_rawseti(L, -2, 2);
  lua_setglobal(L, "FuzzPayload");
  Bytes out = reencoded(L, "FuzzPayload");
  lua_pushnil(L);
  lua_setglobal(L, "FuzzPayload");
  return out;
}

class Run {
 public:
  Run(cvgame::world::CGame& game, lua_State* L, Calls& seen, uint32_t limit)
      : game_(game), L_(L), calls_(seen), limit_(limit) {}

  void send(int route, const Bytes& message) {
    const int expected = model(route, message);
    const int result = game_.handleMessage(kRoutes[route], nullptr, message.data(),
                                           static_cast<uint32_t>(message.size()));
    if (result != expected) __builtin_trap();
    const LuaMsgBuffer& buffer = joiner(route).buffer();
    if (buffer.used() != static_cast<int32_t>(joined_[route].size()) ||
        !std::equal(joined_[route].begin(), joined_[route].end(), buffer.data()))
      __builtin_trap();
    if (calls_.seen.size() != calledCount_ || calls_.printed != printedCount_) __builtin_trap();
    if (!reference_.empty() && calls_.seen.back() != reference_) __builtin_trap();
    reference_.clear();
  }
  std::deque<Bytes>& queue(int route) { return queues_[route]; }

 private:
  const cvgame::world::ScriptMessageJoiner& joiner(int route) const {
    return route == 0 ? game_.m_luaMsgGameServer
                      : (route == 1 ? game_.m_luaMsgSceneServer : game_.m_luaMsgThirdRoute);
  }
  // The route's model takes the fragment; the handler's expected result.
  int model(int route, const Bytes& message) {
    Bytes& joined = joined_[route];
    if (message.size() <= 8) {
      joined.clear();
      return -1;
    }
    uint32_t p = 0;
    std::memcpy(&p, message.data() + 2, 4);
    const bool more = (message[6] | message[7]) != 0;
    if (p > 15384 || p + 8u != message.size()) {
      joined.clear();
      return -1;
    }
    if (joined.size() + p > limit_) {
      joined.clear();
      return 0;
    }
    joined.insert(joined.end(), message.begin() + 8, message.end());
    if (more) return 0;
    const Bytes whole = std::move(joined);
    joined.clear();
    const ByteSpan span{whole.data(), static_cast<int32_t>(whole.size())};
    const StepResult decoded = zephrin::codec::writeSendMsgOn(L_, "FuzzReference", span);
    lua_settop(L_, 0);
    if (decoded != StepResult::Done) return 0;
    if (route != 0 && calls_.answer == kNoGlobal) return 0;
    reference_ = reencoded(L_, "FuzzReference");
    if (reference_.empty()) reference_ = {0xFF};  // the call must see the same failure
    ++calledCount_;
    if (calls_.answer == kRaise) ++printedCount_;
    return 0;
  }

  cvgame::world::CGame& game_;
  lua_State* L_;
  Calls& calls_;
  uint32_t limit_;
  Bytes joined_[3];
  std::deque<Bytes> queues_[3];
  size_t calledCount_ = 0;
  int printedCount_ = 0;
  Bytes reference_;
};

Bytes fragment(uint16_t id, uint32_t p, const Bytes& carried, bool more) {
  Bytes message = cvgame::msg::encodeScriptFragment(id, carried.data(),
                                                    static_cast<uint32_t>(carried.size()), more);
  std::memcpy(message.data() + 2, &p, 4);
  return message;
}

void runOperations(Run& run, Reader& in, lua_State* L) {
  while (!in.done()) {
    const uint8_t op = in.u8();
    const int route = op % 3;
    const uint16_t id = kRoutes[route];
    switch ((op / 3) % 6) {
      case 0: {  // raw bytes
        const uint16_t n = in.u16();
        const bool more = (in.u8() & 1) != 0;
        const Bytes carried = in.take(n % 16000);
        run.send(route, fragment(id, static_cast<uint32_t>(carried.size()), carried, more));
        break;
      }
      case 1: {  // an encoded payload, cut into queued parts
        const uint16_t type = in.u16();
        const uint16_t text = in.u16() % 40000;
        const Bytes whole = encodedPayload(L, type, text, in.u8());
        std::vector<uint32_t> parts;
        uint32_t left = static_cast<uint32_t>(whole.size());
        while (left > 0) {
          const uint32_t part = std::min<uint32_t>(left, 1 + in.u8() * 61u);
          parts.push_back(part);
          left -= part;
        }
        for (Bytes& one : cvgame::msg::cutScriptPayload(id, whole.data(),
                                                        static_cast<uint32_t>(whole.size()), parts))
          run.queue(route).push_back(std::move(one));
        break;
      }
      case 2:  // the route's next queued part
        if (!run.queue(route).empty()) {
          const Bytes next = std::move(run.queue(route).front());
          run.queue(route).pop_front();
          run.send(route, next);
        }
        break;
      case 3: {  // too short
        Bytes message = fragment(id, 0, {}, false);
        message.resize(in.u8() % 9);
        run.send(route, message);
        break;
      }
      case 4:  // above one fragment with a matching length
        run.send(route, fragment(id, 15385, Bytes(15385, 'x'), (in.u8() & 1) != 0));
        break;
      case 5: {  // p + 8 differs from the length
        const Bytes carried = in.take(1 + in.u8());
        const uint32_t p = static_cast<uint32_t>(carried.size()) + ((in.u8() & 1) != 0 ? 1 : -1);
        run.send(route, fragment(id, p, carried, (in.u8() & 1) != 0));
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  if (size < 3 || size > (1u << 17)) return 0;
  cvgame::world::CGame& game = world.reset();
  Reader in{data, size};
  Calls seen;
  seen.answer = static_cast<Answer>(in.u8() % kAnswerCount);
  const uint32_t limit = 16u + in.u16() * 2u;
  for (cvgame::world::ScriptMessageJoiner* joiner :
       {&game.m_luaMsgGameServer, &game.m_luaMsgSceneServer, &game.m_luaMsgThirdRoute})
    joiner->setLimit(limit);

  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr || !prepare(L)) return 0;
  LuaManager* manager = LuaManager::getInstance();
  lua_State* before = manager->exchangeCurrentState(L);
  calls = &seen;
  client::scripts::cachedFunction("NMSG_Accept") = luabind::globals(L)["NMSG_Accept"];
  if (seen.answer == kNoGlobal) {
    lua_pushnumber(L, 5);
    lua_setglobal(L, "NMSG_Accept");
  }
  {
    Run run(game, L, seen, limit);
    runOperations(run, in, L);
  }
  client::scripts::cachedFunction("NMSG_Accept") = luabind::object();
  calls = nullptr;
  manager->exchangeCurrentState(before);
  return 0;
}
