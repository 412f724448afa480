// The OpenGL side of the render config, derived from the capability table.
#include <GL/gl.h>
#include <GL/glext.h>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"

namespace orvix::glrender {
namespace {

using GetProgramiv = void (*)(GLenum, GLenum, GLint*);

// Asks how many local parameters a program of this target may have. The result is 0 when the entry
// point is missing, when OpenGL rejects the query and when it answers with a negative number,
// which would turn huge as unsigned.
uint32_t localParameters(const GLCapabilities& caps, GLenum target) {
  auto get = caps.entry<GetProgramiv>("glGetProgramivARB");
  GLint value = 0;
  if (get != nullptr) get(target, GL_MAX_PROGRAM_LOCAL_PARAMETERS_ARB, &value);
  return value < 0 ? 0 : static_cast<uint32_t>(value);
}

void fillFlags(const GLCapabilities& caps, RenderConfig& config) {
  config.autoMipmaps = caps.has("GL_SGIS_generate_mipmap");
  config.anisotropicFiltering = caps.has("GL_EXT_texture_filter_anisotropic");
  // Either spelling of the extension will do here, while the size limit is queried only under the
  // ARB name.
  config.cubeMaps = caps.has("GL_ARB_texture_cube_map") || caps.has("GL_EXT_texture_cube_map");
  config.borderClamp = caps.has("GL_ARB_texture_border_clamp");
  config.mirroredRepeat = caps.has("GL_ARB_texture_mirrored_repeat");
  config.textureCompression = caps.has("GL_ARB_texture_compression");
  config.textures3D = caps.has("GL_EXT_texture3D");
  // Pbuffers are part of GLX from 1.3 on; older versions need the SGIX extension.
  config.pbuffers = caps.glx13 || caps.has("GLX_SGIX_pbuffer");
  // GLX has no way to bind a pbuffer as a texture.
  config.renderToTexture = 0;
  config.secondaryColor = caps.has("GL_EXT_secondary_color");
  config.fogCoord = caps.has("GL_EXT_fog_coord");
  config.vertexWeighting = caps.has("GL_EXT_vertex_weighting");
  config.textureEnvCrossbar = caps.has("GL_ARB_texture_env_crossbar");
  config.textureEnvCombine4 = caps.has("GL_NV_texture_env_combine4");
  config.vertexBufferObjects = caps.has("GL_ARB_vertex_buffer_object");
  config.compiledVertexArrays = caps.has("GL_EXT_compiled_vertex_array");
  config.topLeftPixelOrigin = 0;
  config.depthBiasMovesPolygons = 0;
  // The language alone is not enough: shader objects and both kinds of shader must be there as
  // well.
  config.shadingLanguage = caps.has("GL_ARB_shading_language_100") &&
                           caps.has("GL_ARB_shader_objects") &&
                           caps.has("GL_ARB_fragment_shader") && caps.has("GL_ARB_vertex_shader");
}

// Runs after fillFlags, whose anisotropicFiltering decides whether the anisotropy limit is passed
// on. The multisample figure is a number of levels and not the highest one: 8 samples give 9, for
// levels 0 to 8, and no multisampling gives 0.
void fillLimits(const GLCapabilities& caps, RenderConfig& config) {
  const GLLimits& limits = caps.limits;
  config.maxClipPlanes = limits.maxClipPlanes;
  // Anti-alias level n asks for n samples per pixel: levels 0 to the
  // driver's most samples.
  config.maxMultisampleLevel =
      limits.maxSamples > 0 ? static_cast<uint32_t>(limits.maxSamples) + 1 : 0;
  config.maxTextureSize = limits.maxTextureSize;
  config.max3DTextureSize = limits.max3DTextureSize;
  config.maxCubeMapSize = limits.maxCubeMapSize;
  // Guards against limits that were never queried; the config promises at least one unit.
  config.textureUnits = limits.textureUnits < 1 ? 1 : limits.textureUnits;
  config.minLineWidth = limits.minLineWidth;
  config.maxLineWidth = limits.maxLineWidth;
  config.maxAnisotropy = config.anisotropicFiltering ? limits.maxAnisotropy : 0.0f;
}

void fillProfiles(const GLCapabilities& caps, RenderConfig& config) {
  // Adds names only, so profiles already in the config stay. Lists may overlap: ps_1_1 comes from
  // the ATI extension as well as from separable programs.
  auto addIf = [&](bool when, std::initializer_list<const char*> names) {
    if (when) config.shaderProfiles.insert(names.begin(), names.end());
  };
  bool vertexProgram = caps.has("GL_ARB_vertex_program");
  bool fragmentProgram = caps.has("GL_ARB_fragment_program");
  addIf(vertexProgram, {"arbvp1"});
  // The NV extensions build on the ARB program extension, so their profiles need both.
  addIf(vertexProgram && caps.has("GL_NV_vertex_program2_option"), {"vp30"});
  addIf(vertexProgram && caps.has("GL_NV_vertex_program3"), {"vp40"});
  addIf(caps.has("GL_NV_register_combiners2") && caps.has("GL_NV_texture_shader"), {"fp20"});
  addIf(caps.has("GL_ATI_fragment_shader"), {"ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"});
  addIf(fragmentProgram, {"arbfp1"});
  addIf(fragmentProgram && caps.has("GL_NV_fragment_program_option"), {"fp30"});
  addIf(fragmentProgram && caps.has("GL_NV_fragment_program2"), {"fp40"});
  // Direct3D 9 programs, translated by the shader library and bound as
  // separable programs in a pipeline.
  addIf(caps.has("GL_ARB_separate_shader_objects"),
        {"vs_1_1", "vs_2_0", "vs_2_a", "vs_2_x", "vs_3_0", "ps_1_1", "ps_1_2", "ps_1_3", "ps_2_0",
         "ps_2_a", "ps_2_b", "ps_2_x", "ps_3_0"});
}

// Later blocks overwrite earlier ones, so their order sets the priority. Fields that no block
// reaches keep what the caller's config held.
void fillConstants(const GLCapabilities& caps, RenderConfig& config) {
  bool vertexProgram = caps.has("GL_ARB_vertex_program");
  bool atiFragment = caps.has("GL_ATI_fragment_shader");
  bool fragmentProgram = caps.has("GL_ARB_fragment_program");
  if (vertexProgram) {
    config.maxVertexIntConstants = 0;
    config.maxVertexBoolConstants = 0;
    config.maxVertexConstants = localParameters(caps, GL_VERTEX_PROGRAM_ARB);
  }
  if (atiFragment || fragmentProgram) {
    config.maxPixelIntConstants = 0;
    config.maxPixelBoolConstants = 0;
  }
  // The driver's answer for ARB programs wins over the fixed count for ATI shaders. With vertex
  // programs alone the pixel side is set to 0 and not left as it was.
  if (fragmentProgram)
    config.maxPixelConstants = localParameters(caps, GL_FRAGMENT_PROGRAM_ARB);
  else if (atiFragment)
    config.maxPixelConstants = 8;
  else if (vertexProgram)
    config.maxPixelConstants = 0;
  // Kept last so that it replaces the driver's numbers: if the query above gave 96 vertex
  // constants, the config still ends with 256, as the translated programs do not use local
  // parameters.
  if (caps.has("GL_ARB_separate_shader_objects")) {
    // The register files of model 3: what the translated programs' uniform
    // arrays hold.
    config.maxVertexConstants = 256;
    config.maxPixelConstants = 224;
    config.maxVertexIntConstants = config.maxPixelIntConstants = 16;
    config.maxVertexBoolConstants = config.maxPixelBoolConstants = 16;
  }
}

}  // namespace

// The capability table must be loaded before this, since everything here is derived from it. Flags
// go before limits because fillLimits reads one of them back from the config.
void FillRenderConfig(RenderConfig& config) {
  const GLCapabilities& caps = *GetGLCapabilities();
  fillFlags(caps, config);
  fillLimits(caps, config);
  fillProfiles(caps, config);
  fillConstants(caps, config);
}

}  // namespace orvix::glrender
