/*
 * Exposes the frames of a GIF as rows of RGB or RGBA pixels. BeginDecode lets a GifDecoder read
 * the whole file and hangs a table of frame data on info->extra. The caller sets currentFrame,
 * compose and withAlpha in that table and calls Decode once per frame wanted, then EndDecode with
 * the same info to free the table. The table's decoder pointer ties it to the decoder held in
 * decoder_, and both Decode and EndDecode check this before using the frames. Encoding is refused.
 */
#include "orvix/basic/gif_codec.h"

#include <algorithm>

#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

namespace {
// The decoder stores the masked disposal bits minus one, so adding one restores them. Control
// flags of 0x09 leave 8 after the mask, are stored as 7 and give 2 here; -1, meaning no control
// block, gives 0.
uint32_t disposalOf(int32_t code) {
  switch (code + 1) {
    case 4: return 1;
    case 8: return 2;
    case 12: return 3;
    default: return 0;
  }
}
}  // namespace

IGifCodec::~IGifCodec() = default;

// Frees the frame array and the table but not the decoder it points to, which belongs to decoder_.
void IGifCodec::freeTable(GifFrameTable* table) {
  if (table == nullptr) return;
  delete[] table->frames;
  delete table;
}

// Until EndDecode is called, a further start is refused, because it would replace the decoder that
// the caller's table refers to.
bool IGifCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (decoding_) {
    LogInfo("[IGifCodec::BeginDecode] Last decoding/encoding process not terminated.\n");
    return false;
  }
  if (source == nullptr || info == nullptr) {
    LogInfo("[IGifCodec::BeginDecode] Invalid arguments: 0x%08X, 0x%08X.\n", source ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  auto decoder = std::make_unique<GifDecoder>(source, true);
  const GifDecoder::Result result = decoder->Read();
  // A file that merely lacks its end mark is accepted, as its images are complete enough to show.
  if ((result != GifDecoder::GIF_OK && result != GifDecoder::GIF_NO_TRAILER) ||
      !ImageSizeAllowed(decoder->GetScreenWidth(), decoder->GetScreenHeight())) {
    LogInfo("[IGifCodec::BeginDecode] Couldn't read GIF image.\n");
    return false;
  }
  const auto& images = decoder->GetImages();
  // Allocated after the last refusal, so no early return has to free it.
  auto* table = new GifFrameTable{};
  table->frameCount = static_cast<uint32_t>(images.size());
  table->screenWidth = decoder->GetScreenWidth();
  table->screenHeight = decoder->GetScreenHeight();
  // Defaults that the caller may change before Decode: the frame placed on the full screen, with
  // an alpha byte.
  table->compose = 1;
  table->withAlpha = 1;
  table->frames = new GifFrameInfo[images.size()]{};
  // Borrowed, and used to recognise the table later. It stays valid below because moving the
  // unique_ptr does not move the decoder.
  table->decoder = decoder.get();
  for (size_t i = 0; i < images.size(); ++i) {
    const GifImage& image = images[i];
    GifFrameInfo& frame = table->frames[i];
    frame.width = image.width;
    frame.height = image.height;
    frame.left = image.left;
    frame.top = image.top;
    frame.disposal = disposalOf(image.disposalCode);
    frame.hasTransparency = image.transparentIndex != -1;
    if (frame.hasTransparency) {
      // Palettes are 768 bytes long whatever the file supplied, so an index up to 255 stays
      // inside: its last byte is 3 * 255 + 2 = 767.
      const uint8_t* c = &image.palette[3 * static_cast<uint32_t>(image.transparentIndex)];
      frame.transparentRed = c[0];
      frame.transparentGreen = c[1];
      frame.transparentBlue = c[2];
    }
    // Without a global palette there is no background index; the transparent colour then stands
    // in, or else entry 0. The index is looked up in this image's own palette, so the background
    // can differ from frame to frame.
    const int32_t background = decoder->GetBackgroundIndex() != -1 ? decoder->GetBackgroundIndex()
                               : frame.hasTransparency             ? image.transparentIndex
                                                                   : 0;
    const uint8_t* c = &image.palette[3 * static_cast<uint32_t>(background)];
    frame.backgroundRed = c[0];
    frame.backgroundGreen = c[1];
    frame.backgroundBlue = c[2];
    frame.delay = image.delay;
  }
  info->type = IMAGE_GIF;
  info->width = table->screenWidth;
  info->height = table->screenHeight;
  info->format = PF_RGBA8;
  // The size of one composed frame with alpha, which are the defaults set above.
  info->size = 4 * table->screenWidth * table->screenHeight;
  info->extra = table;
  decoder_ = std::move(decoder);
  decoding_ = true;
  return true;
}

// Writes the frame chosen by currentFrame. It draws that one image only: earlier frames are not
// drawn beneath it and the disposal value is not applied, so both are left to the caller.
bool IGifCodec::Decode(IRWops* out, ImageCodecInfo* info) {
  if (out == nullptr || info == nullptr) {
    LogInfo("[IGifCodec::Decode] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (!decoding_) {
    LogInfo("[IGifCodec::Decode] BeginDecode() not successfully called.\n");
    return false;
  }
  auto* table = static_cast<GifFrameTable*>(info->extra);
  // Catches an info that was altered or belongs to another decode before its frames are used.
  if (info->type != IMAGE_GIF || table == nullptr || table->decoder != decoder_.get() ||
      table->screenWidth != decoder_->GetScreenWidth() ||
      table->screenHeight != decoder_->GetScreenHeight() || table->frames == nullptr) {
    LogInfo("[IGifCodec::Decode] Invalid Codec Information structure.\n");
    return false;
  }
  if (table->currentFrame >= table->frameCount) {
    LogInfo("[IGifCodec::Decode] Frame requested out of bounds: %d.\n",
            static_cast<int32_t>(table->currentFrame));
    return false;
  }
  // SelectImage refuses index 0, so the first frame goes through Rewind. Both refuse when there is
  // a single image, but Read has already made that one current.
  if (decoder_->GetImageCount() > 1) {
    const bool selected = table->currentFrame == 0
                              ? decoder_->Rewind()
                              : decoder_->SelectImage(static_cast<int32_t>(table->currentFrame));
    if (!selected) {
      LogInfo("[IGifCodec::Decode] Internal error.\n");
      return false;
    }
  }
  const GifImage& image = *decoder_->GetCurrentImage();
  const GifFrameInfo& frame = table->frames[table->currentFrame];
  const uint32_t step = table->withAlpha ? 4 : 3;
  // Without compose the output has the size of the image itself, and its position on the screen is
  // not used.
  const uint32_t width = table->compose ? table->screenWidth : image.width;
  const uint32_t height = table->compose ? table->screenHeight : image.height;
  // The background is see-through if the image has a transparent index, and opaque otherwise.
  const uint8_t background[4] = {frame.backgroundRed, frame.backgroundGreen, frame.backgroundBlue,
                                 static_cast<uint8_t>(image.transparentIndex != -1 ? 0 : 255)};
  std::vector<uint8_t> row(uint64_t{width} * step);
  auto put = [&](uint32_t x, const uint8_t* rgb, uint8_t alpha) {
    uint8_t* p = &row[uint64_t{x} * step];
    p[0] = rgb[0];
    p[1] = rgb[1];
    p[2] = rgb[2];
    if (step == 4) p[3] = alpha;
  };
  // Row by row, so no screen-sized buffer is held; a composed row starts as
  // a copy of one background row.
  std::vector<uint8_t> backgroundRow;
  if (table->compose) {
    for (uint32_t x = 0; x < width; ++x) put(x, background, background[3]);
    backgroundRow = row;
  }
  for (uint32_t y = 0; y < height; ++y) {
    if (table->compose) {
      std::copy(backgroundRow.begin(), backgroundRow.end(), row.begin());
      // The first test must come first, since y - image.top would wrap round above the image.
      // Columns past the screen are cut: on a 10-pixel screen, an image at left 8 with width 5
      // shows two columns.
      if (y >= image.top && y - image.top < image.height)
        for (uint32_t x = 0; x < image.width && image.left + x < width; ++x) {
          const uint8_t index = image.pixels[uint64_t{y - image.top} * image.width + x];
          // Transparent pixels leave the background row as it is.
          if (index != image.transparentIndex)
            put(image.left + x, &image.palette[3 * uint32_t{index}], 255);
        }
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t index = image.pixels[uint64_t{y} * image.width + x];
        // Here the pixel still gets the background colour, with alpha 0. With three bytes per
        // pixel the alpha is dropped and that colour is what remains.
        if (index == image.transparentIndex)
          put(x, background, 0);
        else
          put(x, &image.palette[3 * uint32_t{index}], 255);
      }
    }
    if (out->Write(row.data(), 1, static_cast<uint32_t>(row.size())) != row.size()) {
      LogInfo("[IGifCodec::Decode] Not all image data were written.\n");
      return false;
    }
  }
  return true;
}

// The decoder is released on each path once a decode is running; the table is freed only if info
// still carries the one made for this decoder.
void IGifCodec::EndDecode(ImageCodecInfo* info) {
  if (!decoding_) return;
  decoding_ = false;
  if (info == nullptr) {
    LogInfo("[IGifCodec::EndDecode] Codec info not freed, this may cause a memory leak.\n");
    decoder_.reset();
    return;
  }
  auto* table = static_cast<GifFrameTable*>(info->extra);
  // A table with another decoder is left alone. The comparison has to come before decoder_ is
  // reset.
  if (table == nullptr || table->decoder != decoder_.get()) {
    LogInfo("[IGifCodec::EndDecode] Invalid Codec Information structure.\n");
    decoder_.reset();
    return;
  }
  freeTable(table);
  // Keeps the caller from reaching the freed table through info.
  info->extra = nullptr;
  decoder_.reset();
}

// The encoding calls only log; this one and Encode also return false.
bool IGifCodec::BeginEncode(IRWops*, ImageCodecInfo*) {
  LogInfo("[IGifCodec::BeginEncode] Not implemented.\n");
  return false;
}
bool IGifCodec::Encode(IRWops*, ImageCodecInfo*) {
  LogInfo("[IGifCodec::BeginEncode] Not implemented.\n");
  return false;
}
void IGifCodec::EndEncode(ImageCodecInfo*) {
  LogInfo("[IGifCodec::BeginEncode] Not implemented.\n");
}

// Asks a temporary decoder to compare the signature. CheckSignature also handles a null source and
// moves back over the bytes it read.
bool IGifCodec::CheckType(IRWops* source) {
  GifDecoder decoder(source, false);
  return decoder.CheckSignature();
}

}  // namespace orvix::basic
