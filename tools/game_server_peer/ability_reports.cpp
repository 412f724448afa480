// The fields of the local player's ability reports for the record lines.
#include "ability_reports.h"

#include <cmath>
#include <cstdio>

#include "client/game/messages/movement_messages.h"
#include "encoded_message.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// JSON has no value for a float that is not finite.
std::string number(float value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  // Nine significant digits are enough to tell any two floats apart, so the logged number reads
  // back as the same float. The longest such text, a sign, nine digits, a point and an exponent,
  // stays well inside the 32 bytes.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}
// With this overload beside the float one, a narrower integer would convert to either equally well
// and the call would be ambiguous. That is why the callers below widen such fields with
// uint32_t{...} first.
std::string number(uint32_t value) { return std::to_string(value); }
// Takes an array of exactly three floats; a component that is not finite becomes null in its
// place, so {1, 0.5, NaN} gives [1,0.5,null].
std::string vector(const float (&v)[3]) {
  return "[" + number(v[0]) + "," + number(v[1]) + "," + number(v[2]) + "]";
}
// Name and value go in unescaped, so the value must already be valid JSON, as number() and
// vector() return it.
std::string field(const char* name, const std::string& value) {
  return std::string("\"") + name + "\":" + value;
}

template <typename Report>
bool read(const msg::Bytes& message, Report& report) {
  return decoded(message, report);
}

// The report's fields joined; empty when it does not decode.
std::string fields(uint16_t inner, const msg::Bytes& message) {
  // Each case returns at least one member once its record decodes, so an empty result for a listed
  // id can only mean a failed decode. AbilityReportFields relies on this.
  switch (inner) {
    case msg::kAbilityUse: {
      msg::AbilityReport r;
      if (!read(message, r)) return {};
      return field("ability", number(r.ability)) + "," + field("position", vector(r.position)) +
             "," + field("direction", vector(r.direction));
    }
    case msg::kAbilityUseRun: {
      msg::RunReport r;
      if (!read(message, r)) return {};
      return field("ability", number(r.ability)) + "," + field("position", vector(r.position)) +
             "," + field("direction", vector(r.direction)) + "," +
             field("moveAngle", number(r.moveAngle)) + "," + field("speed", number(r.speed)) + "," +
             field("last", number(uint32_t{r.last}));
    }
    case msg::kAbilityUseRunToPos: {
      msg::RunToPosReport r;
      if (!read(message, r)) return {};
      return field("ability", number(r.ability)) + "," + field("position", vector(r.position)) +
             "," + field("destination", vector(r.destination)) + "," +
             field("force", number(uint32_t{r.force}));
    }
    case msg::kAbilityUseTurnToDir: {
      msg::TurnReport r;
      if (!read(message, r)) return {};
      return field("ability", number(r.ability)) + "," + field("position", vector(r.position)) +
             "," + field("direction", vector(r.direction)) + "," + field("turn", number(r.turn));
    }
    case msg::kAbilityUseJump: {
      msg::JumpReport r;
      if (!read(message, r)) return {};
      return field("first", number(r.first)) + "," + field("position", vector(r.position)) + "," +
             field("direction", vector(r.direction)) + "," + field("second", number(r.second)) +
             "," + field("third", number(r.third));
    }
    default: return {};
  }
}

// Must name the same ids as the switch in fields(). An id missing here would be logged without any
// fields, and one listed only here would always be logged as null.
bool isReport(uint16_t inner) {
  return inner == msg::kAbilityUse || inner == msg::kAbilityUseRun ||
         inner == msg::kAbilityUseRunToPos || inner == msg::kAbilityUseTurnToDir ||
         inner == msg::kAbilityUseJump;
}

}  // namespace

std::string AbilityReportFields(uint16_t inner, const msg::Bytes& message) {
  if (!isReport(inner)) return {};
  const std::string joined = fields(inner, message);
  // The leading comma lets the caller append the text after an earlier member of the record's
  // object.
  return joined.empty() ? ",\"fields\":null" : ",\"fields\":{" + joined + "}";
}

}  // namespace orvix::testpeer
