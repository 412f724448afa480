#pragma once
// The data of the game constants: globals and family tables, each entry
// with the kind of assignment that stores it.
#include <cstdint>
#include <span>

namespace zephrin::constants {

// An ordinary assignment honours a metatable of the target; a raw one
// does not.
enum class Store : uint8_t { Ordinary, Raw };

struct Constant {
  const char* name;
  int32_t value;
  Store store = Store::Ordinary;  // for globals; a table's fields use its own
};

// A family table: made anew in the globals, then filled; the globals
// stored right after it follow.
struct Family {
  const char* table;
  Store fieldStore;
  std::span<const Constant> fields;
  std::span<const Constant> globalsAfter;
};

inline constexpr int kGameFamilyCount = 45;

extern const std::span<const Constant> kGameLeadingGlobals;
extern const Family kGameFamilies[kGameFamilyCount];

}  // namespace zephrin::constants
