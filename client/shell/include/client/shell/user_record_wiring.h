#pragma once
// The local player's record for its script members: the rows of the user
// dialogs that read or replace the player's data record ("_Data", the
// experience bar's refresh, the fatigue and online-time members) answer
// with the game object's copy of the record; the other rows answer as the
// empty rows do until their dialogs are built. Main thread only.
#include "client/characters/user_dialogs.h"

namespace client::shell {

// The user dialogs' rows of the client so far.
class ClientUserDialogs : public client::characters::UserDialogs {
 public:
  // The game object's record of the local player; null without a game
  // object.
  zephrin::PlayerData* playerData() override;
};

// Sets the client's rows as the user dialogs, once.
void WireUserRecord();

}  // namespace client::shell
