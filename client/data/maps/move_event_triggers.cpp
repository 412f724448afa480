/*
 * Tells the server when the player enters or leaves the area around an NPC that has a move event
 * configured. The manager keeps one register for each such NPC in sight. onPlayerMoved compares
 * the player's position with the area and a crossing starts a countdown; update runs it down and
 * sends the message once it ends. Crossing back before then cancels it, so brief steps over the
 * edge are not reported.
 */
#include "client/data/maps/move_event_triggers.h"

#include <cmath>
#include <limits>
#include <luabind/luabind.hpp>

#include "orvix/kernel/logger.h"
#include "zephrin/move_event.h"

namespace cvdata {
namespace {

using orvix::kernel::LogError;

// Writes the low byte first whatever the machine's own order: 0x11223344 becomes 44 33 22 11.
void putWord(uint8_t* at, uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(value >> (8 * k));
}

void executeMovedScript(int npcId) {
  PlayerMoveRegisterMgr::getInstance().executeMoved(static_cast<uint32_t>(npcId));
}

}  // namespace

void PlayerMoveRegister::initNPC(const MoveEventNpc* npc) {
  if (npc == nullptr) {
    LogError("[PlayerMoveRegister::initNPC] pNPC is NULL\r\n");
    return;
  }
  npcId = npc->npcId;
  this->npc = npc->mpid;
  const zephrin::MoveEventConfig* config =
      owner_->configs().getMoveEventConfig(static_cast<int32_t>(npcId));
  if (config != nullptr) {
    reportEntering = config->hasInSaExecuteIn();
    reportLeaving = config->hasInSaExecuteOut();
  }
  // Tests the position at once, so a player already standing in the area need not move to start
  // the entering.
  onPlayerMoved();
}

// False means that the test could not be made; inside and countdown then stay as they were.
bool PlayerMoveRegister::onPlayerMoved() {
  const MoveEventWorld* world = owner_->world();
  float player[3];
  if (world == nullptr || !world->playerPosition(player)) {
    LogError("[PlayerMoveRegister::onPlayerMoved] p_user is NULL\r\n");
    return false;
  }
  float centre[3];
  if (!world->npcPosition(npc, centre)) {
    LogError("[PlayerMoveRegister::onPlayerMoved] npc not found!\r\n");
    return false;
  }
  const zephrin::MoveEventConfig* config =
      owner_->configs().getMoveEventConfig(static_cast<int32_t>(npcId));
  if (config == nullptr) {
    LogError(
        "[PlayerMoveRegister::onPlayerMoved] "
        "MoveEventConfigMgr::getInstance().getMoveEventConfig(%d) return NULL\r\n",
        static_cast<int32_t>(npcId));
    return false;
  }
  const bool now = config->checkPosInArea(centre, player, 0.0f);
  if (now != inside) toggle(config->sensibility);
  return true;
}

// A countdown of 1 or more means that a crossing is not yet reported. With a sensibility of 500,
// entering sets 500; leaving again with 300 left sets 0, and nothing is sent because the server's
// view still fits. The least delay is 1, since 0 would read as nothing pending.
void PlayerMoveRegister::toggle(int32_t sensibility) {
  inside = !inside;
  if (countdown < 1) {
    countdown = sensibility < 1 ? 1 : sensibility;
  } else {
    countdown = 0;
  }
}

// Layout: message number in two bytes, low byte first, then key and index in four bytes each, then
// inside and reportLeaving in one each. It sends the present state, so callers set inside
// beforehand.
void PlayerMoveRegister::sendMoveEvent() {
  uint8_t message[kMoveEventMessageBytes];
  message[0] = static_cast<uint8_t>(kMsgPlayerMoveEvent & 0xff);
  message[1] = static_cast<uint8_t>(kMsgPlayerMoveEvent >> 8);
  putWord(message + 2, npc.key);
  putWord(message + 6, npc.index);
  message[10] = inside ? 1 : 0;
  message[11] = reportLeaving ? 1 : 0;
  owner_->send(message, kMoveEventMessageBytes);
}

PlayerMoveRegisterMgr& PlayerMoveRegisterMgr::getInstance() {
  static PlayerMoveRegisterMgr manager;
  return manager;
}

PlayerMoveRegisterMgr::PlayerMoveRegisterMgr() = default;

const zephrin::MoveEventConfigMgr& PlayerMoveRegisterMgr::configs() const {
  return configs_ != nullptr ? *configs_ : zephrin::MoveEventConfigMgr::getInstance();
}

void PlayerMoveRegisterMgr::send(const uint8_t* message, uint32_t length) const {
  // Without a sink the message is dropped. The sink can run inside a loop over registers_, so it
  // must not remove registers.
  if (sink_) sink_(message, length, 1);
}

void PlayerMoveRegisterMgr::onNPCAppear(const MoveEventNpc* npc) {
  if (npc == nullptr) {
    LogError("[PlayerMoveRegisterMgr::onNPCAppear] pNPC is NULL\r\n");
    return;
  }
  // NPCs without a config get no register, which also keeps onPlayerMoved from logging an error
  // for them at every step.
  if (configs().getMoveEventConfig(static_cast<int32_t>(npc->npcId)) == nullptr) return;
  // try_emplace keeps a register that is already there, so an NPC announced twice does not lose
  // its state or a running countdown.
  auto found = registers_.try_emplace(npc->mpid, this).first;
  found->second.initNPC(npc);
}

void PlayerMoveRegisterMgr::onNPCDisappear(const MoveEventNpc* npc) {
  if (npc == nullptr) return;
  const auto found = registers_.find(npc->mpid);
  if (found == registers_.end()) return;
  PlayerMoveRegister& reg = found->second;
  // The server knows the player as inside when the entering was reported
  // (inside, nothing pending) or the leaving was not (outside, pending).
  const bool serverInside = reg.inside ? reg.countdown < 1 : reg.countdown >= 1;
  // Set before sending, because the message carries inside and has to say that the player left. An
  // entering still pending was never reported, so no leaving follows it.
  reg.inside = false;
  reg.countdown = 0;
  if (serverInside && reg.reportLeaving) reg.sendMoveEvent();
  registers_.erase(found);
}

void PlayerMoveRegisterMgr::onPlayerMoved() {
  for (auto& [mpid, reg] : registers_) reg.onPlayerMoved();
}

void PlayerMoveRegisterMgr::update(float elapsed) {
  // Frames shorter than a unit would each truncate to 0 and no countdown
  // would ever run: the fraction is carried to the next frame.
  if (!std::isfinite(elapsed) || elapsed <= 0.0f) return;
  // Three frames of 0.4 give no step, no step, then a step of 1 with 0.2 carried on.
  carried_ += elapsed;
  const double whole = std::floor(carried_);
  carried_ -= whole;
  // Converting a number too large for int32_t is undefined, so the step is capped first.
  const int32_t step = whole >= std::numeric_limits<int32_t>::max()
                           ? std::numeric_limits<int32_t>::max()
                           : static_cast<int32_t>(whole);
  if (step == 0) return;
  for (auto& [mpid, reg] : registers_) {
    if (reg.countdown < 1) continue;
    // This may fall below 0, which reads as nothing pending just like 0; it cannot overflow, as
    // the countdown is at least 1 here.
    reg.countdown -= step;
    // With reportLeaving set, both directions are sent; with reportEntering alone, only the
    // entering.
    if (reg.countdown < 1 && ((reg.inside && reg.reportEntering) || reg.reportLeaving))
      reg.sendMoveEvent();
  }
}

void PlayerMoveRegisterMgr::executeMoved(uint32_t npcId) {
  // Registers are kept by mpid, so several may share one npcId and each is handled.
  for (auto& [mpid, reg] : registers_) {
    if (reg.npcId != npcId) continue;
    // Sends now instead of waiting; clearing the countdown keeps update from reporting the same
    // crossing again.
    reg.countdown = 0;
    if ((reg.inside && reg.reportEntering) || (!reg.inside && reg.reportLeaving))
      reg.sendMoveEvent();
  }
}

void PlayerMoveRegisterMgr::clear() { registers_.clear(); }

int PlayerMoveRegisterMgr::onA2CClearNPC(const void*, uint32_t, void*) {
  clear();
  return 0;
}

luabind::scope playerMoveFunctions() {
  return luabind::def("playerMoveExecuteMoved", &executeMovedScript);
}

}  // namespace cvdata
