#pragma once
// What the local player can pay with: the token balance (the actor's
// class extension value "TOKEN") and the money of the user record.
#include <cstdint>

namespace client::dialogs {

struct UserBalance {
  bool hasUser = false;
  int64_t tokens = 0;  // as the scripts give it; may be negative
  int64_t money = 0;
};

// The running game's local player's balance; hasUser false without one.
UserBalance CurrentUserBalance();

}  // namespace client::dialogs
