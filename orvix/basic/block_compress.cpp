/*
 * Converts between 32-bit pixels and DXT1, DXT3 and DXT5 blocks, tints pixels, and copies rows
 * between 32-bit and 24-bit layouts. The compressors share compress, which cuts the image into 4x4
 * blocks and hands each to a per-format encoder; the ReadBack functions share readBack, which does
 * the reverse. Pixels lie in memory as blue, green, red, alpha, while the encoders work on red,
 * green, blue, alpha. Tinting takes groups of four texels through vector or plain code and the
 * rest singly. A pitch is the byte distance between rows, or between rows of blocks on the
 * compressed side.
 */
#include "orvix/basic/block_compress.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codec_base.h"

namespace orvix::basic {
namespace {

// A channel of 5 or 6 bits scaled to 0..255, rounded half up.
uint32_t scaleRounded(float value, float top) {
  // The value may be a fraction, since blended palette entries are scaled here too. For 16 of 31
  // the result is 131.6, whose fraction is at least one half, so 132.
  const float scaled = value * 255.0f / top;
  const uint32_t whole = static_cast<uint32_t>(scaled);
  return scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

// Colour in the units of a 16-bit 5-6-5 value: 0 to 31 for red and blue, 0 to 63 for green. Floats
// let the palette be blended before the one rounding in workPixel.
struct Fields {
  float r, g, b;
};

// Red is the top 5 bits, green the middle 6, blue the low 5: 0xF800 gives 31, 0, 0.
Fields fieldsOf(uint32_t c) {
  return {static_cast<float>(c >> 11), static_cast<float>((c >> 5) & 0x3F),
          static_cast<float>(c & 0x1F)};
}

// Alpha is the top byte and blue the lowest, so WriteLE32 stores the pixel as blue, green, red,
// alpha.
uint32_t workPixel(uint32_t a, const Fields& f) {
  return a << 24 | scaleRounded(f.r, 31) << 16 | scaleRounded(f.g, 63) << 8 | scaleRounded(f.b, 31);
}

// Decodes the 8 colour bytes: two 5-6-5 end colours, then 32 bits of indices, two per texel with
// texel 0 in the lowest bits. The order of the ends chooses the palette where threeAllowed is set:
// a larger first gives four colours, otherwise there are three and index 3 stays 0, which is
// transparent black. DXT3 and DXT5 keep alpha elsewhere, so they pass false and get four colours
// in either order.
void readBackColours(const uint8_t* block, bool threeAllowed, uint32_t out[16]) {
  const uint32_t c0 = ReadLE16(block), c1 = ReadLE16(block + 2);
  const Fields f0 = fieldsOf(c0), f1 = fieldsOf(c1);
  uint32_t palette[4] = {workPixel(255, f0), workPixel(255, f1), 0, 0};
  if (c0 > c1 || !threeAllowed) {
    palette[2] =
        workPixel(255, {(2 * f0.r + f1.r) / 3, (2 * f0.g + f1.g) / 3, (2 * f0.b + f1.b) / 3});
    palette[3] =
        workPixel(255, {(f0.r + 2 * f1.r) / 3, (f0.g + 2 * f1.g) / 3, (f0.b + 2 * f1.b) / 3});
  } else {
    palette[2] = workPixel(255, {(f0.r + f1.r) * 0.5f, (f0.g + f1.g) * 0.5f, (f0.b + f1.b) * 0.5f});
  }
  const uint32_t indices = ReadLE32(block + 4);
  for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

template <class BlockFn>
void readBack(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
              uint32_t sourcePitch, uint32_t width, uint32_t height, uint32_t blockBytes,
              BlockFn decode) {
  // Rounds up to whole blocks, at least one: a width of 5 reads two blocks. A width or height of 0
  // is treated as 1, here and in the clipping below.
  const uint32_t across = std::max(1u, (width + 3) / 4), down = std::max(1u, (height + 3) / 4);
  for (uint32_t by = 0; by < down; ++by)
    for (uint32_t bx = 0; bx < across; ++bx) {
      uint32_t block[16];
      decode(blocks + uint64_t{by} * sourcePitch + uint64_t{bx} * blockBytes, block);
      for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 4; ++c) {
          const uint32_t x = bx * 4 + c, y = by * 4 + r;
          // Texels past the right or bottom edge are padding and must not be stored: at width 5
          // the second block gives column 4, and columns 5 to 7 are dropped.
          if (x < std::max(width, 1u) && y < std::max(height, 1u))
            WriteLE32(destination + uint64_t{y} * destinationPitch + uint64_t{x} * 4,
                      block[4 * r + c]);
        }
    }
}

// One 4x4 block of work pixels as red, green, blue, alpha.
struct Block {
  // Row by row from the top, so texel (c, r) is p[4 * r + c], the same order as the index bits.
  uint8_t p[16][4];
};

Block takeBlock(const uint8_t* pixels, uint32_t pitch, uint32_t width, uint32_t height, uint32_t bx,
                uint32_t by) {
  Block block;
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t c = 0; c < 4; ++c) {
      // A block that hangs over the edge repeats the last column or row: at width 5 the second
      // block reads column 4 four times. Neither size may be 0, as the subtraction would wrap;
      // compress returns early for that.
      const uint32_t x = std::min(bx * 4 + c, width - 1), y = std::min(by * 4 + r, height - 1);
      const uint8_t* s = pixels + uint64_t{y} * pitch + uint64_t{x} * 4;
      uint8_t* d = block.p[4 * r + c];
      // Swaps blue and red on the way in, since the encoders expect red first.
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
  return block;
}

// Cuts off the low bits without rounding: (255, 128, 8) becomes 0xF800 | 0x400 | 1, or 0xFC01.
uint32_t to565(const uint8_t* c) { return (c[0] & 0xF8u) << 8 | (c[1] & 0xFCu) << 3 | c[2] >> 3; }

// Squared distance over red, green and blue; alpha is left out. Its largest value is 3 * 255 * 255
// = 195075, so the sum cannot overflow.
uint32_t distance(const uint8_t* a, const uint8_t* b) {
  uint32_t sum = 0;
  for (int i = 0; i < 3; ++i) {
    const int d = int{a[i]} - int{b[i]};
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

uint32_t fourColourIndices(const Block& block, const uint8_t* c0, const uint8_t* c1) {
  // The ends are compared as they will be after storage in 5 or 6 bits, with the top bits repeated
  // below. A red of 200 keeps 200 and gains 200 >> 5 = 6, so it counts as 206.
  auto rep5 = [](uint32_t v) { return (v & 0xF8) | v >> 5; };
  auto rep6 = [](uint32_t v) { return (v & 0xFC) | v >> 6; };
  uint8_t palette[4][3];
  const uint8_t* ends[2] = {c0, c1};
  for (int e = 0; e < 2; ++e) {
    palette[e][0] = static_cast<uint8_t>(rep5(ends[e][0]));
    palette[e][1] = static_cast<uint8_t>(rep6(ends[e][1]));
    palette[e][2] = static_cast<uint8_t>(rep5(ends[e][2]));
  }
  for (int i = 0; i < 3; ++i) {
    // Entries 2 and 3 lie one third and two thirds of the way from c0 to c1, the order that the
    // four-colour palette in readBackColours uses.
    palette[2][i] = static_cast<uint8_t>((2 * palette[0][i] + palette[1][i]) / 3);
    palette[3][i] = static_cast<uint8_t>((palette[0][i] + 2 * palette[1][i]) / 3);
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t best = 0, bestDistance = distance(block.p[i], palette[0]);
    for (uint32_t k = 1; k < 4; ++k) {
      const uint32_t d = distance(block.p[i], palette[k]);
      // A tie keeps the lower index. When both ends are the same 5-6-5 colour, all four entries
      // are equal and every index is 0, so the block still decodes correctly where equal ends
      // select the three-colour palette.
      if (d < bestDistance) {
        best = k;
        bestDistance = d;
      }
    }
    indices |= best << (2 * i);
  }
  return indices;
}

void writeColourBlock(uint8_t* out, uint32_t c0, uint32_t c1, uint32_t indices) {
  WriteLE16(out, c0);
  WriteLE16(out + 2, c1);
  WriteLE32(out + 4, indices);
}

// Takes the texels with the largest and smallest 5-6-5 value as end colours. If each alpha is 128
// or more, the larger end goes first, which selects the four-colour palette; otherwise the smaller
// goes first, which selects three colours and keeps index 3 for transparent texels. Swapping the
// ends without redoing the indices would change the meaning of the block.
void compressDxt1Block(const Block& block, uint8_t* out) {
  int hi = 0, lo = 0;
  bool opaque = block.p[0][3] >= 128;
  for (int i = 1; i < 16; ++i) {
    const uint32_t v = to565(block.p[i]);
    if (v > to565(block.p[hi]))
      hi = i;
    else if (v < to565(block.p[lo]))
      lo = i;
    opaque = opaque && block.p[i][3] >= 128;
  }
  if (opaque) {
    writeColourBlock(out, to565(block.p[hi]), to565(block.p[lo]),
                     fourColourIndices(block, block.p[hi], block.p[lo]));
    return;
  }
  uint8_t palette[3][3];
  for (int c = 0; c < 3; ++c) {
    // The order here must match the stored ends: 0 is the smaller, 1 the larger, 2 their mean.
    // Unlike fourColourIndices, this compares with the full 8-bit ends.
    palette[0][c] = block.p[lo][c];
    palette[1][c] = block.p[hi][c];
    palette[2][c] = static_cast<uint8_t>((block.p[lo][c] + block.p[hi][c]) >> 1);
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    // A texel with alpha under 128 keeps index 3 and its colour is lost, since that entry decodes
    // to 0.
    uint32_t best = 3;
    if (block.p[i][3] >= 128) {
      best = 0;
      uint32_t bestDistance = distance(block.p[i], palette[0]);
      for (uint32_t k = 1; k < 3; ++k) {
        const uint32_t d = distance(block.p[i], palette[k]);
        if (d < bestDistance) {
          best = k;
          bestDistance = d;
        }
      }
    }
    indices |= best << (2 * i);
  }
  writeColourBlock(out, to565(block.p[lo]), to565(block.p[hi]), indices);
}

// Writes 8 bytes of alpha, then 8 of colour. Each row of four texels makes one 16-bit word of
// 4-bit alphas, the leftmost in the low bits; an alpha of 200 is kept as 200 >> 4 = 12.
void compressDxt3Block(const Block& block, uint8_t* out) {
  for (int r = 0; r < 4; ++r) {
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c)
      word |= static_cast<uint32_t>(block.p[4 * r + c][3] >> 4) << (4 * c);
    WriteLE16(out + 2 * r, word);
  }
  int first = 0, second = 1;
  // Below any distance, so the first pair is taken even when all texels are alike. The loops then
  // try each pair and keep the two colours farthest apart.
  int64_t best = -1;
  for (int i = 0; i < 16; ++i)
    for (int j = i + 1; j < 16; ++j) {
      const int64_t d = distance(block.p[i], block.p[j]);
      if (d > best) {
        best = d;
        first = i;
        second = j;
      }
    }
  // The larger value goes first, as in the four-colour blocks of compressDxt1Block. The swap comes
  // before the indices are worked out, because they depend on which end is which.
  if (to565(block.p[second]) > to565(block.p[first])) std::swap(first, second);
  writeColourBlock(out + 8, to565(block.p[first]), to565(block.p[second]),
                   fourColourIndices(block, block.p[first], block.p[second]));
}

// The ends are the corners of the box around the block's values, channel by channel, so they need
// not be the colour of a real texel. Alpha takes the first 8 bytes and colour the last 8.
void compressDxt5Block(const Block& block, uint8_t* out) {
  uint8_t lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
  for (const auto& p : block.p)
    for (int c = 0; c < 4; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  for (int c = 0; c < 4; ++c) {
    // Pulls both ends in by a sixteenth of the range: 0 and 160 become 10 and 150. A range under
    // 16 is not moved, so a block of one alpha, such as 255, keeps it exactly.
    const uint32_t inset = static_cast<uint32_t>(hi[c] - lo[c]) >> 4;
    lo[c] = static_cast<uint8_t>(std::min(255u, lo[c] + inset));
    hi[c] = static_cast<uint8_t>(hi[c] > inset ? hi[c] - inset : 0);
  }
  const uint32_t a0 = hi[3], a1 = lo[3];
  uint32_t alphas[8] = {a0, a1};
  // a0 is at least a1 here, so a true range selects the eight-value palette, with six steps
  // between the ends. If the two are equal, all entries match, index 0 wins everywhere and the
  // other palette form is harmless.
  for (uint32_t i = 1; i <= 6; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    // One more than the largest possible difference, so the first entry is accepted at once.
    uint32_t best = 0, bestDifference = 256;
    for (uint32_t k = 0; k < 8; ++k) {
      const int d = int{block.p[i][3]} - static_cast<int>(alphas[k]);
      const uint32_t difference = static_cast<uint32_t>(d < 0 ? -d : d);
      if (difference < bestDifference) {
        best = k;
        bestDifference = difference;
      }
    }
    // Three bits per texel, texel 0 lowest, make 48 bits, which the loop below stores as six
    // bytes, low byte first.
    bits |= uint64_t{best} << (3 * i);
  }
  out[0] = static_cast<uint8_t>(a0);
  out[1] = static_cast<uint8_t>(a1);
  for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
  writeColourBlock(out + 8, to565(hi), to565(lo), fourColourIndices(block, hi, lo));
}

template <class BlockFn>
void compress(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
              uint32_t sourcePitch, uint32_t width, uint32_t height, uint32_t blockBytes,
              BlockFn encode) {
  // Needed before the size arithmetic: width - 1 would wrap at 0, here and in takeBlock.
  if (width == 0 || height == 0) return;
  // Rounds up without the overflow that adding 3 could cause: width 5 gives (4 / 4) + 1 = 2
  // blocks.
  const uint32_t across = (width - 1) / 4 + 1, down = (height - 1) / 4 + 1;
  for (uint32_t by = 0; by < down; ++by)
    for (uint32_t bx = 0; bx < across; ++bx)
      encode(takeBlock(pixels, sourcePitch, width, height, bx, by),
             destination + uint64_t{by} * destinationPitch + uint64_t{bx} * blockBytes);
}

}  // namespace

// Builds the eight alphas a DXT5 index can name. With a0 above a1, six steps lie between them: 255
// and 0 give (6 * 255 + 3) / 7 = 219 as entry 2. Otherwise there are four steps, and entries 6 and
// 7 are fixed at 0 and 255: 0 and 255 give (255 + 2) / 5 = 51 as entry 2. The added 3 and 2 round
// to nearest.
void Dxt5AlphaPalette(uint32_t a0, uint32_t a1, uint32_t alphas[8]) {
  alphas[0] = a0;
  alphas[1] = a1;
  if (a0 > a1) {
    for (uint32_t i = 1; i <= 6; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (uint32_t i = 1; i <= 4; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
  }
}

// DXT1 blocks have 8 bytes and no separate alpha, so the three-colour palette with its transparent
// entry is allowed.
void ReadBackDXT1(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height) {
  readBack(destination, destinationPitch, blocks, sourcePitch, width, height, 8,
           [](const uint8_t* b, uint32_t* out) { readBackColours(b, true, out); });
}

void ReadBackDXT3(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height) {
  readBack(destination, destinationPitch, blocks, sourcePitch, width, height, 16,
           [](const uint8_t* b, uint32_t* out) {
             readBackColours(b + 8, false, out);
             for (int i = 0; i < 16; ++i) {
               // Picks the row's 16-bit word, then the texel's 4 bits, and moves them to the top
               // of the byte: 12 becomes 192 and 15 becomes 240.
               const uint32_t alpha = ((ReadLE16(b + 2 * (i / 4)) >> (4 * (i % 4))) & 0xF) << 4;
               out[i] = (out[i] & 0x00FFFFFF) | alpha << 24;
             }
           });
}

void ReadBackDXT5(uint8_t* destination, uint32_t destinationPitch, const uint8_t* blocks,
                  uint32_t sourcePitch, uint32_t width, uint32_t height) {
  readBack(destination, destinationPitch, blocks, sourcePitch, width, height, 16,
           [](const uint8_t* b, uint32_t* out) {
             readBackColours(b + 8, false, out);
             uint32_t alphas[8];
             Dxt5AlphaPalette(b[0], b[1], alphas);
             uint64_t bits = 0;
             // Starting at the last byte leaves b[2] lowest, which undoes the byte order
             // compressDxt5Block writes; texel i is then at bit 3 * i.
             for (int i = 5; i >= 0; --i) bits = bits << 8 | b[2 + i];
             for (int i = 0; i < 16; ++i)
               out[i] = (out[i] & 0x00FFFFFF) | alphas[(bits >> (3 * i)) & 7] << 24;
           });
}

uint32_t CompressDXT1(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height) {
  compress(destination, destinationPitch, pixels, sourcePitch, width, height, 8, compressDxt1Block);
  // Half a byte per pixel: 8 by 8 gives 32, its four blocks of 8 bytes. The pitch has no part in
  // the count.
  return width * height / 2;
}

uint32_t CompressDXT3(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height) {
  compress(destination, destinationPitch, pixels, sourcePitch, width, height, 16,
           compressDxt3Block);
  // One byte per pixel, since a 16-byte block covers 16 texels.
  return width * height;
}

uint32_t CompressDXT5(uint8_t* destination, uint32_t destinationPitch, const uint8_t* pixels,
                      uint32_t sourcePitch, uint32_t width, uint32_t height) {
  compress(destination, destinationPitch, pixels, sourcePitch, width, height, 16,
           compressDxt5Block);
  return width * height;
}

namespace {

// One texel of mode 1 as the rule computes it.
inline void maskTexel(uint8_t* p, const uint8_t* from, const float bgr[3]) {
  // The texel's own alpha says how far the tint applies. With a value of 200, tint 0.5 and alpha
  // 255 the factor is 127.5 + 1 = 128.5, and 25700 >> 8 gives 100; with alpha 0 the factor is 256
  // and the value is unchanged. The result's alpha is set to 255.
  const float a = from[3];
  int32_t result[3];
  int32_t excess = 0;
  for (int c = 0; c < 3; ++c) {
    result[c] = static_cast<int32_t>(static_cast<float>(from[c]) * (bgr[c] * a + 256.0f - a)) >> 8;
    if (result[c] > 256) excess += result[c] - 256;
  }
  for (int c = 0; c < 3; ++c) {
    // What runs over 256 is shared out, so an overbright channel also lightens the others: 300,
    // 100, 100 has an excess of 44, adds 14 to each and ends as 255, 114, 114.
    if (excess != 0) result[c] += excess / 3;
    p[c] = static_cast<uint8_t>(std::min(result[c], 255));
  }
  p[3] = 255;
}

// One texel of mode 0.
inline void multiplyTexel(uint8_t* p, const uint8_t* from, const float bgr[3], float alpha,
                          bool brighter) {
  float result[4];
  for (int c = 0; c < 3; ++c) result[c] = static_cast<float>(from[c]) * bgr[c];
  result[3] = static_cast<float>(from[3]) * alpha;
  // The limit applies to the sum of the three colours, not to one channel. A grey of 100 with tint
  // 1.5 gives 150 each and a sum of 450, so 65 is added to each, giving 215.
  const float sum = result[0] + result[1] + result[2];
  if (brighter && sum > 255.0f)
    for (int c = 0; c < 3; ++c) result[c] += (sum - 255.0f) / 3.0f;
  for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::min(result[c], 255.0f));
}

// Four texels at a time where no result can exceed its channel (no tint
// component above 1): the same operations, laid out for vector units.
constexpr uint32_t kBlock = 4;

#if defined(__SSE2__)

// Texel n (0 to 3) of the 16 bytes as four floats.
template <int N>
inline __m128 texelFloats(__m128i bytes) {
  // Pairing bytes with zero widens them without a sign, first to 16 bits and then to 32. N / 2
  // picks the half of the register and N % 2 the texel in it.
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = N < 2 ? _mm_unpacklo_epi8(bytes, zero) : _mm_unpackhi_epi8(bytes, zero);
  return _mm_cvtepi32_ps(N % 2 == 0 ? _mm_unpacklo_epi16(words, zero)
                                    : _mm_unpackhi_epi16(words, zero));
}

// Whole numbers of 0 to 255, a texel a register, back to 16 bytes.
inline __m128i packTexels(__m128i a, __m128i b, __m128i c, __m128i d) {
  // These packs saturate, which changes nothing for 0 to 255, and they keep the order a, b, c, d.
  return _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

// Mode 0 of four texels.
struct MultiplyBlock {
  // One texel's four factors are enough, because the sixteen passed in repeat every four. The
  // conversion cuts off the fraction, as the cast in multiplyTexel does, and the minimum before it
  // keeps a large alpha factor from passing 255.
  __m128 factor, top;
  explicit MultiplyBlock(const float (&factors)[16])
      : factor(_mm_loadu_ps(factors)), top(_mm_set1_ps(255.0f)) {}
  __m128i texel(__m128 t) const { return _mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(t, factor), top)); }
  __m128i operator()(__m128i bytes) const {
    return packTexels(texel(texelFloats<0>(bytes)), texel(texelFloats<1>(bytes)),
                      texel(texelFloats<2>(bytes)), texel(texelFloats<3>(bytes)));
  }
};

// Mode 1 of four texels.
struct MaskBlock {
  // Follows maskTexel without its overflow step. With no tint above 1 the factor is at most 256,
  // so 255 * 256 >> 8 is still 255 and there is nothing to share out or cap.
  __m128 colour, whole;
  __m128i opaque;
  explicit MaskBlock(const float (&bgr)[16])
      : colour(_mm_loadu_ps(bgr)),
        whole(_mm_set1_ps(256.0f)),
        opaque(_mm_set1_epi32(static_cast<int32_t>(0xFF000000u))) {}
  __m128i texel(__m128 t) const {
    // Copies the texel's alpha into all four lanes, so each channel is weighted by it.
    const __m128 a = _mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 factor = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(colour, a), whole), a);
    return _mm_srai_epi32(_mm_cvttps_epi32(_mm_mul_ps(t, factor)), 8);
  }
  __m128i operator()(__m128i bytes) const {
    const __m128i packed = packTexels(texel(texelFloats<0>(bytes)), texel(texelFloats<1>(bytes)),
                                      texel(texelFloats<2>(bytes)), texel(texelFloats<3>(bytes)));
    // Sets the fourth byte of each texel to 255, which also covers whatever the multiplication
    // left in the alpha lane.
    return _mm_or_si128(packed, opaque);
  }
};

// A row of blocks, each block read before the one before it is written.
template <class Block>
void blockRow(uint8_t* p, const uint8_t* from, uint32_t blocks, const Block& block) {
  // Block is the template parameter here, one of the two callables above, not the 4x4 struct. The
  // first load below needs at least one block.
  if (blocks == 0) return;
  __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  // Stops one short: the load inside is for the following block, so nothing past the last one is
  // read, and that one is stored after the loop.
  for (uint32_t b = 0; b + 1 < blocks; ++b, p += 16, from += 16) {
    const __m128i bytes = next;
    next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block(bytes));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block(next));
}

void multiplyBlocks(uint8_t* p, const uint8_t* from, uint32_t blocks, const float (&factors)[16]) {
  blockRow(p, from, blocks, MultiplyBlock(factors));
}

void maskBlocks(uint8_t* p, const uint8_t* from, uint32_t blocks, const float (&bgr)[16]) {
  blockRow(p, from, blocks, MaskBlock(bgr));
}

#else

void multiplyBlock(uint8_t* p, const uint8_t* from, const float (&factors)[16]) {
  float result[16];
  // All sixteen products are ready before the first byte is written, so p and from may be the same
  // address.
  for (int i = 0; i < 16; ++i) result[i] = static_cast<float>(from[i]) * factors[i];
  for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(std::min(result[i], 255.0f));
}

void maskBlock(uint8_t* p, const uint8_t* from, const float (&bgr)[16]) {
  float factor[16];
  for (int px = 0; px < 4; ++px) {
    const float a = from[px * 4 + 3];
    // The factors are worked out before any texel is written. The one for alpha is computed too,
    // but the last loop stores 255 there instead.
    for (int c = 0; c < 4; ++c) factor[px * 4 + c] = bgr[c] * a + 256.0f - a;
  }
  int32_t result[16];
  for (int i = 0; i < 16; ++i)
    result[i] = static_cast<int32_t>(static_cast<float>(from[i]) * factor[i]) >> 8;
  for (int i = 0; i < 16; ++i) p[i] = (i & 3) == 3 ? 255 : static_cast<uint8_t>(result[i]);
}

void multiplyBlocks(uint8_t* p, const uint8_t* from, uint32_t blocks, const float (&factors)[16]) {
  for (uint32_t b = 0; b < blocks; ++b, p += 16, from += 16) multiplyBlock(p, from, factors);
}

void maskBlocks(uint8_t* p, const uint8_t* from, uint32_t blocks, const float (&bgr)[16]) {
  for (uint32_t b = 0; b < blocks; ++b, p += 16, from += 16) maskBlock(p, from, bgr);
}

#endif

}  // namespace

// Tints each row in groups of four texels and finishes the remainder one by one. Mode 1 weights
// the tint by the texel's alpha and ignores colour[3]; any other mode multiplies all four
// channels. Source and destination may be the same rows.
void ModulateColorRows(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                       uint32_t sourcePitch, uint32_t width, uint32_t height, const float colour[4],
                       int32_t mode) {
  // colour comes as red, green, blue, alpha, but the texels start with blue.
  const float bgr[3] = {colour[2], colour[1], colour[0]};
  const bool brighter = colour[0] > 1.0f || colour[1] > 1.0f || colour[2] > 1.0f;
  float factors[16];
  for (int i = 0; i < 16; ++i) factors[i] = (i & 3) == 3 ? colour[3] : bgr[i & 3];
  // A tint above 1 can overflow and needs the sharing found only in the single-texel functions, so
  // no groups are used then. Otherwise a width of 10 gives two groups and two single texels.
  const uint32_t blocks = brighter ? 0 : width / kBlock;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = source + uint64_t{y} * sourcePitch;
    uint8_t* p = destination + uint64_t{y} * destinationPitch;
    if (mode == 1)
      maskBlocks(p, from, blocks, factors);
    else
      multiplyBlocks(p, from, blocks, factors);
    p += blocks * 16;
    from += blocks * 16;
    for (uint32_t x = blocks * kBlock; x < width; ++x, p += 4, from += 4) {
      if (mode == 1)
        maskTexel(p, from, bgr);
      else
        multiplyTexel(p, from, bgr, colour[3], brighter);
    }
  }
}

void ModulateColor(uint8_t* pixels, uint32_t width, uint32_t height, const float colour[4],
                   int32_t mode) {
  // Source and destination are the same buffer, with rows that follow each other without a gap.
  ModulateColorRows(pixels, width * 4, pixels, width * 4, width, height, colour, mode);
}

void CopyRows32(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                uint32_t sourcePitch, uint32_t width, uint32_t height) {
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* to = destination + uint64_t{y} * destinationPitch;
    const uint8_t* from = source + uint64_t{y} * sourcePitch;
    uint64_t n = uint64_t{width} * 4, i = 0;
#if defined(__SSE2__)
    // A width of 20 is 80 bytes: one step of 64, then 16 left for memcpy. Without SSE2, i stays 0
    // and memcpy copies the whole row. Bytes between the row's end and the pitch are not touched.
    for (; i + 64 <= n; i += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
#endif
    std::memcpy(to + i, from + i, n - i);
  }
}

uint32_t CopyRows32Counted(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                           uint32_t sourcePitch, uint32_t width, uint32_t height) {
  CopyRows32(destination, destinationPitch, source, sourcePitch, width, height);
  // Counts pixel bytes, not the gaps that the pitches leave between rows.
  return width * height * 4;
}

// Keeps the first three bytes of each pixel and drops the fourth. The 3-byte copy never writes
// past the last pixel of a row.
void CopyRows32To24(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                    uint32_t sourcePitch, uint32_t width, uint32_t height) {
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      std::memcpy(destination + uint64_t{y} * destinationPitch + uint64_t{x} * 3,
                  source + uint64_t{y} * sourcePitch + uint64_t{x} * 4, 3);
}

// The fourth byte of each destination pixel is not written, so it keeps its former value. The
// count returned is that of the 24-bit side: 10 by 2 pixels give 60.
uint32_t CopyRows24To32(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source,
                        uint32_t sourcePitch, uint32_t width, uint32_t height) {
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      std::memcpy(destination + uint64_t{y} * destinationPitch + uint64_t{x} * 4,
                  source + uint64_t{y} * sourcePitch + uint64_t{x} * 3, 3);
  return width * height * 3;
}

}  // namespace orvix::basic
