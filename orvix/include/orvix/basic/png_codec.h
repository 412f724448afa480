#pragma once
// PNG files through libpng: 8-bit grey, grey with alpha, RGB and RGBA (and
// palette images expanded to RGB or RGBA), 16-bit grey; written from most
// formats.
#include <cstddef>
#include <cstdint>

#include "orvix/basic/image_codec.h"

namespace orvix::basic {

// The codec's libpng state: plain data only, because libpng's errors jump
// back over the frames that use it.
struct PngState;

class IPNGCodec : public IImageCodec {
 public:
  IPNGCodec();
  ~IPNGCodec() override;
  uint32_t GetType() override { return IMAGE_PNG; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  PngState* state_;
  bool decoding_ = false;
  bool encoding_ = false;
};

}  // namespace orvix::basic
