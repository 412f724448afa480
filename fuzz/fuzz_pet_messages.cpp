// The pet table's messages on any bytes, headless: each step is a byte
// picking one of the table's 24 messages or a property change, a u16
// length and that many bytes after the message's id (a property change:
// index, type, value). After every step an occupied record names its own
// index, every kept index is 0..40 or 127, every list position holds 127
// or an occupied index of its group, and a message that decodes encodes
// back to the bytes it read. Reads stay within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/dialogs/character/pet_message_handlers.h"
#include "client/game/messages/pet_messages.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::kPetNone;
using client::dialogs::kPetRecords;
using client::dialogs::PetGroup;

constexpr std::array<uint16_t, 24> kMessages = {msg::kPetList,        msg::kPetAdd,
                                                msg::kPetFree,        msg::kPetJoinBattle,
                                                msg::kPetLearnSkill,  msg::kPetUpdateFaith,
                                                msg::kPetExtract,     msg::kPetExtractFailed,
                                                msg::kPetCompound,    msg::kPetCompoundFailed,
                                                msg::kPetDomesticate, msg::kPetDomesticateFailed,
                                                msg::kPetSkillCard,   msg::kPetSkillCardFailed,
                                                msg::kPetSkillMaxNum, msg::kPetSkillMaxNumFailed,
                                                msg::kPetSkillForget, msg::kPetSkillForgetFailed,
                                                msg::kHomeUnlockPet,  msg::kPetFree,
                                                msg::kPetAdd,         msg::kPetList,
                                                msg::kPetSkillForget, msg::kPetLearnSkill};

void fail(const char* what) {
  std::fprintf(stderr, "pet table invariant broken: %s\n", what);
  std::abort();
}

// The local player is any MPID with an odd first word.
class FuzzPort : public client::dialogs::PetMessagePort {
 public:
  bool isLocalPlayer(const msg::Mpid& player) override { return (player.words[0] & 1u) != 0; }
  bool hasUser() override { return true; }
  int64_t expCeiling(int32_t level, int32_t) override { return int64_t{level} * 100; }
  bool setShownCharacterFaith(bool, uint16_t) override { return true; }
  bool makeSkillCard(int32_t, uint16_t, uint8_t) override { return true; }
};

bool indexOk(int32_t index) { return (index >= 0 && index < kPetRecords) || index == kPetNone; }

void check(const client::dialogs::PetTable& table) {
  for (int32_t index = 0; index < kPetRecords; ++index) {
    const auto* pet = table.pet(index);
    if (pet != nullptr && pet->petData._cPos != index)
      fail("an occupied record names another index");
  }
  for (const int32_t index : {table.selected(), table.battle(), table.shown(),
                              table.battleLansquenet(), table.shownLansquenet()})
    if (!indexOk(index)) fail("a kept index outside 0..40 and 127");
  for (int32_t position = 0; position < kPetRecords; ++position) {
    const int32_t index = table.atPosition(position);
    if (index == kPetNone) continue;
    if (table.pet(index) == nullptr) fail("an empty record listed");
    if (PetGroup(index) != PetGroup(position)) fail("an index listed in another group");
  }
}

void checkRecode(const std::vector<uint8_t>& message) {
  msg::Bytes again;
  int read = -1;
  bool known = false;
  const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
  if (!msg::reencodePet(id, message.data(), static_cast<uint32_t>(message.size()), again, read,
                        known))
    return;
  if (read < 0 || static_cast<size_t>(read) > message.size() ||
      again != msg::Bytes(message.begin(), message.begin() + read))
    fail("a decoded message encodes to other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  client::dialogs::PetTable table;
  FuzzPort port;
  client::dialogs::PetMessageHandlers handlers(table, port);
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t pick = data[at];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    if (pick % (kMessages.size() + 1) == kMessages.size()) {
      if (body >= 6) {
        const uint8_t* p = data + at;
        const int64_t value =
            static_cast<int32_t>(p[2] | p[3] << 8 | p[4] << 16 | static_cast<uint32_t>(p[5]) << 24);
        handlers.setProperty(msg::Mpid{{1u | p[1], 0u}}, p[0], p[1] % 40, value);
      }
    } else {
      const uint16_t id = kMessages[pick % (kMessages.size() + 1)];
      std::vector<uint8_t> message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
      message.insert(message.end(), data + at, data + at + body);
      handlers.handle(id, message.data(), static_cast<uint32_t>(message.size()));
      checkRecode(message);
    }
    at += body;
    check(table);
  }
  return 0;
}
