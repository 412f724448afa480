#pragma once
// The probing codec: finds the codec whose CheckType accepts the source and
// hands every call to it.
#include "orvix/basic/image_codec.h"

namespace orvix::basic {

class IAnyCodec : public IImageCodec {
 public:
  uint32_t GetType() override { return IMAGE_ANY; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  // The first codec that accepts the source; the stream is rewound before
  // each probe and after the last.
  static ImageCodecRef probe(IRWops* source);

  ImageCodecRef delegate_;
};

}  // namespace orvix::basic
