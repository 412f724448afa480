// The checks on what a host program or an embedded game window sends: an
// accepted message encodes back to the words it came in (reserved words
// aside), and a cursor block is accepted exactly when it is one block of
// the right type with its hot spot inside the image, and then writes back
// byte for byte.
//
// Input: byte 0 bit 0 picks a cursor block (1) or a message (0), bit 1 the
// receiver (host or game); byte 1 picks the type (0, 1, 2: the protocol's
// atoms; others: a foreign atom); byte 2 is the format; the rest are the
// message's five little-endian words or the property's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host_protocol.h"

namespace pw = platform::window;

namespace {

constexpr pw::HostAtoms kAtoms{400, 401, 402, 6};

unsigned long pickType(uint8_t selector) {
  switch (selector) {
    case 0: return kAtoms.windowMessage;
    case 1: return kAtoms.hostCommand;
    case 2: return kAtoms.cardinal;
    default: return 1000u + selector;
  }
}

void checkMessage(pw::HostReceiver receiver, unsigned long type, int format, const uint8_t* data,
                  size_t size) {
  pw::HostWire wire;
  wire.type = type;
  wire.format = format;
  for (size_t i = 0; i < 20 && i < size; ++i)
    wire.words[i / 4] |= uint32_t{data[i]} << (8 * (i % 4));
  pw::HostMessage message;
  std::string refusal;
  const pw::HostDecode result = pw::decodeHostMessage(kAtoms, receiver, wire, &message, &refusal);
  const bool ours = type == kAtoms.windowMessage || type == kAtoms.hostCommand;
  if ((result == pw::HostDecode::NotOurs) == ours) std::abort();
  if (result == pw::HostDecode::Refused && refusal.empty()) std::abort();
  if (result != pw::HostDecode::Accepted) return;
  if (format != 32) std::abort();
  pw::HostWire back = pw::encodeHostMessage(kAtoms, message);
  // Reserved words are not carried.
  wire.words[4] = 0;
  if (type == kAtoms.hostCommand && message.number != pw::kHostCursorImage) wire.words[3] = 0;
  if (back.type != wire.type || std::memcmp(back.words, wire.words, sizeof wire.words) != 0)
    std::abort();
  pw::HostMessage again;
  if (pw::decodeHostMessage(kAtoms, receiver, back, &again, &refusal) != pw::HostDecode::Accepted)
    std::abort();
}

void checkCursor(unsigned long type, int format, const uint8_t* data, size_t size) {
  pw::HostCursorImage image;
  std::string refusal;
  const bool accepted = pw::decodeCursorBlock(kAtoms, type, format, data, size, &image, &refusal);
  bool expected = type == kAtoms.cardinal && format == 8 && size == pw::kCursorBlockSize;
  if (expected) {
    const uint32_t hot = data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
    expected = (hot & 0xFFFF) < 32 && (hot >> 16) < 32;
  }
  if (accepted != expected) std::abort();
  if (!accepted) {
    if (refusal.empty()) std::abort();
    return;
  }
  uint8_t block[pw::kCursorBlockSize];
  pw::encodeCursorBlock(image, block);
  if (std::memcmp(block, data, sizeof block) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const auto receiver = (data[0] & 2) != 0 ? pw::HostReceiver::Host : pw::HostReceiver::Game;
  const unsigned long type = pickType(data[1]);
  const int format = data[2];
  if ((data[0] & 1) != 0) {
    checkCursor(type, format, data + 3, size - 3);
  } else {
    checkMessage(receiver, type, format, data + 3, size - 3);
  }
  return 0;
}
