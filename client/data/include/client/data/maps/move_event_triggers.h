#pragma once
// Move-event triggers: one register per NPC in view that has a move-event
// configuration, noticing when the local player walks into or out of the
// NPC's area, waiting the configured sensibility so that a quick
// back-and-forth sends nothing, then telling the server with message 1359.
// Main thread only.
#include <cstdint>
#include <functional>
#include <luabind/scope.hpp>
#include <map>

#include "orvix/kernel/bx_mpid.h"

namespace zephrin {
class MoveEventConfigMgr;
}

namespace cvdata {

using orvix::kernel::bxMPID;

// An NPC as the triggers see it: its database id and its entity id.
struct MoveEventNpc {
  uint32_t npcId = 0;
  bxMPID mpid;
};

// The game world the triggers read: the local player's position and the
// NPCs present. The client characters fill it.
class MoveEventWorld {
 public:
  virtual ~MoveEventWorld() = default;
  // False when there is no local player.
  virtual bool playerPosition(float position[3]) const = 0;
  // False when the NPC is not in the world.
  virtual bool npcPosition(const bxMPID& npc, float position[3]) const = 0;
};

// Where a client message goes: the client connection's send (message,
// length, wrap flag).
using MoveEventSink = std::function<void(const uint8_t* message, uint32_t length, int wrap)>;

inline constexpr uint16_t kMsgPlayerMoveEvent = 1359;
inline constexpr uint32_t kMoveEventMessageBytes = 12;

class PlayerMoveRegisterMgr;

class PlayerMoveRegister {
 public:
  explicit PlayerMoveRegister(PlayerMoveRegisterMgr* owner = nullptr) : owner_(owner) {}

  // Takes the NPC's ids and the report flags of its configuration, then
  // tests the player; a null NPC logs an Error line.
  void initNPC(const MoveEventNpc* npc);
  // Tests the player against the NPC's area and toggles on a change; false
  // (with an Error line) without a player, NPC or configuration.
  bool onPlayerMoved();
  // Flips inside; starts the countdown at the sensibility (at least 1) when
  // none is pending, else cancels the pending one.
  void toggle(int32_t sensibility);
  // Sends message 1359 with the current inside flag.
  void sendMoveEvent();

  uint32_t npcId = 0;
  bxMPID npc;
  bool inside = false;
  int32_t countdown = 0;
  bool reportEntering = false;
  bool reportLeaving = false;

 private:
  PlayerMoveRegisterMgr* owner_;
};

class PlayerMoveRegisterMgr {
 public:
  // The process-wide manager, made on first use.
  static PlayerMoveRegisterMgr& getInstance();

  PlayerMoveRegisterMgr();

  void onNPCAppear(const MoveEventNpc* npc);
  // Sends the leaving the server has not heard of yet, then drops the
  // register.
  void onNPCDisappear(const MoveEventNpc* npc);
  void onPlayerMoved();
  // Takes whole units of the summed elapsed time off the pending countdowns
  // (the fraction is carried to the next frame) and sends the changes that
  // fall due.
  void update(float elapsed);
  // Cancels the countdowns of the NPC id's registers and sends their state
  // at once when it is reported.
  void executeMoved(uint32_t npcId);
  void clear();
  // The handler of GMA2C_PLAYER_MOVE_CLEAR_NPC: clears, reads no payload,
  // answers 0 (handled).
  int onA2CClearNPC(const void* message, uint32_t length, void* connection);

  const std::map<bxMPID, PlayerMoveRegister>& registers() const { return registers_; }

  // Points: the world, the configuration (the process-wide one until set)
  // and the message sink (nothing is sent until set).
  void setWorld(const MoveEventWorld* world) { world_ = world; }
  void setConfigs(const zephrin::MoveEventConfigMgr* configs) { configs_ = configs; }
  void setSink(MoveEventSink sink) { sink_ = std::move(sink); }
  const MoveEventWorld* world() const { return world_; }
  const zephrin::MoveEventConfigMgr& configs() const;
  void send(const uint8_t* message, uint32_t length) const;

 private:
  std::map<bxMPID, PlayerMoveRegister> registers_;
  const MoveEventWorld* world_ = nullptr;
  const zephrin::MoveEventConfigMgr* configs_ = nullptr;
  MoveEventSink sink_;
  double carried_ = 0.0;  // the fraction of a unit not yet taken off
};

// The script function "playerMoveExecuteMoved" (int NPC id), one entry of
// the client function registration's first function group (step 13).
luabind::scope playerMoveFunctions();

}  // namespace cvdata
