// One NPC type's move event: its attributes, its actions and its area test.
#include <tinyxml.h>

#include <cmath>

#include "orvix/kernel/logger.h"
#include "zephrin/move_event.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;

// Stores the attribute when it is present.
template <typename T, typename Parse>
bool readIf(const TiXmlElement& element, const char* name, T& field, Parse parse) {
  const char* text = element.Attribute(name);
  // A missing attribute leaves the field as it was, so whatever it held before serves as the
  // default.
  if (text == nullptr) return false;
  field = parse(text);
  return true;
}

// False means the attribute is absent. Text that is not a number still counts as present: "abc"
// stores 0 and answers true.
bool readIntAttribute(const TiXmlElement& element, const char* name, int32_t& field) {
  return readIf(element, name, field, parseMoveEventInt);
}

void readFloats(const TiXmlElement& element, const char* const* names, float* fields, int count) {
  // The result is ignored because these attributes are optional.
  for (int i = 0; i < count; ++i) readIf(element, names[i], fields[i], parseMoveEventFloat);
}

void readActions(const TiXmlElement& element, const char* name,
                 std::map<int32_t, MoveEventExecuteConfig>& actions) {
  for (const TiXmlElement* child = element.FirstChildElement(name); child != nullptr;
       child = child->NextSiblingElement(name)) {
    MoveEventExecuteConfig action;
    if (!action.init(*child)) {
      LogError("[MoveEventConfig::init] %s init failed! order: %d\r\n", name, action.order);
      // A bad action is left out and the rest are still read, so it does not fail the whole event.
      continue;
    }
    // The map is keyed by order: a repeated order replaces the earlier action, and iteration runs
    // from the lowest order up.
    actions[action.order] = action;
  }
}

bool anyInSa(const std::map<int32_t, MoveEventExecuteConfig>& actions) {
  for (const auto& [order, action] : actions)
    if (action.in_sa) return true;
  return false;
}

}  // namespace

bool MoveEventExecuteConfig::init(const TiXmlElement& element) {
  // Read first so that the message about a missing func can name the order.
  if (!readIntAttribute(element, "order", order)) {
    LogError("[MoveEventExecuteConfig::init] invalid order!\r\n");
    return false;
  }
  int32_t inSa = 0;
  // Exactly 1 turns it on; a missing attribute or any other number turns it off.
  in_sa = readIntAttribute(element, "in_sa", inSa) && inSa == 1;
  if (!readIntAttribute(element, "func", func)) {
    LogError("[MoveEventExecuteConfig::init] invalid func! order is %d\r\n", order);
    return false;
  }
  static const char* const kValues[] = {"value1", "value2", "value3", "value4"};
  readFloats(element, kValues, value, 4);
  return true;
}

// Can run again on a filled object, which is how the manager merges events with the same npcid.
// The three required numbers are then overwritten, missing paras keep their values, and actions
// are added by order: one event with order 1 and another with order 2 leave both.
bool MoveEventConfig::init(const TiXmlElement& element) {
  if (!readIntAttribute(element, "npcid", npcid)) {
    LogError("[MoveEventConfig::init] invalid npcid!\r\n");
    return false;
  }
  // The value is stored without a range check; an unknown type shows up in checkPosInArea.
  if (!readIntAttribute(element, "checktype", _nCheckType)) {
    LogError("[MoveEventConfig::init] invalid check type! npcid is %d\r\n", npcid);
    return false;
  }
  if (!readIntAttribute(element, "sensibility", sensibility)) {
    LogError("[MoveEventConfig::init] invalid sensibility! npcid is %d\r\n", npcid);
    return false;
  }
  static const char* const kParas[] = {"para1", "para2", "para3"};
  readFloats(element, kParas, para, 3);
  readActions(element, "executein", executein);
  readActions(element, "executeout", executeout);
  return true;
}

// Tests pos against an area around center, widened by tolerance. Each limit is inclusive, and
// because the tests are written as not greater, a NaN counts as inside.
bool MoveEventConfig::checkPosInArea(const float center[3], const float pos[3],
                                     float tolerance) const {
  const float dx = center[0] - pos[0];
  const float dy = center[1] - pos[1];
  const float dz = center[2] - pos[2];
  const float widened = 1.414f * tolerance;
  switch (_nCheckType) {
    case kBox:
      // Each para is the reach to either side of the center: with para1 at 10 and tolerance 1, a
      // dx of 11 is inside and 11.5 is not.
      return !(std::fabs(dx) - tolerance > para[0]) && !(std::fabs(dy) - tolerance > para[1]) &&
             !(std::fabs(dz) - tolerance > para[2]);
    case kCylinder:
      // The distance in the x-z plane stays squared, so para1 acts as a squared radius: 25 reaches
      // 5 units at tolerance 0. para2 is the reach up and down along y.
      return !(dx * dx + dz * dz - widened > para[0]) && !(std::fabs(dy) - tolerance > para[1]);
    case kCircle:
      // A negative tolerance beyond rounding size fails here, while the box and cylinder tests
      // shrink with it. Height plays no part in this case.
      if (tolerance < -0.0000001f) return false;
      return !(dx * dx + dz * dz - widened > para[0]);
    default: LogError("[MoveEventConfig::checkPosInArea] invalid _nCheckType\r\n"); return false;
  }
}

bool MoveEventConfig::hasInSaExecuteIn() const { return anyInSa(executein); }
bool MoveEventConfig::hasInSaExecuteOut() const { return anyInSa(executeout); }

}  // namespace zephrin
