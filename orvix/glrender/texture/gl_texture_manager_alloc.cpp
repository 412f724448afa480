// The OpenGL texture manager: making textures from memory, DDS data, six
// faces, height images and files.
#include <GL/gl.h>
#include <GL/glext.h>

#include <bit>
#include <vector>

#include "gl_texture_calls.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// The flags that say what kind of texture is meant. AllocateTexture wants exactly one of them, and
// DDS counts as a kind of its own.
constexpr uint32_t kKindFlags =
    TEXTURE_1D | TEXTURE_2D | TEXTURE_3D | TEXTURE_CUBEMAP | TEXTURE_DDS;
// The most a DDS texture made from memory reads, whatever its header says.
constexpr uint32_t kDDSSizeBound = 100000000;

uint32_t address(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Cube maps and DDS textures also end up as GL_TEXTURE_2D here, so callers choose the cube map
// target themselves.
uint32_t targetOf(uint32_t flags) {
  if (flags & TEXTURE_1D) return GL_TEXTURE_1D;
  if (flags & TEXTURE_3D) return GL_TEXTURE_3D;
  return GL_TEXTURE_2D;
}

}  // namespace

// Makes the object through the factory, so the class must be registered under the given name. The
// texture is not yet known to FindTexture; callers register it themselves.
AutoRef<IGLTexture> IGLTextureManager::makeTexture(const char* className, const char* name,
                                                   uint32_t target, uint32_t flags) {
  AutoRef<IGLTexture> texture(q5Kernel_CreateObject(className));
  if (!texture) {
    LogError("[IGLTextureManager] Texture class %s is not registered.\n", className);
    return nullptr;
  }
  texture->SetName(name);
  // The OpenGL name comes with the first upload: the texture may be asked
  // for on a thread that does not hold the context.
  texture->SetGLDeferred(this, target);
  texture->SetTypeFlags(flags);
  texture->SetKeepInMemory((flags & TEXTURE_KEEP_IN_MEMORY) != 0);
  return texture;
}

// True for powers of two from 1 to the limit: with a limit of 2048, 256 passes while 300 and 4096
// do not. The sign is tested first, because the lowest negative int has a single bit once it is
// unsigned.
bool IGLTextureManager::sizeAcceptable(int size, int limit) const {
  return size > 0 && std::has_single_bit(static_cast<uint32_t>(size)) && size <= limit;
}

// Checks the flags, hands over to one of three makers and registers what comes back. A name
// already in use returns the existing texture, whatever data or size was passed.
AutoRef<ITexture> IGLTextureManager::AllocateTexture(const void* data, int width, int height,
                                                     int depth, int format, uint32_t flags,
                                                     const char* name) {
  if (name == nullptr) {
    LogInfo("[IGLTextureManager::AllocateTexture] Invalid texture name: 0x%08X.\n", 0);
    return nullptr;
  }
  if (AutoRef<ITexture> found = FindTexture(name)) {
    LogInfo("[IGLTextureManager::AllocateTexture] Texture(%s) already allocated.\n", name);
    return found;
  }
  if ((flags & kKindFlags) == 0) flags |= TEXTURE_2D;
  // Asking for 1D and 2D together gives a count of 2 and is refused. A normal map must be flat,
  // because its maker produces a single 2D image.
  const bool oneKind = std::popcount(flags & kKindFlags) == 1;
  const bool normalMap = (flags & TEXTURE_NORMALMAP) != 0;
  if (!oneKind || (normalMap && (flags & kKindFlags) != TEXTURE_2D)) {
    LogInfo("[IGLTextureManager::AllocateTexture] Invalid arguments: 0x%08X, %d, %d, %d, %d, %d.\n",
            address(data), width, height, depth, format, flags);
    return nullptr;
  }
  if ((flags & TEXTURE_3D) && !gl_->texture3D) {
    LogInfo("[IGLTextureManager::AllocateTexture] No hardware support for 3D texture.\n");
    return nullptr;
  }
  // OpenGL cannot render into compressed formats, so a render target loses the flag even when the
  // configuration allows compression.
  if ((flags & TEXTURE_RENDERTARGET) || GetRenderConfig()->textureCompression == 0)
    flags &= ~TEXTURE_COMPRESSED;
  AutoRef<ITexture> texture;
  // A cube map starts empty: size, format and data are not passed on.
  if (flags & TEXTURE_CUBEMAP)
    texture = InternalAllocCubeMap(flags, name);
  else if (normalMap)
    texture = InternalAllocNormalMap(width, height, format, data, flags, name);
  else
    texture = InternalAllocTexture(width, height, depth, format, data, flags, name);
  // Registration comes after success, so a failed attempt does not occupy the name.
  if (!texture) return nullptr;
  RegisterTexture(texture.get());
  texture->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  return texture;
}

// Handles DDS data, pixels from memory, and a null pointer that asks for an empty texture. If an
// upload fails, the local reference is the one that goes, and the caller gets null.
AutoRef<ITexture> IGLTextureManager::InternalAllocTexture(int width, int height, int depth,
                                                          int format, const void* data,
                                                          uint32_t flags, const char* name) {
  if (flags & TEXTURE_DDS) {
    // For DDS data the width is the byte size of the data.
    AutoRef<TextureDDS> dds(makeTexture("TextureDDS", name, 0, flags));
    // A negative width becomes 0; converted directly, -1 would claim 4294967295 bytes.
    const uint32_t size = static_cast<uint32_t>(width < 0 ? 0 : width);
    if (!dds || data == nullptr || !LoadTextureDDS(dds.get(), data, size, kDDSSizeBound)) {
      LogError("[IGLTextureManager::InternalAllocTexture] DDS data of %s refused.\n", name);
      return nullptr;
    }
    return dds;
  }
  const int limit = (flags & TEXTURE_3D) ? gl_->max3DTextureSize : gl_->maxTextureSize;
  // With data, only the dimensions the kind uses must be powers of two: a 1D texture 256 wide
  // passes even with height 0.
  bool acceptable = sizeAcceptable(width, limit);
  if (flags & (TEXTURE_2D | TEXTURE_3D)) acceptable = acceptable && sizeAcceptable(height, limit);
  if (flags & TEXTURE_3D) acceptable = acceptable && sizeAcceptable(depth, limit);
  // Without data any size within the limit is accepted.
  if (data == nullptr) acceptable = width > 0 && width <= limit && height >= 0 && height <= limit;
  if (!acceptable) {
    LogInfo(
        "[IGLTextureManager::InternalAllocTexture] Invalid arguments: %d, %d, %d, %d, 0x%08X, "
        "%d.\n",
        width, height, depth, format, address(data), flags);
    return nullptr;
  }
  AutoRef<IGLTexture> texture = makeTexture("IGLTexture", name, targetOf(flags), flags);
  if (!texture) return nullptr;
  if (data != nullptr) {
    if (!texture->LoadTexImage(data, width, height, depth, format)) return nullptr;
    return texture;
  }
  // An empty 3D texture is returned without an upload, so it has no storage yet.
  if (flags & TEXTURE_3D) return texture;
  // A 1D texture has one row whatever height was passed; with height 0 the buffer would otherwise
  // be empty. At 24 bits and width 256 this gives 24 * 256 * 1 / 8 = 768 bytes.
  const uint64_t rows = (flags & TEXTURE_1D) ? 1 : static_cast<uint64_t>(height);
  // Zeroed, so that no uninitialised memory reaches the texture.
  std::vector<uint8_t> scratch(orvix::basic::GetBitsPerPixel(format) * uint64_t(width) * rows / 8);
  if (!texture->LoadTexImage(scratch.data(), width, height, depth, format)) return nullptr;
  return texture;
}

// The faces are not filled here; the object only gets its target and flags.
AutoRef<ITexture> IGLTextureManager::InternalAllocCubeMap(uint32_t flags, const char* name) {
  if (!gl_->cubeMap) {
    LogInfo("[IGLTextureManager::InternalAllocCubeMap] No hardware cubemap support.\n");
    return nullptr;
  }
  return makeTexture("IGLTexture", name, GL_TEXTURE_CUBE_MAP_ARB, flags);
}

// Turns a height image into a normal map and uploads that instead of the source. Without data the
// texture object is returned with no upload, and the size and format are not checked.
AutoRef<ITexture> IGLTextureManager::InternalAllocNormalMap(int width, int height, int format,
                                                            const void* data, uint32_t flags,
                                                            const char* name) {
  // Only these two source formats have a converter below.
  if (data != nullptr && (width < 1 || height < 1 || (format != 0 && format != 8))) {
    LogInfo(
        "[IGLTextureManager::InternalAllocNormalMap] Invalid arguments: %d, %d, %d, 0x%08X, "
        "%d.\n",
        width, height, format, address(data), flags);
    return nullptr;
  }
  if (data != nullptr && (!sizeAcceptable(width, gl_->maxTextureSize) ||
                          !sizeAcceptable(height, gl_->maxTextureSize))) {
    LogInfo("[IGLTextureManager::InternalAllocNormalMap] Invalid texture size: %d, %d.\n", width,
            height);
    return nullptr;
  }
  AutoRef<IGLTexture> texture = makeTexture("IGLTexture", name, GL_TEXTURE_2D, flags);
  if (!texture || data == nullptr) return texture;
  // Three bytes per pixel, whichever source format is used: 64 by 64 needs 12288 bytes. The cast
  // comes first so that the product is not computed in int.
  std::vector<uint8_t> normals(static_cast<size_t>(width) * height * 3);
  const auto* heights = static_cast<const uint8_t*>(data);
  if (format == 0)
    MakeNormalMapFromRGBA(normals.data(), heights, width, height, true);
  else
    MakeNormalMapFromRGB(normals.data(), heights, width, height);
  // The upload always uses format 8, since the converted image has three bytes per pixel even when
  // the source had four.
  if (!texture->LoadTexImage(normals.data(), width, height, 0, 8)) return nullptr;
  return texture;
}

// Makes a texture from script parameters, registers it and hands it to the resource loader. The
// loader's result is not looked at, so a texture that is not null does not prove that its file was
// loaded.
AutoRef<ITexture> IGLTextureManager::LoadTexture(const char* name,
                                                 const TextureLoadParams* params) {
  if (name == nullptr || params == nullptr) return nullptr;
  if (AutoRef<ITexture> found = FindTexture(name)) return found;
  const int32_t kind = params->kind.value_or(TEXKIND_2D);
  // Tested here because this path does not go through InternalAllocCubeMap.
  if (kind == TEXKIND_CUBEMAP && !gl_->cubeMap) {
    LogInfo("[IGLTextureManager::InternalAllocCubeMap] No hardware cubemap support.\n");
    return nullptr;
  }
  // A DDS script (and one without a type) loads its file as a flat texture.
  static constexpr uint32_t kFlags[] = {TEXTURE_1D, TEXTURE_2D, TEXTURE_3D, TEXTURE_CUBEMAP,
                                        TEXTURE_2D};
  // The range test guards the table index; an unknown kind is loaded as a flat texture.
  uint32_t flags = kind >= 0 && kind <= 4 ? kFlags[kind] : TEXTURE_2D;
  if (params->option(TEXOPT_NOMIPMAP)) flags |= TEXTURE_NOMIPMAP;
  if (params->option(TEXOPT_COMPRESSED)) flags |= TEXTURE_COMPRESSED;
  if (params->option(TEXOPT_NORMALMAP)) flags |= TEXTURE_NORMALMAP;
  // Applied after the script's options, so the overrides have the last word.
  flags = ApplyTextureFlagOverrides(flags);
  // The cube map is picked by kind, as targetOf would answer GL_TEXTURE_2D for it.
  const uint32_t target = kind == TEXKIND_CUBEMAP ? GL_TEXTURE_CUBE_MAP_ARB : targetOf(flags);
  AutoRef<IGLTexture> texture = makeTexture("IGLTexture", name, target, flags);
  if (!texture) return nullptr;
  if (params->files) {
    // A cube map reads six names from faces, while the other kinds use the single file name as
    // face 0.
    if (kind == TEXKIND_CUBEMAP)
      for (uint32_t face = 0; face < 6; ++face)
        texture->SetFaceName(face, params->files->faces[face].c_str());
    else
      texture->SetFaceName(0, params->files->file.c_str());
  }
  texture->SetLoadValue(params->extra);
  // Registered before loading starts, so that another request for the name finds this texture
  // instead of making a second one.
  RegisterTexture(texture.get());
  orvix::kernel::ResLoader::instance().load(texture.get(), false);
  return texture;
}

// The short way for one flat image: no script parameters, just a file name and flags. A name
// already registered returns that texture, and the file is not read.
AutoRef<ITexture> IGLTextureManager::LoadTextureFile(const char* name, const char* file,
                                                     uint32_t flags, uint32_t loadValue) {
  if (name == nullptr || file == nullptr) {
    LogInfo("[IGLTextureManager::LoadTextureFile] Invalid texture name or filename: 0x%08X.\n",
            address(name));
    return nullptr;
  }
  if (AutoRef<ITexture> found = FindTexture(name)) return found;
  // The kind is forced after the overrides, so neither they nor the caller can make it anything
  // but flat: 3D with no mipmaps becomes 2D with no mipmaps, if the overrides change nothing.
  flags = (ApplyTextureFlagOverrides(flags) & ~kKindFlags) | TEXTURE_2D;
  AutoRef<IGLTexture> texture = makeTexture("IGLTexture", name, GL_TEXTURE_2D, flags);
  if (!texture) return nullptr;
  texture->SetFaceName(0, file);
  texture->SetLoadValue(loadValue);
  RegisterTexture(texture.get());
  orvix::kernel::ResLoader::instance().load(texture.get(), false);
  return texture;
}

}  // namespace orvix::glrender
