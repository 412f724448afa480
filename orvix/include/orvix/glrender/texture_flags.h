#pragma once
// The words textures are described by: the type flags, the load request a
// manager builds a texture from, the process-wide flag overrides, and the
// filter and wrapping values the device passes on to the managers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvix::glrender {

enum TextureTypeFlags : uint32_t {
  TEXTURE_RENDERTARGET = 0x1,
  TEXTURE_NOMIPMAP = 0x2,
  TEXTURE_CUBEMAP = 0x4,
  TEXTURE_NORMALMAP = 0x8,
  TEXTURE_COMPRESSED = 0x10,
  TEXTURE_LOWQUALITY = 0x20,  // kept with the description; managers ignore it
  TEXTURE_1D = 0x40,
  TEXTURE_2D = 0x80,
  TEXTURE_3D = 0x100,
  TEXTURE_READABLE_DEPTH = 0x400,
  TEXTURE_DDS = 0x40000,
  TEXTURE_KEEP_IN_MEMORY = 0x80000,
  TEXTURE_DYNAMIC = 0x100000,
};

// The kind of a load request.
enum TextureLoadKind : int32_t {
  TEXKIND_1D = 0,
  TEXKIND_2D = 1,
  TEXKIND_3D = 2,
  TEXKIND_CUBEMAP = 3,
  TEXKIND_DDS = 4,
};

// The option bytes of a load request, in their order.
enum TextureLoadOption : int32_t {
  TEXOPT_NOMIPMAP = 0,
  TEXOPT_COMPRESSED = 1,
  TEXOPT_RENDERABLE = 2,
  TEXOPT_NORMALMAP = 3,
  TEXOPT_LOWQUALITY = 4,
};

enum TextureFileKind : uint32_t {
  TEXFILES_ONE = 0x10,
  TEXFILES_SIX = 0x20,
};

// The image files of a request; an empty text is a file not given.
struct TextureFiles {
  uint32_t fileKind = 0;
  std::string file;
  std::array<std::string, 6> faces;
  uint32_t fileType = 0;
  std::array<uint32_t, 6> faceTypes{};
  int32_t pixelFormat = -1;
};

// What a texture is loaded from. A part left empty was not given.
struct TextureLoadParams {
  std::optional<int32_t> kind;
  std::optional<std::array<uint8_t, 5>> options;
  std::optional<TextureFiles> files;
  std::optional<std::array<int32_t, 3>> dimension;
  // Copied into the texture's load value.
  uint32_t extra = 0;

  bool option(TextureLoadOption which) const { return options && (*options)[which] != 0; }
};

// A request built from description flags: the kind (1D, 2D, 3D, cube map,
// tested in that order; none when no kind bit is set) and the options.
TextureLoadParams LoadParamsFromFlags(uint32_t flags, uint32_t extra);

// The override stack: every texture a manager creates gets
// (flags & ~suppressed) | forced. Push installs a new pair over the current
// one; Pop restores the pair below (nothing on an empty stack). The stack is
// process-wide and belongs to the thread that loads textures.
void PushTextureFlags(uint32_t setMask, uint32_t clearMask);
void PopTextureFlags();
uint32_t ApplyTextureFlagOverrides(uint32_t flags);
// The pair in force now.
void CurrentTextureFlags(uint32_t* forced, uint32_t* suppressed);

enum FilterMode : int32_t {
  FILTER_NEAREST = 0,
  FILTER_LINEAR = 1,
  FILTER_NEAREST_MIPMAP_NEAREST = 2,
  FILTER_LINEAR_MIPMAP_NEAREST = 3,
  FILTER_NEAREST_MIPMAP_LINEAR = 4,
  FILTER_LINEAR_MIPMAP_LINEAR = 5,
  FILTER_ANISOTROPIC = 6,
};

enum FilterTarget : int32_t {
  FILTER_TARGET_MIN = 0,
  FILTER_TARGET_MAG = 1,
  FILTER_TARGET_MIP = 2,
};

enum WrapMode : int32_t {
  WRAP_REPEAT = 0,
  WRAP_CLAMP = 1,
  WRAP_CLAMP_TO_EDGE = 2,
  WRAP_CLAMP_TO_BORDER = 3,
  WRAP_MIRRORED_REPEAT = 4,
};

}  // namespace orvix::glrender
