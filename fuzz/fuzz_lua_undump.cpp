// Binary input into the loader of precompiled chunks. Input that does not
// start with the chunk signature gets the header this core expects put in
// front of it, so most runs reach the function reader and the verifier
// instead of stopping at the header check. A chunk that loads is written
// again; that chunk must load, and written once more give the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua_fuzz_state.h"

namespace {

const char expectedHeader[12] = {0x1B, 'L', 'u', 'a', 0x51, 0, 1, 4, 4, 4, 8, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string chunk;
  if (size == 0 || data[0] != 0x1B) chunk.assign(expectedHeader, sizeof expectedHeader);
  chunk.append(reinterpret_cast<const char*>(data), size);
  fuzzsupport::FuzzState state;
  lua_State* L = state.get();
  if (L == nullptr) return 0;
  fuzzsupport::Piece piece{chunk.data(), chunk.size()};
  if (lua_load(L, fuzzsupport::readPiece, &piece, "=fuzz") != 0) return 0;
  fuzzsupport::checkDumpRoundTrip(L);
  return 0;
}
