// Includes of GPU program compiles from the include registry.
#include "gpu_program_include.h"

#include <cstring>
#include <string>

namespace orvix::glrender {

// Answers include requests with heap copies of registered text. Open fails without touching its
// outputs when an argument is null or the name is unknown; each copy it hands out must come back
// through Close once, as the array delete there matches its allocation.
HRESULT D3D9_GPUProgram2_Include::Open(D3DXINCLUDE_TYPE, LPCSTR fileName, LPCVOID, LPCVOID* data,
                                       UINT* bytes) {
  std::string text;
  if (fileName == nullptr || data == nullptr || bytes == nullptr ||
      !includes_.copyOf(fileName, text))
    return E_FAIL;
  auto* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  *data = copy;
  *bytes = static_cast<UINT>(text.size());
  return S_OK;
}

HRESULT D3D9_GPUProgram2_Include::Close(LPCVOID data) {
  delete[] static_cast<const char*>(data);
  return S_OK;
}

D3D9_GPUProgram2_Include& ProcessShaderIncludeHandler() {
  // Built on the first call and shared by later ones; it holds only a reference to the registry.
  static D3D9_GPUProgram2_Include handler(ShaderIncludeRegistry());
  return handler;
}

}  // namespace orvix::glrender
