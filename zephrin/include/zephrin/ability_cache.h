#pragma once
// What native character and movement code needs of the scripts' "Ability"
// table: an ability's id from its name (through "Ability.abilityName2ID")
// and an ability's kind from its id (from a native cache the scripts fill,
// never through a script call). Main thread only.
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>

namespace zephrin {

enum class AbilityKind : int {
  Run,
  RunToPos,
  Turn,
  TurnToCamera,
  Attack,
  Skill,
  Jump,
  StopMove,
};
inline constexpr int kAbilityKindCount = 8;
inline constexpr int kAbilityFunctionCount = 9;
// The kind codes before the scripts set them: a value no script sets by
// accident, and unequal to the code of an id missing from the cache.
inline constexpr int32_t kUnsetAbilityKindCode = INT32_MIN;

class LuaAbilityCommon {
 public:
  static LuaAbilityCommon& getInstance();
  LuaAbilityCommon();
  ~LuaAbilityCommon();
  LuaAbilityCommon(const LuaAbilityCommon&) = delete;
  LuaAbilityCommon& operator=(const LuaAbilityCommon&) = delete;

  // The id the scripts give the name; 0 when they know no such name (with
  // an Error line), before the function was resolved (silently), or when
  // the script raised (with the "[LUA]error occurred when call" line).
  int32_t abilityName2ID(const char* name);
  // True when the id's cached code (-1 when absent) equals the kind's code.
  bool checkAbilityCache(int32_t abilityId, AbilityKind kind) const;
  bool isAbilityRun(int32_t id) const { return checkAbilityCache(id, AbilityKind::Run); }
  bool isAbilityRunToPos(int32_t id) const { return checkAbilityCache(id, AbilityKind::RunToPos); }
  bool isAbilityTurn(int32_t id) const { return checkAbilityCache(id, AbilityKind::Turn); }
  bool isAbilityTurnToCamera(int32_t id) const {
    return checkAbilityCache(id, AbilityKind::TurnToCamera);
  }
  bool isAbilityAttack(int32_t id) const { return checkAbilityCache(id, AbilityKind::Attack); }
  bool isAbilitySkill(int32_t id) const { return checkAbilityCache(id, AbilityKind::Skill); }
  bool isAbilityJump(int32_t id) const { return checkAbilityCache(id, AbilityKind::Jump); }
  bool isAbilityStopMove(int32_t id) const { return checkAbilityCache(id, AbilityKind::StopMove); }
  // Whether the ability is in the cache: the test holds for one of the
  // eight kinds.
  bool isInAbilityCache(int32_t id) const;

  // Resolves the global "Ability"; true when it is a table.
  bool getObjField();
  // Resolves its nine functions (keeping the last ones when "Ability" is
  // not a table); always true.
  bool getObjFunc();

  // The script functions "setAbilityLuaType", "setAbilityCache" and
  // "renewActionObj".
  void setAbilityLuaType(const char* kindName, int32_t code);
  void setAbilityCache(int32_t abilityId, int32_t code) { cache_[abilityId] = code; }
  void renewActionObj();

  int32_t kindCode(AbilityKind kind) const { return kindCode_[static_cast<int>(kind)]; }
  bool functionValid(int index) const { return functionValid_[index]; }

 private:
  // The script references ("Ability" and its nine functions), kept out of
  // this header so that native callers need no binding headers.
  struct Scripts;

  bool tableValid_ = false;
  std::array<bool, kAbilityFunctionCount> functionValid_{};
  std::unique_ptr<Scripts> scripts_;
  std::array<int32_t, kAbilityKindCount> kindCode_;
  std::map<int32_t, int32_t> cache_;
  int32_t absentCode_ = -1;
};

// Registers "setAbilityLuaType", "setAbilityCache" and "renewActionObj"
// (on the process-wide instance) on the manager's main state.
void regAbilityLua();

}  // namespace zephrin
