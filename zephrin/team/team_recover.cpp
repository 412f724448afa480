// Recovery of HP, MP and EP between server updates: time is counted per
// recovery, and every whole second adds the member's rate.
#include <cmath>
#include <cstdint>
#include <limits>

#include "zephrin/team_member.h"

namespace zephrin {
namespace {

constexpr int32_t kRecoverThresholdMs = 2000;
constexpr int32_t kMsPerSecond = 1000;

// Job classes: an index 0..3 selects the bit 1 << index, any higher index
// counts as bit 1. Jobs 1 and 2 use MP; jobs 0 and 3 and the rest use EP.
constexpr uint32_t kMpJobs = 2 | 4;
constexpr uint32_t kEpJobs = 1 | 8;

uint32_t jobBit(uint8_t jobIndex) { return jobIndex < 4 ? 1u << jobIndex : 1u; }

// value + seconds * rate * factor, truncated toward zero. The product is
// taken in 64 bits and the result clamped into the i32 range, so large
// counters or rates never overflow; a result that is not a number leaves
// the value as it was.
int32_t recovered(int32_t value, int32_t seconds, int32_t rate, float factor) {
  const int64_t product = static_cast<int64_t>(seconds) * rate;
  const double result = std::trunc(value + static_cast<double>(product) * factor);
  if (std::isnan(result)) return value;
  if (result >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (result <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(result);
}

// counter + ms, saturating at the largest i32.
void addSaturating(int32_t& counter, uint32_t ms) {
  const int64_t sum = static_cast<int64_t>(counter) + ms;
  counter = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(sum);
}

bool recoverValue(int32_t& value, int32_t max, int32_t& counter, int32_t rate, int32_t* out,
                  float factor) {
  if (value == max) {
    counter = 0;
    if (out) *out = value;
    return false;
  }
  recoverTick(counter, value, rate, factor);
  if (value > max) value = max;
  if (out) *out = value;
  return true;
}

}  // namespace

bool recoverTick(int32_t& counter, int32_t& value, int32_t rate, float factor) {
  if (counter < kRecoverThresholdMs) return false;
  value = recovered(value, counter / kMsPerSecond, rate, factor);
  counter %= kMsPerSecond;
  return true;
}

bool recoverSettle(int32_t& counter, int32_t& value, int32_t rate, float factor) {
  value = recovered(value, counter / kMsPerSecond, rate, factor);
  counter = 0;
  return true;
}

bool TeamMember::usesMP() const { return (jobBit(_cJobIndex) & kMpJobs) != 0; }
bool TeamMember::usesEP() const { return (jobBit(_cJobIndex) & kEpJobs) != 0; }

void TeamMember::addRecoverTime(uint32_t ms) {
  if (_cState == TM_STATE_OFFLINE || _cState == TM_STATE_DEAD) return;
  const bool hpMpRecover = _cState != TM_STATE_NO_HP_MP_RECOVERY;
  if (hpMpRecover && _nHPRecover != 0) addSaturating(_nHPRecoverTime, ms);
  if (usesEP() && _nEPRecover != 0) addSaturating(_nEPRecoverTime, ms);
  if (usesMP() && hpMpRecover && _nMPRecover != 0) addSaturating(_nMPRecoverTime, ms);
}

bool TeamMember::recoverHP(int32_t* out, float factor) {
  return recoverValue(_nHP, _nHPMax, _nHPRecoverTime, _nHPRecover, out, factor);
}

bool TeamMember::recoverMP(int32_t* out, float factor) {
  if (!usesMP()) return false;
  return recoverValue(_nMP, _nMPMax, _nMPRecoverTime, _nMPRecover, out, factor);
}

bool TeamMember::recoverEP(int32_t* out, float factor) {
  if (!usesEP()) return false;
  return recoverValue(_nEP, _nEPMax, _nEPRecoverTime, _nEPRecover, out, factor);
}

}  // namespace zephrin
