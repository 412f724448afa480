#pragma once
// TGA files (uncompressed and run-length; colour-mapped, true-colour and
// grey; 15, 16, 24 and 32 bits; either origin) read to PF_RGBA8. TGA has no
// magic number: CheckType tests that the header is sane. The probing codec
// tries it after the four kinds that have one.
#include <vector>

#include "orvix/basic/image_codec.h"

namespace orvix::basic {

// Not among the extension table's types: ".tga" files reach this codec
// through the probing codec.
constexpr uint32_t IMAGE_TGA = 7;

class ITgaCodec : public IImageCodec {
 public:
  uint32_t GetType() override { return IMAGE_TGA; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  bool decoding_ = false;
  std::vector<uint8_t> file_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

}  // namespace orvix::basic
