/*
 * Builds whole BMP, DDS, GIF and TGA files in memory as byte vectors, from pixels or level data
 * passed in. The writers append header fields in file order, so the order of the push calls is the
 * file layout. GIF takes more stages: WriteGif reorders interlaced rows with Interlace, then
 * GifLzw compresses them and cuts the result into sub-blocks. Sizes and options are not checked
 * against the data, so a caller can make a file that contradicts itself, but pixel arrays must
 * cover width x height wherever the writers index them.
 */
#pragma once
// Writers of image files for the codec tests, fuzz seeds and benchmarks:
// every fixture is made at run time from pixels the caller chose.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orvix::test {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped silently,
// so a size above 65535 wraps.
inline void PutLE16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLE32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The bits value goes into the header only: WriteBmp stores three bytes per pixel whatever it
// says, so a value other than 24 gives a header that disagrees with its rows.
struct BmpOptions {
  bool shortHeader = false;
  bool topDown = false;
  uint32_t gap = 0;  // bytes between the header and the rows
  uint32_t bits = 24;
};

// rgb: width x height pixels of red, green, blue, top row first.
inline Bytes WriteBmp(const Bytes& rgb, uint32_t width, uint32_t height, BmpOptions o = {}) {
  const uint32_t headerSize = o.shortHeader ? 12 : 40;
  // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes of pixels and a stride of
  // 12, a width of 2 gives 6 and 8.
  const uint32_t stride = (3 * width + 3) & ~3u;
  Bytes b{'B', 'M'};
  PutLE32(b, 14 + headerSize + o.gap + stride * height);
  PutLE32(b, 0);
  PutLE32(b, 14 + headerSize + o.gap);
  PutLE32(b, headerSize);
  if (o.shortHeader) {
    PutLE16(b, width);
    PutLE16(b, height);
    PutLE16(b, 1);
    PutLE16(b, o.bits);
  } else {
    PutLE32(b, width);
    // A negative height is how BMP marks rows stored top first. The short header has 16-bit sizes
    // and no such form, so topDown has no effect there and the row loop below goes bottom up.
    PutLE32(b, o.topDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    PutLE16(b, 1);
    PutLE16(b, o.bits);
    for (int i = 0; i < 6; ++i) PutLE32(b, 0);
  }
  b.insert(b.end(), o.gap, 0);
  for (uint32_t i = 0; i < height; ++i) {
    const uint32_t y = o.topDown && !o.shortHeader ? i : height - 1 - i;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(y * width + x) * 3];
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
    }
    b.insert(b.end(), stride - 3 * width, 0);
  }
  return b;
}

// The members are in the order the header stores them. Formats with a four-letter code leave the
// bit count and masks at zero; the others have a null fourCC, for which WriteDds writes four zero
// bytes to keep the later fields in place.
struct DdsPixelFormat {
  uint32_t flags;
  const char* fourCC;
  uint32_t bits, r, g, b, a;
};
inline const DdsPixelFormat kDdsDXT1{0x4, "DXT1", 0, 0, 0, 0, 0};
inline const DdsPixelFormat kDdsDXT3{0x4, "DXT3", 0, 0, 0, 0, 0};
inline const DdsPixelFormat kDdsDXT5{0x4, "DXT5", 0, 0, 0, 0, 0};
inline const DdsPixelFormat kDdsARGB8{0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
inline const DdsPixelFormat kDdsRGB8{0x40, nullptr, 24, 0xFF0000, 0xFF00, 0xFF, 0};
inline const DdsPixelFormat kDdsA1RGB5{0x41, nullptr, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
inline const DdsPixelFormat kDdsR5G6B5{0x40, nullptr, 16, 0xF800, 0x7E0, 0x1F, 0};
// The header has no room for the palette itself, so the caller must put it in the data passed to
// WriteDds.
inline const DdsPixelFormat kDdsPalette{0x20, nullptr, 8, 0, 0, 0, 0};

// A 128-byte header followed by the given level data; caps2 0xFE00 makes a
// cube file of all six faces.
inline Bytes WriteDds(uint32_t width, uint32_t height, const DdsPixelFormat& pf, const Bytes& data,
                      uint32_t flags = 0x1007, uint32_t mipmaps = 0, uint32_t caps2 = 0) {
  Bytes b{'D', 'D', 'S', ' '};
  PutLE32(b, 124);
  PutLE32(b, flags);
  // DDS stores the height before the width, the reverse of the parameter order.
  PutLE32(b, height);
  PutLE32(b, width);
  PutLE32(b, 0);
  PutLE32(b, 0);
  PutLE32(b, mipmaps);
  b.insert(b.end(), 44, 0);
  PutLE32(b, 32);
  PutLE32(b, pf.flags);
  if (pf.fourCC)
    b.insert(b.end(), pf.fourCC, pf.fourCC + 4);
  else
    PutLE32(b, 0);
  PutLE32(b, pf.bits);
  PutLE32(b, pf.r);
  PutLE32(b, pf.g);
  PutLE32(b, pf.b);
  PutLE32(b, pf.a);
  PutLE32(b, 0x1000);
  PutLE32(b, caps2);
  b.insert(b.end(), 12, 0);
  // The level data is copied as it stands. Its length is not compared with the sizes, format or
  // mipmap count in the header.
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// An LZW encoder for GIF image data (no clear codes after the first, the
// table stops growing at 4096). Returns the sub-blocks with their
// terminator, after the minimum code size byte.
inline Bytes GifLzw(const Bytes& indices, uint32_t m, bool terminate = true) {
  // Each index must be below 2^m, since the next two codes are the clear and end codes. With m = 2
  // that allows 0 to 3, with 4 for clear and 5 for end.
  Bytes out{static_cast<uint8_t>(m)};
  Bytes packed;
  uint32_t bitBuffer = 0, bits = 0;
  uint32_t codeSize = m + 1;
  auto emit = [&](uint32_t code) {
    // Codes are packed from the lowest bit up. At most 7 bits wait here between calls and a code
    // has at most 12, so 19 bits are the most the 32-bit buffer holds.
    bitBuffer |= code << bits;
    bits += codeSize;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(bitBuffer));
      bitBuffer >>= 8;
      bits -= 8;
    }
  };
  const uint32_t clear = 1u << m, end = clear + 1;
  std::map<std::string, uint32_t> table;
  auto find = [&](const std::string& s) -> int64_t {
    // A single index is its own code and is never put in the table. The cast keeps a char above
    // 127 from turning negative and looking like a miss.
    if (s.size() == 1) return static_cast<uint8_t>(s[0]);
    const auto found = table.find(s);
    return found == table.end() ? int64_t{-1} : int64_t{found->second};
  };
  uint32_t next = clear + 2;
  emit(clear);
  std::string current;
  for (uint8_t index : indices) {
    std::string extended = current + static_cast<char>(index);
    if (current.empty() || find(extended) >= 0) {
      current = extended;
      continue;
    }
    emit(static_cast<uint32_t>(find(current)));
    // With m = 2 codes start at 3 bits and the first new entry is 6. Adding entry 8 makes next 9,
    // above 1 << 3, so the codes after it take 4 bits.
    if (next < 4096) {
      table.emplace(extended, next++);
      // The decoder grows its code size one code later than the encoder adds.
      if (next > (1u << codeSize) && codeSize < 12) ++codeSize;
    }
    current = std::string(1, static_cast<char>(index));
  }
  if (!current.empty()) {
    // The last match is still unsent when the input ends. For a single index it is also the first
    // code, for which the decoder adds no entry, hence the size test below. Longer input takes at
    // least two codes, as the table starts without any pair.
    emit(static_cast<uint32_t>(find(current)));
    // The decoder adds an entry for every code after the first, one code
    // later than the encoder; it may widen the code before the end code.
    if (indices.size() > 1 && next < 4096 && ++next > (1u << codeSize) && codeSize < 12) ++codeSize;
  }
  emit(end);
  // The unused high bits of the last byte stay zero.
  if (bits > 0) packed.push_back(static_cast<uint8_t>(bitBuffer));
  // A sub-block has a one-byte length, so it carries at most 255 bytes; 600 packed bytes become
  // blocks of 255, 255 and 90. A length of 0 is kept for the terminator.
  for (size_t i = 0; i < packed.size(); i += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<long>(i),
               packed.begin() + static_cast<long>(i + n));
  }
  if (terminate) out.push_back(0);
  return out;
}

struct GifFrame {
  uint32_t left = 0, top = 0, width = 1, height = 1;
  Bytes indices;       // width x height, rows top to bottom
  Bytes localPalette;  // empty: none; else 3 x 2^n bytes
  bool interlaced = false;
  // When false, WriteGif ignores delay, transparent and disposal.
  bool control = false;  // graphic control extension before the image
  uint32_t delay = 0;    // hundredths
  int32_t transparent = -1;
  uint32_t disposal = 0;
};

// Rows in the order an interlaced image stores them.
inline Bytes Interlace(const Bytes& indices, uint32_t width, uint32_t height) {
  // A height of 5 gives the rows 0, 4, 2, 1, 3. Passes that start beyond the last row add nothing,
  // so heights below 5 need no special case.
  Bytes out;
  const uint32_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (uint32_t y = starts[pass]; y < height; y += steps[pass])
      out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
  return out;
}

inline uint32_t PaletteBits(size_t bytes) {
  // The field n stands for 2^(n+1) colours of 3 bytes: 12 bytes give 1 and 768 give 7. Palettes
  // are written without padding, so their size should be exactly 6, 12, 24 and so on up to 768.
  uint32_t n = 0;
  while ((3u << (n + 1)) < bytes) ++n;
  return n;
}

inline Bytes WriteGif(const char* version, uint32_t screenWidth, uint32_t screenHeight,
                      const Bytes& globalPalette, uint32_t background,
                      const std::vector<GifFrame>& frames, bool trailer = true) {
  Bytes b{'G', 'I', 'F'};
  b.insert(b.end(), version, version + 3);
  PutLE16(b, screenWidth);
  PutLE16(b, screenHeight);
  b.push_back(
      globalPalette.empty() ? 0 : static_cast<uint8_t>(0x80 | PaletteBits(globalPalette.size())));
  b.push_back(static_cast<uint8_t>(background));
  b.push_back(0);
  b.insert(b.end(), globalPalette.begin(), globalPalette.end());
  for (const GifFrame& f : frames) {
    if (f.control) {
      b.insert(b.end(), {'!', 0xF9, 4});
      // Disposal sits above the two lowest bits and bit 0 says that the transparent index counts:
      // disposal 2 with a transparent index gives 9.
      b.push_back(static_cast<uint8_t>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
      PutLE16(b, f.delay);
      b.push_back(static_cast<uint8_t>(f.transparent >= 0 ? f.transparent : 0));
      b.push_back(0);
    }
    b.push_back(',');
    PutLE16(b, f.left);
    PutLE16(b, f.top);
    PutLE16(b, f.width);
    PutLE16(b, f.height);
    uint8_t flags = f.interlaced ? 0x40 : 0;
    if (!f.localPalette.empty()) flags |= 0x80 | PaletteBits(f.localPalette.size());
    b.push_back(flags);
    b.insert(b.end(), f.localPalette.begin(), f.localPalette.end());
    // The code size is fixed at 2, so frames can use only the indices 0 to 3, even with a larger
    // palette.
    const Bytes data =
        GifLzw(f.interlaced ? Interlace(f.indices, f.width, f.height) : f.indices, 2);
    b.insert(b.end(), data.begin(), data.end());
  }
  if (trailer) b.push_back(';');
  return b;
}

struct TgaOptions {
  uint32_t imageType = 2;  // 1 mapped, 2 true colour, 3 grey; +8 run-length
  uint32_t bits = 32;
  bool topOrigin = false;
  uint32_t mapEntryBits = 24;
};

// rgba: width x height pixels, top row first. Grey images store red;
// mapped images use one map entry per distinct pixel (at most 256).
inline Bytes WriteTga(const Bytes& rgba, uint32_t width, uint32_t height, TgaOptions o = {}) {
  // The low three bits give the kind of pixel, so type 10 is handled as 2 until the run-length
  // step at the end.
  const uint32_t kind = o.imageType & 7;
  std::vector<uint32_t> map;
  Bytes stored;  // pixels in stored order
  auto encodeColour = [](const uint8_t* p, uint32_t bits, Bytes& out) {
    if (bits <= 16) {
      // Five bits per colour with alpha as the top bit, set from 128 up: opaque red gives 0xFC00,
      // stored as 00 FC.
      const uint32_t v = (p[3] >= 128 ? 0x8000u : 0) | static_cast<uint32_t>(p[0] >> 3) << 10 |
                         static_cast<uint32_t>(p[1] >> 3) << 5 | static_cast<uint32_t>(p[2] >> 3);
      PutLE16(out, v);
    } else {
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      if (bits == 32) out.push_back(p[3]);
    }
  };
  // This must match what the loop below stores per pixel: bits has to be 8 for mapped images and 8
  // or 16 for grey ones, so the default of 32 does not suit them.
  const uint32_t pixelBytes = (o.bits + 7) / 8;
  for (uint32_t i = 0; i < height; ++i) {
    const uint32_t y = o.topOrigin ? i : height - 1 - i;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(y * width + x) * 4];
      if (kind == 1) {
        uint32_t value;
        std::memcpy(&value, p, 4);
        size_t index = 0;
        while (index < map.size() && map[index] != value) ++index;
        if (index == map.size()) map.push_back(value);
        stored.push_back(static_cast<uint8_t>(index));
      } else if (kind == 3) {
        stored.push_back(p[0]);
        if (o.bits == 16) stored.push_back(p[3]);
      } else {
        encodeColour(p, o.bits, stored);
      }
    }
  }
  Bytes b;
  b.push_back(0);
  b.push_back(kind == 1 ? 1 : 0);
  b.push_back(static_cast<uint8_t>(o.imageType));
  PutLE16(b, 0);
  PutLE16(b, kind == 1 ? static_cast<uint32_t>(map.size()) : 0);
  b.push_back(kind == 1 ? static_cast<uint8_t>(o.mapEntryBits) : 0);
  PutLE32(b, 0);
  PutLE16(b, width);
  PutLE16(b, height);
  b.push_back(static_cast<uint8_t>(o.bits));
  const uint32_t alphaBits = (kind == 2 && o.bits == 32) || (kind == 1 && o.mapEntryBits == 32) ? 8
                             : (kind == 2 && o.bits == 16)                                      ? 1
                             : (kind == 3 && o.bits == 16)                                      ? 8
                                                                                                : 0;
  b.push_back(static_cast<uint8_t>(alphaBits | (o.topOrigin ? 0x20 : 0)));
  for (uint32_t value : map) {
    uint8_t p[4];
    // Copying back the same way as above restores the four bytes in order on any byte order.
    std::memcpy(p, &value, 4);
    encodeColour(p, o.mapEntryBits, b);
  }
  if (o.imageType < 8) {
    b.insert(b.end(), stored.begin(), stored.end());
    return b;
  }
  // Run-length: runs of equal pixels as run packets, the rest as raw packets.
  const size_t count = stored.size() / pixelBytes;
  size_t i = 0;
  auto same = [&](size_t a, size_t c) {
    return std::memcmp(&stored[a * pixelBytes], &stored[c * pixelBytes], pixelBytes) == 0;
  };
  // Packets are cut from the whole stored stream, so they may run on from one row into the next.
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run > 1) {
      // The count is stored less one with the top bit set: 3 equal pixels give 0x82 and the limit
      // of 128 gives 0xFF.
      b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      b.insert(b.end(), stored.begin() + static_cast<long>(i * pixelBytes),
               stored.begin() + static_cast<long>((i + 1) * pixelBytes));
      i += run;
      continue;
    }
    size_t raw = 1;
    // A raw packet stops before a pixel that equals its successor, leaving it to start a run. For
    // A B C C it takes A and B with the count byte 1, then C follows as a run with 0x81.
    while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
      ++raw;
    b.push_back(static_cast<uint8_t>(raw - 1));
    b.insert(b.end(), stored.begin() + static_cast<long>(i * pixelBytes),
             stored.begin() + static_cast<long>((i + raw) * pixelBytes));
    i += raw;
  }
  return b;
}

}  // namespace orvix::test
