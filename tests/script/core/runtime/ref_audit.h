#pragma once
// Reference audit of a script state: walks every root and every object,
// recounts the counted places that hold each object and reports every
// object whose count differs from its number of holders.
#include <string>
#include <vector>

struct lua_State;

namespace orvix::test {

struct AuditOptions {
  // The chunk loader leaves every prototype it loads one count above its
  // holders (its anchor's count is never given back; only the collector
  // frees such a prototype). Tests that load precompiled chunks accept
  // exactly that one count on prototypes; every other count stays exact.
  bool loadedPrototypesKeepOneMore = false;
};

// One line per object whose count is below its holders (freed while still
// held) or, as long as the collector has never swept, above them (never
// freed at zero); empty when every count is right.
std::vector<std::string> AuditReferences(lua_State* L, AuditOptions options = {});

}  // namespace orvix::test
