// A script state for the fuzz targets whose allocator refuses to grow past a
// fixed budget, so that sizes read from hostile input end in the core's
// memory error instead of exhausting the fuzzer's memory limit.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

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

inline int appendChunk(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// The precompiled form of the function on top of the stack, appended to out.
inline bool dumpTop(lua_State* L, std::string& out) { return lua_dump(L, appendChunk, &out) == 0; }

// The function on top of the stack, written as a precompiled chunk, must
// load again, and the loaded copy must write the very same bytes.
inline void checkDumpRoundTrip(lua_State* L) {
  std::string chunk;
  if (!dumpTop(L, chunk)) return;
  Piece again{chunk.data(), chunk.size()};
  if (lua_load(L, readPiece, &again, "=fuzz-dumped") != 0) __builtin_trap();
  std::string second;
  if (dumpTop(L, second) && second != chunk) __builtin_trap();
}

}  // namespace fuzzsupport
