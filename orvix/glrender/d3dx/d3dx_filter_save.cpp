// D3DX mipmap filtering (a box filter; block levels are decoded, filtered
// and encoded again) and saving a texture as a DDS file.
#include <cstdio>
#include <memory>

#include "d3dx_dds.h"
#include "d3dx_levels.h"
#include "orvix/kernel/logger.h"
#include "platform/d3d9/d3dx9.h"

namespace {

using namespace orvix::glrender::d3dx;

// Rebuilds a texture's smaller levels from a chosen one and saves a texture's levels to a DDS
// file. D3DXFilterTexture runs filterFace once per cube face, or once with face -1 for a plain
// texture. filterFace reads only the source level; each further level is halved from the image in
// memory, not from what was just stored, and the first failure ends the loop. Saving collects the
// stored bytes of every level and leaves the file layout to WriteDds.
HRESULT filterFace(IDirect3DBaseTexture9* texture, int face, UINT sourceLevel) {
  WorkImage level;
  HRESULT result = ReadLevel(texture, face, sourceLevel, level);
  for (UINT i = sourceLevel + 1; SUCCEEDED(result) && i < texture->GetLevelCount(); ++i) {
    level = BoxDown(level);
    result = WriteLevel(texture, face, i, level);
  }
  return result;
}

}  // namespace

HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const void* palette, UINT sourceLevel,
                          DWORD filter) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  if (sourceLevel == D3DX_DEFAULT) sourceLevel = 0;
  // The last level is a valid source: it is read, and nothing is left to write.
  if (sourceLevel >= texture->GetLevelCount()) return D3DERR_INVALIDCALL;
  if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
    for (int face = 0; face < 6; ++face) {
      const HRESULT result = filterFace(texture, face, sourceLevel);
      // Faces finished before the failure keep their new levels.
      if (FAILED(result)) return result;
    }
    return D3D_OK;
  }
  if (texture->GetType() != D3DRTYPE_TEXTURE) return D3DERR_INVALIDCALL;
  return filterFace(texture, -1, sourceLevel);
}

HRESULT D3DXSaveTextureToFileA(LPCSTR destFile, D3DXIMAGE_FILEFORMAT destFormat,
                               IDirect3DBaseTexture9* texture, const void* palette) {
  if (destFile == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  if (destFormat != D3DXIFF_DDS) {
    orvix::kernel::LogError("[D3DX] textures are saved as DDS only\n");
    return D3DERR_INVALIDCALL;
  }
  const bool cube = texture->GetType() == D3DRTYPE_CUBETEXTURE;
  D3DSURFACE_DESC desc{};
  const HRESULT described =
      cube ? static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc)
           : static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc);
  if (FAILED(described)) return described;
  const UINT levels = texture->GetLevelCount();
  std::vector<std::vector<uint8_t>> stored;
  // A plain texture makes one pass with face -1, a cube passes 0 to 5. Faces are the outer loop
  // because WriteDds expects all levels of one face together.
  for (int face = cube ? 0 : -1; face < (cube ? 6 : 0); ++face) {
    for (UINT level = 0; level < levels; ++level) {
      stored.emplace_back();
      const HRESULT read = ReadLevelBytes(texture, face, level, stored.back());
      if (FAILED(read)) return read;
    }
  }
  // The file is complete in memory before the path is opened, so a failed level read leaves an
  // existing file untouched.
  const std::vector<uint8_t> file =
      WriteDds(desc.Format, desc.Width, desc.Height, cube, stored, levels);
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(destFile, "wb"), &std::fclose);
  if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size()) {
    orvix::kernel::LogError("[D3DX] cannot write %s\n", destFile);
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}
