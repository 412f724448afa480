// The constant tables that D3DXGetShaderConstantTable reads from bytecode,
// and the containers of compiled programs, on arbitrary bytes. A table
// found lies inside the bytecode; every constant read has its name inside
// the table and its record within it; an accepted table written again
// reads back the same; an accepted container does too. Nothing read may
// ask for more memory than the input's size allows.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx/d3dx_constant_table_data.h"
#include "d3dx/d3dx_shader_container.h"

namespace {

namespace d3dx = orvix::glrender::d3dx;

bool SameConstants(const d3dx::ConstantTableData& a, const d3dx::ConstantTableData& b) {
  if (a.creator != b.creator || a.version != b.version || a.constants.size() != b.constants.size())
    return false;
  for (size_t i = 0; i < a.constants.size(); ++i) {
    const auto& x = a.constants[i];
    const auto& y = b.constants[i];
    if (x.name != y.name || x.set != y.set || x.registerIndex != y.registerIndex ||
        x.registerCount != y.registerCount || x.constantClass != y.constantClass ||
        x.rows != y.rows || x.columns != y.columns || x.elements != y.elements)
      return false;
  }
  return true;
}

void CheckTable(const uint8_t* data, size_t size) {
  d3dx::ConstantTableData table;
  if (!d3dx::ReadConstantTable(data, size, table)) return;
  if (table.constants.size() > size / 20) std::abort();
  for (const auto& constant : table.constants) {
    if (constant.name.size() >= size) std::abort();
    if (!constant.name.empty() &&
        memmem(data, size, constant.name.data(), constant.name.size()) == nullptr)
      std::abort();
    if (constant.type == platform::shader::ConstantType::Sampler &&
        constant.set == platform::shader::RegisterSet::Sampler && constant.registerIndex < 0)
      std::abort();
  }
  // What the reader took, the writer writes and the reader takes back;
  // a 1D sampler reads as a sampler both times.
  const std::vector<uint8_t> written = d3dx::WriteConstantTable(table);
  d3dx::ConstantTableData again;
  if (!d3dx::ReadConstantTable(written.data(), written.size(), again)) std::abort();
  if (!SameConstants(table, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CheckTable(data, size);
  const uint8_t* table = nullptr;
  size_t tableSize = 0;
  if (d3dx::FindConstantTable(data, size, table, tableSize)) {
    if (table < data || tableSize > size || table + tableSize > data + size) std::abort();
    CheckTable(table, tableSize);
  }
  platform::shader::Program program;
  std::vector<uint8_t> stored;
  if (d3dx::ReadShaderContainer(data, size, program, stored)) {
    const std::vector<uint32_t> tokens = d3dx::WriteShaderContainer(program, stored);
    platform::shader::Program again;
    std::vector<uint8_t> againStored;
    if (!d3dx::ReadShaderContainer(reinterpret_cast<const uint8_t*>(tokens.data()),
                                   tokens.size() * 4, again, againStored))
      std::abort();
    if (again.glsl != program.glsl || again.spirv != program.spirv || againStored != stored ||
        again.profile != program.profile || again.stage != program.stage)
      std::abort();
    if (d3dx::ShaderFunctionBytes(tokens.data()) != tokens.size() * 4) std::abort();
  }
  return 0;
}
