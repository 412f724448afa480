#pragma once
// DDS files: DXT1, DXT3, DXT5 and four uncompressed kinds read to 32-bit
// pixels; 32-bit, 24-bit and grey (as DXT1) images written.
#include <cstdint>
#include <vector>

#include "orvix/basic/image_codec.h"

namespace orvix::basic {

class IDDSCodec : public IImageCodec {
 public:
  uint32_t GetType() override { return IMAGE_DDS; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

  // Decode the blocks of a level into 32-bit pixels 0xAARRGGBB, `stride`
  // pixels apart per row: every block that covers part of width x height
  // (at least one), each written whole, so the buffer holds the sides
  // rounded up to 4.
  static void DecodeDXT1(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                         uint32_t stride);
  static void DecodeDXT3(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                         uint32_t stride);
  static void DecodeDXT5(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                         uint32_t stride);
  // Encodes 8-bit grey pixels (rows `width` bytes apart) as DXT1; returns
  // (height / 4) x (width / 4) x 8.
  static uint32_t EncodeGreyDXT1(const uint8_t* grey, uint32_t width, uint32_t height,
                                 uint8_t* destination);

 private:
  bool parse(IRWops* source, uint32_t size);

  uint8_t header_[128] = {};
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t stride_ = 0;           // pixels per row of the buffer (whole blocks)
  std::vector<uint8_t> level_;    // the first level while decoding
  std::vector<uint32_t> pixels_;  // the pixels while encoding
  bool decoding_ = false;
  std::vector<uint8_t> grey_;
  uint32_t kind_ = 0;
};

}  // namespace orvix::basic
