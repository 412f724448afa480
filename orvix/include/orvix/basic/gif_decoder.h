#pragma once
// Reads a GIF file into its images: palette indices per pixel (interlacing
// undone), palette, placement and graphic-control values.
#include <cstdint>
#include <vector>

#include "orvix/basic/image_codec.h"
#include "orvix/basic/pixel_format.h"

namespace orvix::basic {

struct GifImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t left = 0;
  uint32_t top = 0;
  int32_t transparentIndex = -1;
  int32_t disposalCode = -1;
  int32_t delay = -1;  // milliseconds
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;  // 256 entries of red, green, blue
};

class GifDecoder {
 public:
  enum Result { GIF_OK = 0, GIF_INVALID = 1, GIF_NO_MEMORY = 2, GIF_NO_TRAILER = 3 };

  // The configuration integer that caps the logical screen (width x height);
  // unset or below 1 means the default, and it never exceeds kMaxImagePixels.
  static constexpr const char* kMaxScreenPixelsVar = "gif_max_screen_pixels";
  static constexpr uint64_t kDefaultMaxScreenPixels = uint64_t{1} << 24;
  static uint64_t MaxScreenPixels();

  GifDecoder(IRWops* source, bool multiImage) : source_(source), multiImage_(multiImage) {}

  // Reads six bytes at the current position and moves back over them: true
  // for "GIF87a" and "GIF89a" only.
  bool CheckSignature();
  // Parses the whole file; a bad signature or a screen above
  // MaxScreenPixels() logs an Error line and gives GIF_INVALID.
  Result Read();
  void Clear();
  // Image n counted from 0; refused below 1, at or above the count, and
  // with fewer than two images.
  bool SelectImage(int32_t n);
  bool Rewind();
  bool Advance(bool wrap);

  uint32_t GetScreenWidth() const { return screenWidth_; }
  uint32_t GetScreenHeight() const { return screenHeight_; }
  int32_t GetBackgroundIndex() const { return backgroundIndex_; }
  int32_t GetImageCount() const { return static_cast<int32_t>(images_.size()); }
  // Counted from 1; 0 when there is no image.
  int32_t GetCurrentNumber() const { return current_; }
  const GifImage* GetCurrentImage() const;
  const std::vector<GifImage>& GetImages() const { return images_; }

 private:
  Result readImage(uint64_t* pixelBudget);
  Result decodeLzw(GifImage& image, uint32_t minimumCodeSize, bool interlaced);
  int32_t readCode(uint32_t size);
  bool skipSubBlocks();
  Result scanRest();

  IRWops* source_;
  bool multiImage_;
  uint32_t screenWidth_ = 0;
  uint32_t screenHeight_ = 0;
  int32_t backgroundIndex_ = -1;
  std::vector<uint8_t> globalPalette_;
  std::vector<GifImage> images_;
  int32_t current_ = 0;
  int32_t pendingTransparent_ = -1;
  int32_t pendingDisposal_ = -1;
  int32_t pendingDelay_ = -1;
  // The bit reader over the data sub-blocks.
  int32_t bitsHeld_ = 0;
  uint32_t blockLeft_ = 0;
  uint32_t bitBuffer_ = 0;
  uint8_t block_[256] = {};
  uint32_t blockPosition_ = 0;
  bool blocksEnded_ = false;
};

}  // namespace orvix::basic
