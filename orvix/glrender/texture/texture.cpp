// The texture base: fields, faces, the render bracket, cube maps from six
// images and the purge clock.
#include "orvix/glrender/texture.h"

#include <atomic>
#include <vector>

#include "orvix/glrender/render_device.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Keeps the size, flags, faces and render state common to textures, and builds cube maps by
// choosing a face and then calling LoadTexImage, six times over. Idle time runs from the stamp set
// by MarkUnused, which IsExpired compares with the same replaceable clock. On destruction the
// object registered as $RenderDevice is told, unless the texture was detached.
constexpr uint32_t kFaces = 6;
constexpr int32_t kFormatRGB8 = 8;

std::atomic<TextureClock> g_textureClock{nullptr};
std::atomic<uint32_t> g_lastTextureSerial{0};

}  // namespace

void SetTextureClock(TextureClock clock) { g_textureClock.store(clock); }

uint32_t TextureClockMs() {
  // The pointer is loaded once, so a clock cleared by another thread between the test and the call
  // cannot turn into a null call.
  TextureClock clock = g_textureClock.load();
  return clock ? clock() : orvix::kernel::GetTickMs();
}

// The counter wraps after four billion textures; 0 stays "no texture".
ITexture::ITexture() {
  do {
    serial_ = g_lastTextureSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  } while (serial_ == 0);
}

ITexture::~ITexture() {
  if (detached_) return;
  // The derived part is already gone here, so virtual calls the device makes on this texture reach
  // ITexture's own versions.
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  if (auto* device = dynamic_cast<IRenderDevice*>(object.get())) device->OnTextureDestroyed(this);
}

const char* ITexture::GetName() { return name_.c_str(); }
uint32_t ITexture::GetTypeFlags() { return typeFlags_; }
uint32_t ITexture::GetWidth() { return width_; }
uint32_t ITexture::GetHeight() { return height_; }
uint32_t ITexture::GetDepth() { return depth_; }
int32_t ITexture::GetFormat() { return format_; }
uint32_t ITexture::GetCurrentFace() { return currentFace_; }
void ITexture::ActivateFace(uint32_t face) { currentFace_ = face; }

void ITexture::SetSize(uint32_t width, uint32_t height, uint32_t depth) {
  width_ = width;
  height_ = height;
  depth_ = depth;
}

void ITexture::SetFaceName(uint32_t face, const char* name) {
  if (face < kFaces) faceNames_[face] = name ? name : "";
}

// Null stands both for a face number out of range and for a face without a name.
const char* ITexture::GetFaceName(uint32_t face) {
  if (face >= kFaces || faceNames_[face].empty()) return nullptr;
  return faceNames_[face].c_str();
}

bool ITexture::BeginRender() {
  if ((typeFlags_ & TEXTURE_RENDERTARGET) == 0) {
    LogInfo("[ITexture::BeginRender] Not a rendertarget.\n");
    return false;
  }
  if (renderActive_) {
    LogInfo("[ITexture::BeginRender] Already activated for rendering.\n");
    return false;
  }
  renderActive_ = true;
  return true;
}

void ITexture::EndRender() { renderActive_ = false; }

// The arguments are checked before the first upload, so a refused call leaves the texture as it
// was. An upload that fails does not undo earlier ones: failing at face 3 leaves faces 0 to 2
// loaded and face 3 current.
bool ITexture::GenCubeMap(const void* faces[6], uint32_t width, uint32_t height, int32_t format) {
  if ((typeFlags_ & TEXTURE_CUBEMAP) == 0) {
    LogInfo("[ITexture::GenCubeMap] Not a cube map texture.\n");
    return false;
  }
  bool complete = faces != nullptr;
  for (uint32_t face = 0; complete && face < kFaces; ++face) complete = faces[face] != nullptr;
  if (!complete) {
    LogInfo("[ITexture::GenCubeMap] Invalid arguments: 0x%08X.\n",
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(faces)));
    return false;
  }
  if (width != height) {
    LogInfo("[ITexture::GenCubeMap] Invalid images.\n");
    return false;
  }
  for (uint32_t face = 0; face < kFaces; ++face) {
    // LoadTexImage takes no face number, so the face has to be chosen first.
    ActivateFace(face);
    if (!LoadTexImage(faces[face], width, height, 0, format)) return false;
  }
  return true;
}

bool ITexture::GenNormalizationCubeMap(uint32_t size) {
  // Three bytes a texel: size 64 needs 12,288 bytes, and the one buffer is refilled for each face.
  const size_t faceBytes = static_cast<size_t>(size) * size * 3;
  std::vector<uint8_t> image(faceBytes);
  for (uint32_t face = 0; face < kFaces; ++face) {
    FillNormalizationCubeFace(image.data(), size, face);
    ActivateFace(face);
    if (!LoadTexImage(image.data(), size, size, 0, kFormatRGB8)) return false;
  }
  return true;
}

void ITexture::MarkUnused() { unusedSince_ = static_cast<float>(TextureClockMs()) / 1000.0f; }

bool ITexture::IsExpired() const {
  // A stamp of zero or less means no idle time is running. Otherwise the wait must be exceeded:
  // stamped at 10 s with 5 s to keep, the texture is not expired at 15 s but is just after.
  if (unusedSince_ <= 0.0f) return false;
  const float now = static_cast<float>(TextureClockMs()) / 1000.0f;
  return now - unusedSince_ > keepSeconds_;
}

}  // namespace orvix::glrender
