// The eight task call-outs against "Task" functions whose answers (values,
// raised errors, missing pieces) come from the input, on a budgeted state
// made the manager's current state. Each call-out returns only what its
// table allows for that answer, never throws, and leaves the stack top
// where it was.
#include <lua.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/bindings/task_callouts.h"
#include "lua_fuzz_state.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script_table_program.h"

namespace {

namespace program = fuzzsupport::program;

// The order is a contract: a name's place here is the call-out number that callAndCheck switches
// on, and the main loop looks up kFunctions[which], so a name moved alone would be checked against
// the wrong call-out.
constexpr const char* kFunctions[] = {"onNPCShowTag",    "checkShareBtn", "onNPCClick",
                                      "isNPCLuaContact", "widgetDoExe",   "checkBeforeSend",
                                      "checkComplete",   "onItemUse"};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Reads past the end give 0, so setUp can finish on a short input.
  uint8_t byte() { return at < size ? data[at++] : 0; }
};

// Every "Task" function answers the global "fuzzAnswer", or raises it when
// "fuzzRaise" is set.
int answer(lua_State* L) {
  // The flag is fetched first so that the answer ends on top of the stack, where both lua_error
  // and the single returned result take their value.
  lua_getglobal(L, "fuzzRaise");
  const bool raise = lua_toboolean(L, -1) != 0;
  lua_getglobal(L, "fuzzAnswer");
  if (raise) lua_error(L);
  return 1;
}

void pushPlayer(lua_State* L) { lua_getglobal(L, "fuzzPlayer"); }

// What the script answers, as the oracle needs it.
struct Expected {
  program::Answer kind;
  double number = 0;
  bool boolean = false;
  std::string text;
};

// Sets up "Task" and the answer for one call-out (protected: memory may
// run out on the budget).
struct Setup {
  // The text in Expected lives in the caller's frame, so a Lua error that jumps out of setUp skips
  // no destructor of its own.
  Reader* in;
  Expected expected;
};

int setUp(lua_State* L) {
  Setup& setup = *static_cast<Setup*>(lua_touserdata(L, 1));
  Reader& in = *setup.in;
  Expected& e = setup.expected;
  e.kind = static_cast<program::Answer>(in.byte() % program::kAnswerCount);
  lua_newtable(L);
  for (const char* name : kFunctions) {
    lua_pushcfunction(L, &answer);
    lua_setfield(L, -2, name);
  }
  // The nil removes one function, which need not be the one under test: a byte of 10 removes
  // onNPCClick (10 % 8 = 2), and the other seven still answer.
  if (e.kind == program::kAnswerNoFunction) {
    lua_pushnil(L);
    lua_setfield(L, -2, kFunctions[in.byte() % 8]);
  }
  // Either value goes on top of the table, so lua_setglobal stores it as "Task" in the table's
  // place. The table left below is dropped when setUp returns.
  if (e.kind == program::kAnswerNoTask) lua_pushnil(L);
  if (e.kind == program::kAnswerTaskNumber) lua_pushnumber(L, 5);
  lua_setglobal(L, "Task");
  lua_pushboolean(L, e.kind == program::kAnswerRaiseText || e.kind == program::kAnswerRaiseTable);
  lua_setglobal(L, "fuzzRaise");
  switch (e.kind) {
    case program::kAnswerNumber: {
      uint64_t bits = 0;
      // Low byte first, with no pattern filtered out, so NaN, infinities and numbers beyond int
      // all occur.
      for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in.byte()) << (8 * i);
      std::memcpy(&e.number, &bits, sizeof e.number);
      lua_pushnumber(L, e.number);
      break;
    }
    case program::kAnswerBoolean:
      e.boolean = in.byte() & 1;
      lua_pushboolean(L, e.boolean);
      break;
    case program::kAnswerText:
    case program::kAnswerRaiseText: {
      const size_t length = in.byte();
      for (size_t i = 0; i < length; ++i) e.text += static_cast<char>(in.byte());
      lua_pushlstring(L, e.text.data(), e.text.size());
      break;
    }
    case program::kAnswerTable:
    case program::kAnswerRaiseTable: lua_newtable(L); break;
    // The kinds with a missing piece also leave nil here, which is what the functions that remain
    // will answer.
    default: lua_pushnil(L); break;
  }
  lua_setglobal(L, "fuzzAnswer");
  return 0;
}

// The range is tested before the cast because converting an out-of-range double to int is
// undefined. The bounds allow for truncation: -2147483648.5 still gives -2147483648, while
// 2147483648.0 gives -1.
int expectedTag(const Expected& e) {
  if (e.kind != program::kAnswerNumber || !std::isfinite(e.number) || e.number <= -2147483649.0 ||
      e.number >= 2147483648.0)
    return -1;
  return static_cast<int>(e.number);
}

bool expectedBoolean(const Expected& e) { return e.kind == program::kAnswerBoolean && e.boolean; }

void callAndCheck(lua_State* L, int which, const Expected& e) {
  const int top = lua_gettop(L);
  try {
    switch (which) {
      case 0:
        if (cvbind::luaTaskonNPCShowTag(3) != expectedTag(e)) __builtin_trap();
        break;
      case 1: cvbind::luaCheckTaskShareBtn(3); break;
      case 2: {
        // The marker shows whether a click without a text answer left the output alone. An empty
        // text answer must still return true and clear it.
        std::string out = "untouched";
        const bool result = cvbind::luaTaskonNPCClick(3, out);
        const bool text = e.kind == program::kAnswerText;
        if (result != text || out != (text ? e.text : std::string("untouched"))) __builtin_trap();
        break;
      }
      case 3:
        if (cvbind::luaIsNPCLuaContact(3) != expectedBoolean(e)) __builtin_trap();
        break;
      case 4:
        if (cvbind::luaTaskWidgetDoExe_c(1, 2, true, false) != expectedBoolean(e)) __builtin_trap();
        break;
      case 5:
        if (cvbind::luaTaskCheckBeforeSend(1, 2) != expectedBoolean(e)) __builtin_trap();
        break;
      case 6:
        if (cvbind::luaTaskCheckComplete_c(3) != expectedBoolean(e)) __builtin_trap();
        break;
      default:
        if (cvbind::luaTaskItemUse(3) != expectedBoolean(e)) __builtin_trap();
        break;
    }
  } catch (...) {
    __builtin_trap();
  }
  if (lua_gettop(L) != top) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > 2048) return 0;
  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr) return 0;
  LuaManager* manager = LuaManager::getInstance();
  // The previous state is put back before the function ends, while L is still alive. For that
  // reason the loop below leaves by break and not by return.
  lua_State* before = manager->exchangeCurrentState(L);
  Reader in{data, size};
  const bool withPlayer = in.byte() & 1;
  lua_newtable(L);
  lua_setglobal(L, "fuzzPlayer");
  cvbind::setLocalPlayerPoint(withPlayer ? &pushPlayer : nullptr);
  for (int which = 0; which < 8 && in.at < in.size; ++which) {
    Setup setup{&in, {}};
    if (lua_cpcall(L, &setUp, &setup) != 0) break;
    // A missing function other than this call-out's leaves it answering.
    Expected expected = setup.expected;
    if (expected.kind == program::kAnswerNoFunction) {
      lua_getglobal(L, "Task");
      lua_getfield(L, -1, kFunctions[which]);
      const bool present = lua_isfunction(L, -1);
      // Both lookups are popped, or the stack would grow by two values on each such turn.
      lua_pop(L, 2);
      if (present) expected.kind = program::kAnswerNil;
    }
    callAndCheck(L, which, expected);
  }
  cvbind::setLocalPlayerPoint(nullptr);
  manager->exchangeCurrentState(before);
  return 0;
}
