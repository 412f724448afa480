/*
 * Turns DDS images into 32-bit pixels and writes pixels back out as DDS. For decoding, BeginDecode
 * has parse check the header and load the raw bytes of the first level into level_; Decode
 * converts them row by row or block band by block band, and EndDecode drops them. For encoding,
 * BeginEncode loads the source into pixels_ or grey_, and Encode builds the header and body from
 * it. Both directions share header_, width_, height_, stride_ and kind_, so one object serves one
 * sequence at a time. kind_ holds a Kind while decoding but the caller's pixel format while
 * encoding.
 */
#include "orvix/basic/dds_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "codec_base.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
// The 4 magic bytes plus the 124-byte header whose size field parse checks.
constexpr uint32_t kHeaderBytes = 128;

// The order matters: every test of the form kind <= KIND_DXT5 means "stored in 4 x 4 blocks", so a
// new block format has to go before KIND_ARGB8 and a new plain format after KIND_DXT5.
enum Kind {
  KIND_DXT1,
  KIND_DXT3,
  KIND_DXT5,
  KIND_ARGB8,
  KIND_RGB8,
  KIND_A1RGB5,
  KIND_R5G6B5,
  KIND_PALETTE,
  KIND_NONE
};

// Reads the four characters as a little-endian number, so the result can be compared with a header
// field on a host of either byte order.
uint32_t fourCC(const char* code) { return ReadLE32(reinterpret_cast<const uint8_t*>(code)); }

// Offsets count from the magic, not from the header after it. A plain format must match its
// channel masks exactly: 32-bit pixels with red and blue swapped come out as KIND_NONE.
Kind kindOf(const uint8_t* h) {
  const uint32_t flags = ReadLE32(h + 80), code = ReadLE32(h + 84), bits = ReadLE32(h + 88);
  const uint32_t r = ReadLE32(h + 92), g = ReadLE32(h + 96), b = ReadLE32(h + 100),
                 a = ReadLE32(h + 104);
  // An unknown code does not end the search; the mask tests below still get their turn.
  if (flags & 0x4) {
    if (code == fourCC("DXT1")) return KIND_DXT1;
    if (code == fourCC("DXT3")) return KIND_DXT3;
    if (code == fourCC("DXT5")) return KIND_DXT5;
  }
  const bool rgb = flags & 0x40, alpha = flags & 0x1;
  if (rgb && alpha && bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0xFF000000)
    return KIND_ARGB8;
  if (rgb && !alpha && bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return KIND_RGB8;
  if (rgb && alpha && bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F && a == 0x8000)
    return KIND_A1RGB5;
  if (rgb && !alpha && bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return KIND_R5G6B5;
  if ((flags & 0x20) && bits == 8) return KIND_PALETTE;
  return KIND_NONE;
}

// Endpoint channels shifted up with zero low bits. The thirds are
// trunc((2a + b + 1) / 3) and the half trunc((a + b) * 0.5): on whole
// numbers integer division gives exactly those.
void palette4(uint32_t c0, uint32_t c1, bool threeAllowed, uint32_t palette[4]) {
  // Each channel lands in the top bits of its byte, so full red, 0xF800, becomes 248 and not 255.
  const uint32_t r0 = (c0 >> 8) & 0xF8, g0 = (c0 >> 3) & 0xFC, b0 = (c0 << 3) & 0xF8;
  const uint32_t r1 = (c1 >> 8) & 0xF8, g1 = (c1 >> 3) & 0xFC, b1 = (c1 << 3) & 0xF8;
  palette[0] = 0xFF000000 | r0 << 16 | g0 << 8 | b0;
  palette[1] = 0xFF000000 | r1 << 16 | g1 << 8 | b1;
  // The order of the endpoints selects the mode. DXT1 passes threeAllowed, so c0 <= c1 gives three
  // colours and a transparent entry; DXT3 and DXT5 get four colours whatever the order.
  if (c0 > c1 || !threeAllowed) {
    // Division binds tighter than the shift, so each third is complete before it moves into place.
    // With reds 248 and 0, entry 2 gets 497 / 3 = 165 and entry 3 gets 249 / 3 = 83.
    palette[2] = 0xFF000000 | (2 * r0 + r1 + 1) / 3 << 16 | (2 * g0 + g1 + 1) / 3 << 8 |
                 (2 * b0 + b1 + 1) / 3;
    palette[3] = 0xFF000000 | (r0 + 2 * r1 + 1) / 3 << 16 | (g0 + 2 * g1 + 1) / 3 << 8 |
                 (b0 + 2 * b1 + 1) / 3;
  } else {
    palette[2] = 0xFF000000 | (r0 + r1) / 2 << 16 | (g0 + g1) / 2 << 8 | (b0 + b1) / 2;
    // All bits zero: transparent black.
    palette[3] = 0;
  }
}

// Blocks covering a side: a partial block at the edge counts, and even an
// empty side has one.
uint32_t blocksAcross(uint32_t pixels) { return std::max(1u, pixels / 4 + (pixels % 4 != 0)); }

// Decodes block after block straight into the pixel rows; colourOffset is
// where the colour block starts, alphaOf(block, alphas) fills the 16 alphas
// and tells whether they replace the palette's.
template <class AlphaFn>
void decodeBlocks(const uint8_t* blocks, uint32_t blockBytes, uint32_t colourOffset,
                  bool threeAllowed, uint32_t* pixels, uint32_t width, uint32_t height,
                  uint32_t stride, AlphaFn alphaOf) {
  // Whole blocks are written even at the edges, so the buffer needs both sides rounded up to
  // multiples of 4. A width of 5 gives two blocks and touches 8 columns, which stride, counted in
  // pixels, must cover.
  const uint32_t across = blocksAcross(width), down = blocksAcross(height);
  for (uint32_t by = 0; by < down; ++by) {
    uint32_t* rows = pixels + uint64_t{by} * 4 * stride;
    for (uint32_t bx = 0; bx < across; ++bx, blocks += blockBytes) {
      const uint8_t* colour = blocks + colourOffset;
      uint32_t palette[4];
      palette4(ReadLE16(colour), ReadLE16(colour + 2), threeAllowed, palette);
      uint32_t indices = ReadLE32(colour + 4);
      uint32_t alphas[16];
      const bool withAlpha = alphaOf(blocks, alphas);
      for (uint32_t r = 0; r < 4; ++r) {
        uint32_t* out = rows + uint64_t{r} * stride + bx * 4;
        // The 32 index bits run on from row to row, lowest pair first, so the shift must not
        // restart with each row.
        for (uint32_t c = 0; c < 4; ++c, indices >>= 2) {
          const uint32_t v = palette[indices & 3];
          out[c] = withAlpha ? (v & 0x00FFFFFF) | alphas[4 * r + c] << 24 : v;
        }
      }
    }
  }
}

}  // namespace

// Blocks are 8 bytes with the colours at the start. The callback returns false and leaves alphas
// unset, so the alpha of the palette entries is kept.
void IDDSCodec::DecodeDXT1(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                           uint32_t stride) {
  decodeBlocks(blocks, 8, 0, true, pixels, width, height, stride,
               [](const uint8_t*, uint32_t*) { return false; });
}

// Blocks are 16 bytes: 8 of alpha, then the colour block at offset 8.
void IDDSCodec::DecodeDXT3(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                           uint32_t stride) {
  decodeBlocks(blocks, 16, 8, false, pixels, width, height, stride,
               [](const uint8_t* b, uint32_t* alphas) {
                 // Each row of four alphas is one 16-bit word with 4 bits per pixel. Pixel 6 takes
                 // the word at byte 2 and shifts it by 8. The value is moved to the high half of
                 // the byte, so 0xF becomes 240.
                 for (int i = 0; i < 16; ++i)
                   alphas[i] = ((ReadLE16(b + 2 * (i / 4)) >> (4 * (i % 4))) & 0xF) << 4;
                 return true;
               });
}

// Also 16 bytes per block, but the alpha half holds two endpoint values and sixteen 3-bit indices
// into a table made from them.
void IDDSCodec::DecodeDXT5(const uint8_t* blocks, uint32_t* pixels, uint32_t width, uint32_t height,
                           uint32_t stride) {
  decodeBlocks(blocks, 16, 8, false, pixels, width, height, stride,
               [](const uint8_t* b, uint32_t* alphas) {
                 uint32_t table[8];
                 Dxt5AlphaPalette(b[0], b[1], table);
                 uint64_t bits = 0;
                 // Bytes 2 to 7 are joined from the last down to the first, so byte 2 ends up
                 // lowest. The 48 bits are exactly 16 indices, and the first pixel has the lowest
                 // three.
                 for (int i = 5; i >= 0; --i) bits = bits << 8 | b[2 + i];
                 for (int i = 0; i < 16; ++i, bits >>= 3) alphas[i] = table[bits & 7];
                 return true;
               });
}

// Works on whole blocks and returns the bytes written, so destination needs room for 8 * (width /
// 4) * (height / 4) bytes. The grey rows are packed, one byte per pixel.
uint32_t IDDSCodec::EncodeGreyDXT1(const uint8_t* grey, uint32_t width, uint32_t height,
                                   uint8_t* destination) {
  // Puts the same grey into all three channels at 5, 6 and 5 bits: 128 becomes 0x8410.
  auto grey565 = [](uint32_t v) { return (v >> 3) << 11 | (v >> 2) << 5 | (v >> 3); };
  uint8_t* out = destination;
  for (uint32_t by = 0; by < height / 4; ++by)
    for (uint32_t bx = 0; bx < width / 4; ++bx) {
      uint8_t v[16];
      for (uint32_t r = 0; r < 4; ++r)
        std::memcpy(v + 4 * r, grey + (uint64_t{by} * 4 + r) * width + bx * 4, 4);
      const uint32_t hi = *std::max_element(v, v + 16), lo = *std::min_element(v, v + 16);
      // The thresholds divide the range between lo and hi near its sixths and its middle, so each
      // pixel gets the nearest of the four palette greys. For hi 200 and lo 100 they are 116, 150
      // and 183.
      const uint32_t t1 = static_cast<uint32_t>(0.167 * hi + 0.833 * lo) & 0xFF;
      const uint32_t t2 = static_cast<uint32_t>(0.5 * hi + 0.5 * lo) & 0xFF;
      const uint32_t t3 = static_cast<uint32_t>(0.833 * hi + 0.167 * lo) & 0xFF;
      uint32_t c0 = grey565(hi), c1 = grey565(lo);
      // The decoder reads four colours only while c0 > c1. Close greys can round to the same
      // 16-bit value, so the two are forced apart: a flat block of 128 has 0x8410 twice and c1
      // becomes 0x840F. At c0 = 0 there is nothing to subtract, so c0 is raised instead.
      if (c1 >= c0) {
        if (c0 != 0)
          c1 = c0 - 1;
        else
          c0 = 1;
      }
      uint32_t indices = 0;
      for (int i = 0; i < 16; ++i) {
        // The numbers follow the palette order, not brightness: 1 is lo, 3 the darker third, 2 the
        // brighter third and 0 is hi. With the thresholds 116, 150 and 183, a pixel of 120 gets
        // index 3.
        const uint32_t index = v[i] < t1 ? 1 : v[i] < t2 ? 3 : v[i] < t3 ? 2 : 0;
        indices |= index << (2 * i);
      }
      WriteLE16(out, c0);
      WriteLE16(out + 2, c1);
      WriteLE32(out + 4, indices);
      out += 8;
    }
  return static_cast<uint32_t>(out - destination);
}

namespace {

// Bytes per block for the compressed kinds, bytes per pixel for the others. The second test relies
// on the order of Kind.
uint64_t unitBytesOf(uint32_t kind) {
  return kind == KIND_DXT1    ? 8
         : kind <= KIND_DXT5  ? 16
         : kind == KIND_ARGB8 ? 4
         : kind == KIND_RGB8  ? 3
                              : 2;
}

// One row of uncompressed pixels as 0xAARRGGBB values.
void convertRow(uint32_t kind, const uint8_t* p, uint32_t width, uint32_t* out) {
  const uint64_t step = unitBytesOf(kind);
  for (uint32_t x = 0; x < width; ++x, p += step) {
    if (kind == KIND_ARGB8) {
      out[x] = ReadLE32(p);
    } else if (kind == KIND_RGB8) {
      // The file stores blue first, so the bytes are put together from the last one down.
      out[x] = 0xFF000000 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    } else if (kind == KIND_R5G6B5) {
      const uint32_t v = ReadLE16(p);
      // Each shift brings a channel to the top of its byte with zero low bits, as palette4 does:
      // 0xFFFF becomes 0xFFF8FCF8.
      out[x] = 0xFF000000 | (v & 0xF800) << 8 | (v & 0x7E0) << 5 | (v & 0x1F) << 3;
    } else {  // A1R5G5B5, channels shifted up like R5G6B5
      const uint32_t v = ReadLE16(p);
      // The single alpha bit becomes 0 or 255, with nothing in between.
      out[x] =
          ((v & 0x8000) ? 0xFF000000 : 0) | (v & 0x7C00) << 9 | (v & 0x3E0) << 6 | (v & 0x1F) << 3;
    }
  }
}

// Writes the pixels as blue, green, red, alpha bytes on any host and reports a short write as
// false.
bool writePixels(IRWops* out, const uint32_t* row, uint32_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    // The values' bytes in memory are already blue, green, red, alpha.
    return out->Write(row, 4, count) == count;
  }
  // On other hosts the bytes are reordered through a small buffer, 64 pixels per write.
  uint8_t bytes[4 * 64];
  for (uint32_t x = 0; x < count; x += 64) {
    const uint32_t n = std::min(64u, count - x);
    for (uint32_t i = 0; i < n; ++i) WriteLE32(bytes + 4 * i, row[x + i]);
    if (out->Write(bytes, 4, n) != n) return false;
  }
  return true;
}

}  // namespace

// Checks the header and keeps the first level's bytes; the pixels are made
// as Decode writes them, one band of blocks at a time, so no buffer of the
// whole image is held twice.
bool IDDSCodec::parse(IRWops* source, uint32_t size) {
  // A file shorter than its header or its first level is refused.
  if (size < kHeaderBytes || source->Read(header_, 1, kHeaderBytes) != kHeaderBytes) return false;
  if (ReadLE32(header_) != kMagic || ReadLE32(header_ + 4) != 124) return false;
  const uint32_t flags = ReadLE32(header_ + 8);
  // The flags must announce the caps and pixel format fields; the flags for width and height are
  // not tested.
  if ((flags & 0x1) == 0 || (flags & 0x1000) == 0) return false;
  const Kind kind = kindOf(header_);
  // Palette images are recognised by kindOf but refused here, so unitBytesOf and convertRow never
  // meet them during a decode.
  if (kind == KIND_NONE || kind == KIND_PALETTE) return false;
  const uint64_t width = ReadLE32(header_ + 16), height = ReadLE32(header_ + 12);
  if (!ImageSizeAllowed(width, height)) return false;
  const uint64_t unitBytes = unitBytesOf(kind);
  // Plain rows are taken as packed, without padding. A 5 x 5 DXT1 level is 2 * 2 blocks of 8
  // bytes, 32 in all; 5 x 5 at 24 bits is 75.
  const uint64_t levelBytes = kind <= KIND_DXT5
                                  ? uint64_t{blocksAcross(static_cast<uint32_t>(width))} *
                                        blocksAcross(static_cast<uint32_t>(height)) * unitBytes
                                  : unitBytes * width * height;
  // Compared in 64 bits before anything is allocated. Bytes after the first level, such as smaller
  // mip levels, are allowed and not read.
  if (kHeaderBytes + levelBytes > size) return false;
  level_.resize(levelBytes);
  if (source->Read(level_.data(), 1, static_cast<uint32_t>(levelBytes)) != levelBytes) return false;
  // Set only once the level has been read in full, so these fields do not change when parse fails.
  width_ = static_cast<uint32_t>(width);
  height_ = static_cast<uint32_t>(height);
  // The row length in pixels rounded up to whole blocks: 8 for a width of 5.
  stride_ = 4 * blocksAcross(width_);
  kind_ = kind;
  return true;
}

// With valid pointers, info is filled in either way; a failure leaves zero width, height and size.
// A second call without EndDecode replaces the image held so far.
bool IDDSCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (source == nullptr || info == nullptr) return false;
  const uint32_t size = StreamSizeRewound(source);
  const bool ok = size != 0 && parse(source, size);
  info->type = IMAGE_DDS;
  info->width = ok ? width_ : 0;
  info->height = ok ? height_ : 0;
  // The output format is the same for each kind, since Decode expands them all to 32 bits.
  info->format = PF_BGRA8;
  info->size = ok ? 4 * width_ * height_ : 0;
  info->extra = nullptr;
  if (!ok) level_ = {};
  decoding_ = ok;
  return ok;
}

// Leaves level_ and the sizes untouched, so it can be called again and writes the whole image each
// time. A failed write ends it with part of the image already in out.
bool IDDSCodec::Decode(IRWops* out, ImageCodecInfo*) {
  if (out == nullptr || !decoding_) return false;
  if (kind_ > KIND_DXT5) {
    std::vector<uint32_t> row(width_);
    const uint64_t rowBytes = unitBytesOf(kind_) * width_;
    for (uint32_t y = 0; y < height_; ++y) {
      convertRow(kind_, level_.data() + rowBytes * y, width_, row.data());
      if (!writePixels(out, row.data(), width_)) return false;
    }
    return true;
  }
  // One band of whole blocks at a time, the edge blocks included; the rows
  // and columns past the image's edge are cut off as the band is written.
  const uint64_t bandBytes = uint64_t{stride_ / 4} * unitBytesOf(kind_);
  // Holds four full rows, including the columns that only pad the last block.
  std::vector<uint32_t> band(uint64_t{stride_} * 4, 0);
  for (uint32_t by = 0; by < blocksAcross(height_); ++by) {
    const uint8_t* blocks = level_.data() + bandBytes * by;
    // The padded width and a height of 4 are passed even for the last band, since the decoders
    // write whole blocks anyway.
    if (kind_ == KIND_DXT1) DecodeDXT1(blocks, band.data(), stride_, 4, stride_);
    if (kind_ == KIND_DXT3) DecodeDXT3(blocks, band.data(), stride_, 4, stride_);
    if (kind_ == KIND_DXT5) DecodeDXT5(blocks, band.data(), stride_, 4, stride_);
    // For a height of 5 the second band writes one row, because 4 + 1 is no longer below 5.
    for (uint32_t r = 0; r < 4 && by * 4 + r < height_; ++r)
      if (!writePixels(out, band.data() + uint64_t{r} * stride_, width_)) return false;
  }
  return true;
}

void IDDSCodec::EndDecode(ImageCodecInfo*) {
  level_ = {};
  decoding_ = false;
}

bool IDDSCodec::CheckType(IRWops* source) {
  if (source == nullptr) {
    LogInfo("[IDDS:CheckType] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (StreamSizeRewound(source) == 0) {
    LogInfo("[IDDS::CheckType] Couldn't get file size.\n");
    return false;
  }
  // Eight bytes must be there although only the first four are compared, so a shorter file is not
  // taken for DDS.
  uint8_t head[8] = {};
  return source->Read(head, 1, 8) == 8 && ReadLE32(head) == kMagic;
}

// Copies the source into memory at once, so Encode does not need the stream again. After a failed
// read the partly filled buffers stay until EndEncode or another BeginEncode.
bool IDDSCodec::BeginEncode(IRWops* pixels, ImageCodecInfo* info) {
  if (pixels == nullptr || info == nullptr || !ImageSizeAllowed(info->width, info->height))
    return false;
  width_ = info->width;
  height_ = info->height;
  stride_ = width_;
  // From here kind_ is a pixel format and must not be compared with Kind values.
  kind_ = info->format;
  const uint64_t count = uint64_t{width_} * height_;
  if (kind_ == PF_BGRA8) {
    pixels_.assign(count, 0);
    std::vector<uint8_t> bytes(count * 4);
    if (pixels->Read(bytes.data(), 4, static_cast<uint32_t>(count)) != count) return false;
    // Blue, green, red, alpha bytes become a 0xAARRGGBB value, the form that Encode splits again.
    for (uint64_t i = 0; i < count; ++i) pixels_[i] = ReadLE32(&bytes[4 * i]);
  } else if (kind_ == PF_RGB8) {
    pixels_.assign(count, 0);
    for (uint64_t i = 0; i < count; ++i) {
      uint8_t p[3];
      if (pixels->Read(p, 3, 1) != 1) return false;
      // This source has red first, unlike the file, and gets full alpha.
      pixels_[i] = 0xFF000000 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  } else if (kind_ == PF_L8) {
    grey_.assign(count, 0);
    if (pixels->Read(grey_.data(), 1, static_cast<uint32_t>(count)) != count) return false;
  } else {
    return false;
  }
  return true;
}

bool IDDSCodec::Encode(IRWops* out, ImageCodecInfo*) {
  if (out == nullptr) return false;
  // Fields not set below have to read as zero, among them the alpha mask of 24-bit images.
  std::memset(header_, 0, sizeof header_);
  WriteLE32(header_, kMagic);
  WriteLE32(header_ + 4, 124);
  // Caps, height, width and pixel format are marked as present; parse insists on the first and the
  // last of these.
  WriteLE32(header_ + 8, 0x1007);
  WriteLE32(header_ + 12, height_);
  WriteLE32(header_ + 16, width_);
  WriteLE32(header_ + 76, 32);
  WriteLE32(header_ + 108, 0x1000);
  std::vector<uint8_t> body;
  const uint64_t count = uint64_t{width_} * height_;
  if (kind_ == PF_BGRA8 || kind_ == PF_RGB8) {
    const bool alpha = kind_ == PF_BGRA8;
    // Flags, bit count and masks are the exact sets that kindOf accepts as KIND_ARGB8 and
    // KIND_RGB8.
    WriteLE32(header_ + 80, alpha ? 0x41 : 0x40);
    WriteLE32(header_ + 88, alpha ? 32 : 24);
    WriteLE32(header_ + 92, 0x00FF0000);
    WriteLE32(header_ + 96, 0x0000FF00);
    WriteLE32(header_ + 100, 0x000000FF);
    if (alpha) WriteLE32(header_ + 104, 0xFF000000);
    const uint32_t step = alpha ? 4 : 3;
    body.resize(count * step);
    for (uint64_t i = 0; i < count && i < pixels_.size(); ++i) {
      uint8_t p[4];
      // The value is laid out as blue, green, red, alpha, so copying three bytes drops just the
      // alpha.
      WriteLE32(p, pixels_[i]);
      std::memcpy(&body[i * step], p, step);
    }
  } else if (kind_ == PF_L8 && !grey_.empty()) {
    WriteLE32(header_ + 80, 0x4);
    std::memcpy(header_ + 84, "DXT1", 4);
    // The same number of whole blocks that EncodeGreyDXT1 writes.
    body.resize(uint64_t{height_ / 4} * (width_ / 4) * 8);
    EncodeGreyDXT1(grey_.data(), width_, height_, body.data());
  } else {
    return false;
  }
  // The source is dropped before the file is written, so each Encode needs its own BeginEncode,
  // even after a failed write.
  pixels_ = {};
  grey_ = {};
  return out->Write(header_, 1, kHeaderBytes) == kHeaderBytes &&
         out->Write(body.data(), 1, static_cast<uint32_t>(body.size())) == body.size();
}

// Empties the buffers when Encode was not reached or gave up before doing so.
void IDDSCodec::EndEncode(ImageCodecInfo*) {
  pixels_ = {};
  grey_ = {};
}

}  // namespace orvix::basic
