// Textures on the OpenGL device: creation, lookup, binding and sampler state
// forwarded to the OpenGL texture manager, loading by file name, the texture
// level, the texture layer's deferred switch and the periodic clean-up.
#include <array>
#include <string>

#include "arrays/array_managers.h"
#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/resource_name.h"

namespace orvix::glrender {

AutoRef<ITexture> IGLDevice::LoadTextureFile(const char* name, const char* fileName, uint32_t flags,
                                             int, uint32_t loadValue) {
  if (!textures_ || name == nullptr || fileName == nullptr) return nullptr;
  return textures_->LoadTextureFile(MakeResourceName(name, fileName).c_str(), fileName, flags,
                                    loadValue);
}

AutoRef<ITexture> IGLDevice::LoadTexture(const char* name, const TextureLoadParams* params) {
  if (!textures_) return nullptr;
  const char* file = params != nullptr && params->files && !params->files->file.empty()
                         ? params->files->file.c_str()
                         : nullptr;
  return textures_->LoadTexture(MakeResourceName(name, file).c_str(), params);
}

AutoRef<ITexture> IGLDevice::CreateTextureEx(const char* name, const char* file, uint32_t flags,
                                             int format) {
  TextureLoadParams params;
  params.kind = TEXKIND_2D;
  std::array<uint8_t, 5> options{};
  options[TEXOPT_NOMIPMAP] = (flags & TEXTURE_NOMIPMAP) ? 1 : 0;
  options[TEXOPT_COMPRESSED] = (flags & TEXTURE_COMPRESSED) ? 1 : 0;
  options[TEXOPT_NORMALMAP] = (flags & TEXTURE_NORMALMAP) ? 1 : 0;
  params.options = options;
  TextureFiles files;
  files.file = file != nullptr ? file : "";
  files.pixelFormat = format;
  params.files = files;
  return LoadTexture(MakeResourceName(name, file).c_str(), &params);
}

AutoRef<ITexture> IGLDevice::CreateTexture(const char* name, const void* data, uint32_t width,
                                           uint32_t height, uint32_t depth, int format,
                                           uint32_t flags) {
  if (!textures_) return nullptr;
  return textures_->AllocateTexture(data, static_cast<int>(width), static_cast<int>(height),
                                    static_cast<int>(depth), format, flags,
                                    MakeResourceName(name, nullptr).c_str());
}

AutoRef<ITexture> IGLDevice::CreateDDSTexture(const char* name, const void* data, uint32_t size) {
  if (!textures_) return nullptr;
  if (name != nullptr)
    if (AutoRef<ITexture> found = textures_->FindTexture(name)) return found;
  // The DDS kind takes the byte size of its data in the width argument.
  return CreateTexture(name, data, size, 0, 0, 0, TEXTURE_DDS);
}

AutoRef<ITexture> IGLDevice::FindTexture(const char* name) {
  return textures_ && name != nullptr ? textures_->FindTexture(name) : nullptr;
}

bool IGLDevice::OnTextureDestroyed(ITexture* texture) {
  return textures_ && texture != nullptr && textures_->RemoveTexture(texture);
}

void IGLDevice::FreeTexture(ITexture* texture) {
  if (textures_ && texture != nullptr) textures_->FreeTexture(texture);
}

void IGLDevice::FreeUnusedTextures() {
  if (textures_) textures_->FreeUnusedTextures();
}

// A bound texture is sampled, as on the other device: its target is
// switched on for the layer (a layer left with no texture samples an
// incomplete one, which OpenGL treats as texturing off).
void IGLDevice::BindTexture(ITexture* texture) {
  if (textures_) textures_->BindTexture(texture);
  if (texture == nullptr) return;
  const uint32_t flags = texture->GetTypeFlags();
  const int kind = (flags & TEXTURE_CUBEMAP) ? 3
                   : (flags & TEXTURE_1D)    ? 0
                   : (flags & TEXTURE_3D)    ? 2
                                             : 1;
  EnableTexture(static_cast<TextureKind>(kind), true);
}

// Made where a draw holds the context, so it is uploaded at once.
void IGLDevice::BindBlankTexture() {
  if (!blankTexture_) {
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    blankTexture_ =
        CreateTexture("$blank_stage", kWhite, 1, 1, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP);
  }
  if (blankTexture_) BindTexture(blankTexture_.get());
}

AutoRef<ITexture> IGLDevice::GetBoundTexture(int layer) {
  return textures_ ? textures_->GetBoundTexture(layer) : nullptr;
}

void IGLDevice::SetTextureFilter(ITexture* texture, int which, FilterMode mode, bool markChanged) {
  if (textures_) textures_->SetTextureFilter(texture, which, mode);
  Mark(markChanged);
}

void IGLDevice::EnableAnisotropicFilter(ITexture* texture, bool enable, bool markChanged) {
  if (textures_) textures_->EnableAnisotropicFilter(texture, enable);
  Mark(markChanged);
}

void IGLDevice::SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool markChanged) {
  if (textures_) textures_->SetTextureWrapping(texture, axis, mode);
  Mark(markChanged);
}

void IGLDevice::SetTextureLOD(int level) {
  if (textures_) textures_->SetTextureLOD(level);
}

void IGLDevice::ActivateTextureLayer(int layer) {
  if (textures_)
    textures_->ActivateTextureLayer(layer);
  else if (layer >= 0 && layer < kMaxLayers)
    activeLayer_ = layer;
}

int IGLDevice::GetActiveTextureLayer() {
  return textures_ ? textures_->GetActiveTextureLayer() : activeLayer_;
}

// The device is the one that switches layers (the texture manager asks it
// to), so the layer it switched to last is OpenGL's active one.
void IGLDevice::FlushLayer() {
  if (activeLayer_ >= 0 && activeLayer_ < 32) unitsInUse_ |= 1u << activeLayer_;
  if (glLayer_ == activeLayer_) return;
  if (gl_.activeTexture != nullptr) gl_.activeTexture(GL_TEXTURE0 + activeLayer_);
  glLayer_ = activeLayer_;
}

void IGLDevice::PrepareSampledLevels() {
  if (!textures_) return;
  const int asked = activeLayer_;
  bool switched = false;
  for (int layer = 0; layer < IGLTextureManager::kLayers; ++layer) {
    IGLTexture* texture = textures_->BoundOnLayer(layer);
    if (texture == nullptr || !texture->IsMipChainStale() || !texture->MinFilterReadsLevels())
      continue;
    activeLayer_ = layer;
    FlushLayer();
    switched = true;
    texture->Bind();
    texture->RefreshMipChain();
  }
  if (!switched) return;
  activeLayer_ = asked;
  FlushLayer();
}

void IGLDevice::UpdateResources() {
  if (vertexArrays_) vertexArrays_->target().sweep();
  if (indexArrays_) indexArrays_->target().sweep();
  if (textures_) textures_->CollectUnusedTextures();
}

}  // namespace orvix::glrender
