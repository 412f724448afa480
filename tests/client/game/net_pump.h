#pragma once
// Runs the client connection's receive loop until a condition holds,
// waiting on the transport's semaphore between passes (bounded).
#include <chrono>
#include <functional>

#include "client/game/net/client_net_io.h"
#include "orvix/kernel/threads.h"

namespace cvgame::test {

inline bool pumpUntil(net::CClientNetIO_M& connection, const std::function<bool()>& done,
                      int timeoutMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    connection.ProcessMessages();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    q5Kernel_WaitForSingleObject(connection.transport()->msgSemaphore(),
                                 static_cast<uint32_t>(left.count()));
  }
}

}  // namespace cvgame::test
