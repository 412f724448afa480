// The VIP records of the buff bar: per type, the conversion on receipt,
// when the record is listed and what its tooltip says.
#include <array>
#include <string>

#include "buffer_tooltip.h"
#include "client/hud/common/buffer_dialog.h"

namespace client::hud {
namespace {

// What a received value becomes.
enum class Receipt : uint8_t {
  None,
  EndTime,      // value1 is a duration: value1 += now
  TwoEndTimes,  // both values are durations
};

// When a record is listed ("running": the end time value1 is not past).
enum class Rule : uint8_t {
  Value1,           // value1 not 0
  EitherValue,      // value1 or value2 not 0
  TimedClearing,    // value1 not 0 and running; otherwise value2 is cleared
  PkTimes,          // either end time not past
  Never,            // read by other dialogs only
  TimedValue2,      // running and value2 not 0
  TimedValue2Not1,  // running and value2 not 1
  Attribute,        // running and value2 not 0, otherwise value2 cleared; reports its type
};

// The tooltip's arguments ("left": the time until value1).
enum class Tip : uint8_t { None, Value1, Value1Value2, Value2Left, Value2HundredLeft, PkTimes };

struct VipRule {
  Receipt receipt;
  Rule rule;
  Tip tip;
  const char* key;
  const char* secondKey = nullptr;
};

constexpr VipRule kPlain{Receipt::None, Rule::Never, Tip::None, nullptr};

VipRule timed(Rule rule, Tip tip, const char* key) { return {Receipt::EndTime, rule, tip, key}; }
VipRule attribute(Tip tip, const char* key) { return timed(Rule::Attribute, tip, key); }
VipRule amount(const char* key) { return {Receipt::None, Rule::Value1, Tip::Value1, key}; }

const std::array<VipRule, zephrin::kVipTypeCount>& rules() {
  static const std::array<VipRule, zephrin::kVipTypeCount> table = {{
      amount("STRING_BUFFERDESC_HP"),
      amount("STRING_BUFFERDESC_MP"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEEXPA"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEEXPB"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEEXPC"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEITEMA"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEITEMB"),
      timed(Rule::TimedClearing, Tip::Value2Left, "STRING_BUFFERDESC_DOUBLEITEMC"),
      {Receipt::TwoEndTimes, Rule::PkTimes, Tip::PkTimes, "STRING_BUFFERDESC_PK_ATTACKER",
       "STRING_BUFFERDESC_PK_DEFENDER"},
      kPlain,
      kPlain,
      kPlain,
      kPlain,
      {Receipt::None, Rule::EitherValue, Tip::Value1Value2, "BUFFER_DESC_BATTLE_PET_HP_MP_BUFFER"},
      amount("BUFFER_DESC_NOT_TO_DIE"),
      timed(Rule::TimedValue2, Tip::Value2Left, "BUFFER_DESC_EXTRA_PET_EXP_A"),
      timed(Rule::TimedValue2, Tip::Value2Left, "BUFFER_DESC_EXTRA_PET_EXP_B"),
      timed(Rule::TimedValue2, Tip::Value2Left, "BUFFER_DESC_EXTRA_PET_EXP_C"),
      timed(Rule::TimedValue2Not1, Tip::Value2Left, "BUFFER_DESC_MEET_ENEMY_RATE"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_FISHING_EFFICIENCY"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_HERBALISM_EFFICIENCY"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_MINING_EFFICIENCY"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_COOKING_EFFICIENCY"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_BLACKSMITHING_EFFICIENCY"),
      timed(Rule::TimedValue2Not1, Tip::Value2HundredLeft, "BUFFER_DESC_TAILORING_EFFICIENCY"),
      attribute(Tip::Value2HundredLeft, "BUFFER_DESC_EXTRA_EQUIP_EFFECT"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_POINT"),
      timed(Rule::Never, Tip::None, nullptr),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_STRENGTH"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_VITALITY"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_AGILITY"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_INTELLECT"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_HP_LIMIT"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_MP_LIMIT"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_CRITICAL_HIT_RATE"),
      attribute(Tip::Value2Left, "BUFFER_DESC_EXTRA_VELOCITY"),
      amount("STRING_BUFFERDESC_MP_GATHER"),
  }};
  return table;
}

const VipRule& ruleOf(uint8_t type) {
  return type < zephrin::kVipTypeCount ? rules()[type] : kPlain;
}

// The time until an end time, 0 once it is reached.
std::string timeLeft(uint32_t end, uint32_t now) {
  return zephrin::formatTimeSpan(end > now ? end - now : 0);
}

}  // namespace

void VIPDataClient::receive(const zephrin::VipEntry& entry, uint32_t now) {
  value1 = entry.value1;
  if (zephrin::vipValueBytes(type) == 8) value2 = entry.value2;
  switch (ruleOf(type).receipt) {
    case Receipt::None: break;
    case Receipt::EndTime: value1 += now; break;
    case Receipt::TwoEndTimes:
      value1 += now;
      value2 += now;
      break;
  }
}

bool VIPDataClient::isActive(uint8_t& reportedType) {
  const uint32_t now = BufferServerTime();
  const bool running = value1 >= now;
  switch (ruleOf(type).rule) {
    case Rule::Value1: return value1 != 0;
    case Rule::EitherValue: return value1 != 0 || value2 != 0;
    case Rule::PkTimes: return value1 >= now || value2 >= now;
    case Rule::Never: return false;
    case Rule::TimedValue2: return running && value2 != 0;
    case Rule::TimedValue2Not1: return running && value2 != 1;
    case Rule::TimedClearing:
      if (value1 != 0 && running) return true;
      value2 = 0;
      return false;
    case Rule::Attribute:
      reportedType = type;
      if (running && value2 != 0) return true;
      value2 = 0;
      return false;
  }
  return false;
}

bool VIPDataClient::describe(orvix::engine::SuPrompt& content) {
  const VipRule& rule = ruleOf(type);
  const uint32_t now = BufferServerTime();
  switch (rule.tip) {
    case Tip::None: return false;
    case Tip::Value1: AddBufferTooltipLine(content, rule.key, {value1}); return true;
    case Tip::Value1Value2: AddBufferTooltipLine(content, rule.key, {value1, value2}); return true;
    case Tip::Value2Left:
      AddBufferTooltipLine(content, rule.key, {value2, timeLeft(value1, now)});
      return true;
    case Tip::Value2HundredLeft:
      AddBufferTooltipLine(content, rule.key, {value2 * 100u, timeLeft(value1, now)});
      return true;
    case Tip::PkTimes: {
      // Each side's line while its end time lies ahead.
      bool added = false;
      if (value1 > now) {
        AddBufferTooltipLine(content, rule.key, {timeLeft(value1, now)});
        added = true;
      }
      if (value2 > now) {
        AddBufferTooltipLine(content, rule.secondKey, {timeLeft(value2, now)});
        added = true;
      }
      return added;
    }
  }
  return false;
}

}  // namespace client::hud
