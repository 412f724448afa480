// The keyboard on any sequence of key presses, releases and updates, with
// codes 0 to 255, in the world with a local player that records the
// abilities and stops it is asked for. Each step is one byte: 0 a press
// and 1 a release of the next byte's code, 2 an update, 3 the next byte's
// bits as the mouse-steering flag (1), the player refusing abilities (2)
// and jumping (4), and the release of every key (8, as when the window
// loses the focus). Oracle: the key table is 1 exactly for the codes below
// 135 pressed and not released since; an update uses a stop (StopMove,
// stopTurn, StopRunUp) exactly when the flag it ends was set before the
// update and is clear after it; no access outside the tables under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <lauxlib.h>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/keyboard.h"
#include "client/view/view_services.h"
#include "script/lua_manager.h"
#include "zephrin/ability_cache.h"

namespace {

constexpr std::array<const char*, 4> kNames = {"StopRunUp", "RunUp", "RunForward", "TurnLeft"};

// Counts the stops; every other ability is used unless refusing is set.
class CountingUser : public client::characters::CClientCharUser {
 public:
  CountingUser() : CClientCharUser(0) { MPID = orvix::kernel::bxMPID{7, 1}; }
  int32_t useAbility(int32_t id, uint8_t, uint8_t, uint8_t) override {
    if (id == 1) {
      ++stopRunUps;
      return 0;
    }
    return refusing ? 1 : 0;
  }
  void StopMove() override { ++stopMoves; }
  void stopTurn() override { ++stopTurns; }
  bool isJumping() override { return jumping; }
  int32_t useAbilityJump() override { return 0; }

  int stopMoves = 0, stopTurns = 0, stopRunUps = 0;
  bool refusing = false, jumping = false;
};

struct World {
  std::unique_ptr<cvgame::world::CGame> game;
  CountingUser* user = nullptr;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    if (L == nullptr) std::abort();
    std::string ids = "local ids = {";
    for (size_t i = 0; i < kNames.size(); ++i)
      ids += std::string(kNames[i]) + " = " + std::to_string(i + 1) + ", ";
    ids += "}\nAbility = {abilityName2ID = function(name) return ids[name] or 9 end}";
    if (luaL_dostring(L, ids.c_str()) != 0) std::abort();
    zephrin::LuaAbilityCommon::getInstance().renewActionObj();
    w->game = std::make_unique<cvgame::world::CGame>(cvgame::world::GameServices{});
    w->user = new CountingUser;
    w->game->setUser(w->user);
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    return w;
  }();
  return made;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_keyboard_sequence: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  std::set<uint32_t> held;
  cvgame::core::CKeyboard keys;
  keys.setSources({[&held](uint32_t key) { return held.count(key) != 0; },
                   [&w] { return w.game.get(); }, nullptr});
  w.user->refusing = false;
  w.user->jumping = false;
  w.game->m_nInputFlags = 0;
  std::array<uint8_t, cvgame::core::kKeyboardKeys> down{};
  for (size_t at = 0; at < size; ++at) {
    const uint8_t step = data[at] % 4;
    const uint32_t code = at + 1 < size ? data[at + 1] : 0;
    if (step == 0 || step == 1 || step == 3) ++at;
    if (step == 0) {
      held.insert(code);
      keys.handleTranslatedKeyDown(code);
      if (code < down.size()) down[code] = 1;
    } else if (step == 1) {
      held.erase(code);
      keys.onKeyUp(code, false);
      if (code < down.size()) down[code] = 0;
    } else if (step == 2) {
      const uint8_t moving = keys.bMoving, turning = keys.bTurning, runningUp = keys.bRunningUp;
      const int moves = w.user->stopMoves, turns = w.user->stopTurns, ups = w.user->stopRunUps;
      keys.update(0.02f);
      if (w.user->stopMoves - moves != (moving != 0 && keys.bMoving == 0 ? 1 : 0))
        fail("StopMove without the end of a move, or not once");
      if (w.user->stopTurns - turns != (turning != 0 && keys.bTurning == 0 ? 1 : 0))
        fail("stopTurn without the end of a turn, or not once");
      if (w.user->stopRunUps - ups != (runningUp != 0 && keys.bRunningUp == 0 ? 1 : 0))
        fail("StopRunUp without the end of a run-up, or not once");
    } else {
      w.game->m_nInputFlags = (code & 1) != 0 ? 32u : 0u;
      w.user->refusing = (code & 2) != 0;
      w.user->jumping = (code & 4) != 0;
      if ((code & 8) != 0) {
        keys.releaseAll();
        down.fill(0);
      }
    }
    for (uint32_t key = 0; key < down.size(); ++key)
      if (keys.abKeyDown[key] != down[key]) fail("the key table differs from the presses");
  }
  return 0;
}
