// The normalization cube map, whose textures all maps of a size share, and
// the light-map placeholder.
#include <string>
#include <vector>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::utils::AutoRef;

namespace {

// One texture per size for the process (rendering thread only).
std::vector<AutoRef<ITexture>>& sharedCubes() {
  // Made on the first call, so it exists before any map uses it, whatever the order of static
  // initialization.
  static std::vector<AutoRef<ITexture>> cubes;
  return cubes;
}

constexpr int32_t kCubeFormat = 8;  // three bytes a texel, red first
constexpr uint32_t kCubeFlags = 4;  // a cube map

}  // namespace

// Starts with size 0; the size has to be set before the first realization, which searches for
// whatever size_ holds then.
bool INormalizationCubeMap::InitTexMap(IRenderDevice* device, const char* name) {
  Init(device, name, 0);
  return true;
}

void INormalizationCubeMap::Init(IRenderDevice* device, const char* name, uint32_t size) {
  TexMap::Init(device, name);
  SetSize(size);
}

// Indexes returned by RealizeTexture before this call no longer fit the list.
void INormalizationCubeMap::ClearSharedCubes() { sharedCubes().clear(); }

size_t INormalizationCubeMap::SharedCubeCount() {
  size_t count = 0;
  // Empty slots are skipped, so the count can be smaller than the vector.
  for (const AutoRef<ITexture>& cube : sharedCubes()) count += cube ? 1 : 0;
  return count;
}

// Returns the slot of the cube of this size, or -1. With slots {64, empty, 128}, size 128 gives 2
// and a new size 256 goes into slot 1.
int INormalizationCubeMap::RealizeTexture() {
  std::vector<AutoRef<ITexture>>& cubes = sharedCubes();
  int empty = -1;
  for (size_t i = 0; i < cubes.size(); ++i) {
    // The search goes on past an empty slot because a match may still follow; the last empty one
    // is kept.
    if (!cubes[i])
      empty = static_cast<int>(i);
    else if (cubes[i]->GetWidth() == size_)
      return static_cast<int>(i);
  }
  // Tested only after the search, so a cube already made is found even without a device.
  if (!GetDevice()) return -1;
  const std::string name = "$NCM" + std::to_string(size_);
  AutoRef<ITexture> texture =
      GetDevice()->CreateTexture(name.c_str(), nullptr, size_, size_, 0, kCubeFormat, kCubeFlags);
  if (!texture) {
    orvix::kernel::LogInfo(
        "[INormalizationCubeMap::RealizeTexture] Couldn't create cubemap texture.\n");
    return -1;
  }
  if (!texture->GenNormalizationCubeMap(size_)) {
    orvix::kernel::LogInfo(
        "[INormalizationCubeMap::RealizeTexture] Generate normalization CubeMap failed.\n");
    // The local reference still holds the texture here, and the list never received it, so the
    // next call tries again.
    GetDevice()->OnTextureDestroyed(texture.get());
    return -1;
  }
  if (empty >= 0) {
    cubes[static_cast<size_t>(empty)] = texture;
    return empty;
  }
  cubes.push_back(texture);
  return static_cast<int>(cubes.size() - 1);
}

ITexture* INormalizationCubeMap::GetTexture() {
  const int index = RealizeTexture();
  return index < 0 ? nullptr : sharedCubes()[static_cast<size_t>(index)].get();
}

int INormalizationCubeMap::Bind() {
  const int index = RealizeTexture();
  if (index < 0) return -1;
  return BindTexture(sharedCubes()[static_cast<size_t>(index)].get());
}

ILightingTexMap::ILightingTexMap() : TexMap(TEXMAP_LIGHTING, "ILightingTexMap") {
  orvix::kernel::LogWarn(
      "Use LightingTexMap, it should only used for generate lightmap skin for 3dmax plugin.\r\n");
}

bool ILightingTexMap::InitTexMap(IRenderDevice* device, const char* name) {
  TexMap::Init(device, name);
  return true;
}

}  // namespace orvix::glrender
