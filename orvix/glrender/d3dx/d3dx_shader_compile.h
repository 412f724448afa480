#pragma once
// The D3DX shader functions with a name for their error lines, and the
// device side's way back from what they made to a translated program.
#include <cstdint>

#include "platform/d3d9/d3dx9_shader.h"
#include "platform/shader/shader_program.h"

namespace orvix::glrender::d3dx {

// D3DXCompileShader, its error lines naming `name` ("name(line): error:
// text").
HRESULT CompileShaderNamed(const char* name, LPCSTR sourceData, UINT sourceDataLength,
                           const D3DXMACRO* defines, ID3DXInclude* include, LPCSTR functionName,
                           LPCSTR profile, ID3DXBuffer** shader, ID3DXBuffer** errorMessages,
                           ID3DXConstantTable** constantTable);

// D3DXAssembleShader, its error lines naming `name`.
HRESULT AssembleShaderNamed(const char* name, LPCSTR sourceData, UINT sourceDataLength,
                            const D3DXMACRO* defines, ID3DXInclude* include, ID3DXBuffer** shader,
                            ID3DXBuffer** errorMessages);

// The translated program of a shader function handed to the device:
// Direct3D 9 bytecode through the bytecode path, a compile's container
// through the program it stores (with the constants of its table). The
// memory must hold a whole function ending in its end token.
platform::shader::Result TranslateShaderFunction(const DWORD* function);

}  // namespace orvix::glrender::d3dx
