// Every decoder of the login road and of the message families of the world
// (appearance, player notices, movement and abilities, skills and combat,
// pets, resurrection, the action-bar list, equipment and items, crafting
// and stalls, trades and gifts, the inventory and the equipment records
// with their requests, loot and gathering, the game object's team
// messages, marriage and weddings, the GM console's requests, the team
// manager's messages with the team requests, the chat lines and
// requests, and the vehicle and seat messages with the vehicle requests):
// a message that a decoder takes must encode again to exactly the bytes it
// read, and a message it refuses must leave nothing behind.
// Reads stay within the given length under ASan.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "client/game/messages/vehicle_messages.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > cvgame::msg::kMaxMessage + 16) return 0;
  // A copy of exactly the input, so that a read past its end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  cvgame::msg::Bytes again;
  int read = 0;
  bool known = false;
  bool taken =
      cvgame::msg::reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, read, known);
  // The vehicle and seat messages with the local player's vehicle requests.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeVehicle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                     static_cast<uint32_t>(bytes.size()), again, read, known);
  if (!taken) {
    if (!again.empty() || read != -1) std::abort();
    return 0;
  }
  if (!known || read < 2 || static_cast<size_t>(read) > size) std::abort();
  if (again.size() != static_cast<size_t>(read) ||
      std::memcmp(again.data(), data, again.size()) != 0)
    std::abort();
  return 0;
}
