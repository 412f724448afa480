// Feeds the receive framing a byte stream in a chunking the input chooses.
// The first byte seeds the chunk sizes; the rest is the stream. A reference
// reader cuts the same stream into packets: the framing must queue exactly
// those packets, in order, with bit 30 cleared, and stop at the same place
// when the stream breaks the framing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "orvix/netio/framing_fixture.h"
#include "quiet_log.h"

namespace {

struct Packet {
  uint32_t header;
  std::vector<uint8_t> payload;
};

// Whole packets up to the first broken header; broken is set when one was
// found.
std::vector<Packet> referencePackets(const uint8_t* data, size_t size, bool* broken) {
  std::vector<Packet> packets;
  size_t at = 0;
  *broken = false;
  while (size - at >= 4) {
    uint32_t header;
    std::memcpy(&header, data + at, 4);
    uint32_t length = header & 0x3FFFFFFF;
    if (length == 0 || length > 16384) {
      *broken = true;
      break;
    }
    if (size - at < length + 4) break;
    packets.push_back(
        {header & ~0x40000000u, std::vector<uint8_t>(data + at + 4, data + at + 4 + length)});
    at += length + 4;
  }
  return packets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size < 1) return 0;
  uint32_t seed = data[0] * 2654435761u + 1;
  ++data;
  --size;
  bool broken = false;
  std::vector<Packet> expected = referencePackets(data, size, &broken);

  orvix::test::FramingTransport transport;
  transport.msgQueue()->setLimit(64u << 20);
  std::vector<orvix::test::QueuedRecord> got;
  size_t at = 0;
  bool failed = false;
  while (at < size && !failed) {
    seed = seed * 1103515245u + 12345u;
    size_t room = orvix::netio::kRecvBufferSize -
                  static_cast<size_t>(transport.info.recvWritePos - transport.info.recvBuffer);
    size_t chunk = 1 + (seed >> 8) % 16388;
    chunk = std::min({chunk, size - at, room, static_cast<size_t>(16388)});
    failed = !transport.feed(data + at, chunk);
    at += chunk;
    for (auto& record : transport.drain()) got.push_back(std::move(record));
  }
  if (failed != broken) __builtin_trap();
  if (got.size() != expected.size()) __builtin_trap();
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].header != expected[i].header || got[i].payload != expected[i].payload ||
        got[i].handle != transport.info.handle)
      __builtin_trap();
  return 0;
}
