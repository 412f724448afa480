// A script state for the fuzz targets whose allocator refuses to grow past a
// fixed budget, so that sizes read from hostile input end in the core's
// memory error instead of exhausting the fuzzer's memory limit.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "lua.h"

namespace fuzzsupport {

struct Budget {
  size_t used = 0;
  size_t limit = 64u << 20;
};

inline void* budgetAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
  Budget* budget = static_cast<Budget*>(ud);
  if (newSize == 0) {
    std::free(block);
    budget->used -= oldSize;
    return nullptr;
  }
  if (newSize > oldSize && budget->used + (newSize - oldSize) > budget->limit) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown != nullptr) budget->used = budget->used - oldSize + newSize;
  return grown;
}

// Owns the state; the main thread is pinned in the registry as every host
// of this core must do before scripts may push it.
class FuzzState {
 public:
  FuzzState() : L_(lua_newstate(budgetAlloc, &budget_)) {
    if (L_ == nullptr) return;
    lua_pushthread(L_);
    lua_setfield(L_, LUA_REGISTRYINDEX, "fuzz.mainthread");
  }
  ~FuzzState() {
    if (L_ != nullptr) lua_close(L_);
  }
  FuzzState(const FuzzState&) = delete;
  FuzzState& operator=(const FuzzState&) = delete;
  lua_State* get() const { return L_; }

 private:
  Budget budget_;
  lua_State* L_;
};

struct Piece {
  const char* data;
  size_t size;
};

// lua_Reader handing out one block once.
inline const char* readPiece(lua_State*, void* ud, size_t* size) {
  Piece* piece = static_cast<Piece*>(ud);
  if (piece->size == 0) return nullptr;
  *size = piece->size;
  piece->size = 0;
  return piece->data;
}

}  // namespace fuzzsupport
