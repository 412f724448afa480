/*
 * Holds one shared set of fatigue limits and sorts played time into a fatigue type by them. The
 * setters change that shared set and return the stored value.
 */
#include "zephrin/fatigue_rules.h"

namespace zephrin {

FatigueRules& fatigueRules() {
  static FatigueRules rules;
  return rules;
}

int32_t FatigueType(bool fatigueRulesApply, int64_t playedSeconds, const FatigueRules& rules) {
  if (!fatigueRulesApply) return FATIGUE_TYPE_NORMAL;
  // The higher limit is tested first: with timeDE 100 and timeNO 200, 250 seconds pass both and
  // must give NO.
  if (playedSeconds >= rules.timeNO) return FATIGUE_TYPE_NO;
  if (playedSeconds >= rules.timeDE) return FATIGUE_TYPE_DE;
  return FATIGUE_TYPE_NORMAL;
}

int32_t SetFatigueTime_DE(int32_t seconds) { return fatigueRules().timeDE = seconds; }
int32_t SetFatigueTime_NO(int32_t seconds) { return fatigueRules().timeNO = seconds; }
int32_t SetFatigueCallNormal(int32_t seconds) { return fatigueRules().callNormal = seconds; }
int32_t SetFatigueCallDE(int32_t seconds) { return fatigueRules().callDE = seconds; }
int32_t SetFatigueCallNO(int32_t seconds) { return fatigueRules().callNO = seconds; }
int32_t setFatigueKickRule(int32_t state) { return fatigueRules().kickRule = state; }

}  // namespace zephrin
