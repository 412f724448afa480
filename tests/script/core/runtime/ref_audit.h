#pragma once
// Reference audit of a script state: walks every root and every object,
// recounts the counted places that hold each object and reports every
// object whose count is below its number of holders.
#include <string>
#include <vector>

struct lua_State;

namespace orvix::test {

// One line per object whose count is lower than its holders; empty when
// every count is at least the number of its holders.
std::vector<std::string> AuditReferences(lua_State* L);

}  // namespace orvix::test
