// The capability loaders on arbitrary extension text: every known flag
// follows the plain substring test, and the derived render config keeps at
// least one texture unit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "quiet_log.h"

namespace {

// Every function exists; the queries answer with the value they were given.
void noFunction() {}
// Zero is the answer to every integer query, so the texture unit required at the end cannot come
// from the driver's reply.
void getInteger(unsigned, int* value) { *value = 0; }
void getFloat(unsigned, float* value) { *value = 0.0f; }
void getProgram(unsigned, unsigned, int* value) { *value = 0; }
const unsigned char* getString(unsigned) {
  return reinterpret_cast<const unsigned char*>("llvmpipe (fuzz)");
}

// Never returns null, so no flag can be off for want of a function. The four queries need real
// bodies because their results are read; every other name shares one empty function.
void* resolveAll(const char* name) {
  if (std::strcmp(name, "glGetIntegerv") == 0) return reinterpret_cast<void*>(&getInteger);
  if (std::strcmp(name, "glGetFloatv") == 0) return reinterpret_cast<void*>(&getFloat);
  if (std::strcmp(name, "glGetProgramivARB") == 0) return reinterpret_cast<void*>(&getProgram);
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&getString);
  return reinterpret_cast<void*>(&noFunction);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace orvix::glrender;
  // The copy adds the terminating zero that raw input lacks. Text after an embedded zero byte is
  // ignored by the loaders and the oracle alike.
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The capabilities are global, so flags from the previous input would otherwise remain.
  GetGLCapabilities()->reset();
  LoadGLExtensions(text.c_str(), &resolveAll);
  LoadGLXExtensions(text.c_str(), 1, 2, &resolveAll);
  RenderConfig config;
  FillRenderConfig(config);
  const GLCapabilities& caps = *GetGLCapabilities();
  bool allocator = ExtensionPresent(text.c_str(), "GLX_NV_vertex_array_range");
  for (const char* name : KnownGLExtensionNames()) {
    bool expected = std::strstr(text.c_str(), name) != nullptr;
    // Names with this 24-character prefix also need the GLX extension of the same purpose:
    // "GL_NV_vertex_array_range" alone in the text must leave the flag off.
    if (!allocator && std::strncmp(name, "GL_NV_vertex_array_range", 24) == 0) expected = false;
    if (caps.has(name) != expected) std::abort();
  }
  if (config.textureUnits < 1 || config.renderToTexture != 0) std::abort();
  if (config.pbuffers != (ExtensionPresent(text.c_str(), "GLX_SGIX_pbuffer") ? 1 : 0)) std::abort();
  return 0;
}
