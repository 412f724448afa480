// The capability table and the loaders that fill it from extension strings.
#include "orvix/glrender/gl_capabilities.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "orvix/kernel/logger.h"
#include "platform/window/gl_sampling_limits.h"

namespace orvix::glrender {
namespace {

// One row of the extension tables. The name is both what is looked for in the extension string and
// the key of the flag; the flag stays set only if all the entry points resolve.
struct KnownExtension {
  const char* name;
  std::vector<const char*> entryPoints;
};

#include "gl_extension_list.inc"

// Built on the first call and never changed, so references to it and the name pointers taken from
// it stay good for the life of the process.
const std::vector<KnownExtension>& glExtensions() {
  static const std::vector<KnownExtension> list{ORVIX_GL_EXTENSIONS};
  return list;
}

const std::vector<KnownExtension>& glxExtensions() {
  static const std::vector<KnownExtension> list{ORVIX_GLX_EXTENSIONS};
  return list;
}

// Nulls the whole list, also the names not fetched yet, so that no caller finds half an extension.
void giveUp(GLCapabilities& caps, const KnownExtension& extension) {
  caps.setFlag(extension.name, false);
  for (const char* name : extension.entryPoints) caps.setEntryPoint(name, nullptr);
}

// Sets the flag and fetches the entry points one by one; the first one that
// does not come back gives the whole extension up.
void loadExtension(GLCapabilities& caps, const KnownExtension& extension, const char* text,
                   GLProcResolver resolve) {
  bool present = ExtensionPresent(text, extension.name);
  caps.setFlag(extension.name, present);
  if (!present) return;
  for (const char* name : extension.entryPoints) {
    void* function = resolve(name);
    caps.setEntryPoint(name, function);
    if (function == nullptr) return giveUp(caps, extension);
  }
}

using GetIntegerv = void (*)(GLenum, GLint*);
using GetFloatv = void (*)(GLenum, GLfloat*);
using GetString = const GLubyte* (*)(GLenum);

// The renderer's name, "" when it cannot be asked.
std::string_view rendererName(GLProcResolver resolve) {
  // Asked through the resolver like the other calls; a missing function or a null answer from
  // OpenGL both end as the empty name.
  auto getString = reinterpret_cast<GetString>(resolve("glGetString"));
  const GLubyte* text = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : "";
}

// Anisotropy only as far as the renderer samples it within bounds.
void limitAnisotropy(GLLimits& limits, std::string_view renderer) {
  const float usable = platform::window::usableMaxAnisotropy(renderer, limits.maxAnisotropy);
  // An unchanged value means there is nothing to limit, and so nothing to log.
  if (usable == limits.maxAnisotropy) return;
  kernel::LogInfo(
      "anisotropy %g of %.*s lowered to %g: its sampling of stretched textures "
      "has no bound\r\n",
      limits.maxAnisotropy, static_cast<int>(renderer.size()), renderer.data(), usable);
  limits.maxAnisotropy = usable;
}

// The value starts at 0 and OpenGL leaves it alone when it rejects the query, so 0 stands for a
// missing function as well as for an unsupported limit.
int queryInt(GetIntegerv get, GLenum what) {
  GLint value = 0;
  if (get != nullptr) get(what, &value);
  return value;
}

// Must run after the extension flags are set, because they decide which limits are asked for. The
// limits are reset first, so those that are skipped hold the defaults of GLLimits and not values
// from an earlier context.
void queryLimits(GLCapabilities& caps, GLProcResolver resolve) {
  auto getInt = reinterpret_cast<GetIntegerv>(resolve("glGetIntegerv"));
  auto getFloat = reinterpret_cast<GetFloatv>(resolve("glGetFloatv"));
  GLLimits& limits = caps.limits;
  limits = GLLimits{};
  limits.maxTextureSize = queryInt(getInt, GL_MAX_TEXTURE_SIZE);
  limits.maxClipPlanes = queryInt(getInt, GL_MAX_CLIP_PLANES);
  // Drivers without multisampled framebuffers leave the value at 0.
  if (caps.has("GL_ARB_multisample")) limits.maxSamples = queryInt(getInt, GL_MAX_SAMPLES);
  if (caps.has("GL_EXT_texture3D"))
    limits.max3DTextureSize = queryInt(getInt, GL_MAX_3D_TEXTURE_SIZE);
  if (caps.has("GL_ARB_texture_cube_map"))
    limits.maxCubeMapSize = queryInt(getInt, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
  if (caps.has("GL_EXT_texture_filter_anisotropic") && getFloat != nullptr) {
    getFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limits.maxAnisotropy);
    limitAnisotropy(limits, rendererName(resolve));
  }
  limits.textureUnits = queryInt(getInt, GL_MAX_TEXTURE_UNITS_ARB);
  kernel::LogInfo("max units %d\r\n", limits.textureUnits);
  // The log line above shows the driver's own answer. A 0 is then raised to 1, since OpenGL has
  // one texture unit even without multitexturing.
  if (limits.textureUnits == 0) limits.textureUnits = 1;
  limits.modelviewStackDepth = queryInt(getInt, GL_MODELVIEW_STACK_DEPTH);
  limits.projectionStackDepth = queryInt(getInt, GL_PROJECTION_STACK_DEPTH);
  limits.textureStackDepth = queryInt(getInt, GL_TEXTURE_STACK_DEPTH);
  // Stays at 0 to 0 when glGetFloatv cannot be resolved.
  GLfloat range[2] = {0.0f, 0.0f};
  if (getFloat != nullptr) getFloat(GL_LINE_WIDTH_RANGE, range);
  limits.minLineWidth = range[0];
  limits.maxLineWidth = range[1];
}

// GLX offers the allocator only with its vertex-array-range extension; the
// pointers alone prove nothing where the resolver never answers null.
void loadMemoryAllocator(GLCapabilities& caps, const char* text, GLProcResolver resolve) {
  void* allocate = resolve("glXAllocateMemoryNV");
  void* release = resolve("glXFreeMemoryNV");
  caps.nvMemoryAllocator = ExtensionPresent(text, "GLX_NV_vertex_array_range") &&
                           allocate != nullptr && release != nullptr;
  if (caps.nvMemoryAllocator) {
    caps.setEntryPoint("glXAllocateMemoryNV", allocate);
    caps.setEntryPoint("glXFreeMemoryNV", release);
    return;
  }
  // Without the allocator the extensions that depend on it are withdrawn too: the second range
  // extension loses its flag, the first its flag and its entry points. This has to come after
  // LoadGLExtensions, which would otherwise set them again.
  caps.setEntryPoint("glXAllocateMemoryNV", nullptr);
  caps.setEntryPoint("glXFreeMemoryNV", nullptr);
  caps.setFlag("GL_NV_vertex_array_range2", false);
  for (const KnownExtension& extension : glExtensions())
    if (std::strcmp(extension.name, "GL_NV_vertex_array_range") == 0) giveUp(caps, extension);
}

}  // namespace

std::vector<const char*> KnownGLExtensionNames() {
  std::vector<const char*> names;
  for (const KnownExtension& extension : glExtensions()) names.push_back(extension.name);
  return names;
}

// A null extension string counts as one that lists nothing, so a loader given null marks its whole
// table as absent.
bool ExtensionPresent(const char* extensions, const char* name) {
  return extensions != nullptr && name != nullptr && std::strstr(extensions, name) != nullptr;
}

// A name that was never loaded reads the same as one found absent.
bool GLCapabilities::has(std::string_view extension) const {
  auto found = flags_.find(extension);
  return found != flags_.end() && found->second;
}

// Null both for a name that was never stored and for one whose extension was given up.
void* GLCapabilities::entryPoint(std::string_view name) const {
  auto found = entryPoints_.find(name);
  return found == entryPoints_.end() ? nullptr : found->second;
}

void GLCapabilities::reset() {
  limits = GLLimits{};
  glx13 = false;
  nvMemoryAllocator = false;
  flags_.clear();
  entryPoints_.clear();
  // Changes to the flags and entry points end by raising this count, here and in the two setters,
  // so whoever kept an older number can tell that fetched pointers may be stale. Loading one
  // extension raises it several times.
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

void GLCapabilities::setFlag(std::string_view extension, bool present) {
  flags_.insert_or_assign(std::string(extension), present);
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

void GLCapabilities::setEntryPoint(std::string_view name, void* function) {
  entryPoints_.insert_or_assign(std::string(name), function);
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

GLCapabilities* GetGLCapabilities() {
  static GLCapabilities table;
  return &table;
}

// Flags come first, then the limits that depend on them. The resolver is called at once, so it
// must already be able to answer for the context in use.
void LoadGLExtensions(const char* extensions, GLProcResolver resolve) {
  GLCapabilities& caps = *GetGLCapabilities();
  for (const KnownExtension& extension : glExtensions())
    loadExtension(caps, extension, extensions, resolve);
  queryLimits(caps, resolve);
}

void LoadGLXExtensions(const char* extensions, int glxMajor, int glxMinor, GLProcResolver resolve) {
  GLCapabilities& caps = *GetGLCapabilities();
  for (const KnownExtension& extension : glxExtensions())
    loadExtension(caps, extension, extensions, resolve);
  // Compares major before minor: 1.3 and 2.0 pass, 1.2 does not.
  caps.glx13 = glxMajor > 1 || (glxMajor == 1 && glxMinor >= 3);
  // Last, because it may take back what the GL and GLX tables were given before.
  loadMemoryAllocator(caps, extensions, resolve);
}

}  // namespace orvix::glrender
