#pragma once
// The user's bars that the stand-in sends right after the world entry, so
// that the portrait shows them: HP 60 of 100 and MP 30 of 50, as property
// message 380 of the user (the maxima first, so no value is cut to an old
// maximum).
#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

inline constexpr int kUserHp = 60, kUserMaxHp = 100, kUserMp = 30, kUserMaxMp = 50;
// The role's class in the world entry: 2, which shows the MP bar.
inline constexpr int kUserClass = 2;

cvgame::msg::Bytes userBarsMessage();

}  // namespace orvix::testpeer
