#pragma once
// A message's MPID as the game object's key.
#include "client/game/messages/login_messages.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

inline orvix::kernel::bxMPID toMpid(const cvgame::msg::Mpid& mpid) {
  return orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]};
}

}  // namespace cvgame::world
