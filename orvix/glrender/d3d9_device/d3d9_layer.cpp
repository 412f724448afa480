// Installing the Direct3D 9 layer over OpenGL for the Direct3D 9 device.
#include "d3d9_device/d3d9_layer.h"

#include "d3dx/d3dx_shader_compile.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace d3dgl = platform::d3d9::gl;

namespace {

// Connects the Direct3D 9 layer to the engine through two callbacks. The layer's log lines pass
// through this function, as data for "%s" so that a percent sign in them is harmless, and its
// shader creation passes through TranslateShaderForLayer, which fills in the GLSL and a version
// read from the profile name.
void LogLayerLine(const std::string& line) { orvix::kernel::LogInfo("%s\n", line.c_str()); }

// "vs_2_0" gives 2 and 0; a minor letter ("ps_2_x", "ps_2_a") counts as 1.
void VersionOf(const std::string& profile, int* major, int* minor) {
  *major = profile.size() > 3 && profile[3] >= '0' && profile[3] <= '9' ? profile[3] - '0' : 0;
  // Index 5 follows the second underscore; a shorter profile gets minor 0, so "ps_3" gives 3 and
  // 0.
  const char last = profile.size() > 5 ? profile[5] : '0';
  *minor = last >= '0' && last <= '9' ? last - '0' : 1;
}

}  // namespace

bool TranslateShaderForLayer(d3dgl::ShaderStage stage, const DWORD* function,
                             d3dgl::ShaderTranslation* translation, std::string* error) {
  const platform::shader::Result result = d3dx::TranslateShaderFunction(function);
  if (!result.ok) {
    for (const std::string& line : result.errors) *error += (error->empty() ? "" : "; ") + line;
    if (error->empty()) *error = "the shader library could not translate the function";
    return false;
  }
  const bool vertex = result.program.stage == platform::shader::Stage::Vertex;
  if (vertex != (stage == d3dgl::ShaderStage::Vertex)) {
    *error = "a " + std::string(vertex ? "vertex" : "pixel") + " program (" +
             result.program.profile + ") given as a " + (vertex ? "pixel" : "vertex") + " shader";
    return false;
  }
  // Written only after both checks, so a refused function leaves the translation untouched.
  translation->glsl = result.program.glsl;
  VersionOf(result.program.profile, &translation->major, &translation->minor);
  return true;
}

void InstallDirect3D9Layer() {
  // The sink and the translator are set on every call, even when a hook is already in place.
  d3dgl::SetLogSink(&LogLayerLine);
  d3dgl::SetShaderTranslator(&TranslateShaderForLayer);
  if (!platform::d3d9::HasCreationHook()) d3dgl::InstallDirect3D9OverGL();
}

}  // namespace orvix::glrender
