#pragma once
// The compile step of a Direct3D 9 GPU program once its script has run:
// the text compiled (HLSL) or assembled with every registered macro and
// includes from the registry, the device shader created, and the declared
// constants given the registers of the compiled program's constant table.
// D3D9_GPUProgram2::loadFromSource runs it after the program's script.
#include <cstdint>
#include <string>
#include <vector>

#include "gpu_program_registries.h"
#include "orvix/glrender/gpu_program.h"
#include "platform/d3d9/d3dx9_shader.h"

namespace orvix::glrender {

class IRenderDevice;

// What the script set, and where the program came from (for the log).
struct GPUProgramText {
  int32_t type = 0;  // 0 vertex program, other values pixel program
  std::string syntaxCode;
  std::string profile;
  std::string entry;
  std::string source;
  std::string fileName;
  std::string directory;
};

// The program's fields and names as its compile step takes them.
GPUProgramText TextOf(GPUProgram2& program);

// The device objects of a program; each released when replaced and when
// this goes.
class GPUProgramShaders {
 public:
  GPUProgramShaders() = default;
  ~GPUProgramShaders() { reset(); }
  GPUProgramShaders(const GPUProgramShaders&) = delete;
  GPUProgramShaders& operator=(const GPUProgramShaders&) = delete;
  void reset();
  // The shaders alone, before their device goes; the function and the
  // table stay.
  void releaseShaders();

  IDirect3DVertexShader9* vertexShader = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  // The table of the last high-level compile; null for assembly.
  ID3DXConstantTable* constantTable = nullptr;
  // The compiled function the shader was made from, kept so that a new
  // Direct3D device gets the same shader; empty until a load succeeds.
  std::vector<DWORD> function;
};

// The compile step alone: HLSL compiled or assembly assembled with every
// registered macro and includes from the registry; an unknown syntax code
// logs its line and fails with E_FAIL. `code` and `errors` are the caller's
// to release; `table` is set for HLSL.
HRESULT CompileProgramText(const GPUProgramText& text, const ShaderTextRegistry& macros,
                           const ShaderTextRegistry& includes, ID3DXBuffer** code,
                           ID3DXBuffer** errors, ID3DXConstantTable** table);

// The declared constants given the registers the table has for them; those
// it does not know are logged (Info) and removed.
void ResolveProgramConstants(const GPUProgramText& text, ID3DXConstantTable* table,
                             std::vector<GPUProgramConstant>& constants);

// Compiles or assembles the text and creates its shader on `device`, which
// must be the Direct3D 9 render device with a device (anything else, or
// null, fails creation with D3DERR_INVALIDCALL). Then resolves `constants`
// through the constant table, removing those the shader does not use.
// False with the log's lines on failure; a failed compile leaves no table
// and no new shader behind.
bool LoadGPUProgramToDevice(IRenderDevice* device, const GPUProgramText& text,
                            const ShaderTextRegistry& macros, const ShaderTextRegistry& includes,
                            std::vector<GPUProgramConstant>& constants, GPUProgramShaders& shaders);

// Makes the shader of the program's kind again from the kept function, on
// a Direct3D device that replaced the one the old shader belonged to (that
// shader must have been released before its device). Logs the creation
// line on failure.
HRESULT RecreateProgramShader(IDirect3DDevice9* device, const GPUProgramText& text,
                              GPUProgramShaders& shaders);

}  // namespace orvix::glrender
