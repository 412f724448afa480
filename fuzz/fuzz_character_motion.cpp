// Sequences of setters, movement states, the five synchronisation entry
// points and frames, with any floats, on a fixed collision scene. Each step
// is an operation byte and four floats. After every step the position is
// finite and inside the bound, the forced-state counter equals the forced
// states that are on, and one frame makes at most the capped number of
// collisions.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "char_fuzz_world.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_collision.h"
#include "client/characters/client_char_base.h"
#include "motion_fuzz_scene.h"

using client::characters::ActorMove;
using client::characters::CClientCharBase;
using orvix::math::Vector3f;

namespace {

class MotionChar : public CClientCharBase {
 public:
  MotionChar() : CClientCharBase(client::characters::kCreateWorld) {}
  int32_t useAbility(int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  int32_t abilityForceUse(int32_t) override { return 0; }
  // The movement steps of the frame: the ground move with the controller,
  // the timed actions and the model placement.
  void frame(float dt) {
    updateGroundMove(dt);
    updateTimedAction(dt);
    updateMove(dt);
  }
};

int forcedOn(const ActorMove& m) {
  return m._abState[0] + m._abState[1] + m._abState[2] + m._abState[5];
}

bool inBound(const Vector3f& p) {
  for (float v : {p.x, p.y, p.z})
    if (!std::isfinite(v) || std::fabs(v) > client::characters::kPositionBound) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  motion_fuzz::prepareScene();
  MotionChar c;
  c._bUserControlMoving = 1;
  c.SetSpeed(1.0f);
  ActorMove& m = *c._pActorMove;
  auto& syn = m._syn;
  for (size_t at = 0; at + 17 <= size; at += 17) {
    float f[4];
    std::memcpy(f, data + at + 1, 16);
    const Vector3f v(f[0], f[1], f[2]);
    const uint8_t op = data[at];
    uint64_t before = client::characters::charCollisionCount();
    switch (op % 24) {
      case 0: c.setPosition(v); break;
      case 1: c.setDirection(v); break;
      case 2: c.SetDir(v); break;
      case 3:
        m.setRunInfo(2, v);
        c._vDestination = v;
        break;
      case 4: m.setRunInfo(3, v); break;
      case 5: m.setRunInfo(1, f[3], op & 0x80); break;
      case 6: m.setFreezeInfo(f[3]); break;
      case 7: m.setKnockFlyInfo(f[3], luabind::object(), v, Vector3f(f[3], f[1], f[0])); break;
      case 8: m.setKnockFlyStepInfo(op, f[3], f[0], v); break;
      case 9: m.setRollInfo(f[3], v, c._vPosition, Vector3f(f[1], 0, f[2])); break;
      case 10: m.setJumpInfo(f[3], v); break;
      case 11: m.setBoundInfo(v); break;
      case 12: m.setTurnInfo(f[3], v); break;
      case 13: m.scriptRemoveMoveState(op >> 5); break;
      case 14: m.removeAllMoveStates(false); break;
      case 15: syn.synRun(v, 1, Vector3f(f[3], 0, 1), f[0]); break;
      case 16: syn.synRunToPos(v, 2, Vector3f(f[3], f[0], f[1])); break;
      case 17: syn.synTurnToDir(v, 3, Vector3f(1, 0, f[3]), f[3]); break;
      case 18: syn.synStop(v, 4, Vector3f(f[3], 0, 1)); break;
      case 19: syn.synDir(v, Vector3f(f[3], 0, 1)); break;
      case 20: c.setMoveSpeed(f[3], 1); break;
      case 21: c._afSpeed[op % 8] = f[3]; break;
      case 22: m.setHeartThrob(f[3]); break;
      default:
        before = client::characters::charCollisionCount();
        c.frame(f[3]);
        if (client::characters::charCollisionCount() - before >
            16u * (client::characters::kMaxSweepSteps + 2))
          __builtin_trap();
        break;
    }
    if (!inBound(c._vPosition)) __builtin_trap();
    if (syn._nForceStateCount != forcedOn(m)) __builtin_trap();
  }
  return 0;
}
