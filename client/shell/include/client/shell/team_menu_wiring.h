#pragma once
// The team head icons and the player pop-up menu inside the client: their
// questions to the game (the local player and his team, the characters,
// the connection, the enemy test, the edges of the view) answered from the
// game object and the team manager, their requests passed on (trade, duel,
// the chat's whisper, the team invitation, the friend count and adding a
// friend; the info card noted until it is built), the server's head-icon change handled, the
// script functions "showPopMenu" and "GetPopMenuTargetPlayer", and the
// game's calls to the two dialogs. Main thread only.
#include <cstdint>
#include <span>
#include <string_view>

#include "zephrin/team_member.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::shell {

// The game's dialog point rows of "DlgPlayerPopMenu" ("update", once per
// frame) and "DlgTeamHeadIcon" ("clear": the interface reset empties the
// slots; "reset": the dialog hidden). False for any other name or
// operation.
bool TeamMenuDialogCall(std::string_view name, std::string_view operation, int64_t value,
                        int64_t& answer);

// The team manager's eight head-icon slots of the local team.
void SetTeamHeadIconSlots(std::span<const zephrin::HeadIconTarget, 8> slots);
// The game's right click on a character: the menu at the point for it.
void ShowPlayerPopMenuFor(client::characters::CClientCharBase& character, int32_t x, int32_t y);

// A character came into sight: the head icon it carries shows.
void HeadIconCharacterInSight(client::characters::CClientCharBase* character);

// The worlds, the handler of 1261, the script functions and the menu's
// target source.
void WireTeamMenus();

}  // namespace client::shell
