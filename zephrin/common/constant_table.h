#pragma once
// Script constants of the game-logic registrations: global numbers, and
// tables of named numbers that are made anew, stored in the globals under
// their name (replacing what was there) and then filled.
#include <initializer_list>

struct lua_State;

namespace zephrin::constants {

struct Entry {
  const char* name;
  double value;
};

void setGlobalNumber(lua_State* L, const char* name, double value);
void setConstantTable(lua_State* L, const char* table, std::initializer_list<Entry> entries);

}  // namespace zephrin::constants
