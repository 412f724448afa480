// Looking up the texture code's entry points.
#include "gl_texture_calls.h"

#include <GL/glu.h>

#include "orvix/kernel/logger.h"
#include "platform/window/gl_context.h"

namespace orvix::glrender {

namespace {

// Looks an entry point up in the capability table, then through the resolver. A slot that neither
// source fills keeps the value it had, so a default set beforehand survives. The result is false
// only when a required slot is still null at the end.
template <typename Function>
bool find(Function& slot, const char* name, const GLCapabilities& table, GLProcResolver resolve,
          bool required) {
  void* function = table.entryPoint(name);
  // An address from the table wins, and the resolver is then not asked at all.
  if (function == nullptr && resolve != nullptr) function = resolve(name);
  if (function != nullptr) slot = reinterpret_cast<Function>(function);
  if (slot == nullptr && required) {
    orvix::kernel::LogError("[GLTextureCalls] Missing entry point %s.\n", name);
    return false;
  }
  return true;
}

// Gives GLU's builder the plain signature of the slot, so that its address can be stored without a
// cast. GLU returns 0 on success and an error code otherwise, which is passed on unchanged.
int32_t build1D(uint32_t target, int32_t internal, int32_t width, uint32_t format, uint32_t type,
                const void* pixels) {
  return gluBuild1DMipmaps(target, internal, width, format, type, pixels);
}

int32_t build2D(uint32_t target, int32_t internal, int32_t width, int32_t height, uint32_t format,
                uint32_t type, const void* pixels) {
  return gluBuild2DMipmaps(target, internal, width, height, format, type, pixels);
}

}  // namespace

bool GLTextureCalls::load(const GLCapabilities& table, GLProcResolver resolve) {
  bool ok = true;
  // The &= evaluates its right side even when ok is already false, so one load logs every missing
  // core function, not just the first.
  ok &= find(bindTexture, "glBindTexture", table, resolve, true);
  ok &= find(genTextures, "glGenTextures", table, resolve, true);
  ok &= find(deleteTextures, "glDeleteTextures", table, resolve, true);
  ok &= find(texImage1D, "glTexImage1D", table, resolve, true);
  ok &= find(texImage2D, "glTexImage2D", table, resolve, true);
  ok &= find(texSubImage1D, "glTexSubImage1D", table, resolve, true);
  ok &= find(texSubImage2D, "glTexSubImage2D", table, resolve, true);
  ok &= find(texParameteri, "glTexParameteri", table, resolve, true);
  ok &= find(texParameterf, "glTexParameterf", table, resolve, true);
  ok &= find(pixelStorei, "glPixelStorei", table, resolve, true);
  ok &= find(getIntegerv, "glGetIntegerv", table, resolve, true);
  ok &= find(getString, "glGetString", table, resolve, true);
  ok &= find(getTexImage, "glGetTexImage", table, resolve, true);
  ok &= find(getTexLevelParameteriv, "glGetTexLevelParameteriv", table, resolve, true);
  ok &= find(copyTexImage1D, "glCopyTexImage1D", table, resolve, true);
  ok &= find(copyTexImage2D, "glCopyTexImage2D", table, resolve, true);
  ok &= find(copyTexSubImage1D, "glCopyTexSubImage1D", table, resolve, true);
  ok &= find(copyTexSubImage2D, "glCopyTexSubImage2D", table, resolve, true);
  // Optional entries stay null when neither source has them and do not affect the result. Their
  // callers have to test for null or for the matching flag first.
  find(texImage3D, "glTexImage3DEXT", table, resolve, false);
  find(texSubImage3D, "glTexSubImage3DEXT", table, resolve, false);
  find(compressedTexImage2D, "glCompressedTexImage2DARB", table, resolve, false);
  find(compressedTexSubImage2D, "glCompressedTexSubImage2DARB", table, resolve, false);
  find(getCompressedTexImage, "glGetCompressedTexImageARB", table, resolve, false);
  find(activeTexture, "glActiveTextureARB", table, resolve, false);
  if (table.has("GL_ARB_framebuffer_object"))
    find(generateMipmapChain, "glGenerateMipmap", table, resolve, false);
  // The linked library is set first and the table may replace it afterwards. The resolver is left
  // out because GLU is a library of its own, not part of the driver.
  build1DMipmaps = &build1D;
  build2DMipmaps = &build2D;
  find(build1DMipmaps, "gluBuild1DMipmaps", table, nullptr, false);
  find(build2DMipmaps, "gluBuild2DMipmaps", table, nullptr, false);
  contextCurrent = &platform::window::hasCurrentGLContext;

  // The extension name alone is not enough: ActivateTextureLayer calls activeTexture on the
  // strength of this flag, without a null test.
  multitexture = table.has("GL_ARB_multitexture") && activeTexture != nullptr;
  cubeMap = table.has("GL_ARB_texture_cube_map");
  texture3D = table.has("GL_EXT_texture3D") && texImage3D != nullptr;
  generateMipmap = table.has("GL_SGIS_generate_mipmap");
  anisotropic = table.has("GL_EXT_texture_filter_anisotropic");
  borderClamp = table.has("GL_ARB_texture_border_clamp");
  // Either extension will do, as both give the mirrored mode the same enum value.
  mirroredRepeat =
      table.has("GL_ARB_texture_mirrored_repeat") || table.has("GL_IBM_texture_mirrored_repeat");
  maxAnisotropy = table.limits.maxAnisotropy;
  maxTextureSize = table.limits.maxTextureSize;
  max3DTextureSize = table.limits.max3DTextureSize;
  return ok;
}

}  // namespace orvix::glrender
