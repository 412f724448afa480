#pragma once
// What the team manager's message handlers share: reading a message
// through its decoder, and the team ids of the records.
#include <span>
#include <string>

#include "client/game/messages/team_messages.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::team::steps {

// The record of a whole message; false (its decoder has logged the bad
// length) when it is refused.
template <class Message>
bool decoded(const uint8_t* message, uint32_t length, Message& out) {
  return msg::decode(message, length, out) >= 0;
}

inline orvix::kernel::bxMPID idOf(const msg::Mpid& id) {
  return orvix::kernel::bxMPID{id.words[0], id.words[1]};
}

// The text of a fixed field: up to its zero, at most one byte less than
// the field, whose last byte holds the zero.
template <size_t N>
std::string textOf(const char (&field)[N]) {
  return msg::fieldText(field, N - 1);
}

// A string-table hint formatted with one value.
inline void hintWith(TeamWorld& world, const char* key, const cvdata::FormatArg& value) {
  world.formattedHint(key, std::span<const cvdata::FormatArg>(&value, 1));
}

}  // namespace cvgame::team::steps
