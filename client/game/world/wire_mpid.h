#pragma once
// A message's MPID as the game object's key, and back.
#include "client/game/messages/login_messages.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

inline orvix::kernel::bxMPID toMpid(const cvgame::msg::Mpid& mpid) {
  return orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]};
}
// The game object's key as a message's MPID.
inline cvgame::msg::Mpid toWireMpid(const orvix::kernel::bxMPID& id) {
  return cvgame::msg::Mpid{{id.key, id.index}};
}

}  // namespace cvgame::world
