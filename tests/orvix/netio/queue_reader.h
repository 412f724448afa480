#pragma once
// Reads a transport's received-message queue the way its owner does, waiting
// on the transport's semaphore (bounded).
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framing_fixture.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::test {

// The next record, or header 0 after timeoutMs.
inline QueuedRecord nextRecordOf(orvix::netio::NetTCP& model, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
  for (;;) {
    QueuedRecord record{};
    model.msgQueue()->readPacket(&record.header, buffer.data(),
                                 static_cast<uint32_t>(buffer.size()), &record.handle);
    if (record.header != 0) {
      record.payload.assign(buffer.begin(),
                            buffer.begin() + (record.header & orvix::netio::kPackSizeMask));
      return record;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return record;
    q5Kernel_WaitForSingleObject(model.msgSemaphore(), static_cast<uint32_t>(left.count()));
  }
}

inline bool isEvent(const QueuedRecord& record, uint8_t code) {
  return record.header == (3u | orvix::netio::kEventFlag) &&
         record.payload == std::vector<uint8_t>{0, 0, code};
}

}  // namespace orvix::test
