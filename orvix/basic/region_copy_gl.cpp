/*
 * Copies a rectangle between two OpenGL textures at the same mipmap level and modulates its colour
 * on the way. UpdateTexImageColorGL queries both levels, checks formats and bounds, then reads the
 * source into work pixels, modulates them and uploads them to the destination. The helpers act on
 * whichever texture is bound to the 2D target, so the binds in between are part of the sequence.
 * Texture 0 is left bound on each way out.
 */
#include "orvix/basic/region_copy_gl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "orvix/basic/block_compress.h"

namespace orvix::basic {
namespace {

constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kWidth = 0x1000, kHeight = 0x1001, kInternalFormat = 0x1003;
constexpr uint32_t kCompressedSize = 0x86A0;
constexpr uint32_t kRgb = 0x1907, kRgba = 0x1908, kUnsignedByte = 0x1401;
constexpr uint32_t kDxt1Rgb = 0x83F0, kDxt1Rgba = 0x83F1, kDxt3 = 0x83F2, kDxt5 = 0x83F3;

// The zero defaults matter: if a query stores nothing, format 0 is not a known format and the copy
// is refused.
struct Level {
  int32_t width = 0, height = 0, format = 0;
};

// Leaves the texture bound; the caller resets the binding after the last query.
Level describe(const GlTextureApi& gl, uint32_t texture, int32_t level) {
  Level l;
  gl.bindTexture(kTexture2D, texture);
  gl.getTexLevelParameteriv(kTexture2D, level, kWidth, &l.width);
  gl.getTexLevelParameteriv(kTexture2D, level, kHeight, &l.height);
  gl.getTexLevelParameteriv(kTexture2D, level, kInternalFormat, &l.format);
  return l;
}

// A range test works because the four DXT constants are consecutive, 0x83F0 to 0x83F3.
bool compressed(int32_t format) { return format >= int32_t{kDxt1Rgb} && format <= int32_t{kDxt5}; }
uint32_t blockBytes(int32_t format) {
  return format == int32_t{kDxt1Rgb} || format == int32_t{kDxt1Rgba} ? 8 : 16;
}
// 3 and 4 are the old component counts that OpenGL accepts as internal formats, equivalent here to
// RGB and RGBA. Other values are refused, so the reading and writing code can treat whatever is
// neither compressed nor three-component as RGBA.
bool known(int32_t format) {
  return format == 3 || format == 4 || format == int32_t{kRgb} || format == int32_t{kRgba} ||
         compressed(format);
}
bool threeComponents(int32_t format) { return format == 3 || format == int32_t{kRgb}; }

// Work pixels hold blue, green, red, alpha (what the block routines and the
// modulation expect); OpenGL's RGB and RGBA rows hold red first.
void swapRedBlue(uint8_t* pixels, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) std::swap(pixels[4 * i], pixels[4 * i + 2]);
}

// The source level into the work pixels (pitch width x 4).
bool readRectangle(const GlTextureApi& gl, const Level& l, int32_t level, int32_t x, int32_t y,
                   uint32_t width, uint32_t height, uint8_t* work) {
  const uint32_t levelWidth = static_cast<uint32_t>(l.width);
  if (compressed(l.format)) {
    int32_t size = 0;
    gl.getTexLevelParameteriv(kTexture2D, level, kCompressedSize, &size);
    const uint32_t across = (levelWidth + 3) / 4, down = (static_cast<uint32_t>(l.height) + 3) / 4;
    const uint64_t needed = uint64_t{across} * down * blockBytes(l.format);
    // The reported size must cover all blocks of the level, or the offsets below could run past
    // the buffer. A 10x6 DXT5 level has 3 by 2 blocks of 16 bytes and needs 96.
    if (size < 0 || static_cast<uint64_t>(size) < needed) return false;
    std::vector<uint8_t> blocks(static_cast<size_t>(size));
    gl.getCompressedTexImage(kTexture2D, level, blocks.data());
    const uint32_t pitch = across * blockBytes(l.format);
    // Corners are converted from pixels to blocks: in that 10x6 DXT5 level the pitch is 48, so x =
    // 8, y = 4 starts at 48 + 32 = byte 80.
    const uint8_t* first = blocks.data() + uint64_t{static_cast<uint32_t>(y) / 4} * pitch +
                           uint64_t{static_cast<uint32_t>(x) / 4} * blockBytes(l.format);
    if (l.format == int32_t{kDxt3})
      ReadBackDXT3(work, width * 4, first, pitch, width, height);
    else if (l.format == int32_t{kDxt5})
      ReadBackDXT5(work, width * 4, first, pitch, width, height);
    else
      ReadBackDXT1(work, width * 4, first, pitch, width, height);
    return true;
  }
  const uint32_t step = threeComponents(l.format) ? 3 : 4;
  std::vector<uint8_t> pixels(uint64_t{levelWidth} * static_cast<uint32_t>(l.height) * step);
  gl.getTexImage(kTexture2D, level, step == 3 ? kRgb : kRgba, kUnsignedByte, pixels.data());
  const uint8_t* first =
      pixels.data() +
      (uint64_t{static_cast<uint32_t>(y)} * levelWidth + static_cast<uint32_t>(x)) * step;
  if (step == 3)
    CopyRows24To32(work, width * 4, first, levelWidth * 3, width, height);
  else
    CopyRows32(work, width * 4, first, levelWidth * 4, width, height);
  // Only the uncompressed path swaps, as the block routines already deliver blue first.
  swapRedBlue(work, uint64_t{width} * height);
  return true;
}

// Expects the destination texture to be bound.
void writeRectangle(const GlTextureApi& gl, const Level& l, int32_t level, int32_t x, int32_t y,
                    uint32_t width, uint32_t height, const uint8_t* work) {
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (compressed(l.format)) {
    // Partial blocks at the edges count as whole ones: 6x5 pixels in DXT1 take 2 blocks across and
    // 2 down, a pitch of 16 and 32 bytes in total.
    const uint32_t pitch = (width + 3) / 4 * blockBytes(l.format);
    std::vector<uint8_t> blocks(uint64_t{pitch} * ((height + 3) / 4));
    if (l.format == int32_t{kDxt3})
      CompressDXT3(blocks.data(), pitch, work, width * 4, width, height);
    else if (l.format == int32_t{kDxt5})
      CompressDXT5(blocks.data(), pitch, work, width * 4, width, height);
    else
      CompressDXT1(blocks.data(), pitch, work, width * 4, width, height);
    gl.compressedTexSubImage2D(kTexture2D, level, x, y, w, h, static_cast<uint32_t>(l.format),
                               static_cast<int32_t>(blocks.size()), blocks.data());
    return;
  }
  // The work pixels are const, so the swap to red first is done on a copy.
  std::vector<uint8_t> rgba(work, work + uint64_t{width} * height * 4);
  swapRedBlue(rgba.data(), uint64_t{width} * height);
  if (threeComponents(l.format)) {
    std::vector<uint8_t> rgb(uint64_t{width} * height * 3);
    CopyRows32To24(rgb.data(), width * 3, rgba.data(), width * 4, width, height);
    gl.texSubImage2D(kTexture2D, level, x, y, w, h, kRgb, kUnsignedByte, rgb.data());
    return;
  }
  gl.texSubImage2D(kTexture2D, level, x, y, w, h, kRgba, kUnsignedByte, rgba.data());
}

}  // namespace

bool UpdateTexImageColorGL(const GlTextureApi& gl, uint32_t destination, uint32_t source,
                           int32_t level, int32_t destinationX, int32_t destinationY, int32_t width,
                           int32_t height, int32_t sourceX, int32_t sourceY, float red, float green,
                           float blue, float alpha, int32_t mode) {
  const Level from = describe(gl, source, level);
  const Level to = describe(gl, destination, level);
  gl.bindTexture(kTexture2D, 0);
  // Zero asks for the full source size, which then fits only from corner 0: with a 64 pixel wide
  // level, width 0 and sourceX 16 give 80 and are refused below.
  if (width == 0) width = from.width;
  if (height == 0) height = from.height;
  // A source corner outside the level falls back to 0. Destination corners get no such treatment
  // and fail the bounds check instead.
  if (sourceX < 0 || sourceX >= from.width) sourceX = 0;
  if (sourceY < 0 || sourceY >= from.height) sourceY = 0;
  // Sizes and corners in 64 bits: no sum can wrap.
  const auto fits = [](int64_t corner, int64_t size, int64_t limit) {
    return corner >= 0 && size > 0 && corner + size <= limit;
  };
  // Passing this also proves width and height positive, which the unsigned casts below rely on.
  if (!known(from.format) || !known(to.format) || !fits(sourceX, width, from.width) ||
      !fits(sourceY, height, from.height) || !fits(destinationX, width, to.width) ||
      !fits(destinationY, height, to.height))
    return false;
  if ((compressed(from.format) || compressed(to.format)) && (width < 4 || height < 4)) return false;
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  std::vector<uint8_t> work(uint64_t{std::max(4u, w)} * std::max(4u, h) * 4, 0);
  gl.bindTexture(kTexture2D, source);
  const bool read = readRectangle(gl, from, level, sourceX, sourceY, w, h, work.data());
  // A failed read skips the upload, leaving the destination as it was, but still reaches the final
  // unbind.
  if (read) {
    const float colour[4] = {red, green, blue, alpha};
    ModulateColor(work.data(), w, h, colour, mode);
    gl.bindTexture(kTexture2D, destination);
    writeRectangle(gl, to, level, destinationX, destinationY, w, h, work.data());
  }
  gl.bindTexture(kTexture2D, 0);
  return read;
}

}  // namespace orvix::basic
