// Texture definitions: bringing the stage's textures onto the device by
// the definition's mode (files, cube maps, the drawing node, texture maps,
// named device textures).
#include <string>

#include "orvix/engine/material/material_source.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexture;
using orvix::kernel::RES_STATE_FAILED;
using orvix::kernel::RES_STATE_ON_DEVICE;
using orvix::kernel::RES_STATE_OPENED;

namespace {

// A definition of this type builds one texture from six files, so it needs a single texture slot.
constexpr int32_t kCubeMapType = 3;

// The texture's state after a refresh.
uint32_t refreshedState(ITexture* texture) {
  // The check comes first so that the state returned already reflects it.
  texture->checkLoaded();
  return texture->getState();
}

// The file resolved against the folder; false, with an Error line, when the
// path is longer than a texture path may be.
bool resolveTexturePath(const std::string& file, const char* folder, std::string& path) {
  const char* base = folder ? folder : "";
  // Room for both parts plus 1024 characters for whatever joining adds: a file of 20 and a folder
  // of 30 characters give 1074.
  std::string buffer(file.size() + std::char_traits<char>::length(base) + 1024, '\0');
  const char* combined =
      CombinePath(file.c_str(), base, buffer.data(), static_cast<uint32_t>(buffer.size()));
  path = combined ? combined : "";
  if (combined != nullptr && path.size() <= kMaxTexturePath) return true;
  orvix::kernel::LogError("[TextureDef2::loadToDevice] texture path too long: %s\r\n",
                          file.c_str());
  return false;
}

}  // namespace

// Meant to be called repeatedly until the textures are ready. RES_STATE_OPENED means something is
// still missing and a later call may find it; textures already held are kept between calls.
uint32_t TextureDef2::loadToDevice(IRenderDevice* device, MaterialSource* source,
                                   const char* folder) {
  // The second round exists for a texture map found by name: copying it changes the mode and the
  // files, so the choice has to be made again.
  for (int round = 0; round < 2; ++round) {
    if (_loaded) {
      // Once loaded, a call just advances the animation and matrix.
      update();
      return RES_STATE_ON_DEVICE;
    }
    // With no files there is nothing to wait for. A texture map of a kind copyFromTexMap takes no
    // files from also ends here in the second round.
    if (_files.empty()) {
      _loaded = true;
      return RES_STATE_ON_DEVICE;
    }
    // Sized just when empty, so textures taken from a map or found by an earlier call are not
    // lost.
    if (_textures.empty()) _textures.resize(_nType == kCubeMapType ? 1 : _files.size());
    // A first name starting with a dollar sign is looked up among the device's textures; in the
    // modes that test this, no file is opened for it.
    const bool named = !_files[0].empty() && _files[0][0] == '$';
    switch (_nGetTextureMode) {
      case GETTEXTURE_SOURCE_NODE: {
        if (source == nullptr) return RES_STATE_OPENED;
        // The node supplies a single texture, kept in slot 0, so the frame has to point there.
        _frame = 0;
        auto* texture = static_cast<ITexture*>(source->materialQuery(_files[0].c_str()));
        _textures[0] = texture;
        // The loaded flag stays unset on this way out, so the node is asked again on the next call
        // and may answer with another texture. A null answer falls back to the definition's own
        // files.
        if (texture != nullptr) return refreshedState(texture);
        return _nType == kCubeMapType ? loadCubeMap(device, folder) : loadFiles(device, folder);
      }
      case GETTEXTURE_TEXMAP_BY_NAME:
        if (named) return loadNamedDeviceTextures(device);
        {
          if (device == nullptr) return RES_STATE_OPENED;
          orvix::utils::AutoRef<orvix::glrender::ITexMap> map =
              device->LookupTexMap(_files[0].c_str());
          auto* texMap = dynamic_cast<orvix::glrender::TexMap*>(map.get());
          if (texMap == nullptr) return RES_STATE_OPENED;
          copyFromTexMap(texMap);
        }
        continue;  // now mode 2: start again
      case GETTEXTURE_TEXMAP_TEXTURES: return loadNamedDeviceTextures(device);
      case GETTEXTURE_NONE: return named ? loadNamedDeviceTextures(device) : RES_STATE_ON_DEVICE;
      default:
        if (named) return loadNamedDeviceTextures(device);
        return _nType == kCubeMapType ? loadCubeMap(device, folder) : loadFiles(device, folder);
    }
  }
  return RES_STATE_OPENED;
}

// Looks up missing textures by name and loads no files. One that is not found does not stop the
// loop, so the rest are still refreshed, and a later call searches again for the empty slots.
uint32_t TextureDef2::loadNamedDeviceTextures(IRenderDevice* device) {
  uint32_t result = RES_STATE_ON_DEVICE;
  for (size_t i = 0; i < _files.size() && i < _textures.size(); ++i) {
    if (!_textures[i] && device != nullptr) _textures[i] = device->FindTexture(_files[i].c_str());
    if (!_textures[i]) {
      result = RES_STATE_OPENED;
      continue;
    }
    const uint32_t state = refreshedState(_textures[i].get());
    // With several textures not ready, the last one's state is returned.
    if (state != RES_STATE_ON_DEVICE) result = state;
  }
  update();
  if (result != RES_STATE_ON_DEVICE) return result;
  _loaded = true;
  return RES_STATE_ON_DEVICE;
}

uint32_t TextureDef2::loadFiles(IRenderDevice* device, const char* folder) {
  update();
  // The frame may come from a copied definition with more textures, so it is brought back into
  // range.
  if (static_cast<size_t>(_frame) >= _textures.size()) _frame = 0;
  uint32_t result = RES_STATE_ON_DEVICE;
  for (size_t i = 0; i < _files.size() && i < _textures.size(); ++i) {
    if (!_textures[i]) {
      // An empty name leaves its slot null without holding back the loaded state.
      if (_files[i].empty()) continue;
      std::string path;
      if (!resolveTexturePath(_files[i], folder, path)) return RES_STATE_FAILED;
      // Starting from 128, a compressed texture without mipmaps gets 128 + 16 + 2 = 146, and an
      // uncompressed one with mipmaps stays at 128.
      uint32_t flags = 128;
      if (_bCompressed) flags += 16;
      if (!_bMipmap) flags += 2;
      _textures[i] = orvix::glrender::GetOrCreateTexture(device, path.c_str(), flags,
                                                         _nDesireFormat, _texturePriority);
      if (!_textures[i]) {
        result = RES_STATE_OPENED;
        // Going on with the next file lets all of them be requested in one call instead of one
        // after another.
        continue;
      }
    }
    const uint32_t state = refreshedState(_textures[i].get());
    if (state != RES_STATE_ON_DEVICE) result = state;
  }
  if (result != RES_STATE_ON_DEVICE) return result;
  _loaded = true;
  return RES_STATE_ON_DEVICE;
}

uint32_t TextureDef2::loadCubeMap(IRenderDevice* device, const char* folder) {
  update();
  if (static_cast<size_t>(_frame) >= _textures.size()) _frame = 0;
  // Six faces are required; files after the sixth are ignored.
  if (_files.size() < 6) return RES_STATE_FAILED;
  std::string joined;
  for (size_t face = 0; face < 6; ++face) {
    std::string path;
    if (!resolveTexturePath(_files[face], folder, path)) return RES_STATE_FAILED;
    // The six resolved paths joined by semicolons form the name the cube map is found under, so
    // definitions with the same faces in the same order share one texture.
    if (face > 0) joined += ';';
    joined += path;
  }
  // Checked after the paths, so a path that is too long fails even when there is no device yet.
  if (device == nullptr) return RES_STATE_OPENED;
  orvix::utils::AutoRef<ITexture> texture = device->FindTexture(joined.c_str());
  if (!texture) {
    orvix::glrender::TextureLoadParams params;
    params.kind = orvix::glrender::TEXKIND_CUBEMAP;
    // All options start at zero. The mipmap option is the reverse of the field: with _bMipmap set
    // it stays 0.
    params.options = std::array<uint8_t, 5>{};
    (*params.options)[orvix::glrender::TEXOPT_NOMIPMAP] = _bMipmap ? 0 : 1;
    (*params.options)[orvix::glrender::TEXOPT_COMPRESSED] = _bCompressed ? 1 : 0;
    (*params.options)[orvix::glrender::TEXOPT_NORMALMAP] = _bNormalMap ? 1 : 0;
    orvix::glrender::TextureFiles files;
    files.fileKind = orvix::glrender::TEXFILES_SIX;
    for (size_t face = 0; face < 6; ++face) files.faces[face] = _files[face];
    files.pixelFormat = _nDesireFormat;
    params.files = files;
    params.extra = static_cast<uint32_t>(_texturePriority);
    texture = device->LoadTexture(joined.c_str(), &params);
  }
  _textures[0] = texture;
  if (!texture) return RES_STATE_FAILED;
  return refreshedState(texture.get());
}

}  // namespace orvix::engine
