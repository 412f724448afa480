// The address and the file time the network tests share: one definition,
// as the files of a test program may be compiled together.
#pragma once

#include <cstdint>

namespace orvix::test {

// 127.0.0.1 in host order: every test peer listens there only.
inline constexpr uint32_t kLoopback = 0x7F000001;
// The modification time the download tests give their files on the server.
inline constexpr int64_t kServerTime = 1650000000;

}  // namespace orvix::test
