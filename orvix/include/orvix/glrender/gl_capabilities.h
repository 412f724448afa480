#pragma once
// What the OpenGL driver offers: one flag per extension the engine knows, the
// entry points of those extensions, a few limits, and the loaders that fill
// them from the extension strings of a current context.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvix::glrender {

struct RenderConfig;

// Looks up a GL or GLX function by name; null when it does not exist. The
// window layer's glProcAddress is one (it never answers null on Mesa, so
// there presence is told by the extension string alone).
using GLProcResolver = void* (*)(const char* name);

struct GLLimits {
  int maxTextureSize = 0;
  int maxClipPlanes = 0;
  int max3DTextureSize = 0;
  int maxCubeMapSize = 0;
  float maxAnisotropy = 0.0f;
  int textureUnits = 0;
  int modelviewStackDepth = 0;
  int projectionStackDepth = 0;
  int textureStackDepth = 0;
  float minLineWidth = 0.0f;
  float maxLineWidth = 0.0f;
  int maxSamples = 0;
};

class GLCapabilities {
 public:
  // Whether the extension was found and its entry points all came back.
  bool has(std::string_view extension) const;
  // The entry point under its own name; null while its extension is absent.
  void* entryPoint(std::string_view name) const;
  template <typename Function>
  Function entry(std::string_view name) const {
    return reinterpret_cast<Function>(entryPoint(name));
  }

  GLLimits limits;
  // GLX 1.3 or later: pbuffers without the SGIX extension.
  bool glx13 = false;
  // Both halves of the NV memory allocator were found.
  bool nvMemoryAllocator = false;

  // Back to all false and null.
  void reset();
  void setFlag(std::string_view extension, bool present);
  void setEntryPoint(std::string_view name, void* function);
  // Moves on with every change of the table: an answer kept with an older
  // number is stale.
  uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  std::atomic<uint64_t> generation_{1};
  // Asked on every stage change while drawing: hashed, looked up by view.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, bool, NameHash, std::equal_to<>> flags_;
  std::map<std::string, void*, std::less<>> entryPoints_;
};

// The one table of the process.
GLCapabilities* GetGLCapabilities();

// One extension's flag for code that asks on every draw: kept with the
// table's generation and looked up again only when the table changed.
// Constant-initialised, so a function-scope static costs no guard.
class CachedExtension {
 public:
  explicit constexpr CachedExtension(const char* name) : name_(name) {}
  bool operator()() const {
    const uint64_t generation = GetGLCapabilities()->generation();
    const uint64_t kept = kept_.load(std::memory_order_relaxed);
    if ((kept >> 1) == generation) return (kept & 1u) != 0;
    const bool present = GetGLCapabilities()->has(name_);
    kept_.store(generation << 1 | (present ? 1u : 0u), std::memory_order_relaxed);
    return present;
  }

 private:
  const char* name_;
  mutable std::atomic<uint64_t> kept_{0};
};

// Tests each known OpenGL extension against the GL_EXTENSIONS text, fetches
// the entry points of those present, then queries the limits through the
// resolver's glGetIntegerv and glGetFloatv. Logs only the "max units" line.
void LoadGLExtensions(const char* extensions, GLProcResolver resolve);
// The same for the GLX extension text and the GLX version, then the NV
// memory allocator. Runs after LoadGLExtensions.
void LoadGLXExtensions(const char* extensions, int glxMajor, int glxMinor, GLProcResolver resolve);
// Derives the OpenGL side of the render config from the table.
void FillRenderConfig(RenderConfig& config);

// The names the OpenGL loader tests, in its order (some appear twice).
std::vector<const char*> KnownGLExtensionNames();

// Plain substring search, as the driver's names are tested: a name that
// begins a longer one counts as present.
bool ExtensionPresent(const char* extensions, const char* name);

}  // namespace orvix::glrender
