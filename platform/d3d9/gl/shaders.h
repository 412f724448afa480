#pragma once
// Vertex and pixel shaders: the function as given, and the separable GL
// program that the installed translator's GLSL compiles to, with the
// locations of the register arrays of the program interface.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "platform/d3d9/gl/d3d9_gl.h"
#include "resources.h"

namespace platform::d3d9::gl {

struct ShaderProgram {
  GLuint program = 0;
  GLint floats = -1;  // "VertexConstants" / "PixelConstants"
  GLint ints = -1;
  GLint bools = -1;
  GLint viewportOffset = -1;  // vertex programs: the half-pixel shift
  GLint clipPlanes = -1;      // vertex programs: "DeviceClipPlanes", in clip space
};

template <class Interface>
class Shader final : public Counted<Interface>, public DeviceChild {
 public:
  Shader(Device* device, ShaderStage stage, std::vector<DWORD> function, ShaderProgram program);
  ~Shader() override;
  void releaseGL() override;
  std::function<void()> takeGLNames() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return HandOutDevice(device_, device); }
  HRESULT GetFunction(void* data, UINT* size) override;
  const ShaderProgram& program() const { return program_; }

 private:
  ShaderStage stage_;
  std::vector<DWORD> function_;
  ShaderProgram program_;
};

using VertexShader = Shader<IDirect3DVertexShader9>;
using PixelShader = Shader<IDirect3DPixelShader9>;

// The installed translator (empty when none).
ShaderTranslator CurrentShaderTranslator();

// Translates and compiles a function for the stage; false with a log line.
bool BuildShaderProgram(ShaderStage stage, const DWORD* function, ShaderProgram* program,
                        std::vector<DWORD>* tokens);

// The vertex program's GLSL with Direct3D's half-pixel shift added after
// its main, from the uniform "D3D9ViewportOffset".
std::string WithViewportOffset(const std::string& glsl);

}  // namespace platform::d3d9::gl
