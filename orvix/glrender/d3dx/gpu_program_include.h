#pragma once
// The include handler of GPU program compiles: an include's text comes
// from the include registry alone, never from a file. Each Open hands out
// a copy of the registered text, which Close frees, so a script replacing
// the text meanwhile changes nothing under the compiler.
#include "gpu_program_registries.h"
#include "platform/d3d9/d3dx9_shader.h"

namespace orvix::glrender {

class D3D9_GPUProgram2_Include : public ID3DXInclude {
 public:
  explicit D3D9_GPUProgram2_Include(const ShaderTextRegistry& includes) : includes_(includes) {}
  ~D3D9_GPUProgram2_Include() override = default;

  // S_OK with a copy of the registered text (NUL-terminated, the count
  // without it); E_FAIL when the name has none.
  HRESULT Open(D3DXINCLUDE_TYPE includeType, LPCSTR fileName, LPCVOID parentData, LPCVOID* data,
               UINT* bytes) override;
  // Frees a copy that Open handed out.
  HRESULT Close(LPCVOID data) override;

 private:
  const ShaderTextRegistry& includes_;
};

// The process-wide handler over the process's include registry.
D3D9_GPUProgram2_Include& ProcessShaderIncludeHandler();

}  // namespace orvix::glrender
