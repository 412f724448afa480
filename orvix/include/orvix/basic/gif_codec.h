#pragma once
// GIF files through the GIF decoder: BeginDecode reads every frame and
// publishes a frame table in the codec record's `extra`; Decode outputs the
// chosen frame. Encoding is not supported.
#include <memory>
#include <vector>

#include "orvix/basic/gif_decoder.h"

namespace orvix::basic {

struct GifFrameInfo {
  uint32_t width;
  uint32_t height;
  uint32_t left;
  uint32_t top;
  uint32_t disposal;  // 1 keep, 2 restore to background, 3 restore to previous, 0 none
  uint8_t hasTransparency;
  uint8_t transparentRed, transparentGreen, transparentBlue;
  uint8_t backgroundRed, backgroundGreen, backgroundBlue;
  int32_t delay;  // milliseconds, -1 for none
};

struct GifFrameTable {
  uint32_t frameCount;
  uint32_t screenWidth;
  uint32_t screenHeight;
  uint32_t currentFrame;  // set by the caller before Decode
  uint8_t compose;        // 1: screen-sized output, 0: frame-sized
  uint8_t withAlpha;      // 1: PF_RGBA8, 0: PF_RGB8
  GifFrameInfo* frames;
  GifDecoder* decoder;
};

class IGifCodec : public IImageCodec {
 public:
  ~IGifCodec() override;
  uint32_t GetType() override { return IMAGE_GIF; }
  bool BeginDecode(IRWops* source, ImageCodecInfo* info) override;
  bool Decode(IRWops* out, ImageCodecInfo* info) override;
  void EndDecode(ImageCodecInfo* info) override;
  bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) override;
  bool Encode(IRWops* out, ImageCodecInfo* info) override;
  void EndEncode(ImageCodecInfo* info) override;
  bool CheckType(IRWops* source) override;

 private:
  void freeTable(GifFrameTable* table);

  bool decoding_ = false;
  std::unique_ptr<GifDecoder> decoder_;
};

}  // namespace orvix::basic
