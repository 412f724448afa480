/*
 * Decodes TGA images, plain or run-length packed, into RGBA8 pixels with the top row first.
 * BeginDecode loads the whole file into file_ and validates the header, Decode expands it from
 * memory, and EndDecode makes the codec ready for another image. CheckType applies the same header
 * tests without keeping anything. Encoding is refused.
 */
#include "orvix/basic/tga_codec.h"

#include <cstring>

#include "codec_base.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kHeaderBytes = 18;

struct TgaHeader {
  uint32_t idLength, mapType, imageType, mapFirst, mapLength, mapEntryBits;
  uint32_t width, height, bits, descriptor;
  // Rounds up to whole bytes, so 15-bit pixels take 2.
  uint32_t pixelBytes() const { return (bits + 7) / 8; }
  uint32_t mapEntryBytes() const { return (mapEntryBits + 7) / 8; }
  bool runLength() const { return imageType >= 9; }
  // The low three bits drop the run-length flag: 2 and 10 both give 2, and 3 and 11 both give 3.
  uint32_t kind() const { return imageType & 7; }  // 1 mapped, 2 true colour, 3 grey
};

// Needs all 18 header bytes to be present. Bytes 8 to 11, the image origin, are skipped because
// decoding does not use them.
TgaHeader parseHeader(const uint8_t* h) {
  return {
      h[0],  h[1], h[2], ReadLE16(h + 3), ReadLE16(h + 5), h[7], ReadLE16(h + 12), ReadLE16(h + 14),
      h[16], h[17]};
}

bool bitsAllowed(uint32_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// The header tests that stand in for a magic number.
bool headerSane(const TgaHeader& h, uint64_t fileSize) {
  const bool typeKnown = h.imageType == 1 || h.imageType == 2 || h.imageType == 3 ||
                         h.imageType == 9 || h.imageType == 10 || h.imageType == 11;
  if (!typeKnown || h.mapType > 1 || (h.descriptor & 0xC0) != 0 || (h.descriptor & 0xF) > 8 ||
      h.width == 0 || h.height == 0)
    return false;
  // A colour map is checked even when the pixels do not use it, because its length decides where
  // the pixel data starts.
  if (h.mapType == 1 && (!bitsAllowed(h.mapEntryBits) || h.mapLength == 0)) return false;
  switch (h.kind()) {
    case 1:
      if (h.mapType != 1 || h.bits != 8) return false;
      break;
    case 2:
      if (!bitsAllowed(h.bits)) return false;
      break;
    default:
      if (h.bits != 8 && h.bits != 16) return false;
  }
  // mapType is 0 or 1 by now, so the product vanishes when there is no map. With no id field and
  // 256 entries of 24 bits, the pixels start at 18 + 768 = 786.
  const uint64_t before =
      kHeaderBytes + h.idLength + uint64_t{h.mapLength} * h.mapEntryBytes() * h.mapType;
  if (before > fileSize) return false;
  const uint64_t pixels = uint64_t{h.width} * h.height;
  const uint64_t left = fileSize - before;
  // A run packet of 1 + pixelBytes bytes stands for at most 128 pixels.
  return h.runLength() ? pixels <= left * 128 : pixels * h.pixelBytes() <= left;
}

// One stored colour of 15 to 32 bits as red, green, blue, alpha.
void colourOf(const uint8_t* p, uint32_t bits, bool alphaBits, uint8_t* rgba) {
  // Each 5-bit channel moves to the top of its byte with the low bits left zero, so 0x7C00 becomes
  // red 248, not 255.
  if (bits <= 16) {
    const uint32_t v = ReadLE16(p);
    rgba[0] = static_cast<uint8_t>((v >> 7) & 0xF8);
    rgba[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
    rgba[2] = static_cast<uint8_t>((v << 3) & 0xF8);
    rgba[3] = bits == 16 && alphaBits ? ((v & 0x8000) ? 255 : 0) : 255;
    return;
  }
  rgba[0] = p[2];
  rgba[1] = p[1];
  rgba[2] = p[0];
  rgba[3] = bits == 32 && alphaBits ? p[3] : 255;
}

}  // namespace

bool ITgaCodec::CheckType(IRWops* source) {
  const uint32_t size = StreamSizeRewound(source);
  uint8_t head[kHeaderBytes];
  if (size < kHeaderBytes || source->Read(head, 1, kHeaderBytes) != kHeaderBytes) return false;
  // Rewinds after the probe so that the next reader starts at the header again.
  source->Seek(0, 0);
  return headerSane(parseHeader(head), size);
}

bool ITgaCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  // Beginning again while an image is open would replace the file_ contents that Decode depends
  // on.
  if (decoding_ || source == nullptr || info == nullptr) {
    LogInfo("[ITgaCodec::BeginDecode] Invalid arguments or codec busy.\n");
    return false;
  }
  const uint32_t size = StreamSizeRewound(source);
  if (size < kHeaderBytes) {
    LogInfo("[ITgaCodec::BeginDecode] Not a tga file.\n");
    return false;
  }
  // Decode works from this copy alone and does not touch the source stream.
  file_.resize(size);
  if (source->Read(file_.data(), 1, size) != size) {
    file_.clear();
    LogInfo("[ITgaCodec::BeginDecode] IO error.\n");
    return false;
  }
  const TgaHeader h = parseHeader(file_.data());
  if (!headerSane(h, size) || !ImageSizeAllowed(h.width, h.height)) {
    file_.clear();
    LogInfo("[ITgaCodec::BeginDecode] Not a tga file.\n");
    return false;
  }
  width_ = h.width;
  height_ = h.height;
  info->type = IMAGE_TGA;
  info->width = width_;
  info->height = height_;
  info->format = PF_RGBA8;
  info->size = 4 * width_ * height_;
  info->extra = nullptr;
  decoding_ = true;
  return true;
}

bool ITgaCodec::Decode(IRWops* out, ImageCodecInfo*) {
  if (!decoding_ || out == nullptr) {
    LogInfo("[ITgaCodec::Decode] BeginDecode() not successfully called.\n");
    return false;
  }
  const TgaHeader h = parseHeader(file_.data());
  // A descriptor that declares no alpha bits makes true colour and mapped pixels opaque, whatever
  // their spare bits hold.
  const bool alphaBits = (h.descriptor & 0xF) != 0;
  const uint8_t* map = file_.data() + kHeaderBytes + h.idLength;
  const uint8_t* p = map + uint64_t{h.mapLength} * h.mapEntryBytes() * h.mapType;
  const uint8_t* end = file_.data() + file_.size();
  const uint32_t step = h.pixelBytes();
  std::vector<uint8_t> pixels(uint64_t{width_} * height_ * 4, 0);
  auto toRgba = [&](const uint8_t* s, uint8_t* rgba) {
    if (h.kind() == 2) {
      colourOf(s, h.bits, alphaBits, rgba);
    } else if (h.kind() == 3) {
      rgba[0] = rgba[1] = rgba[2] = s[0];
      rgba[3] = h.bits == 16 ? s[1] : 255;
    } else {
      const uint32_t index = s[0];
      // Indices count from mapFirst. With mapFirst 16 and mapLength 16, index 20 picks entry 4,
      // while 40 is outside and becomes transparent black.
      if (index < h.mapFirst || index - h.mapFirst >= h.mapLength) {
        std::memset(rgba, 0, 4);
        return;
      }
      colourOf(map + uint64_t{index - h.mapFirst} * h.mapEntryBytes(), h.mapEntryBits, alphaBits,
               rgba);
    }
  };
  const uint64_t count = uint64_t{width_} * height_;
  uint64_t done = 0;
  bool complete = true;
  while (done < count) {
    uint32_t run = 1;
    bool repeat = false;
    if (h.runLength()) {
      if (p >= end) break;
      // The low seven bits hold the length minus one and the top bit marks a repeat: 0x83 means
      // one stored pixel used 4 times, 0x03 means 4 separate pixels.
      run = (*p & 0x7F) + 1u;
      repeat = *p & 0x80;
      ++p;
    }
    // Positions come from done, so a packet may run on into the next row. One that reaches past
    // the last pixel is cut off there.
    for (uint32_t i = 0; i < run && done < count; ++i, ++done) {
      if (static_cast<uint64_t>(end - p) < step) {
        complete = false;
        break;
      }
      // Stored order: bottom row first unless the top-origin bit is set;
      // right to left when the right-origin bit is set.
      const uint64_t storedRow = done / width_, storedColumn = done % width_;
      const uint64_t row = (h.descriptor & 0x20) ? storedRow : height_ - 1 - storedRow;
      const uint64_t column = (h.descriptor & 0x10) ? width_ - 1 - storedColumn : storedColumn;
      toRgba(p, &pixels[(row * width_ + column) * 4]);
      // A repeated pixel is stepped over only after its last use; separate pixels advance each
      // time.
      if (!repeat || i + 1 == run) p += step;
    }
    if (!complete) break;
  }
  // Running out of packet headers leaves the loop with complete still true, so the pixel count
  // decides. Nothing has been written to out at this point.
  if (done < count) {
    LogInfo("[ITgaCodec::Decode] Image data end early.\n");
    return false;
  }
  if (out->Write(pixels.data(), 1, static_cast<uint32_t>(pixels.size())) != pixels.size()) {
    LogInfo("[ITgaCodec::Decode] IO error.\n");
    return false;
  }
  return true;
}

// Needed after a failed Decode too, since the codec stays busy until this runs.
void ITgaCodec::EndDecode(ImageCodecInfo*) {
  decoding_ = false;
  file_ = {};
}

// Returning false makes a caller that checks it, as q5Image::WriteToFile does, stop before Encode.
bool ITgaCodec::BeginEncode(IRWops*, ImageCodecInfo*) {
  LogInfo("[ITgaCodec::BeginEncode] Not implemented.\n");
  return false;
}
bool ITgaCodec::Encode(IRWops*, ImageCodecInfo*) { return false; }
void ITgaCodec::EndEncode(ImageCodecInfo*) {}

}  // namespace orvix::basic
