#pragma once
// The chat's operations on the dialog port: the chat input, its log and
// emotes, the world-speech confirmation, speech bubbles and the friends'
// temporary list.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

class ChatPort : public DialogPortGroup {};

}  // namespace cvgame::world
