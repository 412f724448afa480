#pragma once
// Reference audit of a script state: walks every root and every object,
// recounts the counted places that hold each object and reports every
// object whose count differs from its number of holders, and every stack
// slot at or above a thread's top that still holds a counted value.
#include <string>
#include <vector>

struct lua_State;

namespace orvix::test {

// One line per object whose count is below its holders (freed while still
// held) or, as long as the collector has never swept, above them (never
// freed at zero), and one per counted value left at or above a thread's
// top; empty when every count is right.
std::vector<std::string> AuditReferences(lua_State* L);

}  // namespace orvix::test
