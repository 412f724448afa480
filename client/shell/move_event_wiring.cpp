// The move-event registers and the game.
#include "client/shell/move_event_wiring.h"

#include <cstring>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/move_event_triggers.h"
#include "client/game/handlers/move_event_link.h"
#include "client/game/world/game.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"

namespace client::shell {
namespace {

using cvdata::MoveEventNpc;
using cvdata::PlayerMoveRegisterMgr;

void copyPosition(const client::characters::CClientCharBase& character, float position[3]) {
  position[0] = character._vPosition.x;
  position[1] = character._vPosition.y;
  position[2] = character._vPosition.z;
}

// The world as the current game object holds it.
class GameMoveEventWorld : public cvdata::MoveEventWorld {
 public:
  bool playerPosition(float position[3]) const override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    if (game == nullptr || game->getUser() == nullptr) return false;
    copyPosition(*game->getUser(), position);
    return true;
  }
  bool npcPosition(const orvix::kernel::bxMPID& npc, float position[3]) const override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    client::characters::CClientCharBase* character =
        game != nullptr ? game->LookupNPC(npc) : nullptr;
    if (character == nullptr) return false;
    copyPosition(*character, position);
    return true;
  }
};

// The NPC in view whose MPID starts with the word, as the registers see it.
bool npcInView(uint32_t key, MoveEventNpc& npc) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return false;
  for (const auto& [id, character] : game->m_mapNPC) {
    if (id.key != key || character == nullptr) continue;
    npc = MoveEventNpc{character->getDBID(), id};
    return true;
  }
  return false;
}

// The register of the NPC whose MPID starts with the word.
bool npcRegistered(uint32_t key, MoveEventNpc& npc) {
  for (const auto& [id, entry] : PlayerMoveRegisterMgr::getInstance().registers()) {
    if (id.key != key) continue;
    npc = MoveEventNpc{entry.npcId, id};
    return true;
  }
  return false;
}

// The user's position when the registers last tested it.
struct TestedPosition {
  bool known = false;
  float at[3] = {0, 0, 0};
};

// The level the registers' NPCs stand in: a map change drops them all.
int32_t& registersLevel() {
  static int32_t level = -1;
  return level;
}

// The frame's step: the areas tested again when the user has moved since,
// then the countdowns by the frame's seconds.
void updateRegisters() {
  PlayerMoveRegisterMgr& registers = PlayerMoveRegisterMgr::getInstance();
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr || registers.registers().empty()) return;
  if (game->GetLevelID() != registersLevel()) {
    registers.clear();
    return;
  }
  static TestedPosition tested;
  float now[3];
  if (registers.world() != nullptr && registers.world()->playerPosition(now) &&
      (!tested.known || std::memcmp(now, tested.at, sizeof now) != 0)) {
    tested.known = true;
    std::memcpy(tested.at, now, sizeof now);
    registers.onPlayerMoved();
  }
  registers.update(game->m_fLastFrameSeconds);
}

}  // namespace

void WireMoveEvents(client::view::MyView& view) {
  static const GameMoveEventWorld world;
  PlayerMoveRegisterMgr::getInstance().setWorld(&world);
  if (view.connection() == nullptr) {
    orvix::kernel::LogError("[WireMoveEvents] the view has no connection\r\n");
    return;
  }
  cvgame::handlers::LinkMoveEvents(*view.connection());
}

bool MoveEventTriggersCall(std::string_view operation, int64_t value) {
  PlayerMoveRegisterMgr& registers = PlayerMoveRegisterMgr::getInstance();
  MoveEventNpc npc;
  const auto key = static_cast<uint32_t>(value);
  if (operation == "npcAppear") {
    if (!npcInView(key, npc)) return true;
    const int32_t level = cvgame::world::currentGame()->GetLevelID();
    if (level != registersLevel()) registers.clear();
    registersLevel() = level;
    registers.onNPCAppear(&npc);
    return true;
  }
  if (operation == "npcDisappear") {
    if (npcRegistered(key, npc)) registers.onNPCDisappear(&npc);
    return true;
  }
  if (operation == "update") {
    updateRegisters();
    return true;
  }
  return false;
}

}  // namespace client::shell
