// The layer's GL entry points and the extensions it needs.
#include "gl_api.h"

#include <mutex>
#include <set>

#include "platform/window/gl_context.h"

namespace platform::d3d9::gl {
namespace {

// Holds the GL function table and checks an extension list against what the layer needs. LoadGLApi
// fills the table that Gl exposes, so it has to run before any pointer is called; until then they
// are null. MissingExtensions does not touch the table and shares only a mutex-guarded name with
// HideGLExtensionForTests.
GLApi& table() {
  static GLApi api;
  return api;
}

std::mutex& hiddenMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& hiddenExtension() {
  static std::string name;
  return name;
}

// Each need with the extensions that answer it (any one does).
struct Need {
  // A null second name means there is no alternative; the first is the one reported as missing.
  const char* names[2];
};
constexpr Need kNeeds[] = {
    {{"GL_ARB_clip_control", nullptr}},
    {{"GL_ARB_sampler_objects", nullptr}},
    {{"GL_ARB_framebuffer_object", nullptr}},
    {{"GL_ARB_separate_shader_objects", nullptr}},
    {{"GL_ARB_vertex_attrib_binding", nullptr}},
    {{"GL_ARB_provoking_vertex", "GL_EXT_provoking_vertex"}},
    {{"GL_ARB_draw_elements_base_vertex", nullptr}},
    {{"GL_ARB_vertex_array_bgra", "GL_EXT_vertex_array_bgra"}},
    {{"GL_ARB_vertex_array_object", nullptr}},
    {{"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}},
    {{"GL_EXT_texture_compression_s3tc", nullptr}},
    {{"GL_ARB_occlusion_query", nullptr}},
    {{"GL_EXT_texture_sRGB_decode", nullptr}},
};

}  // namespace

const GLApi& Gl() { return table(); }

void LoadGLApi() {
  static std::once_flag once;
  std::call_once(once, [] {
    GLApi& api = table();
#define ORVIX_D3D9GL_LOAD(type, name) \
  api.name = reinterpret_cast<type>(platform::window::glProcAddress("gl" #name));
    ORVIX_D3D9GL_FUNCTIONS(ORVIX_D3D9GL_LOAD)
#undef ORVIX_D3D9GL_LOAD
  });
}

void HideGLExtensionForTests(const std::string& name) {
  std::lock_guard<std::mutex> lock(hiddenMutex());
  hiddenExtension() = name;
}

std::vector<std::string> MissingExtensions(const std::string& extensions) {
  std::set<std::string> present;
  // Splitting into whole names keeps a longer name from matching a shorter one it contains.
  // Repeated spaces give an empty piece, which is skipped.
  size_t start = 0;
  while (start < extensions.size()) {
    size_t end = extensions.find(' ', start);
    if (end == std::string::npos) end = extensions.size();
    if (end > start) present.insert(extensions.substr(start, end - start));
    start = end + 1;
  }
  {
    std::lock_guard<std::mutex> lock(hiddenMutex());
    // Only the last name set is hidden, and a need with two names is still met by the other one.
    present.erase(hiddenExtension());
  }
  std::vector<std::string> missing;
  for (const Need& need : kNeeds) {
    bool found = false;
    for (const char* name : need.names)
      if (name != nullptr && present.count(name) != 0) found = true;
    if (!found) missing.emplace_back(need.names[0]);
  }
  return missing;
}

}  // namespace platform::d3d9::gl
