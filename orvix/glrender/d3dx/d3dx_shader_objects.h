#pragma once
// The reference-counted objects the D3DX shader functions hand out: byte
// buffers (programs, error texts) and constant tables.
#include <cstddef>
#include <string>
#include <vector>

#include "d3dx_constant_table_data.h"
#include "platform/d3d9/d3dx9_shader.h"

namespace orvix::glrender::d3dx {

// The longest error text a failed compile or assembly hands out, with its
// terminating NUL.
inline constexpr size_t kLongestErrorText = 4096;

// A buffer holding a copy of the bytes, with one reference for the caller.
ID3DXBuffer* MakeBuffer(const void* data, size_t size);

// The lines, each ending in a line break, as one NUL-terminated text cut
// to kLongestErrorText bytes; one reference for the caller.
ID3DXBuffer* MakeErrorBuffer(const std::vector<std::string>& lines);

// A table over the constants, its buffer holding their binary form; one
// reference for the caller.
ID3DXConstantTable* MakeConstantTable(ConstantTableData table);

}  // namespace orvix::glrender::d3dx
