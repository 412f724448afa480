// Compiling a GPU program's text, creating its shader and resolving its
// constants.
#include "gpu_program_load.h"

#include <cstring>
#include <utility>

#include "d3d9_device/d3d9_device.h"
#include "d3dx_shader_compile.h"
#include "gpu_program_include.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Takes a GPU program from text to a shader on the device. Loading compiles or assembles the text
// with the registered macros and includes, creates the vertex or pixel shader from the result,
// keeps a copy of the function's words and matches the program's constants to registers. That copy
// lets a shader be made again later without compiling. The shader set owns one reference to each
// object it holds, and every replacement releases the old one first.
template <typename T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// Releases the buffer it holds when it goes.
struct BufferHold {
  ID3DXBuffer* buffer = nullptr;
  ~BufferHold() { ReleaseAndClear(buffer); }
};

// Every registered macro in name order, then the list's end.
struct MacroList {
  // The list points into these strings, so entries must be filled first and stay unchanged while
  // the list is in use.
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<D3DXMACRO> list;
  explicit MacroList(const ShaderTextRegistry& macros) : entries(macros.entries()) {
    for (const auto& [name, definition] : entries)
      list.push_back({name.c_str(), definition.c_str()});
    list.push_back({nullptr, nullptr});
  }
};

}  // namespace

// Gathers what a compile needs, so the functions below work from this text without going back to
// the program.
GPUProgramText TextOf(GPUProgram2& program) {
  GPUProgramText text;
  text.type = program.type;
  text.syntaxCode = program.syntaxCode;
  text.profile = program.profile;
  text.entry = program.entry;
  text.source = program.source;
  text.fileName = program.getFileName();
  text.directory = program.getPath();
  return text;
}

// The syntax code picks the path, and any code but "hlsl" and "asm" is logged and fails with the
// outputs as they were. The macro list and include handler are locals, which is enough because
// both paths finish with them before returning.
HRESULT CompileProgramText(const GPUProgramText& text, const ShaderTextRegistry& macros,
                           const ShaderTextRegistry& includes, ID3DXBuffer** code,
                           ID3DXBuffer** errors, ID3DXConstantTable** table) {
  const MacroList macroList(macros);
  D3D9_GPUProgram2_Include handler(includes);
  const char* name = text.fileName.c_str();
  const auto length = static_cast<UINT>(text.source.size());
  if (text.syntaxCode == "hlsl")
    return d3dx::CompileShaderNamed(name, text.source.c_str(), length, macroList.list.data(),
                                    &handler, text.entry.c_str(), text.profile.c_str(), code,
                                    errors, table);
  if (text.syntaxCode == "asm")
    return d3dx::AssembleShaderNamed(name, text.source.c_str(), length, macroList.list.data(),
                                     &handler, code, errors);
  LogError("[D3D9_GPUProgram2::loadToDevice](%s), unsupported type = %s.\r\n", name,
           text.syntaxCode.c_str());
  return E_FAIL;
}

namespace {

// Null for a null device as well as for one of another kind; CreateShader turns that into
// D3DERR_INVALIDCALL.
IDirect3DDevice9* Direct3DDeviceOf(IRenderDevice* device) {
  auto* d3d9 = dynamic_cast<ID3D9Device*>(device);
  return d3d9 != nullptr ? d3d9->D3DDevice() : nullptr;
}

// Type 0 is a vertex shader, any other value a pixel shader. The old shader of that kind goes
// before the new one is made, so after a failure it is not there to fall back on; the other kind
// is left alone.
HRESULT CreateShader(IDirect3DDevice9* device, int32_t type, const DWORD* function,
                     GPUProgramShaders& shaders) {
  if (type == 0) {
    ReleaseAndClear(shaders.vertexShader);
    return device != nullptr ? device->CreateVertexShader(function, &shaders.vertexShader)
                             : D3DERR_INVALIDCALL;
  }
  ReleaseAndClear(shaders.pixelShader);
  return device != nullptr ? device->CreatePixelShader(function, &shaders.pixelShader)
                           : D3DERR_INVALIDCALL;
}

void LogCreateFailure(const char* name, HRESULT created) {
  LogError("[D3D9_GPUProgram2::loadToDevice](%s) CreateShader failed, result=0x%8X.\r\n", name,
           static_cast<unsigned>(created));
  if (created == D3DERR_INVALIDCALL) LogError("D3DERR_INVALIDCALL\r\n");
  if (created == D3DERR_OUTOFVIDEOMEMORY) LogError("D3DERR_OUTOFVIDEOMEMORY\r\n");
}

}  // namespace

// Drops constants the compiled program has no entry for, so the vector may come back shorter. The
// table must not be null.
void ResolveProgramConstants(const GPUProgramText& text, ID3DXConstantTable* table,
                             std::vector<GPUProgramConstant>& constants) {
  for (auto it = constants.begin(); it != constants.end();) {
    D3DXHANDLE handle = table->GetConstantByName(nullptr, it->name.c_str());
    if (handle == nullptr) {
      LogInfo("[D3D9_GPUProgram2::loadToDevice]%s not used by shader %s%s.\r\n", it->name.c_str(),
              text.directory.c_str(), text.fileName.c_str());
      // Erasing gives the iterator of the next entry, so the loop goes on from there without an
      // increment.
      it = constants.erase(it);
      continue;
    }
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (SUCCEEDED(table->GetConstantDesc(handle, &desc, &count)) && count == 1) {
      // A register set beyond the known ones leaves the constant's old set in place, while index
      // and count are still taken.
      if (desc.RegisterSet <= D3DXRS_SAMPLER)
        it->registerSet = static_cast<int32_t>(desc.RegisterSet);
      it->registerIndex = static_cast<int32_t>(desc.RegisterIndex);
      it->registerCount = static_cast<int32_t>(desc.RegisterCount);
    }
    ++it;
  }
}

// Gives up the table and the stored words too, after which RecreateProgramShader has nothing to
// work from.
void GPUProgramShaders::reset() {
  releaseShaders();
  ReleaseAndClear(constantTable);
  function.clear();
}

// Keeps the stored function and the table, so the shader can be made again with
// RecreateProgramShader.
void GPUProgramShaders::releaseShaders() {
  ReleaseAndClear(vertexShader);
  ReleaseAndClear(pixelShader);
}

bool LoadGPUProgramToDevice(IRenderDevice* device, const GPUProgramText& text,
                            const ShaderTextRegistry& macros, const ShaderTextRegistry& includes,
                            std::vector<GPUProgramConstant>& constants,
                            GPUProgramShaders& shaders) {
  const char* name = text.fileName.c_str();
  // Both buffers are released on every way out, so the function pointer taken from the code below
  // is good only within this call.
  BufferHold code, errors;
  // A compile replaces the table; what it hands back on failure is null.
  ReleaseAndClear(shaders.constantTable);
  ID3DXConstantTable* table = nullptr;
  const HRESULT compiled =
      CompileProgramText(text, macros, includes, &code.buffer, &errors.buffer, &table);
  // A failure here leaves the shaders and stored words of an earlier load as they were; only the
  // old table is gone.
  if (FAILED(compiled) || code.buffer == nullptr) {
    ReleaseAndClear(table);
    if (errors.buffer != nullptr)
      LogError("[D3D9_GPUProgram2::loadToDevice](%s)failed(%s), result = 0x%8X.\r\n", name,
               static_cast<const char*>(errors.buffer->GetBufferPointer()),
               static_cast<unsigned>(compiled));
    else
      LogError("[D3D9_GPUProgram2::loadToDevice](%s)failed(no error msg), result = 0x%8X.\r\n",
               name, static_cast<unsigned>(compiled));
    return false;
  }
  const auto* function = static_cast<const DWORD*>(code.buffer->GetBufferPointer());
  const HRESULT created = CreateShader(Direct3DDeviceOf(device), text.type, function, shaders);
  // Cleared whether or not the creation worked, so the words of an earlier program are never kept
  // beside a newer load.
  shaders.function.clear();
  if (FAILED(created)) {
    ReleaseAndClear(table);
    LogCreateFailure(name, created);
    return false;
  }
  const DWORD bytes = code.buffer->GetBufferSize();
  // Rounds up to whole words and zeroes them first: 10 bytes would take 3 words, the last two
  // bytes staying 0.
  shaders.function.assign((bytes + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  std::memcpy(shaders.function.data(), function, bytes);
  shaders.constantTable = table;
  // Assembly leaves the table null, and the constants then keep the registers they came with.
  if (table != nullptr) ResolveProgramConstants(text, table, constants);
  return true;
}

// Makes the shader again from the words kept by the last successful load, without compiling or
// resolving constants. A failure keeps the words, so the call can be repeated.
HRESULT RecreateProgramShader(IDirect3DDevice9* device, const GPUProgramText& text,
                              GPUProgramShaders& shaders) {
  if (shaders.function.empty()) return D3DERR_INVALIDCALL;
  const HRESULT created = CreateShader(device, text.type, shaders.function.data(), shaders);
  if (FAILED(created)) LogCreateFailure(text.fileName.c_str(), created);
  return created;
}

}  // namespace orvix::glrender
