// Drives the received-message queue with writes and reads of both record
// kinds (one kind per run) chosen by the input, against a plain list of
// records as the reference: every read must give the reference's oldest
// record, a batch read the oldest records that fit, a record larger than
// the reader's buffer must be dropped, and the free byte count must match
// what the records hold.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "orvix/netio/ts_memory_queue.h"
#include "quiet_log.h"

namespace {

struct Record {
  uint32_t header;
  orvix::kernel::bxMPID handle;
  std::vector<uint8_t> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size < 2) return 0;
  const bool packets = data[0] & 1;
  orvix::netio::tsMemoryQueueEx queue(1 + data[1] % 97);
  std::deque<Record> reference;
  uint64_t held = 0;
  std::vector<uint8_t> out(70000);
  for (size_t at = 2; at + 3 <= size; at += 3) {
    const uint8_t op = data[at];
    const uint32_t length = (data[at + 1] | (data[at + 2] << 8)) % 20000;
    if (op & 1) {  // write
      Record record{packets ? (length | (op & 0x80 ? 0x80000000u : 0u)) : length,
                    orvix::kernel::bxMPID(op, length), std::vector<uint8_t>(length, op)};
      if (packets) {
        uint32_t header = record.header | (op & 0x40 ? 0x40000000u : 0u);
        if (queue.writePacket(record.data.data(), &header, &record.handle, op >> 1 & 1) != length)
          __builtin_trap();
        record.header = (record.header & ~0x40000000u) | ((op >> 1 & 1) ? 0x40000000u : 0u);
        held += 12 + length;
      } else {
        if (queue.write(record.data.data(), length) != length) __builtin_trap();
        held += 4 + length;
      }
      reference.push_back(std::move(record));
    } else if (packets && (op & 2) != 0) {  // a batch of records into room bytes
      const uint32_t room = length;
      const uint32_t maxPayload = (op & 4) != 0 ? room / 2 : 16384;
      const uint32_t enough = (op & 8) != 0 ? room / 3 : 0xFFFFFFFF;
      const uint32_t got = queue.readPackets(out.data(), room, maxPayload, enough);
      if (room < 12) {
        if (got != 0) __builtin_trap();
      } else {
        const uint32_t longest = std::min(maxPayload, room - 12);
        uint32_t at = 0;
        while (!reference.empty() && at < enough) {
          Record& oldest = reference.front();
          const uint32_t n = oldest.header & 0x3FFFFFFF;
          if (n > longest) {
            if (at != 0) break;
            held -= 12 + n;  // dropped
            reference.pop_front();
            continue;
          }
          if (12 + n > room - at) break;
          uint32_t head[3];
          std::memcpy(head, out.data() + at, 12);
          if (at + 12 + n > got || head[0] != oldest.header || head[1] != oldest.handle.key ||
              head[2] != oldest.handle.index ||
              (n && std::memcmp(out.data() + at + 12, oldest.data.data(), n) != 0))
            __builtin_trap();
          at += 12 + n;
          held -= 12 + n;
          reference.pop_front();
        }
        if (got != at) __builtin_trap();
      }
    } else {  // read with a buffer of the chosen size
      uint32_t room = length;
      if (packets) {
        uint32_t header = 1;
        orvix::kernel::bxMPID handle(7, 7);
        queue.readPacket(&header, out.data(), room, &handle);
        if (reference.empty()) {
          if (header != 0) __builtin_trap();
          continue;
        }
        Record& oldest = reference.front();
        uint32_t n = oldest.header & 0x3FFFFFFF;
        if (n > room) {
          if (header != 0 || handle != orvix::kernel::bxMPID(7, 7)) __builtin_trap();
        } else if (header != oldest.header || handle != oldest.handle ||
                   (n && std::memcmp(out.data(), oldest.data.data(), n) != 0)) {
          __builtin_trap();
        }
        held -= 12 + n;
      } else {
        uint32_t n = queue.read(out.data(), static_cast<int32_t>(room));
        if (reference.empty()) {
          if (n != 0) __builtin_trap();
          continue;
        }
        Record& oldest = reference.front();
        uint32_t expected =
            oldest.data.size() > room ? 0 : static_cast<uint32_t>(oldest.data.size());
        if (n != expected || (n && std::memcmp(out.data(), oldest.data.data(), n) != 0))
          __builtin_trap();
        held -= 4 + oldest.data.size();
      }
      reference.pop_front();
    }
    if (queue.capacity() - queue.freeBytes() != held) __builtin_trap();
    if (queue.isEmpty() != reference.empty()) __builtin_trap();
  }
  return 0;
}
