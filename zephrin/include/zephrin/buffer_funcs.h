#pragma once
// Walks the base functions of a buff as the script table "Buffer" lists
// them ("Buffer.getBufferBaseFuncList"(buffId, a, b) gives a list of
// {nFunc = .., nValue = ..} entries), one entry per call.
#include <cstdint>

namespace zephrin {

struct LuaBufferFuncData {
  uint32_t _nFunc = 0;
  int32_t _nValue = 0;
};

// The first valid entry of the list from *position (1-based) on: fills the
// process-wide result record, sets *position past the entry and returns the
// record. Invalid entries are skipped with the type-check line. Null (and
// *position unchanged) when no entry is left, when the script table or
// function is missing, or when the script raised.
LuaBufferFuncData* luaGetLuaBufferBaseFunc(uint32_t buffId, uint32_t* position, uint32_t a,
                                           uint32_t b);

}  // namespace zephrin
