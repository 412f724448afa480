// The scrambling tables and steps. The tables come from a small generator
// run by the compiler over a fixed seed, so the client and the stand-in that
// link this file always agree.
#include "client/game/net/scrambler.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cvgame::net {
namespace {

constexpr uint32_t kSeed = 0x6F72C15Au;

struct Tables {
  std::array<uint8_t, 256> substitution{};
  std::array<uint8_t, 256> inverse{};
  // 1024 entries, then the first 32 again, so that 32 entries from any
  // start read without wrapping.
  std::array<uint8_t, 1024 + 32> xors{};
};

constexpr uint32_t nextState(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

constexpr Tables makeTables() {
  Tables tables;
  uint32_t state = kSeed;
  for (int i = 0; i < 256; ++i) tables.substitution[i] = static_cast<uint8_t>(i);
  for (int i = 255; i > 0; --i) {  // Fisher-Yates shuffle: a permutation
    const uint32_t j = nextState(state) % static_cast<uint32_t>(i + 1);
    const uint8_t swap = tables.substitution[i];
    tables.substitution[i] = tables.substitution[j];
    tables.substitution[j] = swap;
  }
  for (int i = 0; i < 256; ++i) tables.inverse[tables.substitution[i]] = static_cast<uint8_t>(i);
  for (int i = 0; i < 1024; ++i) tables.xors[i] = static_cast<uint8_t>(nextState(state) >> 11);
  for (int i = 0; i < 32; ++i) tables.xors[1024 + i] = tables.xors[i];
  return tables;
}

constexpr Tables kTables = makeTables();

struct Key {
  uint32_t start;
  uint8_t chain;
  uint32_t value;
  uint8_t counter;
};

Key keyFor(uint16_t header, uint32_t counter, uint32_t value) {
  if (!headerKeyed(header)) counter = value = 0;
  const uint32_t mixed = header * 0x9E3779B1u ^ counter * 0x85EBCA77u ^ value;
  return Key{(mixed ^ (mixed >> 16)) & 1023u, static_cast<uint8_t>(header >> 8 ^ value), value,
             static_cast<uint8_t>(counter)};
}

inline uint8_t keyByte(const Key& key, uint32_t i, uint8_t chain) {
  return kTables.xors[(key.start + i) & 1023u] ^ chain ^ key.counter ^
         static_cast<uint8_t>(key.value >> ((i & 3u) * 8));
}

// The n bytes (0 to 7) at data as the low lanes of a word, and back; in
// fixed-size pieces, which compile to plain moves.
uint64_t loadTail(const uint8_t* data, uint32_t n) {
  uint64_t word = 0;
  uint32_t shift = 0;
  if ((n & 4) != 0) {
    uint32_t piece;
    std::memcpy(&piece, data, 4);
    word = piece;
    data += 4;
    shift = 32;
  }
  if ((n & 2) != 0) {
    uint16_t piece;
    std::memcpy(&piece, data, 2);
    word |= static_cast<uint64_t>(piece) << shift;
    data += 2;
    shift += 16;
  }
  if ((n & 1) != 0) word |= static_cast<uint64_t>(*data) << shift;
  return word;
}

void storeTail(uint8_t* data, uint64_t word, uint32_t n) {
  if ((n & 4) != 0) {
    const auto piece = static_cast<uint32_t>(word);
    std::memcpy(data, &piece, 4);
    data += 4;
    word >>= 32;
  }
  if ((n & 2) != 0) {
    const auto piece = static_cast<uint16_t>(word);
    std::memcpy(data, &piece, 2);
    data += 2;
    word >>= 16;
  }
  if ((n & 1) != 0) *data = static_cast<uint8_t>(word);
}

}  // namespace

uint16_t frameHeader(uint32_t drawn) {
  uint16_t header = static_cast<uint16_t>(drawn);
  if (header == 0) header = 1;
  if (!headerKeyed(header)) header |= (header & 1) != 0 ? 0x2000 : 0x200;
  return header;
}

void scramble(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter, uint32_t value) {
  const Key key = keyFor(header, counter, value);
  uint8_t chain = key.chain;
  for (uint32_t i = 0; i < size; ++i) {
    data[i] = kTables.substitution[data[i] ^ keyByte(key, i, chain)];
    chain = data[i];
  }
}

// Each descrambled byte depends only on scrambled bytes (its own and the
// one before it), so eight are taken at a time: the key bytes of a word
// are the table's eight entries from the word's start, the counter's byte
// in every lane and the value's four bytes twice (the words start at
// multiples of 8, so lane j takes value byte j & 3); the chain is the
// scrambled word shifted up one byte under the previous word's last byte.
// The last bytes, fewer than eight, go through the same step as the low
// lanes of a word whose other lanes are thrown away.
void descrambleWords(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter,
                     uint32_t value) {
  static_assert(std::endian::native == std::endian::little, "lanes are read little-endian");
  const Key key = keyFor(header, counter, value);
  const uint64_t counterLanes = key.counter * 0x0101010101010101ull;
  const uint64_t valueLanes = key.value | static_cast<uint64_t>(key.value) << 32;
  uint8_t chain = key.chain;
  auto step = [&](uint64_t scrambled, uint32_t i) {
    // The substitution goes byte by byte through arrays, which compilers
    // turn into eight plain loads; a shift by a lane count would not be.
    uint8_t bytes[8], substituted[8];
    std::memcpy(bytes, &scrambled, 8);
#pragma GCC unroll 8
    for (int lane = 0; lane < 8; ++lane) substituted[lane] = kTables.inverse[bytes[lane]];
    uint64_t plain, xors;
    std::memcpy(&plain, substituted, 8);
    std::memcpy(&xors, kTables.xors.data() + ((key.start + i) & 1023u), 8);
    plain ^= xors ^ counterLanes ^ valueLanes ^ (scrambled << 8 | chain);
    chain = static_cast<uint8_t>(scrambled >> 56);
    return plain;
  };
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t scrambled;
    std::memcpy(&scrambled, data + i, 8);
    const uint64_t plain = step(scrambled, i);
    std::memcpy(data + i, &plain, 8);
  }
  if (i < size) storeTail(data + i, step(loadTail(data + i, size - i), i), size - i);
}

#if defined(__x86_64__)
namespace {

// The same step 32 bytes at a time in AVX2 registers. The inverse
// substitution is sixteen 16-entry lookups, one per high nibble: the index
// less 16 times the nibble's number is below 16 only for the bytes of that
// nibble, and adding 0x70 with saturation sets bit 7 of every other index,
// for which the lookup gives 0. The chain is the scrambled bytes moved up
// one lane, the previous block's last byte in lane 0. The words start at
// multiples of 32, so lane j takes value byte j & 3 as in the word step.
__attribute__((target("avx2"))) inline __m256i wideStep(__m256i scrambled, uint32_t i,
                                                        const Key& key, uint32_t& chain) {
  const __m256i sixteen = _mm256_set1_epi8(16);
  const __m256i selectBias = _mm256_set1_epi8(0x70);
  __m256i index = scrambled;
  __m256i plain = _mm256_setzero_si256();
  for (int nibble = 0; nibble < 16; ++nibble) {
    const __m256i table = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables.inverse.data() + 16 * nibble)));
    plain = _mm256_or_si256(plain, _mm256_shuffle_epi8(table, _mm256_adds_epu8(index, selectBias)));
    index = _mm256_sub_epi8(index, sixteen);
  }
  const __m256i xors = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kTables.xors.data() + ((key.start + i) & 1023u)));
  const __m256i keyLanes = _mm256_xor_si256(_mm256_set1_epi8(static_cast<char>(key.counter)),
                                            _mm256_set1_epi32(static_cast<int>(key.value)));
  const __m256i previous = _mm256_or_si256(
      _mm256_alignr_epi8(scrambled, _mm256_permute2x128_si256(scrambled, scrambled, 0x08), 15),
      _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(chain))));
  chain = static_cast<uint8_t>(_mm256_extract_epi8(scrambled, 31));
  return _mm256_xor_si256(_mm256_xor_si256(plain, xors), _mm256_xor_si256(keyLanes, previous));
}

// Moves n bytes (0 to 31) in fixed-size pieces, which compile to plain
// moves where a call would cost more than the step.
inline void movePieces(uint8_t* to, const uint8_t* from, uint32_t n) {
  auto piece = [&]<uint32_t kSize>() {
    if ((n & kSize) == 0) return;
    std::memcpy(to, from, kSize);
    to += kSize;
    from += kSize;
  };
  piece.operator()<16>();
  piece.operator()<8>();
  piece.operator()<4>();
  piece.operator()<2>();
  piece.operator()<1>();
}

__attribute__((target("avx2"))) void descrambleWideSteps(uint8_t* data, uint32_t size,
                                                         const Key& key) {
  uint32_t chain = key.chain;
  uint32_t i = 0;
  for (; i + 32 <= size; i += 32) {
    auto* at = reinterpret_cast<__m256i*>(data + i);
    _mm256_storeu_si256(at, wideStep(_mm256_loadu_si256(at), i, key, chain));
  }
  if (i < size) {
    // The last bytes as the low lanes of a block whose other lanes are
    // thrown away.
    alignas(32) uint8_t block[32] = {};
    movePieces(block, data + i, size - i);
    auto* at = reinterpret_cast<__m256i*>(block);
    _mm256_store_si256(at, wideStep(_mm256_load_si256(at), i, key, chain));
    movePieces(data + i, block, size - i);
  }
}

// Until this is set (a descrambling during another file's start-up) the
// word step serves.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

bool descrambleWide(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter,
                    uint32_t value) {
  if (!kHasAvx2) return false;
  descrambleWideSteps(data, size, keyFor(header, counter, value));
  return true;
}
#else
bool descrambleWide(uint8_t*, uint32_t, uint16_t, uint32_t, uint32_t) { return false; }
#endif

void descramble(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter, uint32_t value) {
  // Below a block the word step is as quick.
  if (size >= 16 && descrambleWide(data, size, header, counter, value)) return;
  descrambleWords(data, size, header, counter, value);
}

const uint8_t* substitutionTable() { return kTables.substitution.data(); }
const uint8_t* inverseSubstitutionTable() { return kTables.inverse.data(); }
const uint8_t* xorTable() { return kTables.xors.data(); }

}  // namespace cvgame::net
