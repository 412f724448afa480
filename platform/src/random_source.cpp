// Random numbers through getrandom.
#include "platform/random_source.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

bool randomBytes(void* buffer, size_t size) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t got = ::getrandom(bytes, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

uint32_t randomWord() {
  uint32_t word = 0;
  return randomBytes(&word, sizeof word) ? word : 0;
}

}  // namespace platform
