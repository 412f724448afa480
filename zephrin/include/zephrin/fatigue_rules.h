#pragma once
// The limits of continuous play: three fatigue states and six rule values
// that the scripts may set. Main thread only.
#include <cstdint>

namespace zephrin {

inline constexpr int32_t FATIGUE_TYPE_NORMAL = 0;
inline constexpr int32_t FATIGUE_TYPE_DE = 1;
inline constexpr int32_t FATIGUE_TYPE_NO = 2;

struct FatigueRules {
  int32_t timeDE = 10800;     // seconds of play from which the state is DE
  int32_t timeNO = 18000;     // ... and NO
  int32_t callNormal = 3600;  // reminder period in the NORMAL state, seconds
  int32_t callDE = 1800;      // ... in DE
  int32_t callNO = 900;       // ... in NO
  int32_t kickRule = 0;       // the state refused at login; 0 never

  bool operator==(const FatigueRules&) const = default;
};

// The process-wide values, defaults until a script sets them.
FatigueRules& fatigueRules();

// The fatigue state of an account after the seconds played: NORMAL for an
// account without fatigue rules, else NO from timeNO on, DE from timeDE on.
int32_t FatigueType(bool fatigueRulesApply, int64_t playedSeconds,
                    const FatigueRules& rules = fatigueRules());

// Each stores its argument and returns it: the script functions
// "SetFatigueTime_DE", "SetFatigueTime_NO", "SetFatigueCallNormal",
// "SetFatigueCallDE", "SetFatigueCallNO" and "setFatigueKickRule".
int32_t SetFatigueTime_DE(int32_t seconds);
int32_t SetFatigueTime_NO(int32_t seconds);
int32_t SetFatigueCallNormal(int32_t seconds);
int32_t SetFatigueCallDE(int32_t seconds);
int32_t SetFatigueCallNO(int32_t seconds);
int32_t setFatigueKickRule(int32_t state);

// Registers the "FATIGUE_TYPE_" constants and the six setters on the
// manager's main state.
void regFatigueLua();

}  // namespace zephrin
