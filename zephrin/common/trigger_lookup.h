#pragma once
// The three-step lookup of a trigger function "TRIGGER.<table>.<function>":
// each step is checked with the script manager's logging type check under
// its own label, and the walk stops at the first step that fails.
#include <luabind/object.hpp>

namespace zephrin::detail {

struct TriggerPath {
  const char* table;     // field of "TRIGGER", e.g. "Processor"
  const char* function;  // field of that table, e.g. "exeQueue"
  const char* labels[3];
};

// True when the function was found; out holds the last object reached.
bool findTriggerFunction(const TriggerPath& path, luabind::object& out);

}  // namespace zephrin::detail
