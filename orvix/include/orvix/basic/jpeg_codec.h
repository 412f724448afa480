#pragma once
// JPEG files through libjpeg (ABI 62): grey and RGB decoded, CMYK converted
// to RGB; 24-bit pixels written as RGB.
#include <cstdint>

#include "orvix/basic/image_codec.h"

namespace orvix::basic {

// The codec's libjpeg records with their own recovery point: plain data
// only, because libjpeg's errors jump back over the frames that use it.
struct JpegState;

class IJpegCodec : public IImageCodec {
 public:
  IJpegCodec();
  ~IJpegCodec() override;
  uint32_t GetType() override { return IMAGE_JPEG; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  JpegState* state_;
  bool decoding_ = false;
  bool encoding_ = false;
};

}  // namespace orvix::basic
