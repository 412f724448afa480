// Direct3D 9 textures and image files: the ".dds" twin, D3DX for the
// files it reads and the engine's codecs for the others, with block
// formats filled by the block encoders; saving as a DDS file.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d_format_names.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/rwops.h"
#include "platform/d3d9/d3dx9.h"
#include "texture/d3d9_formats.h"
#include "texture/d3d9_texture.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Loads image files into Direct3D textures and writes textures out as DDS files.
// InitTextureFromFile records the request and hands the object to the resource loader, while
// ReloadFromFile runs the same steps directly: openSource picks the file, loadFromSource builds
// the texture from its bytes and loadToDevice passes on to the base class. Bytes that D3DX
// recognises go through CreateThroughD3DX, others through CreateThroughCodec, and both leave the
// result in texture_. FinishFromFile then copies the real size and format back into the object.
// The release and creation of Direct3D objects run under the busy flag.
std::string LowerExtension(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder name: "maps.v2/stone" gives an empty
  // extension, not ".v2/stone".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = file.substr(dot);
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

bool ID3D9Texture::InitTextureFromFile(ID3D9Device* device, ID3D9TextureManager* manager,
                                       uint32_t flags, const char* name, const char* file,
                                       bool queued, D3DFORMAT format) {
  device_ = device;
  manager_ = manager;
  typeFlags_ = flags;
  d3dFormat_ = format;
  format_ = GetOrvixFormat(format);
  SetName(name);
  SetFaceName(0, file);
  fromFile_ = true;
  // Render target and dynamic outrank keep-in-memory, so a texture with both TEXTURE_DYNAMIC and
  // TEXTURE_KEEP_IN_MEMORY becomes kDynamic and lands in the default pool.
  kind_ = (flags & TEXTURE_RENDERTARGET) || (flags & TEXTURE_DYNAMIC) ? kDynamic
          : (flags & TEXTURE_KEEP_IN_MEMORY)                          ? kSystemMemory
                                                                      : kManaged;
  loadPool_ = kind_ == kDynamic        ? D3DPOOL_DEFAULT
              : kind_ == kSystemMemory ? D3DPOOL_SYSTEMMEM
                                       : D3DPOOL_MANAGED;
  // The fields the load steps read are set before this call, because the load may run at once or
  // on a loader thread.
  orvix::kernel::ResLoader::instance().load(this, !queued);
  // True means the request was handed over; the texture of a queued load may not exist yet.
  return true;
}

HRESULT ID3D9Texture::ReloadFromFile() {
  const bool ok = openSource() && loadFromSource() && loadToDevice();
  return ok ? D3D_OK : 1;
}

bool ID3D9Texture::openSource() {
  // This is a copy: faceNames_[0] keeps the requested path, so a reload looks for the twin again.
  std::string file = faceNames_[0];
  if (file.empty()) return false;
  const std::string extension = LowerExtension(file);
  dds_ = extension == ".dds";
  if (!dds_) {
    // "skin/stone.tga" is tried as "skin/stone.dds"; a name without an extension simply gets
    // ".dds" appended.
    const std::string twin = file.substr(0, file.size() - extension.size()) + ".dds";
    if (q5Kernel_IsFileExist(twin.c_str())) {
      file = twin;
      dds_ = true;
    }
  }
  // CreateThroughCodec later reads this name back to choose its codec, so it must be the file
  // really opened.
  setFileName(file.c_str());
  return q5Resource::openSource();
}

bool ID3D9Texture::loadFromSource() {
  int32_t dontLoad = 0;
  orvix::kernel::CoreConfig::instance().tryGetIntegerVar("dont_load_skin", &dontLoad);
  // A dont_load_skin value of 1 fails the load here, before the texture already held is touched.
  if (dontLoad == 1) return false;
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || !stream->load() || stream->size() == 0) return false;
  const auto* bytes = stream->getBuffer();
  const uint32_t size = stream->size();
  // The flag is held from the release of the old objects until the new texture is in place, so a
  // lock on another thread cannot meet the gap between them. The creators report failure by return
  // value, which lets one ReleaseBusy serve both outcomes.
  Acquire();
  ReleaseAll();
  D3DXIMAGE_INFO info{};
  const bool d3dxReads = SUCCEEDED(D3DXGetImageInfoFromFileInMemory(bytes, size, &info));
  const bool made =
      d3dxReads ? CreateThroughD3DX(bytes, size, info) : CreateThroughCodec(bytes, size);
  ReleaseBusy();
  if (!made || texture_ == nullptr) {
    LogError("D3DXCreateTextureFromFileInMemoryEx failed(%s).\r\n", name_.c_str());
    return false;
  }
  return FinishFromFile();
}

bool ID3D9Texture::CreateThroughD3DX(const uint8_t* bytes, uint32_t size,
                                     const D3DXIMAGE_INFO& info) {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return false;
  // With no format requested, a DDS file keeps its stored format, the compressed flag picks DXT3
  // and the rest follow the file. The choice stays in d3dFormat_, so a reload asks for the same
  // format again.
  if (d3dFormat_ == D3DFMT_UNKNOWN) {
    d3dFormat_ = dds_ ? info.Format : (typeFlags_ & TEXTURE_COMPRESSED) ? D3DFMT_DXT3 : info.Format;
    format_ = GetOrvixFormat(d3dFormat_);
  }
  if (loadPool_ != D3DPOOL_SYSTEMMEM) autoMipmap_ = CanAutoGenMipmaps(d3dFormat_);
  // One level if mipmaps are off, the file's own count if it has several, otherwise 0 for a full
  // chain: a 256 by 256 image with one level gets nine, from 256 down to 1.
  const UINT levels = (typeFlags_ & TEXTURE_NOMIPMAP) ? 1 : info.MipLevels > 1 ? D3DX_FROM_FILE : 0;
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, 0, 0, levels, 0, d3dFormat_,
                                                 loadPool_, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                 nullptr, &texture))) {
    return false;
  }
  texture_ = texture;
  // The file supplied level 0 alone, so the lower levels are filtered from it. Levels that came
  // with the file are left as they are.
  if (texture_->GetLevelCount() > 1 && info.MipLevels == 1) {
    D3DXFilterTexture(texture_, nullptr, 0, D3DX_DEFAULT);
  }
  return true;
}

// Files D3DX cannot read (TIFF, GIF) are decoded by the engine's codecs;
// a block format is filled by the block encoders.
bool ID3D9Texture::CreateThroughCodec(const uint8_t* bytes, uint32_t size) {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return false;
  if (d3dFormat_ == D3DFMT_UNKNOWN) {
    d3dFormat_ = (typeFlags_ & TEXTURE_COMPRESSED) ? D3DFMT_DXT3 : D3DFMT_A8B8G8R8;
    format_ = GetOrvixFormat(d3dFormat_);
  }
  const auto type = orvix::basic::GetImageTypeFromFileName(getFileName());
  orvix::basic::ImageCodecRef codec =
      orvix::basic::CreateImageCodec(orvix::basic::GetImageCodecClassName(type));
  if (!codec) return false;
  // IRWopsMem takes a non-const pointer because it also serves as an output stream, as it does for
  // the pixels below.
  orvix::kernel::IRWopsMem source(const_cast<uint8_t*>(bytes), size);
  orvix::basic::ImageCodecInfo info{};
  if (!codec->BeginDecode(&source, &info)) return false;
  const uint32_t bits = orvix::basic::GetBitsPerPixel(info.format);
  // The first factor is widened to keep the product in 64 bits: 16384 by 16384 at 32 bits is 2^33
  // bits, which would wrap to 0 in 32.
  const uint64_t pixelBytes = uint64_t{info.width} * info.height * bits / 8;
  // The conversion loop steps in whole bytes, so pixels that do not fill whole bytes are refused
  // along with empty images.
  if (pixelBytes == 0 || bits % 8 != 0) return false;
  std::vector<uint8_t> pixels(pixelBytes);
  orvix::kernel::IRWopsMem out(pixels.data(), static_cast<uint32_t>(pixelBytes));
  if (!codec->Decode(&out, &info)) return false;
  codec->EndDecode(&info);
  // Block formats take blue-first 32-bit work pixels; the others the
  // texture's own layout (A8B8G8R8 holds red first).
  const bool blocks = IsDXTFormat(d3dFormat_);
  const int32_t layout = blocks                          ? orvix::basic::PF_BGRA8
                         : d3dFormat_ == D3DFMT_A8B8G8R8 ? orvix::basic::PF_RGBA8
                                                         : GetOrvixFormat(d3dFormat_);
  const uint32_t layoutBits = orvix::basic::GetBitsPerPixel(layout);
  if (layout < 0 || layoutBits == 0) return false;
  // A 24-bit image going into A8B8G8R8 steps 3 bytes in the source and 4 in the target per pixel.
  const uint32_t sourceBytes = bits / 8, targetBytes = layoutBits / 8;
  std::vector<uint8_t> converted(uint64_t{info.width} * info.height * targetBytes);
  for (uint64_t i = 0; i < uint64_t{info.width} * info.height; ++i) {
    orvix::basic::ConvertPixel(static_cast<int32_t>(info.format), layout,
                               pixels.data() + i * sourceBytes, converted.data() + i * targetBytes);
  }
  const UINT levels = (typeFlags_ & TEXTURE_NOMIPMAP) ? 1 : 0;
  const DWORD usage = levels == 0 && autoMipmap_ ? D3DUSAGE_AUTOGENMIPMAP : 0;
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(D3DXCreateTexture(device, info.width, info.height, levels, usage, d3dFormat_,
                               loadPool_, &texture))) {
    return false;
  }
  texture_ = texture;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) return false;
  auto* target = static_cast<uint8_t*>(locked.pBits);
  const uint32_t pitch = static_cast<uint32_t>(locked.Pitch);
  const uint32_t w = info.width, h = info.height;
  switch (d3dFormat_) {
    case D3DFMT_DXT1:
      orvix::basic::CompressDXT1(target, pitch, converted.data(), w * 4, w, h);
      break;
    case D3DFMT_DXT3:
      orvix::basic::CompressDXT3(target, pitch, converted.data(), w * 4, w, h);
      break;
    case D3DFMT_DXT5:
      orvix::basic::CompressDXT5(target, pitch, converted.data(), w * 4, w, h);
      break;
    default:
      // A block format must not reach the row copy: its locked memory has one row per four texel
      // lines, so copying h rows would run past the end.
      if (blocks) break;
      for (uint32_t y = 0; y < h; ++y) {
        // Rows are copied singly because the pitch may be larger than the w * targetBytes bytes of
        // a row.
        std::memcpy(target + size_t(y) * pitch, converted.data() + size_t(y) * w * targetBytes,
                    size_t(w) * targetBytes);
      }
  }
  texture_->UnlockRect(0);
  // Level 0 must be unlocked first, since the filter locks the levels itself.
  if (texture_->GetLevelCount() > 1) D3DXFilterTexture(texture_, nullptr, 0, D3DX_DEFAULT);
  return true;
}

bool ID3D9Texture::FinishFromFile() {
  D3DSURFACE_DESC desc{};
  if (FAILED(texture_->GetLevelDesc(0, &desc))) {
    ReleaseAll();
    return false;
  }
  // The size is read from the texture and not from the image, because D3DX may round it up: a 300
  // by 200 file can become 512 by 256.
  width_ = desc.Width;
  height_ = desc.Height;
  if (desc.Format != d3dFormat_) {
    LogInfo(
        "[ID3D9Texture::loadToDevice] Cannot create Texture with Format<%s>, use <%s> "
        "instead\n",
        D3DFormatToString(d3dFormat_, true), D3DFormatToString(desc.Format, true));
    d3dFormat_ = desc.Format;
    format_ = GetOrvixFormat(d3dFormat_);
  }
  const int lod = ID3D9Device::GetTextureLODValue();
  // SetLOD works on managed textures alone. A new texture starts at LOD 0, so the current setting
  // is applied again after a load.
  if (loadPool_ == D3DPOOL_MANAGED && lod > 0) texture_->SetLOD(static_cast<DWORD>(lod));
  return true;
}

bool ID3D9Texture::loadToDevice() { return q5Resource::loadToDevice(); }

// The path is the file system's: the file goes where it resolves to, with
// ".dds" in place of its own extension. A path that resolves to no folder
// writes nothing, and failures are reported as such.
bool ID3D9Texture::SaveToDiskFile(const char* path) {
  if (path == nullptr) return false;
  char real[260] = {};
  if (!q5Kernel_MountedPathToReal(path, real, sizeof real)) {
    LogError("[SaveToDiskFile]%s is in no folder of the file system\r\n", path);
    return false;
  }
  std::string target = real;
  const std::string extension = LowerExtension(target);
  // The comparison is in lower case, so "a.DDS" keeps its name while "a.png" becomes "a.dds".
  if (extension != ".dds") {
    target.resize(target.size() - extension.size());
    target += ".dds";
  }
  if (texture_ == nullptr) {
    LogInfo("[SaveToDiskFile]%s is empty\r\n", path);
    return false;
  }
  if (FAILED(D3DXSaveTextureToFile(target.c_str(), D3DXIFF_DDS, texture_, nullptr))) {
    LogInfo("[SaveToDiskFile]write %s failed\r\n", target.c_str());
    return false;
  }
  return true;
}

}  // namespace orvix::glrender
