// D3DX shader compilation and assembly over the shader library: HLSL
// becomes a container of ours with the translated program, assembly the
// assembler's bytecode; both with their constant tables.
#include <cstring>
#include <string>
#include <vector>

#include "d3dx_constant_table_data.h"
#include "d3dx_shader_compile.h"
#include "d3dx_shader_container.h"
#include "d3dx_shader_objects.h"

namespace orvix::glrender::d3dx {

namespace {

using platform::shader::IncludeHandler;
using platform::shader::Macro;
using platform::shader::Result;

// Turns HLSL or assembly text into buffers fit for a device, and such a function back into a
// translated program. Both text paths clear their outputs, check the arguments, adapt source,
// macros and includes to the translator's types, and share one way of handing out error lines.
// HLSL results are packed with a binary constant table, so the way back needs no second
// translation. That way back branches on the first token: the container's magic leads to the
// stored program, anything else to the bytecode translator. The global D3DX functions forward to
// the named versions or read the constant table alone.
constexpr const char kCreator[] = "Orvix shader translator";

std::vector<Macro> MacroList(const D3DXMACRO* defines) {
  std::vector<Macro> macros;
  // The list has no count, so an entry with a null Name must end it; a null array gives no macros.
  // A null definition becomes empty text, since a std::string cannot be built from a null pointer.
  for (; defines != nullptr && defines->Name != nullptr; ++defines)
    macros.push_back({defines->Name, defines->Definition != nullptr ? defines->Definition : ""});
  return macros;
}

// Includes answered by the caller's handler alone, each text copied before
// the handler gets it back; without a handler no include resolves.
IncludeHandler IncludesThrough(ID3DXInclude* include) {
  if (include == nullptr) return nullptr;
  // The lambda keeps the bare pointer, so the handler must live until the translation has
  // returned.
  return [include](const std::string& name, std::string& text) {
    LPCVOID data = nullptr;
    UINT bytes = 0;
    // Each include is opened as a local one without parent data, so a handler cannot tell which
    // text asked for it.
    if (FAILED(include->Open(D3DXINC_LOCAL, name.c_str(), nullptr, &data, &bytes))) return false;
    if (data == nullptr && bytes != 0) return false;
    text.assign(static_cast<const char*>(data), bytes);
    include->Close(data);
    return true;
  };
}

std::string SourceText(LPCSTR sourceData, UINT sourceDataLength) {
  if (sourceData == nullptr) return {};
  // A length of 0 asks for the text up to its NUL, as D3DX reads it.
  if (sourceDataLength == 0) return sourceData;
  // With a length given, the text needs no NUL at its end.
  return std::string(sourceData, sourceDataLength);
}

// Nulls an output the caller asked for, so that an early return leaves no stale pointer in it. An
// object already there is not released.
template <typename T>
void Clear(T** out) {
  if (out != nullptr) *out = nullptr;
}

// An empty list of errors still gives a buffer, holding just the terminating NUL.
HRESULT Failed(const Result& result, ID3DXBuffer** errorMessages) {
  if (errorMessages != nullptr) *errorMessages = MakeErrorBuffer(result.errors);
  return E_FAIL;
}

}  // namespace

HRESULT CompileShaderNamed(const char* name, LPCSTR sourceData, UINT sourceDataLength,
                           const D3DXMACRO* defines, ID3DXInclude* include, LPCSTR functionName,
                           LPCSTR profile, ID3DXBuffer** shader, ID3DXBuffer** errorMessages,
                           ID3DXConstantTable** constantTable) {
  Clear(shader);
  Clear(errorMessages);
  Clear(constantTable);
  if (sourceData == nullptr || functionName == nullptr || profile == nullptr)
    return D3DERR_INVALIDCALL;
  const Result result = platform::shader::TranslateHlsl(
      name != nullptr ? name : "memory", SourceText(sourceData, sourceDataLength), profile,
      functionName, MacroList(defines), IncludesThrough(include));
  if (!result.ok) return Failed(result, errorMessages);
  // The constants go into the container only in this table's binary form, and the same table
  // becomes the caller's object below.
  ConstantTableData table{kCreator, VersionTokenOfProfile(profile), result.program.constants};
  const std::vector<uint32_t> container =
      WriteShaderContainer(result.program, WriteConstantTable(table));
  // No tokens means the payload was over the container's limit; a written container has at least
  // three.
  if (container.empty()) {
    Result tooLarge;
    tooLarge.errors.push_back(std::string(name != nullptr ? name : "memory") +
                              "(0): error: the translated program is too large");
    return Failed(tooLarge, errorMessages);
  }
  // The buffer counts bytes and a token has four, so 5 tokens make a buffer of 20 bytes.
  if (shader != nullptr) *shader = MakeBuffer(container.data(), container.size() * 4);
  // Moved from only here, after the binary form was written from it.
  if (constantTable != nullptr) *constantTable = MakeConstantTable(std::move(table));
  return D3D_OK;
}

// Takes the steps of CompileShaderNamed, but the translator's bytecode goes out as it is, without
// a container, and there is no output for a table.
HRESULT AssembleShaderNamed(const char* name, LPCSTR sourceData, UINT sourceDataLength,
                            const D3DXMACRO* defines, ID3DXInclude* include, ID3DXBuffer** shader,
                            ID3DXBuffer** errorMessages) {
  Clear(shader);
  Clear(errorMessages);
  if (sourceData == nullptr) return D3DERR_INVALIDCALL;
  const Result result = platform::shader::TranslateAssembly(
      name != nullptr ? name : "memory", SourceText(sourceData, sourceDataLength),
      MacroList(defines), IncludesThrough(include));
  // A translation that succeeds without producing bytecode counts as failed too, so a success
  // always comes with a program.
  if (!result.ok || result.program.bytecode.empty()) return Failed(result, errorMessages);
  if (shader != nullptr)
    *shader = MakeBuffer(result.program.bytecode.data(), result.program.bytecode.size());
  return D3D_OK;
}

Result TranslateShaderFunction(const DWORD* function) {
  Result result;
  const size_t size = ShaderFunctionBytes(function);
  if (size == 0) {
    result.errors.push_back("shader(0): error: no end token");
    return result;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(function);
  // Both kinds of function arrive through the same pointer type, and the first token alone decides
  // how the bytes are read.
  if (function[0] != kShaderContainerMagic) return platform::shader::TranslateBytecode(bytes, size);
  std::vector<uint8_t> tableBytes;
  ConstantTableData table;
  // The container gives back the program without its constants, which is why its table has to be
  // parsed as well before the result counts as good.
  if (!ReadShaderContainer(bytes, size, result.program, tableBytes) ||
      !ReadConstantTable(tableBytes.data(), tableBytes.size(), table)) {
    result.errors.push_back("shader(0): error: a damaged compiled program");
    return result;
  }
  result.program.constants = std::move(table.constants);
  result.ok = true;
  return result;
}

}  // namespace orvix::glrender::d3dx

// The unnamed flags argument has no effect.
HRESULT D3DXCompileShader(LPCSTR sourceData, UINT sourceDataLength, const D3DXMACRO* defines,
                          ID3DXInclude* include, LPCSTR functionName, LPCSTR profile, DWORD,
                          ID3DXBuffer** shader, ID3DXBuffer** errorMessages,
                          ID3DXConstantTable** constantTable) {
  return orvix::glrender::d3dx::CompileShaderNamed("memory", sourceData, sourceDataLength, defines,
                                                   include, functionName, profile, shader,
                                                   errorMessages, constantTable);
}

HRESULT D3DXAssembleShader(LPCSTR sourceData, UINT sourceDataLength, const D3DXMACRO* defines,
                           ID3DXInclude* include, DWORD, ID3DXBuffer** shader,
                           ID3DXBuffer** errorMessages) {
  return orvix::glrender::d3dx::AssembleShaderNamed("memory", sourceData, sourceDataLength, defines,
                                                    include, shader, errorMessages);
}

// Gives D3DERR_NOTFOUND only for bytecode in which no table is found; a null output, a function
// without an end token or an unreadable table gives D3DERR_INVALIDCALL. The output is null in each
// failure that had one.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** constantTable) {
  using namespace orvix::glrender::d3dx;
  if (constantTable == nullptr) return D3DERR_INVALIDCALL;
  *constantTable = nullptr;
  const size_t size = ShaderFunctionBytes(function);
  if (size == 0) return D3DERR_INVALIDCALL;
  const auto* bytes = reinterpret_cast<const uint8_t*>(function);
  // Has to outlive the parse below: for a container tableBytes points into this vector, for
  // bytecode into the caller's function.
  std::vector<uint8_t> stored;
  const uint8_t* tableBytes = nullptr;
  size_t tableSize = 0;
  if (function[0] == kShaderContainerMagic) {
    // Read only because the container gives up program and table together; just the table is used.
    platform::shader::Program program;
    if (!ReadShaderContainer(bytes, size, program, stored)) return D3DERR_INVALIDCALL;
    tableBytes = stored.data();
    tableSize = stored.size();
  } else if (!FindConstantTable(bytes, size, tableBytes, tableSize)) {
    return D3DERR_NOTFOUND;
  }
  ConstantTableData table;
  if (!ReadConstantTable(tableBytes, tableSize, table)) return D3DERR_INVALIDCALL;
  *constantTable = MakeConstantTable(std::move(table));
  return D3D_OK;
}
