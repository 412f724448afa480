// Every decoder of the login road and of the message families of the world
// (appearance, player notices, movement and abilities, skills and combat,
// pets, resurrection, the action-bar list, equipment and items, crafting
// and stalls, trades and gifts, the inventory and the equipment records
// with their requests, loot and gathering, the game object's team
// messages, marriage and weddings, the GM console's requests, the team
// manager's messages with the team requests, the chat lines and requests;
// and, in blocks of their own, the duels' messages and requests, the
// vehicle and seat messages with the vehicle requests, the script buffs'
// and the reward notices' messages, the guild logs, manor records,
// battlefield positions and temporary faction, and the state notices with
// their requests, the quest log's task messages with the delete-task
// request, the friend list's messages with its requests, and the wedding
// board's and guest list's messages with their requests): a message that a decoder takes must
// encode again to exactly the bytes it read, and a message it refuses must leave nothing behind.
// Reads stay within the given length under ASan.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/game/messages/buff_messages.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/messages/friend_messages.h"
#include "client/game/messages/guild_log_messages.h"
#include "client/game/messages/guild_messages.h"
#include "client/game/messages/login_messages.h"
#include "client/game/messages/notice_messages.h"
#include "client/game/messages/quest_messages.h"
#include "client/game/messages/reward_messages.h"
#include "client/game/messages/vehicle_messages.h"
#include "client/game/messages/vehicle_motion_messages.h"
#include "client/game/messages/wedding_messages.h"
#include "quiet_log.h"

namespace {

// The vehicle motion messages and the local player's reports from a seat,
// whose ids 1208 to 1211 and 1284 both families use: each family's
// decoder that takes the message must give its bytes back.
void roundTripVehicleMotion(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2) return;
  const auto id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  using Reencoder = bool (*)(uint16_t, const uint8_t*, uint32_t, cvgame::msg::Bytes&, int&, bool&);
  for (Reencoder family :
       {cvgame::msg::reencodeVehicleMotion, cvgame::msg::reencodeVehicleReport}) {
    cvgame::msg::Bytes again;
    int read = 0;
    bool known = false;
    if (!family(id, bytes.data(), static_cast<uint32_t>(bytes.size()), again, read, known)) {
      if (!again.empty() || read != -1) std::abort();
      continue;
    }
    if (!known || read < 2 || static_cast<size_t>(read) > bytes.size() ||
        again.size() != static_cast<size_t>(read) ||
        std::memcmp(again.data(), bytes.data(), again.size()) != 0)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > cvgame::msg::kMaxMessage + 16) return 0;
  // A copy of exactly the input, so that a read past its end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  roundTripVehicleMotion(bytes);
  cvgame::msg::Bytes again;
  int read = 0;
  bool known = false;
  bool taken =
      cvgame::msg::reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, read, known);
  // The duels' messages and requests.
  if (!known && size >= 2) {
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    taken = cvgame::msg::reencodeDuel(id, bytes.data(), static_cast<uint32_t>(bytes.size()), again,
                                      read, known);
  }
  // The vehicle and seat messages with the local player's vehicle requests.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeVehicle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                     static_cast<uint32_t>(bytes.size()), again, read, known);
  // The script buffs' messages, the reward and account notices, the guild
  // storage's logs, the manor's records, the battlefield positions, the
  // temporary faction, and the state notices with their requests.
  for (const auto family : {cvgame::msg::reencodeBuff, cvgame::msg::reencodeReward,
                            cvgame::msg::reencodeGuildLog, cvgame::msg::reencodeNotice})
    if (!known && size >= 2)
      taken = family(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                     static_cast<uint32_t>(bytes.size()), again, read, known);
  // The quest log's task messages and the delete-task request.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeQuest(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                   static_cast<uint32_t>(bytes.size()), again, read, known);
  // The friend list's messages, the friend requests, summons and teleports.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeFriend(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                    static_cast<uint32_t>(bytes.size()), again, read, known);
  // The guild's messages and requests.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeGuild(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                   static_cast<uint32_t>(bytes.size()), again, read, known);
  // The wedding board, its bookings and the guest list.
  if (!known && size >= 2)
    taken =
        cvgame::msg::reencodeWedding(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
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
