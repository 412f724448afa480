#pragma once
// A transport without sockets for the framing: one connection record that
// the tests feed bytes into, and the queue the packets land in.
#include <cstring>
#include <vector>

#include "orvix/netio/net_tcp.h"

namespace orvix::test {

struct QueuedRecord {
  uint32_t header;
  orvix::kernel::bxMPID handle;
  std::vector<uint8_t> payload;
};

class FramingTransport : public orvix::netio::NetTCP {
 public:
  explicit FramingTransport(bool withQueue = true) {
    if (withQueue) createMsgQueue(0, 4096);
    info.owner = this;
    info.handle = orvix::kernel::bxMPID(3, 4);
  }

  orvix::netio::NetInfo* getNetInfo(const orvix::kernel::bxMPID& handle) override {
    return handle == info.handle ? &info : nullptr;
  }
  bool closeNetInfo(const orvix::kernel::bxMPID& handle) override {
    ++closes;
    return NetTCP::closeNetInfo(handle);
  }

  // Hands one chunk to the framing as a receive would.
  bool feed(const uint8_t* data, size_t size) {
    std::memcpy(info.recvWritePos, data, size);
    return combineLogicMessage(this, &info, static_cast<int32_t>(size));
  }

  std::vector<QueuedRecord> drain() {
    std::vector<QueuedRecord> records;
    std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
    for (;;) {
      QueuedRecord record{};
      msgQueue()->readPacket(&record.header, buffer.data(), static_cast<uint32_t>(buffer.size()),
                             &record.handle);
      if (record.header == 0) return records;
      uint32_t length = record.header & orvix::netio::kPackSizeMask;
      record.payload.assign(buffer.begin(), buffer.begin() + length);
      records.push_back(std::move(record));
    }
  }

  orvix::netio::NetInfo info;
  int closes = 0;
};

}  // namespace orvix::test
