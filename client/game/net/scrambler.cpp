// The scrambling tables and steps. The tables come from a small generator
// run by the compiler over a fixed seed, so the client and the stand-in that
// link this file always agree.
#include "client/game/net/scrambler.h"

#include <array>
#include <bit>
#include <cstring>

namespace cvgame::net {
namespace {

constexpr uint32_t kSeed = 0x6F72C15Au;

struct Tables {
  std::array<uint8_t, 256> substitution{};
  std::array<uint8_t, 256> inverse{};
  // 1024 entries, then the first 8 again, so that eight entries from any
  // start read without wrapping.
  std::array<uint8_t, 1024 + 8> xors{};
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
  for (int i = 0; i < 8; ++i) tables.xors[1024 + i] = tables.xors[i];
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
void descramble(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter, uint32_t value) {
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

const uint8_t* substitutionTable() { return kTables.substitution.data(); }
const uint8_t* inverseSubstitutionTable() { return kTables.inverse.data(); }
const uint8_t* xorTable() { return kTables.xors.data(); }

}  // namespace cvgame::net
