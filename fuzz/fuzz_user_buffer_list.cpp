// The local player's buff list message (833): the id, a 32-bit record
// count at byte 2 and the records from byte 6, handed whole to the player.
// No read may pass the message and no write the 60 entries (ASan); a
// message shorter than its head is refused; the entries with a buff id
// number the list's count, at most 60, and each kept entry equals the last
// whole input record of its index byte.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "buffer_list_oracle.h"
#include "char_fuzz_world.h"
#include "client/characters/char_buffers.h"
#include "client/characters/client_char_user.h"

using client::characters::CClientCharUser;
using client::characters::kBuffRecordSize;

namespace {
constexpr size_t kHead = 6;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  static CClientCharUser* user = new CClientCharUser(1);
  // The message in a buffer of its own size, so that ASan sees any read
  // past its end.
  std::unique_ptr<uint8_t[]> message(new uint8_t[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(message.get(), data, size);
  const uint32_t length = static_cast<uint32_t>(size);
  const int32_t result = user->onBufferList(message.get(), length);
  if (size < kHead) {
    if (result != -1) __builtin_trap();
    return 0;
  }
  if (result != 0) __builtin_trap();
  uint32_t count;
  std::memcpy(&count, data + 2, 4);
  const uint64_t whole = (size - kHead) / kBuffRecordSize;
  const uint64_t read = whole < count ? whole : count;
  checkBufferEntries(user->_buffers, data + kHead, read);
  return 0;
}
