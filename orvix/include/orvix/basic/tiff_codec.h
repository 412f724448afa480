#pragma once
// TIFF files through libtiff, read from the stream to PF_RGBA8 (first
// directory). Writing is not supported.
#include <cstdint>

#include "orvix/basic/image_codec.h"

namespace orvix::basic {

class ITiffCodec : public IImageCodec {
 public:
  ~ITiffCodec() override;
  uint32_t GetType() override { return IMAGE_TIFF; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override { return false; }
  bool Encode(IRWops* out, ImageCodecInfo* info) override { return false; }
  void EndEncode(ImageCodecInfo* info) override {}
  bool CheckType(IRWops* source) override;

 private:
  bool decoding_ = false;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  void* tiff_ = nullptr;
};

}  // namespace orvix::basic
