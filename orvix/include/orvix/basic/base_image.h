#pragma once
// A CPU-side picture: width, height, pixel format and the pixel bytes, rows
// top to bottom without gaps.
#include <cstdint>

#include "orvix/basic/image_codec.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/lock.h"

namespace orvix::basic {

// Serialises every decode and encode sequence that an image drives.
orvix::kernel::LockCS& ImageCodecLock();

class BaseImage {
 public:
  BaseImage() = default;
  // Decodes the stream with the codec of the type; empty on failure.
  BaseImage(IRWops* source, uint32_t type) { Init(source, type); }
  BaseImage(const BaseImage&) = delete;
  BaseImage& operator=(const BaseImage&) = delete;
  virtual ~BaseImage();
  // Fills the inclusive rectangle with the colour 0xAABBGGRR; false when the
  // rectangle is empty.
  virtual bool fillRect(uint32_t color, uint32_t left, uint32_t top, uint32_t right,
                        uint32_t bottom);

  // Zero-filled pixels when none are given. Bad arguments, and an image
  // above the pixel limit, are logged and change nothing.
  bool Init(int32_t width, int32_t height, uint32_t format, const void* pixels);
  // Decodes the stream with the codec of the type.
  bool Init(IRWops* source, uint32_t type);
  // The same with a codec the caller made; type names the kind in messages.
  bool Init(IRWops* source, IImageCodec& codec, uint32_t type);
  void Clear();
  uint32_t GetRowBytes() const;
  // Relabels the pixels. A format of another pixel size is refused after its
  // warning line: the rows would no longer match the bytes.
  void CastFormat(uint32_t format);
  void ConvertFormat(uint32_t format);

  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  int32_t getFormat() const { return format_; }
  uint8_t* getData() const { return data_; }
  uint64_t getDataSize() const { return uint64_t{GetRowBytes()} * static_cast<uint32_t>(height_); }
  uint8_t getFlag() const { return flag_; }
  void setFlag(uint8_t flag) { flag_ = flag; }

 protected:
  // The file name for decode failure lines, or null.
  virtual const char* decodeName() { return nullptr; }

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t format_ = PF_NONE;
  uint8_t* data_ = nullptr;
  uint8_t flag_ = 0;
};

}  // namespace orvix::basic
