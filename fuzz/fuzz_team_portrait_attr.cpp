// The team portraits' attribute message (775) on arbitrary bytes and
// lengths. Oracle: a message of any length but 19, or of another id, is
// refused and changes neither the player's values nor the slots; one of 19 bytes for the known
// player sets its HP and maximum (kind 0) or MP and maximum (kind 1) to
// the message's signed values, and any other player or kind changes
// nothing. No slot ever holds a member it was not given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "char_fuzz_world.h"
#include "client/characters/client_char_player.h"
#include "client/hud/portraits/team_portrait.h"

namespace {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

const bxMPID kKnown{0x01020304u, 0x05060708u};

class OnePlayerWorld : public client::hud::TeamPortraitWorld {
 public:
  CClientCharBase* lookupPlayer(const bxMPID& id) override {
    return id == kKnown ? player : nullptr;
  }
  CClientCharBase* player = nullptr;
};

int32_t readI32(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return static_cast<int32_t>(value);
}

// The player's values before each message.
void resetValues(CClientCharBase& character) {
  character.setMaxHP(1000);
  character.setHP(500);
  character.setMaxMP(2000);
  character.setMP(700);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  // Kept for the whole run: made once, never released.
  static auto* player = new client::characters::CClientCharPlayer(0);
  static auto* expected = new client::characters::CClientCharPlayer(0);
  static auto* world = new OnePlayerWorld;
  static auto* portraits = new client::hud::CDlgTeamPortrait;
  world->player = player;
  client::hud::SetTeamPortraitWorld(world);
  player->MPID = kKnown;
  resetValues(*player);
  resetValues(*expected);
  const int32_t answer = portraits->onPlayerAttrChanged(data, static_cast<uint32_t>(size));
  const bool taken = size == 19 && (data[0] | data[1] << 8) == 775;
  if (taken) {
    if (answer != 0) std::abort();
    const bxMPID id{static_cast<uint32_t>(readI32(data + 11)),
                    static_cast<uint32_t>(readI32(data + 15))};
    // The same setters in the same order as the message's.
    if (id == kKnown && data[2] == 0) {
      expected->setHP(readI32(data + 3));
      expected->setMaxHP(readI32(data + 7));
    }
    if (id == kKnown && data[2] == 1) {
      expected->setMP(readI32(data + 3));
      expected->setMaxMP(readI32(data + 7));
    }
  } else if (answer != -1) {
    std::abort();
  }
  if (player->getMaxHP() != expected->getMaxHP() || player->getHP() != expected->getHP() ||
      player->getMaxMP() != expected->getMaxMP() || player->getMP() != expected->getMP())
    std::abort();
  for (int32_t slot = 0; slot < client::hud::CDlgTeamPortrait::kSlots; ++slot)
    if (portraits->slot(slot).member != bxMPID()) std::abort();
  client::hud::SetTeamPortraitWorld(nullptr);
  return 0;
}
