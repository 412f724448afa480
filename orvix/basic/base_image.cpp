/*
 * Holds one image as a heap block of rows without padding and fills it from raw pixels or through
 * a codec. The codec path takes width, height and format from BeginDecode, allocates with the raw
 * Init and lets Decode write into that block through a memory stream. It holds one lock, shared by
 * all images, from BeginDecode to EndDecode. The other methods relabel, convert or paint the
 * pixels in place of a new load.
 */
#include "orvix/basic/base_image.h"

#include <cstring>
#include <new>
#include <vector>

#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

// A function-local static is built on first use, so the lock is ready even when an image is
// decoded while other static objects are still being constructed.
orvix::kernel::LockCS& ImageCodecLock() {
  static orvix::kernel::LockCS lock;
  return lock;
}

BaseImage::~BaseImage() { Clear(); }

void BaseImage::Clear() {
  delete[] data_;
  data_ = nullptr;
  width_ = 0;
  height_ = 0;
  format_ = PF_NONE;
  flag_ = 0;
}

uint32_t BaseImage::GetRowBytes() const {
  // The product is taken in 64 bits before the division: 24 bits by 5 pixels is 120 bits, or 15
  // bytes. A negative width counts as 0.
  return static_cast<uint32_t>(uint64_t{GetBitsPerPixel(format_)} *
                               static_cast<uint32_t>(width_ < 0 ? 0 : width_) / 8);
}

bool BaseImage::Init(int32_t width, int32_t height, uint32_t format, const void* pixels) {
  if (width < 1 || height < 1 || format >= static_cast<uint32_t>(PF_NONE)) {
    LogInfo("[BaseImage::Init] Bad arguments: %d, %d, %d.\n", width, height,
            static_cast<int32_t>(format));
    return false;
  }
  if (!ImageSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
    LogInfo("[BaseImage::Init] Image too large: %d, %d.\n", width, height);
    return false;
  }
  const uint64_t bytes = uint64_t{GetBitsPerPixel(format) / 8} * static_cast<uint32_t>(width) *
                         static_cast<uint32_t>(height);
  uint8_t* data = new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes];
  if (data == nullptr) {
    LogInfo("[BaseImage::Init] Out of memory: %d, %d.\n", width, height);
    return false;
  }
  if (pixels != nullptr)
    std::memcpy(data, pixels, bytes);
  else
    std::memset(data, 0, bytes);
  // The old block goes only after the new one is filled, so a failed call leaves the image as it
  // was, and pixels may point into the image's own data.
  Clear();
  data_ = data;
  width_ = width;
  height_ = height;
  format_ = static_cast<int32_t>(format);
  return true;
}

// Relabels the pixels without changing a byte, which is why both formats must have the same bits
// per pixel.
void BaseImage::CastFormat(uint32_t format) {
  if (format >= static_cast<uint32_t>(PF_NONE) || GetPixelFormatDesc(format_) == nullptr) return;
  if (GetBitsPerPixel(format) != GetBitsPerPixel(format_)) {
    LogInfo("Warning: Cast format with different pixel size.\n");
    return;
  }
  format_ = static_cast<int32_t>(format);
}

void BaseImage::ConvertFormat(uint32_t format) {
  if (static_cast<int32_t>(format) == format_ || GetPixelFormatDesc(format) == nullptr ||
      GetPixelFormatDesc(format_) == nullptr || data_ == nullptr || width_ == 0 || height_ == 0)
    return;
  const uint32_t oldStep = GetBitsPerPixel(format_) / 8;
  const uint32_t newStep = GetBitsPerPixel(format) / 8;
  const uint64_t pixels = uint64_t{static_cast<uint32_t>(width_)} * static_cast<uint32_t>(height_);
  uint8_t* converted = new (std::nothrow) uint8_t[pixels * newStep == 0 ? 1 : pixels * newStep];
  if (converted == nullptr) return;
  // A format under 8 bits a pixel has a step of 0, so its pixels have no byte address to convert
  // from; the result is then zero-filled.
  if (oldStep != 0 && newStep != 0)
    for (uint64_t i = 0; i < pixels; ++i)
      ConvertPixel(format_, static_cast<int32_t>(format), data_ + i * oldStep,
                   converted + i * newStep);
  else
    std::memset(converted, 0, pixels * newStep);
  delete[] data_;
  data_ = converted;
  format_ = static_cast<int32_t>(format);
}

bool BaseImage::fillRect(uint32_t color, uint32_t left, uint32_t top, uint32_t right,
                         uint32_t bottom) {
  if (data_ == nullptr || width_ < 1 || height_ < 1) return false;
  const uint32_t width = static_cast<uint32_t>(width_);
  const uint32_t height = static_cast<uint32_t>(height_);
  // right and bottom are inclusive, and 0 or a value past the edge means the last column or row:
  // in an image 10 wide, 0 and 50 both become 9. The test below is strict, so a rectangle one
  // pixel wide or high is refused.
  if (right == 0 || right >= width) right = width - 1;
  if (bottom == 0 || bottom >= height) bottom = height - 1;
  if (!(left < right && top < bottom)) return false;
  const uint32_t step = GetBitsPerPixel(format_) / 8;
  if (step == 0) return false;
  const uint8_t rgba[4] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                           static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 24)};
  uint8_t pixel[4] = {};
  ConvertPixel(PF_RGBA8, format_, rgba, pixel);
  const uint32_t count = right - left + 1;
  std::vector<uint8_t> row(size_t{count} * step);
  for (uint32_t i = 0; i < count; ++i) std::memcpy(row.data() + size_t{i} * step, pixel, step);
  const uint32_t rowBytes = GetRowBytes();
  for (uint32_t y = top; y <= bottom; ++y)
    std::memcpy(data_ + uint64_t{y} * rowBytes + uint64_t{left} * step, row.data(), row.size());
  return true;
}

bool BaseImage::Init(IRWops* source, uint32_t type) {
  // Emptied before anything can fail, so a failed load leaves no pixels, unlike the raw Init,
  // which keeps the old ones.
  Clear();
  ImageCodecRef codec = CreateImageCodec(GetImageCodecClassName(type));
  if (!codec) {
    LogInfo("[q5Image::Init] Couldn't create decoder.\n");
    return false;
  }
  return Init(source, *codec, type);
}

bool BaseImage::Init(IRWops* source, IImageCodec& codecObject, uint32_t type) {
  Clear();
  IImageCodec* codec = &codecObject;
  const char* name = decodeName();
  auto fail = [&] {
    if (name != nullptr)
      LogInfo("[q5Image::Init] Couldn't decode image<%s>, type = %d.\n", name,
              static_cast<int32_t>(type));
    else
      LogInfo("[q5Image::Init] Couldn't decode image, type = %d.\n", static_cast<int32_t>(type));
    return false;
  };
  orvix::kernel::ScopedLock guard(ImageCodecLock());
  ImageCodecInfo info;
  if (!codec->BeginDecode(source, &info)) return fail();
  if (!Init(static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), info.format,
            nullptr) ||
      getDataSize() > UINT32_MAX) {
    // BeginDecode has succeeded by now, so each way out from here on calls EndDecode; a codec such
    // as IBmpCodec would otherwise refuse its next start.
    codec->EndDecode(&info);
    Clear();
    return fail();
  }
  orvix::kernel::IRWopsMem pixels(data_, static_cast<uint32_t>(getDataSize()));
  if (!codec->Decode(&pixels, &info)) {
    codec->EndDecode(&info);
    Clear();
    return fail();
  }
  codec->EndDecode(&info);
  return true;
}

}  // namespace orvix::basic
