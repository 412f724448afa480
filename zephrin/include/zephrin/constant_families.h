#pragma once
// Integer constants for scripts kept as data: plain globals, and family
// tables that are made anew in the globals of the manager's main state
// (replacing what was there), fetched back and then filled, each complete
// before the next. Every value is a 32-bit signed integer stored as a
// script number.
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
  std::span<const Constant> globalsAfter = {};
};

// Stores each constant into the globals, each with its own kind of
// assignment. Nothing without a main state.
void storeGlobals(std::span<const Constant> globals);
// Makes, fetches back and fills each family in order, then stores the
// globals that follow it. Nothing without a main state.
void storeFamilies(std::span<const Family> families);

}  // namespace zephrin::constants
