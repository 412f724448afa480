#pragma once
// The scrambling of frames between the client and the game servers. A
// frame is a 16-bit frame header and the message after it; the message
// bytes are scrambled in place with a byte-substitution table and a
// 1024-entry XOR table, keyed by the frame header and, when the header has
// bit 13 or bit 9 set, by the connection's counter and value. It hides
// nothing from an attacker who reads this code: it keeps casual captures
// unreadable and nothing more.
#include <cstdint>

#include "orvix/netio/net_tcp.h"

namespace cvgame::net {

constexpr uint16_t kKeyedBits = 0x2000 | 0x200;

// The frame header made from a drawn number (0 to 65534): 0 becomes 1;
// with neither bit 13 nor bit 9 set, an odd value gets bit 13 and an even
// one bit 9.
uint16_t frameHeader(uint32_t drawn);
inline bool headerKeyed(uint16_t header) { return (header & kKeyedBits) != 0; }

// Scrambles or descrambles size bytes in place. An unkeyed header uses
// counter 0 and value 0.
void scramble(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter, uint32_t value);
void descramble(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter, uint32_t value);
// The two ways descramble takes, with the same bytes out: eight bytes at a
// time, and 32 at a time on processors with AVX2 (false, and nothing done,
// on one without).
void descrambleWords(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter,
                     uint32_t value);
bool descrambleWide(uint8_t* data, uint32_t size, uint16_t header, uint32_t counter,
                    uint32_t value);

// The tables, made from a fixed seed when the program is compiled.
const uint8_t* substitutionTable();
const uint8_t* inverseSubstitutionTable();
const uint8_t* xorTable();  // 1024 entries

// The four scrambling words of a connection record, by name.
inline uint32_t& sendCounter(orvix::netio::NetInfo& info) { return info.ownerWords[0]; }
inline uint32_t& receiveCounter(orvix::netio::NetInfo& info) { return info.ownerWords[1]; }
inline uint32_t& sendValue(orvix::netio::NetInfo& info) { return info.ownerWords[2]; }
inline uint32_t& receiveValue(orvix::netio::NetInfo& info) { return info.ownerWords[3]; }

}  // namespace cvgame::net
