// The bounded string copy.
#include "zephrin/string_copy.h"

#include "orvix/kernel/logger.h"

namespace zephrin {

bool Strcpy_s(char* destination, int size, const char* source) {
  if (destination == nullptr || source == nullptr || size < 1) {
    orvix::kernel::LogError(
        "[zephrin::Strcpy_s] pDest is NULL or pSource is NULL or nSizeOfBuff Error!\r\n");
    return false;
  }
  for (int i = 0; i < size; ++i) {
    destination[i] = source[i];
    if (source[i] == 0) return true;
  }
  destination[size - 1] = 0;
  return false;
}

}  // namespace zephrin
