// 100,000 "Caption" sets and "Color" reads through the script handle
// "GUIWidget" from Lua, against a plain lua_CFunction pair making the same
// native calls on the same label (target at most 2).
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdio>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::engine;

// No window is opened here, so capturing and releasing the mouse do nothing.
class BenchHandleManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

// Does not own the widget. main sets it before the benchmarks run and holds the reference that
// keeps it valid meanwhile.
Widget* g_label = nullptr;

// The anchor: the same two native calls, the widget as a light user value.
int plainSetCaption(lua_State* L) {
  // A light user value carries no type, so the cast relies on the loop passing g_label as the
  // first argument.
  auto* widget = static_cast<Widget*>(lua_touserdata(L, 1));
  // A value that is not a string raises a Lua error here, which lua_pcall in runLoop catches.
  widget->setCaption(luaL_checkstring(L, 2));
  return 0;
}
int plainColor(lua_State* L) {
  auto* widget = static_cast<Widget*>(lua_touserdata(L, 1));
  int32_t r = 0, g = 0, b = 0, a = 0;
  widget->getColor(&r, &g, &b, &a);
  // Red goes into the top byte and alpha into the lowest: 255, 128, 0, 255 gives 0xFF8000FF. The
  // casts to unsigned come before the shifts because 255 << 24 does not fit a signed 32-bit
  // integer. Components must lie in 0 to 255 or their bits would overlap.
  lua_pushnumber(L, static_cast<lua_Number>(
                        (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) |
                        (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(a)));
  return 1;
}

// The index runs 2, 3, up to 8 and then 1, so each set gives a text other than the previous one.
// Adding up the colours makes use of every read.
const char* const kHandleLoop =
    "local h, names = ...\n"
    "local sum = 0\n"
    "for i = 1, 100000 do h.Caption = names[i % 8 + 1]; sum = sum + h.Color end\n"
    "return sum";
// The same loop with the functions held in locals, so no global lookup is added to the plain side.
const char* const kPlainLoop =
    "local w, names, setcap, colour = ...\n"
    "local sum = 0\n"
    "for i = 1, 100000 do setcap(w, names[i % 8 + 1]); sum = sum + colour(w) end\n"
    "return sum";

// Runs the loop chunk with its arguments pushed by push; the loop's sum.
template <class Push>
double runLoop(lua_State* L, const char* chunk, Push&& push) {
  // The compiled chunk stays on the stack and push puts the arguments above it, as lua_pcall
  // expects. Compiling is repeated in every call, for both sides alike.
  if (luaL_loadstring(L, chunk) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
    return 0;
  }
  // The returned count must equal the number of values pushed, or lua_pcall would take the wrong
  // slot for the function.
  const int count = push(L);
  // The call removes the chunk and its arguments, leaving either one result or one message. Each
  // path pops that value, so the stack does not grow over many passes.
  if (lua_pcall(L, count, 1, 0) != 0) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
    return 0;
  }
  const double sum = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return sum;
}

void pushNames(lua_State* L) {
  lua_newtable(L);
  const char* names[8] = {"Sword", "Shield", "Bow", "Arrow", "Staff", "Ring", "Cloak", "Boots"};
  for (int i = 0; i < 8; ++i) {
    lua_pushstring(L, names[i]);
    // Stores the string into the table just below it and pops it; the + 1 turns C's index 0 into
    // Lua's first index 1.
    lua_rawseti(L, -2, i + 1);
  }
}

void BM_HandleCaptionAndColour(benchmark::State& state) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const GUIWidget handle(g_label);
  for (auto _ : state) {
    benchmark::DoNotOptimize(runLoop(L, kHandleLoop, [&](lua_State* S) {
      // The handle is turned into a Lua object once per pass, a small cost spread over 100,000
      // rounds of the loop.
      luabind::object(S, handle).push(S);
      pushNames(S);
      return 2;
    }));
  }
}

void BM_PlainCaptionAndColour(benchmark::State& state) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  for (auto _ : state) {
    benchmark::DoNotOptimize(runLoop(L, kPlainLoop, [&](lua_State* S) {
      // The order follows the chunk's locals: widget, names, setter, reader. The 4 returned below
      // counts them.
      lua_pushlightuserdata(S, g_label);
      pushNames(S);
      lua_pushcfunction(S, &plainSetCaption);
      lua_pushcfunction(S, &plainColor);
      return 4;
    }));
  }
}

BENCHMARK(BM_HandleCaptionAndColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCaptionAndColour)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterGUIClasses();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return 1;
  // The handle's class must be known to luabind before BM_HandleCaptionAndColour pushes one into
  // this state.
  registerGUIWidgetScripts(L);
  // Declared before label, so on leaving main the label's reference is dropped while the manager
  // still exists.
  BenchHandleManager manager;
  const int32_t rect[4] = {0, 0, 100, 20};
  orvix::utils::AutoRef<Widget> label =
      manager.createWidget("label", "", nullptr, nullptr, rect, 3);
  g_label = label.get();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n100,000 Caption sets and Color reads through GUIWidget against a plain lua_CFunction "
      "(target at most 2)\n");
  reporter.printRatio("widget handle", "BM_HandleCaptionAndColour", "BM_PlainCaptionAndColour");
  benchmark::Shutdown();
  // label still holds its reference here, so the pointer is valid during the call; it is cleared
  // right afterwards.
  manager.destroyWidget(g_label);
  g_label = nullptr;
  return 0;
}
