#pragma once
// The main screen's buff bar, hint lines, beginner guide buttons,
// loudspeaker, channel filter and information windows inside the client:
// the game's dialog rows of these dialogs, the VIP message's handler, the
// services they reach of the game, the chat and the equipment, and the
// dialogs' neighbour parts that the chat log and the inventory call.
// Main thread only.
#include <cstdint>
#include <string_view>

#include "client/characters/user_dialogs.h"

struct lua_State;
namespace client::view {
class MyView;
}

namespace client::shell {

// The game's dialog rows. "DlgBuffer": "shown", "update" (the once-a-
// second check), "reset" (every VIP record and the list emptied) and
// "show"; "DlgBugleChatLog": "update" (the frame time in ms), "show",
// "hide" and "reset" (the shown line emptied); "DlgItemInfo": "shown" and
// "update" (the compare window kept beside); "CDlgBeginnerGuideHint":
// "update" (the frame time in ms), "clear" and "close"; "CGameHint":
// "clear". False for any other name or operation; answer is what the
// point hands back.
bool HintDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer);

// The buff bar's VIP pools: value1 of types 0 and 1 for the player's HP
// and MP, value1 and value2 of type 13 for the pet's; 0 before the bar is
// made.
uint32_t VipPoolValue(client::characters::VipPool pool);

// The script function "ShowFixHintDirect" (text, 0xRRGGBB, seconds): the
// GM hint through the client's game hint, alpha 0xFF added.
void RegisterHintScripts(lua_State* L);

// The buff bar's VIP message handler and services: its attribute reports
// reach the equipment dialog (made when none is there), and after each
// VIP message the inventory, when it exists, draws its pages again for
// its room; the dialogs' VIP value part answers value1 of the bar's
// record.
void WireBufferServices();

// The game hint's view hooks and GM hint part, the guide's world, the VIP
// message's handler, the dialogs' services and their neighbour parts.
void WireHintDialogs(client::view::MyView& view);

}  // namespace client::shell
