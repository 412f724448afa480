#pragma once
// Uncompressed 24-bit BMP files, read and written.
#include <memory>

#include "orvix/basic/base_image.h"

namespace orvix::basic {

class IBmpCodec : public IImageCodec {
 public:
  uint32_t GetType() override { return IMAGE_BMP; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  bool decoding_ = false;
  bool encoding_ = false;
  IRWops* source_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int64_t stride_ = 0;  // negative for a bottom-up file
  uint32_t rowBytes_ = 0;
  int64_t firstRow_ = 0;
  std::unique_ptr<BaseImage> encoded_;
};

}  // namespace orvix::basic
