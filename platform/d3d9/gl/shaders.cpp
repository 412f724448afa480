// Shaders through the installed translator.
#include "shaders.h"

#include <cstring>
#include <mutex>

#include "device.h"
#include "ff_program.h"
#include "gl_api.h"
#include "layer_log.h"

namespace platform::d3d9::gl {
namespace {

// The most tokens a function is searched for its end token; the
// translator has checked that it ends.
constexpr size_t kMaxTokens = 1u << 20;
// Ends a Direct3D shader's token stream; it is compared as a whole DWORD.
constexpr DWORD kEndToken = 0x0000FFFF;

}  // namespace

std::string WithViewportOffset(const std::string& glsl) {
  const std::string entry = "void main()";
  const size_t at = glsl.rfind(entry);
  if (at == std::string::npos) return glsl;
  std::string text = glsl;
  text.replace(at, entry.size(), "void d3d9ProgramMain()");
  text +=
      "\nuniform vec4 D3D9ViewportOffset;\n"
      "void main() {\n"
      "  d3d9ProgramMain();\n"
      "  gl_Position.xy += D3D9ViewportOffset.xy * gl_Position.w;\n"
      "}\n";
  return text;
}

// Translates the tokens to GLSL, compiles that as a separable program and looks up its uniforms,
// so the context must be current. Each failure is logged and returns false; *tokens is written
// only on success.
bool BuildShaderProgram(ShaderStage stage, const DWORD* function, ShaderProgram* program,
                        std::vector<DWORD>* tokens) {
  const char* call = stage == ShaderStage::Vertex ? "CreateVertexShader" : "CreatePixelShader";
  const ShaderTranslator translator = CurrentShaderTranslator();
  if (!translator) {
    LogLine("[IDirect3DDevice9::%s] no shader translator is installed", call);
    return false;
  }
  ShaderTranslation translation;
  std::string error;
  if (!translator(stage, function, &translation, &error)) {
    LogLine("[IDirect3DDevice9::%s] translation failed: %s", call, error.c_str());
    return false;
  }
  const bool vertex = stage == ShaderStage::Vertex;
  // Only the vertex stage writes gl_Position, so only its text gets the offset.
  const std::string glsl = vertex ? WithViewportOffset(translation.glsl) : translation.glsl;
  program->program = CompileSeparable(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, glsl, &error);
  if (program->program == 0) {
    LogLine("[IDirect3DDevice9::%s] the GL program was refused: %s", call, error.c_str());
    return false;
  }
  const GLApi& gl = Gl();
  // A uniform that the shader does not use has location -1, which GL ignores when it is set, so a
  // missing one is no failure.
  program->floats =
      gl.GetUniformLocation(program->program, vertex ? "VertexConstants" : "PixelConstants");
  program->ints =
      gl.GetUniformLocation(program->program, vertex ? "VertexIntConstants" : "PixelIntConstants");
  program->bools = gl.GetUniformLocation(program->program,
                                         vertex ? "VertexBoolConstants" : "PixelBoolConstants");
  if (vertex) {
    program->viewportOffset = gl.GetUniformLocation(program->program, "D3D9ViewportOffset");
    program->clipPlanes = gl.GetUniformLocation(program->program, "DeviceClipPlanes");
  }
  // Finds the length, which the call does not state, and copies the tokens so that the caller need
  // not keep them. With the end token at index 5, 6 DWORDs are kept, the end included; the limit
  // bounds the search.
  size_t count = 0;
  while (count < kMaxTokens && function[count] != kEndToken) ++count;
  tokens->assign(function, function + std::min(count + 1, kMaxTokens));
  return true;
}

template <class Interface>
Shader<Interface>::Shader(Device* device, ShaderStage stage, std::vector<DWORD> function,
                          ShaderProgram program)
    : DeviceChild(device, D3DPOOL_MANAGED, static_cast<Interface*>(this)),
      stage_(stage),
      function_(std::move(function)),
      program_(program) {}

template <class Interface>
Shader<Interface>::~Shader() {
  // Called at this level because it needs this class's releaseGL and takeGLNames.
  releaseGLLater();
}

template <class Interface>
std::function<void()> Shader<Interface>::takeGLNames() {
  const GLuint name = program_.program;
  // Cleared so that the closure alone owns the program and it is not deleted twice.
  program_.program = 0;
  return [name] {
    if (name != 0) Gl().DeleteProgram(name);
  };
}

template <class Interface>
void Shader<Interface>::releaseGL() {
  if (program_.program != 0) Gl().DeleteProgram(program_.program);
  program_.program = 0;
}

// Meant for two calls: with null data it only reports the size in bytes, then a buffer of that
// size receives the tokens. A buffer too small is refused with nothing copied and *size unchanged.
template <class Interface>
HRESULT Shader<Interface>::GetFunction(void* data, UINT* size) {
  if (size == nullptr) return D3DERR_INVALIDCALL;
  const UINT bytes = static_cast<UINT>(function_.size() * sizeof(DWORD));
  if (data != nullptr) {
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, function_.data(), bytes);
  }
  *size = bytes;
  return D3D_OK;
}

// Instantiated here because the template's bodies are in this file.
template class Shader<IDirect3DVertexShader9>;
template class Shader<IDirect3DPixelShader9>;

}  // namespace platform::d3d9::gl
