#pragma once
// The Direct3D 9 that the Direct3D 9 device runs on here: the layer over
// OpenGL, with its log lines in the engine's log and the shader library
// behind its shader creation.
#include <string>

#include "platform/d3d9/gl/d3d9_gl.h"

namespace orvix::glrender {

// Installs the layer as Direct3DCreate9's creation hook unless a hook is
// already in place (a test's fake machine stays), routes the layer's lines
// to the log (Info level) and installs the translator below. Cheap; the
// display runs it before each Direct3D 9 open.
void InstallDirect3D9Layer();

// The layer's translator: a shader function handed to CreateVertexShader
// or CreatePixelShader, Direct3D 9 bytecode or the container of a D3DX
// compile, turned into the program interface's GLSL. False, with the
// library's messages in `error`, for what it cannot translate and for a
// program of the other stage.
bool TranslateShaderForLayer(platform::d3d9::gl::ShaderStage stage, const DWORD* function,
                             platform::d3d9::gl::ShaderTranslation* translation,
                             std::string* error);

}  // namespace orvix::glrender
