// Script source text into the lexer, parser and code generator. A chunk that
// compiles is also written as a precompiled chunk and read back, so the
// generated code passes the loader's verifier as well, and the chunk read
// back is written again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua_fuzz_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Text only: a leading escape byte would select the precompiled loader.
  if (size > 0 && data[0] == 0x1B) return 0;
  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr) return 0;
  fuzzsupport::Piece piece{reinterpret_cast<const char*>(data), size};
  if (lua_load(L, fuzzsupport::readPiece, &piece, "=fuzz") != 0) return 0;
  fuzzsupport::checkDumpRoundTrip(L);
  return 0;
}
