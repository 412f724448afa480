#include "platform/web_address.h"

#include <cstddef>

namespace platform {
namespace {

constexpr size_t kMaxAddress = 2048;

}  // namespace

bool IsOpenableWebAddress(const std::string& address) {
  if (address.size() > kMaxAddress) return false;
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace platform
